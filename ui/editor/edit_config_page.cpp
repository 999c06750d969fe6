#include "ui/editor/edit_config_page.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace qdx {

EditConfigPage::EditConfigPage(QWidget *parent)
    : QWidget(parent)
    , m_tabs(new QTabWidget(this))
{
    m_tabs->setObjectName(QStringLiteral("SSTab2"));
    const QString captions[] = {
        tr(" Module "), tr("   Misc   "), tr("Inputs/Outputs  "), tr("  Timers  "),
        tr(" Threshold  "), tr("Engine  Run"), tr("Maintenance"),
    };
    for (int i = 0; i < 7; ++i) {
        auto *page = new QWidget(m_tabs);
        page->setObjectName(QStringLiteral("SSTab2(%1)").arg(i));
        m_tabs->addTab(page, captions[i]);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
}

void EditConfigPage::setModuleModel(int moduleModel)
{
    m_tabs->setTabVisible(6, moduleModel == 1);
}

} // namespace qdx
