/*
 * Shows a TrafficLog as a read-only table and lets the user pause, clear, copy and save it.
 * TrafficModel is a RingTableModel over the log's ring of entries: it re-syncs its rows each time
 * the log signals a change and picks each cell's text, tooltip, font and colour. The window
 * attaches its log to the LinkTap only while shown, and detaches it when hidden or destroyed. Copy
 * and Save turn entries into text with TrafficLog::lineText, and saving goes through a chooser
 * callback and ExportFile.
 */
#include "ui/tools/traffic_window.h"

#include "core/files/export_file.h"
#include "core/link/frame.h"
#include "core/traffic/link_tap.h"
#include "core/traffic/traffic_log.h"
#include "ui/tools/failure_colour.h"
#include "ui/tools/ring_table_model.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace qdx {

namespace {

// Column numbers shared by data(), headers() order and the constructor's setColumnWidth calls, so
// all three must change together.
enum Column { TimeColumn, DirectionColumn, BytesColumn, TextColumn };

} // namespace

// The log's lines as table rows.
class TrafficModel : public RingTableModel
{
public:
    // Syncs once at construction so rows already in the log appear before its first changed
    // signal.
    TrafficModel(TrafficLog *log, QObject *parent)
        : RingTableModel(parent)
        , m_log(log)
        , m_fixed(QFontDatabase::systemFont(QFontDatabase::FixedFont))
    {
        QObject::connect(log, &TrafficLog::changed, this, [this] { sync(); });
        sync();
    }

    // Maps a table row through itemOfRow to a ring index and reads the entry stored there.
    const TrafficEntry &entry(int row) const { return m_log->entries().byIndex(itemOfRow(row)); }

    QStringList headers() const override
    {
        return {TrafficWindow::tr("Time"), TrafficWindow::tr("Dir."), TrafficWindow::tr("Bytes"),
                TrafficWindow::tr("What they say")};
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const TrafficEntry &e = entry(index.row());
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case TimeColumn:
                // A time such as 13:05:07.042 is printed with milliseconds, matching the width
                // reserved for the column in the window's constructor.
                return QDateTime::fromMSecsSinceEpoch(e.timeMs).toString(QStringLiteral("HH:mm:ss.zzz"));
            case DirectionColumn: return TrafficLog::directionText(e.kind);
            case BytesColumn: return hexBytes(e.bytes);
            case TextColumn: return e.text;
            default: return {};
            }
        case Qt::ToolTipRole:
            // A long reply does not fit its cell: the tip holds all of it.
            if (index.column() == BytesColumn && !e.bytes.isEmpty()) {
                QStringList lines;
                // Splits the bytes into lines of 16, so a 40-byte reply gives three lines of 16,
                // 16 and 8 bytes.
                for (qsizetype i = 0; i < e.bytes.size(); i += 16)
                    lines << hexBytes(e.bytes.mid(i, 16));
                return lines.join(QLatin1Char('\n'));
            }
            if (index.column() == TextColumn) // rich text wraps
                return QStringLiteral("<p>%1</p>").arg(e.text.toHtmlEscaped());
            return {};
        case Qt::FontRole:
            // Time and bytes use the system fixed font, because their column widths are measured
            // with that font's metrics.
            return index.column() == BytesColumn || index.column() == TimeColumn ? QVariant(m_fixed) : QVariant();
        case Qt::ForegroundRole:
            // Every failure in the failure colour, good replies apart; each
            // shade picked for the table's background.
            switch (e.kind) {
            case TrafficEntry::Sent: return m_dark ? QColor(120, 175, 255) : QColor(0, 70, 160);
            case TrafficEntry::Received:
                if (e.failed)
                    return failureColour(m_background);
                return m_dark ? QColor(120, 215, 130) : QColor(0, 110, 0);
            case TrafficEntry::TimedOut: return failureColour(m_background);
            case TrafficEntry::Discarded: return m_dark ? QColor(255, 175, 90) : QColor(176, 96, 0);
            case TrafficEntry::Note: return m_dark ? QColor(170, 170, 170) : QColor(110, 110, 110);
            }
            return {};
        default: return {};
        }
    }

    // Gives the ring's current first and end index to syncRows, which lines up the model's rows
    // with what the log holds.
    void sync() { syncRows(m_log->entries().firstIndex(), m_log->entries().endIndex()); }
    // The colour the lines stand on.
    void setBackground(const QColor &background)
    {
        m_background = background;
        // A lightness below 128 counts as dark; for example a base of (43, 43, 43) is dark and
        // picks the light shades above.
        m_dark = background.lightness() < 128;
    }

private:
    TrafficLog *m_log;
    QFont m_fixed;
    QColor m_background = Qt::white;
    bool m_dark = false;
};

