#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;
class QTableView;

namespace qdx {

class LinkTap;
class TrafficLog;
class TrafficModel;

// The traffic log: every frame sent and every reply received with a
// millisecond time, the direction, the bytes and what they say; time-outs and
// thrown-away bytes on lines of their own. Pause, clear, copy and save. The log
// is fed only while the window is open.
class TrafficWindow : public QWidget
{
    Q_OBJECT

public:
    // Asks for the file to save to; empty when the user cancels.
    using FileChooser = std::function<QString()>;

    TrafficWindow(TrafficLog *log, LinkTap *tap, QWidget *parent = nullptr);
    ~TrafficWindow() override;

    QTableView *table() const { return m_table; }          // Traffic_Table
    QPushButton *pauseButton() const { return m_pause; }   // Traffic_Pause
    QPushButton *clearButton() const { return m_clear; }   // Traffic_Clear
    QPushButton *copyButton() const { return m_copy; }     // Traffic_Copy
    QPushButton *saveButton() const { return m_save; }     // Traffic_Save

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    // The selected lines, or every line when none is selected, as text.
    QString linesText() const;
    // Writes every line to `path`; false with the reason.
    bool saveTo(const QString &path, QString *error) const;

Q_SIGNALS:
    void saveFailed(const QString &reason);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The lines' colours follow the palette.
    void changeEvent(QEvent *event) override;

private:
    void saveClicked();

    TrafficLog *m_log;
    QPointer<LinkTap> m_tap;
    TrafficModel *m_model;
    QTableView *m_table;
    QPushButton *m_pause;
    QPushButton *m_clear;
    QPushButton *m_copy;
    QPushButton *m_save;
    FileChooser m_chooser;
};

} // namespace qdx
