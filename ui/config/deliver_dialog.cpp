/*
 * Builds the parentless, non-blocking write-progress dialog that the write drives. start resets it
 * and shows it, and setProgress moves the bar and the percentage text and hides the dialog at 100.
 * Cancel, Escape and a system close all set the shared AppState WriteCancelled to -1, hide the
 * dialog and emit cancelled. While that flag stays -1, every later setProgress shows 0.
 */
#include "ui/config/deliver_dialog.h"

#include "core/access/app_state.h"
#include "ui/widgets/transient_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdx {

DeliverDialog::DeliverDialog(AppState &state, QWidget *owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_state(state)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("DeliverDialog"));
    setModal(false);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("Label3"));
    m_completed = new QLabel(this);
    m_completed->setObjectName(QStringLiteral("Label2"));
    m_percent = new QLabel(this);
    m_percent->setObjectName(QStringLiteral("Label1"));
    m_percent->setMinimumWidth(48);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Deliver_ProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(320);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setDefault(true);
    m_cancel->setAutoDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &DeliverDialog::cancelClicked);

    auto *status = new QHBoxLayout;
    status->addWidget(m_completed);
    status->addWidget(m_percent);
    status->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_bar);
    layout->addLayout(status);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    applyTexts();
    display(0);
}

void DeliverDialog::applyTexts()
{
    setWindowTitle(tr("File transfer progress"));
    m_title->setText(tr("Write progress"));
    m_completed->setText(tr("Have already completed"));
    m_cancel->setText(tr("Cancel"));
}

void DeliverDialog::start()
{
    m_progress = 0;
    display(0);
    // The texts are applied again on each start, so a language chosen since construction shows.
    applyTexts();
    showTransient(this, m_owner);
    m_cancel->setFocus();
}

void DeliverDialog::display(int percent)
{
    m_bar->setValue(percent);
    m_percent->setText(QStringLiteral("%1%").arg(percent));
}

void DeliverDialog::setProgress(int percent)
{
    // For example, 150 is clamped to 100, which resets and hides the dialog, while -5 shows 0 %.
    int value = qBound(0, percent, 100);
    // While WriteCancelled stays -1, updates show 0 instead of filling the bar again.
    if (m_state.WriteCancelled == -1)
        value = 0;
    if (value == 100) {
        m_progress = 0;
        display(0);
        hide();
        return;
    }
    m_progress = value;
    display(value);
}

void DeliverDialog::cancelClicked()
{
    m_progress = 0;
    display(0);
    m_state.WriteCancelled = -1;
    hide();
    Q_EMIT cancelled();
}

void DeliverDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button, not a silent close.
    if (event->key() == Qt::Key_Escape) {
        m_cancel->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DeliverDialog::closeEvent(QCloseEvent *event)
{
    // The dialog has no close box; a close asked for by the system is a Cancel.
    if (isVisible())
        m_cancel->click();
    event->accept();
}

} // namespace qdx
