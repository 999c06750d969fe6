/*
 * Gives ModuleType its texts: fixed English names for the kept text and the status strip, captions
 * translated through tr, and readable descriptions of a raw parameter 99 code for probe messages.
 */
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

QString ModuleType::codeMeaning(quint8 code)
{
    // The tens pick the model name for any code, so 12 names the QDX7200U/E and 25 the QDX7200K;
    // only the switch below separates real codes from the rest.
    const QString model = code / 10 == 1 ? QStringLiteral("QDX7200U/E") : QStringLiteral("QDX7200K");
    switch (code) {
    case 0:
    case 10:
        return tr("an AMF Module of the %1").arg(model);
    case 1:
    case 11:
        return tr("an Auto Start Module of the %1").arg(model);
    default:
        return tr("no module type of either model");
    }
}

QString ModuleType::foreignCode(quint8 code, int moduleModel)
{
    return tr("module type code %1 (%2), not one of the %3")
        .arg(QString::number(code), codeMeaning(code),
             moduleModel == 1 ? QStringLiteral("QDX7200U/E") : QStringLiteral("QDX7200K"));
}

QString ModuleType::informationCaption() const
{
    // The second tr argument is a disambiguation, so this caption can be translated apart from
    // caption()'s identical source text.
    return m_autoStart ? tr("Auto Start Module", "module information") : tr("AMF Module", "module information");
}

} // namespace qdx
