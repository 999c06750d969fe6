#include "core/config/module_type.h"

namespace qdx {

QString ModuleType::text() const
{
    return m_autoStart ? QStringLiteral("Auto Start Module") : QStringLiteral("AMF Module");
}

QString ModuleType::shortText() const
{
    return m_autoStart ? QStringLiteral("ASM") : QStringLiteral("AMF");
}

QString ModuleType::caption() const
{
    return m_autoStart ? tr("Auto Start Module") : tr("AMF Module");
}

QString ModuleType::informationCaption() const
{
    return m_autoStart ? tr("Auto Start Module", "module information") : tr("AMF Module", "module information");
}

} // namespace qdx
