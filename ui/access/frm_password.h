#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qdx {

class MessagePresenter;

// The change-password dialog: the new password twice. "OK" with two equal
// entries sets SetPassword to -1 and hides the dialog; "Cancer" (Esc) sets it to 0.
// Two different entries get the mismatch message and the dialog stays.
class FrmPassword : public QDialog
{
    Q_OBJECT

public:
    explicit FrmPassword(MessagePresenter *presenter, QWidget *parent = nullptr);

    // -1 when the user confirmed a new password, 0 when the user cancelled.
    qint16 SetPassword = 0;

    QString password() const;

public Q_SLOTS:
    void reject() override;

private:
    void okClicked();

    MessagePresenter *m_presenter;
    QLabel *m_label[2];
    QLineEdit *m_password;
    QLineEdit *m_passwordRe;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace qdx
