#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qdx {

class TrendBuffer;
class TrendPlot;

// The " Trend " sub-page of the supervision page: the channels to plot (grouped
// by quantity, each with its colour), the plots, the spans to show, the Live
// switch, the Record button, how long the trend keeps samples, and the values
// under the mouse. It shows the polls of this run, or a recording opened to look
// at it again (the polls of this run go on meanwhile); the plots can be saved
// as an image or copied.
class TrendPage : public QWidget
{
    Q_OBJECT

public:
    // The spans offered, in minutes; 0 shows every sample.
    static constexpr int kSpans[] = {10, 60, 360, 1440, 0};
    // How long the trend may keep samples, in hours.
    static constexpr int kLengths[] = {1, 4, 12, 24, 48, 72};

    explicit TrendPage(const TrendBuffer *buffer, QWidget *parent = nullptr);
    ~TrendPage() override;

    TrendPlot *plot() const { return m_plot; }
    QTreeWidget *channelTree() const { return m_tree; }        // Trend_Channels
    QPushButton *recordButton() const { return m_record; }     // Record_Command
    QPushButton *liveButton() const { return m_live; }         // Trend_Live
    QComboBox *lengthBox() const { return m_length; }          // Trend_Length
    QLabel *readout() const { return m_readout; }              // Trend_Readout
    QLabel *recordingBanner() const { return m_banner; }       // Trend_Recording_Label
    QPushButton *backToLiveButton() const { return m_back; }   // Trend_Back

    // The polls of this run have changed: shown at once unless a recording is.
    void liveChanged();
    // Shows `recording` (its file's name `name`, what was read) instead of the
    // polls of this run, every sample in sight.
    void showRecording(std::unique_ptr<TrendBuffer> recording, const QString &name, const QString &summary);
    // Back to the polls of this run.
    void showLive();
    // The buffer the plots show: the polls of this run, or a recording.
    bool showsRecording() const { return m_recording != nullptr; }

    // The channels ticked, by key ("gens_l1_n").
    QStringList channelKeys() const;
    void setChannelKeys(const QStringList &keys);
    int lengthHours() const;
    void setLengthHours(int hours);
    // The Record button reads "Record…" or "Stop recording".
    void setRecording(bool recording);

Q_SIGNALS:
    void recordClicked();
    void openClicked();      // Trend_Open
    void saveImageClicked(); // Trend_Save
    void copyClicked();      // Trend_Copy
    void channelsChanged(const QStringList &keys);
    void lengthChanged(int hours);

private:
    void channelItemChanged(QTreeWidgetItem *item);
    void applyChannels();
    void paintChannelIcons();
    void changeEvent(QEvent *event) override;

    const TrendBuffer *m_buffer;
    TrendPlot *m_plot;
    QTreeWidget *m_tree;
    QPushButton *m_record;
    QPushButton *m_live;
    QComboBox *m_length;
    QLabel *m_readout;
    QLabel *m_banner;
    QPushButton *m_back;
    QWidget *m_bannerRow;
    std::unique_ptr<TrendBuffer> m_recording;
    QList<QWidget *> m_liveOnly; // what works on the polls of this run only
    bool m_updating = false;
    bool m_applyPending = false;
};

} // namespace qdx
