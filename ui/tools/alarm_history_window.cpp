/*
 * Shows the alarm history as a filterable table. AlarmHistoryModel turns the history's ring of
 * events into rows and resyncs whenever the history changes. HistoryFilter sits between the model
 * and the table, keeping only rows of the chosen list whose entry holds the filter text. Export
 * writes the rows that pass the filter as CSV to a path from m_chooser, and reports failure
 * through exportFailed. A note under the table shows where the log is kept, or why it cannot be
 * written, through showLogProblem.
 */
#include "ui/tools/alarm_history_window.h"

#include "core/files/export_file.h"
#include "core/supervision/alarm_history.h"
#include "core/trends/poll_record.h"
#include "ui/tools/failure_colour.h"
#include "ui/tools/ring_table_model.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace qdx {

namespace {

// The column order shared by the model's data, the filter and the column widths.
enum Column { TimeColumn, EventColumn, ListColumn, TextColumn };
// The list is filtered by its number under this role rather than by its display text.
constexpr int kListRole = Qt::UserRole;

// Shows the rows of one list, or of all, whose text holds the filter text.
class HistoryFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setList(int list)
    {
        m_list = list;
        // invalidateRowsFilter runs filterAcceptsRow again for every source row.
        invalidateRowsFilter();
    }
    void setText(const QString &text)
    {
        m_text = text;
        invalidateRowsFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QAbstractItemModel *m = sourceModel();
        // -1, the data of the "All lists" item, lets rows of every list pass this check.
        if (m_list >= 0 && m->index(row, ListColumn, parent).data(kListRole).toInt() != m_list)
            return false;
        // A case-insensitive substring match on the entry column: "oil" matches "Low OIL
        // pressure". Empty text passes every row.
        return m_text.isEmpty()
               || m->index(row, TextColumn, parent).data().toString().contains(m_text, Qt::CaseInsensitive);
    }

private:
    int m_list = -1;
    QString m_text;
};

} // namespace

// The history's events as table rows.
class AlarmHistoryModel : public RingTableModel
{
public:
    explicit AlarmHistoryModel(AlarmHistory *history, QObject *parent)
        : RingTableModel(parent)
        , m_history(history)
    {
        // The rows resync on each history change. The sync in the constructor picks up the events
        // already held.
        QObject::connect(history, &AlarmHistory::changed, this, [this] { sync(); });
        sync();
    }

    // A table row is turned into a ring position through itemOfRow, and the event is fetched with
    // byIndex.
    const AlarmEvent &event(int row) const { return m_history->events().byIndex(itemOfRow(row)); }

    QStringList headers() const override
    {
        return {AlarmHistoryWindow::tr("Time"), AlarmHistoryWindow::tr("Event"), AlarmHistoryWindow::tr("List"),
                AlarmHistoryWindow::tr("Entry")};
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const AlarmEvent &e = event(index.row());
        // The list number is answered for any column, though the filter asks only on the list
        // column.
        if (role == kListRole)
            return int(e.list);
        if (role == Qt::ForegroundRole) {
            // Events that left a list are grey whatever the list. Entered shutdowns are red,
            // entered warnings amber, and other lists use the view's default colour.
            if (!e.entered)
                return QColor(110, 110, 110);
            if (e.list == StatusList::Shutdowns)
                return QColor(200, 0, 0);
            if (e.list == StatusList::Warnings)
                return QColor(176, 96, 0);
            return {};
        }
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case TimeColumn:
            // Millisecond timestamps in local time.
            return QDateTime::fromMSecsSinceEpoch(e.timeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        case EventColumn: return AlarmEventTexts::eventText(e.entered);
        case ListColumn: return AlarmEventTexts::listText(e.list);
        case TextColumn: return e.text;
        default: return {};
        }
    }

private:
    // The rows span the ring from its first index up to its end index.
    void sync() { syncRows(m_history->events().firstIndex(), m_history->events().endIndex()); }

    AlarmHistory *m_history;
};

