#pragma once

#include "core/config/control_names.h"
#include "core/config/module_type.h"

#include <QString>
#include <QtGlobal>

#include <array>

namespace qdx {

// The controller's 154 configuration parameters: what each one means, where it
// lives and what it may hold. Everything that handles parameters reads this table
// instead of repeating numbers.

enum class ParamKind {
    Slider,      // a scroll bar takes the value as its position
    Text,        // a text field shows the value as a decimal integer
    Spin,        // a spin button takes the value; its buddy field shows it
    List,        // a drop-down list selects the entry at the value's position
    Check,       // a check box, 0 clear, 1 ticked
    OptionGroup, // the power-on mode options
    CrankCode,   // the three crank disconnect boxes
    ModuleType,  // the module type code
    CurvePoint,  // one point of a custom sender curve
    Spare,       // no setting of the editor (84 to 97 hold the calibration)
};

enum class ParamUnit {
    None,
    Second,
    TenthSecond,
    Volt,
    TenthVolt,
    TenthHertz,
    Rpm,
    Celsius,
    KiloPascal,
    Percent,
    Count,
    Ampere,
    Hour,
    TenthOhm,
    Code,
    Address,
};

struct ParamRange
{
    int min = 0;
    int max = 0;
};

struct ParameterInfo
{
    int number = 0;
    ControlName control;   // the editor control, e.g. ctl::Gens_OV_HScroll; the curve table
                           // of a curve point; empty for spares
    ControlName companion; // the second control: spin button of a text field, buddy field
                           // of a spin button, the address slider that is collected (71)
    const char *caption = "";   // English; translate in the context "qdx::ParameterTable"
    ParamUnit unit = ParamUnit::None;
    ParamKind kind = ParamKind::Spare;
    ParamRange range[2];        // by ModuleModel: [0] QDX7200K, [1] QDX7200U/E
    quint16 defaultValue[2] = {0, 0};
    bool ueOnly = false;        // 43 and 44: taken, saved and written only for U/E

    int readRegister() const { return 52 + number; }
    int writeRegister() const { return number; }
    // Image bytes: high byte at 3 + 2n, low byte at 4 + 2n.
    int highByte() const { return 3 + 2 * number; }
    // Counts per displayed unit: 10 for values held in tenths, else 1.
    int divisor() const;
    bool isSpare() const { return kind == ParamKind::Spare; }
    bool isCalibration() const { return number >= 84 && number <= 97; }
    const ParamRange &rangeFor(int moduleModel) const { return range[moduleModel == 1 ? 1 : 0]; }
    quint16 defaultFor(int moduleModel) const { return defaultValue[moduleModel == 1 ? 1 : 0]; }
    // The caption in the interface language.
    QString translatedCaption() const;
};

class ParameterTable
{
public:
    static constexpr int kCount = 154;
    static constexpr int kModuleTypeParameter = 99;
    static constexpr int kAddressParameter = 71;

    static const std::array<ParameterInfo, kCount> &all();
    static const ParameterInfo &at(int n); // n outside 0..153 gives a spare row numbered -1

    // The parameter held by `control` (first control or companion), or -1.
    static int numberOf(const QString &control);

    // Whether the configuration write to the controller sends parameter n: never the
    // spares (calibration included), not 0 to 3 for an auto start module, not 43 and
    // 44 for the K model.
    static bool sentOnWrite(int n, int moduleModel, ModuleType moduleType);
};

} // namespace qdx
