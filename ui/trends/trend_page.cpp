/*
 * Assembles the trend sub-page around a TrendPlot: a tool row, a banner shown while a recording is
 * shown, a channel tree, and a readout under the plots. Ticking channels in the tree becomes a
 * list of keys. applyChannels turns those keys into channel indices for the plot, and user changes
 * are gathered by a queued call and announced once through channelsChanged. The page owns a
 * recording while it shows one and points the plot at it instead of the live buffer, disabling the
 * controls that act only on live polls. The Record, Open, Save and Copy buttons only emit signals;
 * other code does the work.
 */
#include "ui/trends/trend_page.h"

#include "core/supervision/supervision_texts.h"
#include "core/trends/trend_buffer.h"
#include "core/trends/trend_groups.h"
#include "ui/trends/trend_plot.h"
#include "ui/widgets/interface_palette.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qdx {

namespace {

// Only channel items store a key under this role; group items carry none.
constexpr int kKeyRole = Qt::UserRole;

// Draws a short 10x4 bar in the channel's colour, outlined in a darker shade, centred in a
// transparent 14x14 pixmap.
QIcon colourIcon(const QColor &colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(colour.darker(130));
    painter.setBrush(colour);
    painter.drawRect(2, 5, 10, 4);
    return QIcon(pixmap);
}

// 0 reads "All" and under 60 minutes reads in minutes; longer spans are in whole hours by integer
// division, so 360 gives "6 h" and 1440 gives "24 h".
QString spanText(int minutes)
{
    if (minutes == 0)
        return TrendPage::tr("All");
    if (minutes < 60)
        return TrendPage::tr("%1 min").arg(minutes);
    return TrendPage::tr("%1 h").arg(minutes / 60);
}

} // namespace

