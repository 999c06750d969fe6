#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace qdx {

// The colours the window is drawn in: the desktop's own, or one of the tool's
// light and dark palettes. The names are those of qdxtool's --palette option
// and of the palette key in the [window] group of qdxtool.ini.
enum class PaletteChoice { System, Light, Dark };

inline QString paletteChoiceName(PaletteChoice choice)
{
    switch (choice) {
    case PaletteChoice::Light: return QStringLiteral("light");
    case PaletteChoice::Dark: return QStringLiteral("dark");
    case PaletteChoice::System: break;
    }
    return QStringLiteral("system");
}

// The choice a name stands for (blanks and case aside); nothing for any other text.
inline std::optional<PaletteChoice> paletteChoiceOf(QStringView name)
{
    const QString n = name.trimmed().toString().toLower();
    for (PaletteChoice c : {PaletteChoice::System, PaletteChoice::Light, PaletteChoice::Dark})
        if (n == paletteChoiceName(c))
            return c;
    return std::nullopt;
}

} // namespace qdx
