/*
 * Keeps a table model's rows in step with the numbers of a ring's items, telling views through the
 * smallest removal, insertion or reset, and keeps a table scrolled to its newest rows.
 */
#include "ui/tools/ring_table_model.h"

#include <QScrollBar>
#include <QTableView>

namespace qdx {

void RingTableModel::syncRows(qint64 first, qint64 end)
{
    const bool empty = m_first == m_end;
    // A lower first or end means renumbering, and a first past the old end means no shown row
    // survives; both can only be shown by a reset.
    if (first < m_first || end < m_end || (!empty && first >= m_end)) {
        // Cleared, or everything shown has gone.
        beginResetModel();
        m_first = first;
        m_end = end;
        endResetModel();
        return;
    }
    if (empty) {
        m_first = m_end = first;
    } else if (first > m_first) {
        beginRemoveRows({}, 0, int(first - m_first) - 1);
        m_first = first;
        endRemoveRows();
    }
    if (end > m_end) {
        // Example: rows 10..15 shown, ring now 12..18: rows 0..1 go, then rows 3..5 come.
        beginInsertRows({}, int(m_end - m_first), int(end - m_first) - 1);
        m_end = end;
        endInsertRows();
    }
}

void keepNewestInView(QTableView *table)
{
    QAbstractItemModel *model = table->model();
    // Connects to the model set now; a model set on the table later is not followed.
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, table, [table] {
        const QScrollBar *bar = table->verticalScrollBar();
        table->setProperty("atBottom", bar->value() == bar->maximum());
    });
    QObject::connect(model, &QAbstractItemModel::rowsInserted, table, [table] {
        if (table->property("atBottom").toBool())
            table->scrollToBottom();
    });
}

} // namespace qdx
