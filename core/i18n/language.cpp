/*
 * Switches the application's translations between English and Chinese. Installed translators live
 * in one static list that owns them, so each apply can remove exactly what the previous one added.
 * A second static string remembers the language last applied, which is English until the first
 * call.
 */
#include "core/i18n/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace qdx {

namespace {

std::vector<std::unique_ptr<QTranslator>> &installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

QString &current()
{
    static QString language = kEnglish;
    return language;
}

} // namespace

QString systemInterfaceLanguage(const QLocale &system)
{
    return system.language() == QLocale::English ? kEnglish : kChinese;
}

bool applyInterfaceLanguage(const QString &interfaceLanguage)
{
    for (auto &t : installed())
        QCoreApplication::removeTranslator(t.get());
    installed().clear();
    // The language is recorded before loading, so a Chinese whose files failed to load still reads
    // back as Chinese.
    current() = isChinese(interfaceLanguage) ? kChinese : kEnglish;
    if (!isChinese(interfaceLanguage))
        return true;

    bool ok = true;
    const QDir dir(QStringLiteral(":/i18n"));
    const auto files = dir.entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    // A build with no .qm files in its resources counts as a failed load.
    if (files.isEmpty())
        ok = false;
    for (const QString &file : files) {
        auto translator = std::make_unique<QTranslator>();
        // A translator that fails to load or install is destroyed here and makes the result false;
        // the others stay installed.
        if (translator->load(dir.filePath(file)) && QCoreApplication::installTranslator(translator.get()))
            installed().push_back(std::move(translator));
        else
            ok = false;
    }
    // Qt's own texts (standard buttons, file dialogs, the serial port's reasons)
    // in Chinese, where the system has them; the tool's texts do not depend on them.
    for (const QString &qt : {QStringLiteral("qtbase_zh_CN"), QStringLiteral("qtserialport_zh_CN")}) {
        // Qt's own catalogues are optional: a missing one leaves ok untouched.
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(qt, QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(translator.get()))
            installed().push_back(std::move(translator));
    }
    return ok;
}

QString currentInterfaceLanguage()
{
    return current();
}

} // namespace qdx
