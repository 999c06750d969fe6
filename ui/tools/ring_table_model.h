#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class QTableView;

namespace qdx {

// A table whose rows are the items of a Ring, oldest first. After the ring has
// changed, syncRows() tells the views: rows of items that have gone are removed
// at the top, rows of new items inserted at the bottom, and when the ring was
// cleared the table is reset.
class RingTableModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_end - m_first);
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(headers().size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return headers().value(section);
    }

protected:
    // The columns' titles, in the language of the moment.
    virtual QStringList headers() const = 0;
    // The ring now holds the items numbered first .. end - 1.
    void syncRows(qint64 first, qint64 end);
    // The ring's number of the item in `row`.
    qint64 itemOfRow(int row) const { return m_first + row; }

private:
    qint64 m_first = 0;
    qint64 m_end = 0;
};

// Rows added at the bottom of the table's model scroll into view, unless the
// user has scrolled up to read older ones.
void keepNewestInView(QTableView *table);

} // namespace qdx
