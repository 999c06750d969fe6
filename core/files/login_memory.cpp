/*
 * Reads and writes the login choices in the settings file's login group. It accepts only the exact
 * names it writes and gives nothing for any other text, so an entry edited by hand or damaged
 * falls back to the preselection's defaults.
 */
#include "core/files/login_memory.h"

#include "core/i18n/language.h"

namespace qdx {

namespace {

const QString kGroup = QStringLiteral("login");
const QString kLanguage = QStringLiteral("language");
const QString kModel = QStringLiteral("model");
// The model as the file spells it, by ModuleModel.
const QString kModelNames[2] = {QStringLiteral("QDX7200K"), QStringLiteral("QDX7200U/E")};

} // namespace

std::optional<QString> LoginMemory::language() const
{
    const QString text = m_settings.value(kGroup, kLanguage).value_or(QString()).trimmed();
    if (text == kEnglish || text == kChinese)
        return text;
    return std::nullopt;
}

std::optional<int> LoginMemory::model() const
{
    const QString text = m_settings.value(kGroup, kModel).value_or(QString()).trimmed();
    // The index in kModelNames is the model number returned, so the array's order must follow the
    // model numbers.
    for (int model = 0; model < 2; ++model)
        if (text == kModelNames[model])
            return model;
    return std::nullopt;
}

SettingsWriteResult LoginMemory::save(const Choice &choice) const
{
    // Any model other than 1 is saved under the first name, and any language that isChinese()
    // rejects is saved as English.
    return m_settings.setValues(kGroup, {{kLanguage, isChinese(choice.language) ? kChinese : kEnglish},
                                         {kModel, kModelNames[choice.model == 1 ? 1 : 0]}});
}

LoginMemory::Choice LoginMemory::preselection(const QLocale &system) const
{
    return {language().value_or(systemInterfaceLanguage(system)), model().value_or(0)};
}

} // namespace qdx
