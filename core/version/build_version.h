#pragma once

#include <QString>

namespace qdx {

// The version of this build ("4.5"), as the main window's caption and every
// program's --version give it.
inline QString buildVersion()
{
    return QStringLiteral("%1.%2").arg(QDXTOOL_VERSION_MAJOR).arg(QDXTOOL_VERSION_MINOR);
}

} // namespace qdx