// The model is created in the initialiser list, before the table that is given it further down.
TrafficWindow::TrafficWindow(TrafficLog *log, LinkTap *tap, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_log(log)
    , m_tap(tap)
    , m_model(new TrafficModel(log, this))
{
    setObjectName(QStringLiteral("TrafficLog"));
    setWindowTitle(tr("Traffic log"));

    m_pause = new QPushButton(tr("Pause"), this);
    m_pause->setObjectName(QStringLiteral("Traffic_Pause"));
    m_pause->setCheckable(true);
    m_pause->setToolTip(tr("Stop adding lines; the line goes on"));
    // Pausing only stops the log from adding lines; the LinkTap stays attached, as the tooltip
    // says.
    connect(m_pause, &QPushButton::toggled, this, [this](bool paused) { m_log->setPaused(paused); });
    m_clear = new QPushButton(tr("Clear"), this);
    m_clear->setObjectName(QStringLiteral("Traffic_Clear"));
    m_clear->setToolTip(tr("Remove the lines shown"));
    connect(m_clear, &QPushButton::clicked, m_log, &TrafficLog::clear);
    m_copy = new QPushButton(tr("Copy"), this);
    m_copy->setObjectName(QStringLiteral("Traffic_Copy"));
    m_copy->setToolTip(tr("Copy the selected lines, or all lines when none is selected"));
    connect(m_copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(linesText()); });
    m_save = new QPushButton(tr("Save…"), this);
    m_save->setObjectName(QStringLiteral("Traffic_Save"));
    m_save->setToolTip(tr("Write the lines to a text file"));
    connect(m_save, &QPushButton::clicked, this, &TrafficWindow::saveClicked);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("Traffic_Table"));
    m_table->setModel(m_model);
    // Sets the starting background from the table's Base colour, so the first colours fit it
    // before any palette change.
    m_model->setBackground(m_table->palette().color(QPalette::Base));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->horizontalHeader()->setStretchLastSection(true);
    const QFontMetrics fixed(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The sample string is used only to measure the width of one time cell in the fixed font, plus
    // 16 pixels of padding.
    m_table->setColumnWidth(TimeColumn, fixed.horizontalAdvance(QStringLiteral("88:88:88.888")) + 16);
    m_table->setColumnWidth(DirectionColumn, 48);
    // Wide enough for 16 hex pairs with spaces, which is the width of one tooltip line.
    m_table->setColumnWidth(BytesColumn, fixed.horizontalAdvance(QStringLiteral("88 ").repeated(16)) + 16);
    keepNewestInView(m_table);

    auto *tools = new QHBoxLayout;
    tools->addWidget(m_pause);
    tools->addWidget(m_clear);
    tools->addWidget(m_copy);
    tools->addWidget(m_save);
    tools->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_table, 1);
    resize(1100, 480);
}

// Detaches only if the tap still feeds this window's log, so a log attached elsewhere stays in
// place; the QPointer is null if the tap has already been destroyed.
TrafficWindow::~TrafficWindow()
{
    if (m_tap && m_tap->trafficLog() == m_log)
        m_tap->setTrafficLog(nullptr);
}

// Attaching on show is one half of the rule that the log is fed only while the window is visible.
void TrafficWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_tap)
        m_tap->setTrafficLog(m_log);
}

void TrafficWindow::hideEvent(QHideEvent *event)
{
    // Closed, the log costs nothing: nothing is decoded or kept.
    if (m_tap)
        m_tap->setTrafficLog(nullptr);
    // The base handler runs after the tap has been detached.
    QWidget::hideEvent(event);
}

void TrafficWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The window hears of a new palette before the table it passes to.
        m_model->setBackground(palette().color(QPalette::Base));
        // Repaints the viewport, because changing the model's background alone emits no
        // dataChanged.
        m_table->viewport()->update();
    }
}

// Collects the selected rows into an ordered set, then walks every row in table order. The output
// therefore follows the table and not the order of selection, and an empty selection takes every
// row.
QString TrafficWindow::linesText() const
{
    std::set<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows.insert(index.row());
    QStringList lines;
    const int count = m_model->rowCount();
    for (int row = 0; row < count; ++row)
        if (rows.empty() || rows.count(row))
            lines << TrafficLog::lineText(m_model->entry(row), false);
    // Each line ends in a newline, so the lines "a" and "b" become "a\nb\n", and no lines give an
    // empty string.
    return lines.join(QLatin1Char('\n')) + (lines.isEmpty() ? QString() : QStringLiteral("\n"));
}

// Reads the log's entries directly rather than the model or the selection, so every kept entry is
// written, each as a UTF-8 line.
bool TrafficWindow::saveTo(const QString &path, QString *error) const
{
    QByteArray text;
    const auto &entries = m_log->entries();
    for (qsizetype i = 0; i < entries.size(); ++i)
        text += (TrafficLog::lineText(entries.at(i), true) + QLatin1Char('\n')).toUtf8();
    return ExportFile::write(path, text, error);
}

// Does nothing when no chooser is set or the chooser returns an empty path (a cancel); a failed
// write is reported only through saveFailed.
void TrafficWindow::saveClicked()
{
    if (!m_chooser)
        return;
    const QString path = m_chooser();
    if (path.isEmpty())
        return;
    QString error;
    if (!saveTo(path, &error))
        Q_EMIT saveFailed(error);
}

} // namespace qdx
