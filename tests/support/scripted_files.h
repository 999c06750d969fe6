#pragma once

#include "ui/config/config_file_dialog.h"

#include <QString>

namespace qdx::test {

// The configuration manager's file names, handed over directly as the user
// would choose them; an empty name is a cancelled dialog.
struct ScriptedFiles : FileNameProvider
{
    QString openFileName() override { return openName; }
    QString saveFileName() override { return saveName; }
    QString openName;
    QString saveName;
};

} // namespace qdx::test
