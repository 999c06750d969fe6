#pragma once

#include "core/config/module_type.h"

#include <QCoreApplication>
#include <QStringList>

namespace qdx {

// The entries of the editor's drop-down lists in the interface language. An
// entry's code is its position; the codes are the same in both languages.
class OptionLists
{
    Q_DECLARE_TR_FUNCTIONS(OptionLists)

public:
    static QStringList acSystem(int moduleModel);        // Edit_Misc_ACsys_Combo: 3, U/E 4
    static QStringList moduleLanguage(int moduleModel);  // CmbModuleLanguage: 5, U/E 8
    static QStringList temperatureSenders();             // Edit_TemIn_Combo: 10
    static QStringList oilPressureSenders();             // Edit_OilIn_Combo: 10
    static QStringList fuelLevelSenders();               // Edit_BA1In_Combo: 6
    static QStringList sensorFaultActions();             // Combo2(0), Combo2(1): 3
    static QStringList digitalInputFunctions(int moduleModel); // Edit_DIn_Combo(i): 17
    static QStringList inputActivation();                // Combo1(i): 2
    static QStringList relayOutputFunctions();           // Edit_Out_Combo(i): 18
    static QStringList maintenanceActions();             // Combo3: 3

    // The entries that follow the module type: code 6 of the relay output lists
    // and code 7 of the lists of digital inputs 1 and 2.
    static constexpr int kRelayModuleTypeCode = 6;
    static constexpr int kInputModuleTypeCode = 7;
    static QString relayOutputModuleTypeEntry(ModuleType moduleType);
    static QString digitalInputModuleTypeEntry(ModuleType moduleType);
};

} // namespace qdx
