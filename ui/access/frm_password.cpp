/*
 * Builds the change-password dialog, which has two masked fields that accept only printable ASCII
 * up to the stored password length, plus OK and cancel buttons. OK compares the two entries. On a
 * mismatch it shows the presenter's message and keeps the dialog open; otherwise it sets
 * SetPassword to -1 and accepts. The overridden reject, reached by the cancel button or Esc, sets
 * it to 0. Callers read SetPassword first and then take the new text from password().
 */
#include "ui/access/frm_password.h"

#include "core/access/access_messages.h"
#include "core/access/password_file.h"
#include "ui/widgets/interface_fonts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qdx {

FrmPassword::FrmPassword(MessagePresenter *presenter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_presenter(presenter)
{
    setObjectName(QStringLiteral("FrmPassword"));
    setWindowTitle(tr("Change Password"));
    // The dialog is modal even when shown with show() rather than exec().
    setModal(true);

    // A stored password is printable ASCII, at most 16 characters.
    static const QRegularExpression storable(QStringLiteral("[\\x20-\\x7E]{0,16}"));
    auto *grid = new QGridLayout;
    m_label[0] = new QLabel(tr("Enter new password:"), this);
    m_label[1] = new QLabel(tr("Re-Enter new password:"), this);
    m_password = new QLineEdit(this);
    m_passwordRe = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_passwordRe->setObjectName(QStringLiteral("txtPassword_Re"));
    QLineEdit *boxes[2] = {m_password, m_passwordRe};
    for (int i = 0; i < 2; ++i) {
        m_label[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        // Both the length limit and the pattern bound how much can be typed.
        boxes[i]->setMaxLength(PasswordFile::kMaxPasswordLength);
        boxes[i]->setEchoMode(QLineEdit::Password);
        boxes[i]->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        // The validator is parented to its field and is deleted with it.
        boxes[i]->setValidator(new QRegularExpressionValidator(storable, boxes[i]));
        boxes[i]->setMinimumWidth(160);
        // The password fields are set in a Song face, as on the controller's
        // own Chinese screens.
        boxes[i]->setFont(InterfaceFonts::song(boxes[i]->font()));
        m_label[i]->setBuddy(boxes[i]);
        grid->addWidget(m_label[i], i, 0);
        grid->addWidget(boxes[i], i, 1);
    }

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Cancer"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &FrmPassword::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &FrmPassword::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_password->setFocus();
}

QString FrmPassword::password() const
{
    // Returns the first field only, which after an accept equals the second. After a cancel it
    // still returns whatever was typed, so check SetPassword first.
    return m_password->text();
}

void FrmPassword::okClicked()
{
    // An exact comparison, so two empty fields count as equal and are accepted.
    if (m_password->text() != m_passwordRe->text()) {
        m_presenter->show(AccessMessages::passwordMismatch());
        m_password->setFocus();
        return;
    }
    // Set before accept() so the value is ready when exec() returns.
    SetPassword = -1;
    accept();
}

void FrmPassword::reject()
{
    // Because reject is overridden, the cancel button and Esc both reset SetPassword before
    // closing.
    SetPassword = 0;
    QDialog::reject();
}

} // namespace qdx
