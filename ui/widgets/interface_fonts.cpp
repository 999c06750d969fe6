#include "ui/widgets/interface_fonts.h"

#include "core/i18n/language.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace qdx {

namespace {

// The face the interface had before any Chinese family was put in front of it.
QFont &startFont()
{
    static QFont font = QApplication::font();
    return font;
}

QString firstInstalled(const QStringList &preferred, const QStringList &installed)
{
    for (const QString &family : preferred)
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    return {};
}

} // namespace

QString InterfaceFonts::chineseFamily(Face face)
{
    const QStringList installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (installed.isEmpty())
        return {};
    if (face == Face::Song) {
        const QString song = firstInstalled({QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
                                             QStringLiteral("Source Han Serif CN"), QStringLiteral("AR PL UMing CN"),
                                             QStringLiteral("AR PL SungtiL GB"), QStringLiteral("SimSun"),
                                             QStringLiteral("NSimSun")},
                                            installed);
        if (!song.isEmpty())
            return song;
    }
    const QString plain = firstInstalled({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                                          QStringLiteral("Source Han Sans CN"), QStringLiteral("WenQuanYi Micro Hei"),
                                          QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Droid Sans Fallback"),
                                          QStringLiteral("Microsoft YaHei"), QStringLiteral("SimHei"),
                                          QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                                          QStringLiteral("SimSun")},
                                         installed);
    if (!plain.isEmpty())
        return plain;
    // A face that lists simplified Chinese but none of the known names: prefer
    // one that says so in its name over the Japanese, Korean or traditional
    // variants of the same collection, whose glyph shapes differ.
    for (const QString &family : installed)
        if (family.endsWith(QLatin1String(" SC")) || family.endsWith(QLatin1String(" CN"))
            || family.endsWith(QLatin1String(" GB")))
            return family;
    return installed.first();
}

QFont InterfaceFonts::withChinese(const QFont &base, Face face, bool chineseFirst)
{
    const QString chinese = chineseFamily(face);
    if (chinese.isEmpty())
        return base;
    // The face base is drawn in, by its real name: an alias such as "Sans
    // Serif" would give way to the Chinese family even behind it.
    QStringList families{QFontInfo(base).family()};
    for (const QString &family : base.families())
        if (!families.contains(family))
            families << family;
    families.removeAll(chinese);
    if (chineseFirst)
        families.prepend(chinese);
    else
        families.append(chinese);
    QFont font = base;
    font.setFamilies(families);
    return font;
}

void InterfaceFonts::applyToApplication(const QString &interfaceLanguage)
{
    QApplication::setFont(withChinese(startFont(), Face::Plain, isChinese(interfaceLanguage)));
    // The windows that exist already take the face now, not at the next turn
    // of the event loop: a window applying its language builds its pages, and
    // measures them, in the face they are shown in.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
}

QFont InterfaceFonts::song(const QFont &base)
{
    return withChinese(base, Face::Song, true);
}

} // namespace qdx