AlarmHistoryWindow::AlarmHistoryWindow(AlarmHistory *history, const QString &logPath, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_history(history)
    , m_model(new AlarmHistoryModel(history, this))
    , m_proxy(new HistoryFilter(this))
{
    setObjectName(QStringLiteral("AlarmHistory"));
    setWindowTitle(tr("Alarm history"));
    m_proxy->setSourceModel(m_model);

    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("History_List"));
    m_list->setToolTip(tr("Show the events of one list"));
    m_list->addItem(tr("All lists"), -1);
    for (StatusList l : recordLists())
        m_list->addItem(AlarmEventTexts::listText(l), int(l));
    // The filter takes the current item's list number each time the choice changes.
    connect(m_list, &QComboBox::currentIndexChanged, this,
            [this] { static_cast<HistoryFilter *>(m_proxy)->setList(m_list->currentData().toInt()); });
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("History_Text"));
    m_text->setPlaceholderText(tr("Filter by text"));
    m_text->setClearButtonEnabled(true);
    m_text->setToolTip(tr("Show the events whose entry holds this text"));
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString &text) { static_cast<HistoryFilter *>(m_proxy)->setText(text); });
    m_export = new QPushButton(tr("Export CSV…"), this);
    m_export->setObjectName(QStringLiteral("History_Export"));
    m_export->setToolTip(tr("Write the rows shown to a CSV file"));
    connect(m_export, &QPushButton::clicked, this, &AlarmHistoryWindow::exportClicked);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("History_Table"));
    m_table->setModel(m_proxy);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Wide enough for the longest timestamp, plus 16 pixels.
    m_table->setColumnWidth(TimeColumn, m_table->fontMetrics().horizontalAdvance(QStringLiteral("8888-88-88 88:88:88.888")) + 16);
    m_table->setColumnWidth(EventColumn, 90);
    m_table->setColumnWidth(ListColumn, 130);
    // New rows scroll into view unless the user has scrolled up.
    keepNewestInView(m_table);

    m_logPath = logPath;
    m_logNote = new QLabel(this);
    m_logNote->setObjectName(QStringLiteral("History_LogPath"));
    m_logNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_logNote->setWordWrap(true);
    // An empty error shows the plain note naming the log path.
    showLogProblem(QString());

    auto *tools = new QHBoxLayout;
    tools->addWidget(new QLabel(tr("List:"), this));
    tools->addWidget(m_list);
    tools->addWidget(m_text, 1);
    tools->addWidget(m_export);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_logNote);
    resize(760, 420);
}

void AlarmHistoryWindow::showLogProblem(const QString &error)
{
    if (error.isEmpty()) {
        m_logNote->setText(tr("Also kept in %1").arg(QDir::toNativeSeparators(m_logPath)));
        m_logNote->setForegroundRole(QPalette::NoRole);
        // The default palette and role undo any failure colouring left by an earlier problem.
        m_logNote->setPalette(QPalette());
        return;
    }
    //: %1 says why the file cannot be written
    m_logNote->setText(tr("⚠ New events are not kept in the file yet: %1. They stay in this window and go to "
                          "the file as soon as it can be written.")
                           .arg(error));
    QPalette pal = m_logNote->palette();
    // failureColour picks the warning text colour against the note's window colour.
    pal.setColor(QPalette::WindowText, failureColour(pal.color(QPalette::Window)));
    m_logNote->setPalette(pal);
}

int AlarmHistoryWindow::shownRows() const
{
    // Counts only the rows that pass the filter.
    return m_proxy->rowCount();
}

bool AlarmHistoryWindow::exportTo(const QString &path, QString *error) const
{
    QByteArray text = (AlarmEventTexts::csvHeader() + QLatin1Char('\n')).toUtf8();
    // Rows go out in the table's order. Each proxy row is mapped back to its source row to fetch
    // the event, and the UTF-8 text has the header first and a newline after every line.
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        text += (AlarmEventTexts::csvLine(m_model->event(m_proxy->mapToSource(m_proxy->index(row, 0)).row()))
                 + QLatin1Char('\n'))
                    .toUtf8();
    return ExportFile::write(path, text, error);
}

void AlarmHistoryWindow::exportClicked()
{
    // Without a chooser, or when it returns an empty path, nothing is written.
    if (!m_chooser)
        return;
    const QString path = m_chooser();
    if (path.isEmpty())
        return;
    QString error;
    // The window does not show the error itself; it only emits exportFailed.
    if (!exportTo(path, &error))
        Q_EMIT exportFailed(error);
}

} // namespace qdx
