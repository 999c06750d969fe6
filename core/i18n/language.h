#pragma once

#include <QLocale>
#include <QString>

namespace qdx {

// The interface language as the rest of the program tests it: exactly
// "English" or "Chinese"; anything but "Chinese" counts as English.
inline const QString kEnglish = QStringLiteral("English");
inline const QString kChinese = QStringLiteral("Chinese");

inline bool isChinese(const QString &interfaceLanguage)
{
    return interfaceLanguage == kChinese;
}

// The interface language that suits a system locale: English or Chinese when
// the system speaks it, else Chinese, the language the tool has always opened in.
QString systemInterfaceLanguage(const QLocale &system);

// Installs the Chinese translations (every :/i18n/*.qm) into the application when
// `interfaceLanguage` is "Chinese", and removes them otherwise. Texts that go
// through tr() from then on come out in that language. Returns false when a
// Chinese translation could not be loaded.
bool applyInterfaceLanguage(const QString &interfaceLanguage);

// The language last applied.
QString currentInterfaceLanguage();

} // namespace qdx
