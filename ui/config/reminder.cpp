/*
 * Shows a modal, fixed-size dialog with one centred line of text, and closes it after kShowMs
 * milliseconds. The dialog has no owner widget; m_owner is used only to place it. showAndWait
 * blocks in exec until the single-shot timer accepts the dialog.
 */
#include "ui/config/reminder.h"

#include "ui/widgets/transient_window.h"
#include "ui/widgets/interface_fonts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qdx {

Reminder::Reminder(QWidget *owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("Reminder"));
    setModal(true);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("Label110"));
    m_text->setAlignment(Qt::AlignCenter);
    QFont font = InterfaceFonts::song(m_text->font());
    font.setPointSize(qMax(font.pointSize(), 11));
    m_text->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 20, 32, 20);
    layout->addWidget(m_text);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The timer fires once and calls accept, which ends the exec in showAndWait.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kShowMs);
    connect(&m_timer, &QTimer::timeout, this, &QDialog::accept);
    applyTexts();
}

void Reminder::applyTexts()
{
    setWindowTitle(tr("HINT"));
    m_text->setText(tr("Write the config successfully!"));
}

void Reminder::showAndWait()
{
    // The tr texts are read again at each showing, so they follow the current translation rather
    // than the one in place at construction.
    applyTexts();
    showTransient(this, m_owner);
    // The timer must start before exec, which blocks. Stopping it afterwards keeps a later timeout
    // from accepting a closed dialog.
    m_timer.start();
    Q_EMIT shown();
    exec();
    m_timer.stop();
}

} // namespace qdx
