#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qdx {

struct AppState;

// The write-progress dialog, "File transfer progress": the percentage reached in
// a bar and as text, and Cancel. It is shown without blocking, beside a main
// window that is disabled meanwhile, so it has no parent widget: it stays usable
// while the main window is not, and sits over it as a transient window.
class DeliverDialog : public QDialog
{
    Q_OBJECT

public:
    // Cancel sets `state.WriteCancelled`; `owner` is the window it is centred on.
    explicit DeliverDialog(AppState &state, QWidget *owner = nullptr);

    // Resets to 0 %, applies the texts of the interface language, centres the
    // dialog on its owner and shows it.
    void start();

    // A progress update in percent: the bar and Label1 show it. 100 resets the
    // progress to 0 and closes the dialog; after Cancel every update resets to 0.
    void setProgress(int percent);
    int progress() const { return m_progress; }

    QPushButton *cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void display(int percent);
    void cancelClicked();
    void applyTexts();

    AppState &m_state;
    QWidget *m_owner;
    int m_progress = 0;
    QLabel *m_title;     // Label3
    QLabel *m_completed; // Label2
    QLabel *m_percent;   // Label1
    QProgressBar *m_bar; // Deliver_ProgressBar
    QPushButton *m_cancel; // CancelButton
};

} // namespace qdx
