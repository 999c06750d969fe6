#pragma once

#include <QIcon>

namespace qdx {

// qdxtool's icon for its windows and the task bar, from the program's resources.
QIcon applicationIcon();

} // namespace qdx
