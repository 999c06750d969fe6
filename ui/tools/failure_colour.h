#pragma once

#include <QColor>

namespace qdx {

// The colour of text that tells of a failure (a bad reply, a file that cannot be
// written), picked for the background it stands on: a deep red on a light
// one, a light red on a dark one, so that it stays readable on both.
inline QColor failureColour(const QColor &background)
{
    return background.lightness() < 128 ? QColor(255, 120, 110) : QColor(200, 0, 0);
}

} // namespace qdx