TrendPage::TrendPage(const TrendBuffer *buffer, QWidget *parent)
    : QWidget(parent)
    , m_buffer(buffer)
    , m_plot(new TrendPlot(buffer, this))
{
    // Tool row: spans, Live, Record; the trend's length on the right.
    auto *tools = new QHBoxLayout;
    tools->addWidget(new QLabel(tr("Show the last:"), this));
    for (int i = 0; i < int(std::size(kSpans)); ++i) {
        auto *button = new QPushButton(spanText(kSpans[i]), this);
        button->setObjectName(QStringLiteral("Trend_Span(%1)").arg(i));
        button->setAutoDefault(false);
        const int minutes = kSpans[i];
        button->setToolTip(minutes == 0 ? tr("Show every poll the trend keeps") : tr("Show the last %1").arg(spanText(minutes)));
        // Converts through qint64 so 1440 minutes becomes 86,400,000 ms without int overflow; 0
        // asks the plot for the whole buffer.
        connect(button, &QPushButton::clicked, this, [this, minutes] { m_plot->showLast(qint64(minutes) * 60 * 1000); });
        tools->addWidget(button);
    }
    m_live = new QPushButton(tr("Live"), this);
    m_live->setObjectName(QStringLiteral("Trend_Live"));
    m_live->setCheckable(true);
    // The two connections keep the button and the plot's following state in step; they do not
    // loop, because setChecked emits toggled only on a change and setFollowing returns early when
    // nothing changes.
    m_live->setChecked(m_plot->following());
    m_live->setToolTip(tr("Follow the newest polls"));
    connect(m_live, &QPushButton::toggled, m_plot, &TrendPlot::setFollowing);
    connect(m_plot, &TrendPlot::followingChanged, m_live, &QPushButton::setChecked);
    tools->addSpacing(12);
    tools->addWidget(m_live);
    m_record = new QPushButton(this);
    m_record->setObjectName(QStringLiteral("Record_Command"));
    connect(m_record, &QPushButton::clicked, this, &TrendPage::recordClicked);
    tools->addWidget(m_record);
    setRecording(false);
    // A recording to look at again, and the plots as an image.
    tools->addSpacing(12);
    // Each entry pairs an object name, text and tip with the signal its button emits, so the loop
    // below can build all three buttons alike.
    const struct
    {
        const char *name;
        QString text;
        QString tip;
        void (TrendPage::*signal)();
    } fileButtons[] = {
        {"Trend_Open", tr("Open…"), tr("Show a recording of polls (a CSV file of this tool or of qdxctl monitor)"),
         &TrendPage::openClicked},
        {"Trend_Save", tr("Save image…"), tr("Save the plots as they are shown, as a PNG or SVG image"),
         &TrendPage::saveImageClicked},
        {"Trend_Copy", tr("Copy"), tr("Copy the plots as they are shown to the clipboard"), &TrendPage::copyClicked},
    };
    for (const auto &b : fileButtons) {
        auto *button = new QPushButton(b.text, this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(b.tip);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.signal);
        tools->addWidget(button);
    }
    tools->addStretch();
    tools->addWidget(new QLabel(tr("Keep:"), this));
    m_length = new QComboBox(this);
    m_length->setObjectName(QStringLiteral("Trend_Length"));
    m_length->setToolTip(tr("How long the trend keeps the polls (at one poll a second)"));
    // The hour count is stored as item data, which lengthHours reads back.
    for (int hours : kLengths)
        m_length->addItem(hours == 1 ? tr("1 hour") : tr("%1 hours").arg(hours), hours);
    // Picks the item nearest to 24 hours through the same routine callers use.
    setLengthHours(24);
    // activated fires only on a user's choice, so setLengthHours called from code emits no
    // lengthChanged.
    connect(m_length, &QComboBox::activated, this, [this] { Q_EMIT lengthChanged(lengthHours()); });
    tools->addWidget(m_length);
    // These controls are disabled while a recording is shown and enabled again by showLive.
    m_liveOnly = {m_live, m_length};

    // While a recording is shown: which, and the way back.
    m_bannerRow = new QWidget(this);
    auto *bannerLayout = new QHBoxLayout(m_bannerRow);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    m_banner = new QLabel(m_bannerRow);
    m_banner->setObjectName(QStringLiteral("Trend_Recording_Label"));
    m_banner->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_back = new QPushButton(tr("Back to this run's polls"), m_bannerRow);
    m_back->setObjectName(QStringLiteral("Trend_Back"));
    m_back->setAutoDefault(false);
    connect(m_back, &QPushButton::clicked, this, &TrendPage::showLive);
    bannerLayout->addWidget(m_banner, 1);
    bannerLayout->addWidget(m_back);
    m_bannerRow->hide();

    // Channels, grouped.
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("Trend_Channels"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    for (int g = 0; g < TrendGroups::count(); ++g) {
        auto *group = new QTreeWidgetItem(m_tree, {TrendGroups::caption(g)});
        // With auto-tristate, a group's box shows the state of its channels, and ticking the group
        // ticks all of them.
        group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        group->setCheckState(0, Qt::Unchecked);
        for (int c : TrendGroups::channels(g)) {
            const LiveReading &reading = TrendBuffer::channel(c);
            auto *item = new QTreeWidgetItem(group, {SupervisionTexts::text(reading.caption)});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            item->setData(0, kKeyRole, QString::fromLatin1(reading.key));
        }
    }
    // Icons follow the palette's dark or light colours and are painted again on each palette
    // change.
    paintChannelIcons();
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(m_tree, &QTreeWidget::itemChanged, this, &TrendPage::channelItemChanged);

    m_readout = new QLabel(this);
    m_readout->setObjectName(QStringLiteral("Trend_Readout"));
    m_readout->setWordWrap(true);
    m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_readout->setText(tr("Move the mouse over the plots to read the values. Wheel: zoom the time; drag: move "
                          "it; with Ctrl: the value axis; double click: back to the newest polls."));
    // Spaces inside each reading become non-breaking spaces, so the label can wrap only at the
    // separators; the split must use the separator TrendPlot joins with.
    connect(m_plot, &TrendPlot::cursorTextChanged, this, [this](const QString &text) {
        // The line breaks between readings, never inside one.
        if (text.isEmpty())
            return;
        const QString separator = QStringLiteral("  │  ");
        QStringList readings = text.split(separator);
        for (QString &reading : readings)
            reading.replace(QLatin1Char(' '), QChar(0xA0));
        m_readout->setText(readings.join(separator));
    });

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_plot);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Wide enough for the longest channel name, its indent, box and colour.
    int longest = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        longest = std::max(longest, m_tree->fontMetrics().horizontalAdvance((*it)->text(0)));
    QStyle *style = m_tree->style();
    const int icon = m_tree->iconSize().isValid() ? m_tree->iconSize().width() : style->pixelMetric(QStyle::PM_SmallIconSize);
    const int treeWidth = longest + 2 * m_tree->indentation() + style->pixelMetric(QStyle::PM_IndicatorWidth) + icon
                          + style->pixelMetric(QStyle::PM_ScrollBarExtent)
                          + 2 * m_tree->frameWidth() + 24;
    splitter->setSizes({treeWidth, 800});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_bannerRow);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_readout);

    // setChannelKeys applies the defaults to the plot directly, without emitting channelsChanged.
    setChannelKeys(TrendGroups::defaultChannelKeys());
}

