/*
 * Builds the translated entries of the editor's drop-down lists, one fresh QStringList per call,
 * in the interface language current at that moment. An entry's position is its code. Where the
 * model matters, the lists only append entries or change the last one, so the shared codes stay
 * the same for both models. The two module-type helpers give the text for the fixed codes that
 * follow the module type.
 */
#include "core/editor/option_lists.h"

namespace qdx {

QStringList OptionLists::acSystem(int moduleModel)
{
    QStringList l{tr("3 phase,4 wire"), tr("2 phase,3 wire"), tr("Single phase,2 wire")};
    // Model 1 gets a fourth system, code 3; every other model value gets only codes 0 to 2.
    if (moduleModel == 1)
        l << tr("3 phase,3 wire");
    return l;
}

QStringList OptionLists::moduleLanguage(int moduleModel)
{
    QStringList l{tr("English"), tr("Chinese"), tr("Spanish"),
                  tr("Russian"), tr("Portuguese")};
    // Model 1 adds codes 5 to 7; the first five codes stay where they are.
    if (moduleModel == 1)
        l << tr("Turkey") << tr("Polish") << tr("French");
    return l;
}

QStringList OptionLists::temperatureSenders()
{
    // The second argument of tr is a disambiguation, so this "Not used" can be translated apart
    // from the one in the function lists.
    return {tr("Not used", "sender type"),
            tr("User defined resistive type"),
            tr("VDO"),
            tr("KVH"),
            tr("KVD"),
            tr("CURTIS"),
            tr("DATCON", "temperature sender"),
            tr("VOLVO-EC"),
            tr("KVX"),
            tr("Reserved")};
}

QStringList OptionLists::oilPressureSenders()
{
    QStringList l = temperatureSenders();
    // A copy keeps codes 0 to 9 in line with the temperature list. Only code 6 is replaced, under
    // its own context, so that it can take a different translation.
    l[6] = tr("DATCON", "oil pressure sender");
    return l;
}

QStringList OptionLists::fuelLevelSenders()
{
    return {tr("Not used", "sender type"), tr("User defined resistive type"), tr("KVH"), tr("KVD"),
            tr("Reserved"), tr("Reserved")};
}

QStringList OptionLists::sensorFaultActions()
{
    return {tr("Indication"), tr("Warn"), tr("Shutdown")};
}

QStringList OptionLists::digitalInputFunctions(int moduleModel)
{
    // There are 17 entries for any model; only the text of the last, code 16, depends on
    // moduleModel.
    return {tr("Not used", "input or output function"),
            tr("High Temperature input"),
            tr("Low oil pressure warning input"),
            tr("Auxiliary warning"),
            tr("Auxiliary shutdown"),
            tr("High Temperature stop input"),
            tr("Generator breaker open"),
            tr("Mains breaker open"),
            tr("Inhibit high temperature stop"),
            tr("Inhibit low oil pressure stop"),
            tr("Remote start"),
            tr("Fuel level warn"),
            tr("Coolant level warn"),
            tr("Fuel level shutdown"),
            tr("Coolant level shutdown"),
            tr("Inhibit start auto"),
            moduleModel == 1 ? tr("Remote control mode") : tr("Panel Lock")};
}

QStringList OptionLists::inputActivation()
{
    return {tr("Close to activate"), tr("Open to activate")};
}

QStringList OptionLists::relayOutputFunctions()
{
    // There are 18 entries. Code 6 is kRelayModuleTypeCode, the position whose text
    // relayOutputModuleTypeEntry supplies for the current module type.
    return {tr("Not used", "input or output function"),
            tr("Common alarm"),
            tr("Energized to stop"),
            tr("Idle control"),
            tr("Preheat control"),
            tr("Close Generator"),
            tr("Close mains"),
            tr("Open ATS"),
            tr("Raise speed enegised"),
            tr("Drop speed enegised"),
            tr("Generator run output"),
            tr("Fuel pump control"),
            tr("High speed control"),
            tr("In auto mode"),
            tr("Shutdown alarm"),
            tr("Reserve"),
            tr("Reserve"),
            tr("Reserve")};
}

QStringList OptionLists::maintenanceActions()
{
    return {tr("Not used", "maintenance action"), tr("Warn"), tr("Shutdown")};
}

QString OptionLists::relayOutputModuleTypeEntry(ModuleType moduleType)
{
    // An auto-start type shows "Reserve" at that code; any other type shows the mains entry.
    return moduleType.isAutoStart() ? tr("Reserve") : tr("Mains closed");
}

QString OptionLists::digitalInputModuleTypeEntry(ModuleType moduleType)
{
    return moduleType.isAutoStart() ? tr("Reserve") : tr("Mains closed input");
}

} // namespace qdx
