#pragma once

#include "core/config/module_type.h"

#include <QCoreApplication>
#include <QString>

namespace qdx {

// Parameters as a person reads them: caption and value in its unit, in the
// interface language (qdxctl show and diff).
class ConfigText
{
    Q_DECLARE_TR_FUNCTIONS(ConfigText)

public:
    // The parameter's caption; curve points carry their point number, parameters
    // without a setting read "Spare".
    static QString caption(int n);

    // The value of parameter n in its unit: "10 s", "1.0 s", "45.0 Hz", "98 °C",
    // list entries by name, "yes"/"no", the power-on mode, the crank disconnect
    // conditions, the module type. `moduleModel` and `moduleType` pick the list
    // entries that differ between models and module types. A value beyond a
    // list's end is shown as its number.
    static QString value(int n, quint16 v, int moduleModel, ModuleType moduleType);
};

} // namespace qdx
