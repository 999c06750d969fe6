#pragma once

#include "core/config/parameter_image.h"
#include "core/messages/message.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

namespace qdx {

class EditorModel;

// A value that did not come through the editor unchanged: the configuration
// read from a controller or loaded from a file held `in`; the editor now
// collects `out` for it (what a save stores and a write sends).
struct ValueChange
{
    enum class Why {
        Refused,        // the control refused the value and kept what it showed
        NotKept,        // a spare or calibration register: a configuration carries 0
        OtherModelOnly, // a setting of the U/E model only: the K model carries 0
        CurveInOhms,    // a curve resistance is kept in whole ohms, the tenths dropped
        SenderNotUsed,  // the curve of a sender that is "Not used" is all 0
        PolesShownAsFour, // 0 poles is shown and kept as 4
        ModuleTypeCode, // the module type code is kept as model x 10 + type
    };

    int parameter = 0;
    quint16 in = 0;
    std::optional<quint16> out; // nothing when the editor cannot collect it
    Why why = Why::Refused;

    bool refused() const { return why == Why::Refused; }
};

class ValueChanges
{
    Q_DECLARE_TR_FUNCTIONS(ValueChanges)

public:
    // The values of `image` that `editor`, which has just shown it, does not
    // give back unchanged, in parameter order.
    static QList<ValueChange> of(const ParameterImage &image, const EditorModel &editor);

    static QList<ValueChange> refused(const QList<ValueChange> &changes);

    // Why a value changed, in a few words.
    static QString why(ValueChange::Why why);

    // The window's note after a read or a load: the values the editor refused,
    // with parameter number, caption and value, so that the user knows which
    // controls do not show the controller's or the file's value. `fromFile`
    // picks "the file" or "the controller" in the text.
    static Message notTaken(const QList<ValueChange> &refused, bool fromFile);
};

} // namespace qdx
