#include "app/app_icon.h"

namespace qdx {

QIcon applicationIcon()
{
    QIcon icon;
    // Without Qt's SVG plugin the SVG adds nothing and the rendered sizes serve.
    icon.addFile(QStringLiteral(":/icons/qdxtool.svg"));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/qdxtool.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace qdx