TrendPage::~TrendPage() = default;

// Group items have no key and get no icon, because their channel lookup gives a negative index.
void TrendPage::paintChannelIcons()
{
    const bool dark = InterfacePalette::isDark(palette());
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const int c = TrendBuffer::channelOf((*it)->data(0, kKeyRole).toString());
        if (c >= 0)
            (*it)->setIcon(0, colourIcon(TrendPlot::colourOf(c, dark)));
    }
}

void TrendPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        paintChannelIcons();
}

// While a recording is shown the plot is not showing the live buffer, so changes to the live
// buffer are not shown then.
void TrendPage::liveChanged()
{
    if (!m_recording)
        m_plot->refresh();
}

// The plot is switched to the new buffer before the move-assignment destroys the old recording, so
// the plot never refers to freed memory.
void TrendPage::showRecording(std::unique_ptr<TrendBuffer> recording, const QString &name, const QString &summary)
{
    // The plot lets go of the old recording before it goes.
    m_plot->setBuffer(recording.get());
    m_recording = std::move(recording);
    m_banner->setText(tr("Recording %1: %2").arg(name, summary));
    m_bannerRow->show();
    for (QWidget *w : std::as_const(m_liveOnly))
        w->setEnabled(false);
    // A span of 0 fits the whole recording.
    m_plot->showLast(0);
}

void TrendPage::showLive()
{
    if (!m_recording)
        return;
    // As in showRecording, the plot lets go of the recording before it is destroyed; the span
    // reset to kSpans[0] is 10 minutes.
    m_plot->setBuffer(m_buffer);
    m_recording.reset();
    m_bannerRow->hide();
    for (QWidget *w : std::as_const(m_liveOnly))
        w->setEnabled(true);
    m_plot->showLast(qint64(kSpans[0]) * 60 * 1000);
}

void TrendPage::setRecording(bool recording)
{
    m_record->setText(recording ? tr("Stop recording") : tr("Record…"));
    m_record->setToolTip(recording ? tr("Stop writing the polls to the file")
                                   : tr("Write every poll to a CSV file as it comes"));
}

// Keys come out in tree order, not in the order they were set.
QStringList TrendPage::channelKeys() const
{
    QStringList keys;
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = m_tree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i)
            if (group->child(i)->checkState(0) == Qt::Checked)
                keys << group->child(i)->data(0, kKeyRole).toString();
    }
    return keys;
}

// m_updating stops channelItemChanged from reacting to these programmatic ticks. Keys not in the
// tree are ignored, and a group opens only if one of its channels is ticked.
void TrendPage::setChannelKeys(const QStringList &keys)
{
    m_updating = true;
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = m_tree->topLevelItem(g);
        bool any = false;
        for (int i = 0; i < group->childCount(); ++i) {
            const bool on = keys.contains(group->child(i)->data(0, kKeyRole).toString());
            group->child(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
            any = any || on;
        }
        group->setExpanded(any);
    }
    m_updating = false;
    applyChannels();
}

// Clicking one group changes several items; m_applyPending lets only the first queue the apply,
// which then runs once after all the changes and emits channelsChanged.
void TrendPage::channelItemChanged(QTreeWidgetItem *item)
{
    // A group's box ticks its channels; the tree updates the group's state,
    // which comes here too.
    Q_UNUSED(item);
    if (m_updating || m_applyPending)
        return;
    // One click on a group changes all its channels: they are applied once.
    m_applyPending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_applyPending = false;
        applyChannels();
        Q_EMIT channelsChanged(channelKeys());
    }, Qt::QueuedConnection);
}

// Keys that do not resolve to a channel are skipped.
void TrendPage::applyChannels()
{
    QList<int> channels;
    for (const QString &key : channelKeys())
        if (const int c = TrendBuffer::channelOf(key); c >= 0)
            channels << c;
    m_plot->setChannels(channels);
}

int TrendPage::lengthHours() const
{
    return m_length->currentData().toInt();
}

// Chooses the item whose hours lie nearest. 30 picks 24, and a tie such as 36 (24 and 48 both 12
// away) keeps the earlier item because the comparison is strict.
void TrendPage::setLengthHours(int hours)
{
    int best = 0;
    for (int i = 0; i < m_length->count(); ++i)
        if (std::abs(m_length->itemData(i).toInt() - hours) < std::abs(m_length->itemData(best).toInt() - hours))
            best = i;
    m_length->setCurrentIndex(best);
}

} // namespace qdx
