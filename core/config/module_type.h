#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

namespace qdx {

// What kind of module a controller is: an "AMF Module" watches the mains and
// starts the generator set when they fail; an "Auto Start Module" has no mains
// side. Parameter 99 carries it as a code, ModuleModel x 10 + 1 for an auto
// start module and + 0 for an AMF module (0, 1, 10 and 11 in use); only the low
// byte of the parameter counts.
//
// Two rules read a code, and they differ on purpose: a configuration (a read
// image, a file) counts any last digit other than 0 as auto start, while the
// module probe counts only the code of the running model, so a K module probed
// by the U/E program is taken for an AMF module.
class ModuleType
{
    Q_DECLARE_TR_FUNCTIONS(ModuleType)

public:
    // An AMF module, as the program starts.
    constexpr ModuleType() = default;

    static constexpr ModuleType amf() { return ModuleType(false); }
    static constexpr ModuleType autoStart() { return ModuleType(true); }

    // The type of a configuration's code: any last digit other than 0 is an
    // auto start module (1, 11 and 12 are; 0 and 10 are not).
    static constexpr ModuleType ofConfiguration(quint8 code) { return ModuleType(code % 10 != 0); }
    // The type the module probe reads: an auto start module only when the code
    // is exactly moduleModel x 10 + 1.
    static constexpr ModuleType ofProbe(quint8 code, int moduleModel)
    {
        return ModuleType(code == ModuleType(true).code(moduleModel));
    }
    // The model check: a code belongs to the model that its tens name.
    static constexpr bool belongsToModel(quint8 code, int moduleModel) { return code / 10 == moduleModel; }
    // Whether a controller of `moduleModel` reports `code`: 0 and 1 for the K
    // model, 10 and 11 for the U/E model. Any other code is of the other model
    // or of none, whatever the probe makes of it.
    static constexpr bool isCodeOf(quint8 code, int moduleModel)
    {
        return code == moduleModel * 10 || code == moduleModel * 10 + 1;
    }
    // What a code means: "an AMF Module of the QDX7200U/E", "no module type of
    // either model".
    static QString codeMeaning(quint8 code);
    // A probe that found a code the running model's controllers never report:
    // "module type code 1 (an Auto Start Module of the QDX7200K), not one of the
    // QDX7200U/E".
    static QString foreignCode(quint8 code, int moduleModel);

    // The editor's two options: Module_Option(0) is the auto start module,
    // Module_Option(1) the AMF module.
    static constexpr ModuleType ofOption(int index) { return ModuleType(index == 0); }
    constexpr int option() const { return m_autoStart ? 0 : 1; }

    constexpr bool isAutoStart() const { return m_autoStart; }
    constexpr bool isAmf() const { return !m_autoStart; }

    // The code parameter 99 holds for this type on `moduleModel`.
    constexpr quint16 code(int moduleModel) const { return quint16(moduleModel * 10 + (m_autoStart ? 1 : 0)); }

    // The module type text the program keeps: "AMF Module" or "Auto Start Module".
    QString text() const;
    // The short label of the supervision page's status strip: "AMF" or "ASM".
    QString shortText() const;
    // The caption of the type in the interface language, as its option shows it.
    QString caption() const;
    // The caption of the supervision page's module information.
    QString informationCaption() const;

    friend constexpr bool operator==(ModuleType a, ModuleType b) { return a.m_autoStart == b.m_autoStart; }
    friend constexpr bool operator!=(ModuleType a, ModuleType b) { return !(a == b); }

private:
    explicit constexpr ModuleType(bool autoStart)
        : m_autoStart(autoStart)
    {}

    bool m_autoStart = false;
};

} // namespace qdx

Q_DECLARE_METATYPE(qdx::ModuleType)
