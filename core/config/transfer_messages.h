#pragma once

#include "core/messages/message.h"

#include <QCoreApplication>

namespace qdx {

// The messages and texts of reading, writing, loading and saving a configuration.
// Each is built when it is shown, so it comes out in the interface language of
// that moment.
class TransferMessages
{
    Q_DECLARE_TR_FUNCTIONS(TransferMessages)

public:
    // --- read from the controller -------------------------------------------
    static Message readComplete();      // both blocks read, shown in the editor
    static Message readModelMismatch(); // both blocks read, the other model
    static Message readFailure();       // Retry or Cancel
    // FileLoad_Label after a good read.
    static QString moduleCurrentConfig();

    // --- write to the controller --------------------------------------------
    static Message writePortCannotOpen();
    static Message writeModuleTypeMismatch();
    // OK or Cancel before writes to slave 0 that are meant for a module other
    // than 1: `warning` says that every controller on the line takes them.
    static Message confirmBroadcastWrite(const QString &warning);

    // --- configuration files ----------------------------------------------------
    static Message loadWrongHeader();
    // Fewer complete fields than parameters after the header.
    static Message loadIncomplete(int fields, int parameters);
    // A field that is no number: `field` is the parameter number, `text` the
    // five characters as they stand in the file.
    static Message loadNotANumber(int field, const QString &text);
    // A field outside 0..65535: `field` is the parameter number, `text` the five
    // characters as they stand in the file.
    static Message loadFieldOutOfRange(int field, const QString &text);
    // Parameter 99 holds the module type code of the other model (or of none).
    static Message loadOtherModel(int moduleTypeCode);
    static Message loadTooLarge(qint64 limitBytes);
    static Message loadUnreadable(const QString &fileName, const QString &reason);
    static Message saveFailed(const QString &fileName, const QString &reason);
    // A text field of the editor holds no number, so the values cannot be collected.
    static Message saveNothingToCollect(int parameter);

    // --- unsaved changes in the editor ----------------------------------------
    // What would throw the changes away.
    enum class Discarding { Load, Read, Exit };
    // Save, Discard or Cancel before a load, a read or the exit.
    static Message unsavedEdits(Discarding what);
    // FileLoad_Label's text for a configuration changed since it was loaded,
    // read or saved: "site.Qdx (changed)".
    static QString changedLabel(const QString &label);
};

} // namespace qdx
