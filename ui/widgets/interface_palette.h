#pragma once

#include "core/files/palette_choice.h"

#include <QPalette>

namespace qdx {

// The colours the windows are drawn in, one facility for qdxtool (its
// --palette option and the Setup page) and the screenshot tour. The light and
// dark palettes draw with the Fusion style; the desktop's own gives back the
// style and palette the desktop gave the program. Widgets that paint colours
// of their own (plots, lamps, the mimic diagram, the curve editors) take them
// from the palette they are shown with, and follow a change at once.
class InterfacePalette
{
public:
    static QPalette light();
    static QPalette dark();

    // Applies `choice` to the application and every window in it.
    static void apply(PaletteChoice choice);
    // The choice applied last; the desktop's own before any.
    static PaletteChoice current();

    // Whether `palette` draws light text on a dark window.
    static bool isDark(const QPalette &palette);
    // `a` moved towards `b` by `share` (0 to 1), for shades between two roles.
    static QColor mix(const QColor &a, const QColor &b, double share);
};

} // namespace qdx
