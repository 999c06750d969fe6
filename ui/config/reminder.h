#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

namespace qdx {

// The hint after a successful write, "HINT": "Write the config successfully!",
// shown blocking and closed by its own timer after a second.
class Reminder : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kShowMs = 1000;

    explicit Reminder(QWidget *owner = nullptr);

    // Shows the hint centred on its owner and returns when it has closed itself.
    void showAndWait();

    QTimer *closeTimer() { return &m_timer; }

Q_SIGNALS:
    void shown();

private:
    void applyTexts();

    QWidget *m_owner;
    QLabel *m_text; // Label110
    QTimer m_timer;
};

} // namespace qdx
