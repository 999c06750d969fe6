#pragma once

#include "core/config/module_type.h"
#include "core/config/parameter_image.h"

#include <QtGlobal>

#include <array>
#include <optional>

namespace qdx {

// Where a configuration lives between a read or a load and a write or a save:
// the settings editor. Reading, writing and the files reach it only through
// this, so that they need nothing else of the editor.
class ConfigHolder
{
public:
    virtual ~ConfigHolder() = default;

    // ModuleModel of the program: 0 K, 1 U/E.
    virtual int moduleModel() const = 0;

    // EditConfig_Value: shows `image`; false, changing nothing, when its module
    // type code belongs to the other model.
    virtual bool EditConfig_Value(const ParameterImage &image) = 0;

    // Parameter n as a file stores it and the write sends it; nothing when it
    // cannot be collected.
    virtual std::optional<quint16> parameterValue(int n) const = 0;

    // ModuleType, which decides what a write sends.
    virtual ModuleType moduleType() const = 0;
    // The type the user chose, which parameter 99 carries.
    virtual ModuleType chosenModuleType() const = 0;

    // All 154 parameters; nothing when one cannot be collected, whose number
    // then goes to `failed`.
    std::optional<std::array<quint16, ParameterImage::kParameters>> parameterValues(int *failed = nullptr) const;
};

} // namespace qdx
