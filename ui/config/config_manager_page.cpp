/*
 * Lays out the configuration page: five fixed-size buttons whose clicks are forwarded as request
 * signals, and three sunken value labels for the loaded file, the access level and the module
 * type. The page has no logic of its own. showFileLabel and showUnsavedEdits together keep the
 * file label showing the last text given, in the changed form from TransferMessages while unsaved
 * is true.
 */
#include "ui/config/config_manager_page.h"

#include "core/config/transfer_messages.h"
#include "ui/widgets/named_label.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdx {

namespace {

QPushButton *makeButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // The fixed policy with a 200 by 40 minimum keeps every button the same size, whatever the
    // length of its text.
    button->setMinimumSize(200, 40);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

QLabel *makeValue(const QString &name, const QString &text, QWidget *parent)
{
    QLabel *label = makeLabel(name, text, parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // Value labels look sunken and can be selected but not edited; the 220-pixel minimum keeps
    // short or empty values from collapsing the column.
    label->setMinimumWidth(220);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

ConfigManagerPage::ConfigManagerPage(QWidget *parent)
    : QWidget(parent)
{
    m_read = makeButton(QStringLiteral("Read_Command"), tr("Read from controller"), this);
    m_write = makeButton(QStringLiteral("Write_Command"), tr("Write to controller"), this);
    m_load = makeButton(QStringLiteral("Load_Command"), tr("Load from disk"), this);
    m_save = makeButton(QStringLiteral("Save_Command"), tr("Save to disk"), this);
    m_exit = makeButton(QStringLiteral("Exit_Command"), tr("Exit program"), this);
    connect(m_read, &QPushButton::clicked, this, &ConfigManagerPage::readRequested);
    connect(m_write, &QPushButton::clicked, this, &ConfigManagerPage::writeRequested);
    connect(m_load, &QPushButton::clicked, this, &ConfigManagerPage::loadRequested);
    connect(m_save, &QPushButton::clicked, this, &ConfigManagerPage::saveRequested);
    connect(m_exit, &QPushButton::clicked, this, &ConfigManagerPage::exitRequested);

    // Until a load or read the label shows the defaults; m_fileLabel keeps the plain text so that
    // showUnsavedEdits can render it again.
    m_fileLabel = tr("Default");
    m_fileLoad = makeValue(QStringLiteral("FileLoad_Label"), m_fileLabel, this);
    m_access = makeValue(QStringLiteral("Access_Label"), QString(), this);
    m_module = makeValue(QStringLiteral("Module_Label"), QString(), this);

    auto *buttons = new QGridLayout;
    buttons->setSpacing(16);
    buttons->addWidget(m_read, 0, 0);
    buttons->addWidget(m_write, 0, 1);
    buttons->addWidget(m_load, 1, 0);
    buttons->addWidget(m_save, 1, 1);
    // Column 2 is empty and stretches, which pushes the two button columns to the left.
    buttons->setColumnStretch(2, 1);

    auto *info = new QGridLayout;
    info->setHorizontalSpacing(12);
    info->addWidget(makeLabel(QStringLiteral("Label2(133)"), tr("File loaded"), this), 0, 0);
    info->addWidget(m_fileLoad, 0, 1);
    info->addWidget(makeLabel(QStringLiteral("Label2(132)"), tr("Access level"), this), 1, 0);
    info->addWidget(m_access, 1, 1);
    info->addWidget(makeLabel(QStringLiteral("Label2(23)"), tr("Module type"), this), 2, 0);
    info->addWidget(m_module, 2, 1);
    info->setColumnStretch(2, 1);

    auto *exitRow = new QHBoxLayout;
    exitRow->addStretch();
    exitRow->addWidget(m_exit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 24);
    layout->addLayout(buttons);
    layout->addSpacing(32);
    layout->addLayout(info);
    layout->addStretch();
    layout->addLayout(exitRow);
}

void ConfigManagerPage::showFileLabel(const QString &text)
{
    // Stores the unmarked text, so toggling unsaved later marks it once instead of marking an
    // already marked label.
    m_fileLabel = text;
    m_fileLoad->setText(m_unsaved ? TransferMessages::changedLabel(text) : text);
}

void ConfigManagerPage::showUnsavedEdits(bool unsaved)
{
    m_unsaved = unsaved;
    // Renders the stored text again under the new flag: with "a.Qdx" and unsaved true it shows
    // changedLabel("a.Qdx"), and with false plain "a.Qdx" again.
    showFileLabel(m_fileLabel);
}

void ConfigManagerPage::showAccessLevel(const QString &name)
{
    m_access->setText(name);
}

void ConfigManagerPage::showModuleLabel(const QString &text)
{
    m_module->setText(text);
}

} // namespace qdx
