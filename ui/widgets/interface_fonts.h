#pragma once

#include <QFont>
#include <QString>

namespace qdx {

// The fonts that draw the tool's Chinese texts. Families are looked up among
// the installed ones that can write simplified Chinese, so the choice does not
// hang on one font name: the preferred faces first (those of fonts-noto-cjk and
// other common Linux packages, then the Windows ones), else any face that has
// the glyphs. Empty when the machine has no such face at all.
class InterfaceFonts
{
public:
    enum class Face {
        Plain, // a sans-serif face for the whole interface
        Song,  // a Song (serif) face, as the password fields and the write hint use
    };

    // The installed family for `face`; a Song face falls back to the plain one.
    static QString chineseFamily(Face face);

    // `base` with the Chinese family of `face` in its family list: in front of
    // base's own when the interface is Chinese, so every text of the window is
    // drawn in one face, and behind it otherwise, so that only the odd Chinese
    // text (the login's language name) takes its glyphs from it.
    static QFont withChinese(const QFont &base, Face face, bool chineseFirst);

    // Sets the application font for the interface language: every window and
    // every widget that keeps the application's family follows.
    static void applyToApplication(const QString &interfaceLanguage);

    // The Song face for one widget's text at `base`'s size and style; `base`
    // unchanged when no Chinese face is installed.
    static QFont song(const QFont &base);
};

} // namespace qdx
