#include "core/config/transfer_messages.h"

namespace qdx {

Message TransferMessages::readComplete()
{
    //: Chinese: five blanks, 读配置完成！, five blanks, CR LF
    return {QStringLiteral("read-complete"), tr("Complete"), tr("Read the config successfully!"), MsgIcon::None,
            MsgButtons::Ok};
}

Message TransferMessages::readModelMismatch()
{
    //: Title of the message that a configuration read belongs to the other model
    const QString title = tr("Warn");
    //: Five blanks before and after the text, then CR LF
    const QString text = tr("     Module type can't match, please choose the right type!     \r\n");
    return {QStringLiteral("read-model-mismatch"), title, text, MsgIcon::None, MsgButtons::Ok};
}

Message TransferMessages::readFailure()
{
    //: Chinese: four blanks, 通讯失败！, thirteen blanks, CR LF
    const QString text = tr("Communication failure!");
    return {QStringLiteral("read-failure"), tr("Read the config error"), text, MsgIcon::Exclamation,
            MsgButtons::RetryCancel};
}

QString TransferMessages::moduleCurrentConfig()
{
    return tr("Module current config");
}

Message TransferMessages::writePortCannotOpen()
{
    //: Chinese: COM口打开错误！ followed by seven blanks
    return {QStringLiteral("write-port-cannot-open"), tr("Error"), tr("The COM can't open!"), MsgIcon::Exclamation,
            MsgButtons::Ok};
}

Message TransferMessages::writeModuleTypeMismatch()
{
    return {QStringLiteral("write-module-type-mismatch"), tr("Error"), tr("Module type not match!"),
            MsgIcon::Exclamation, MsgButtons::Ok};
}

Message TransferMessages::confirmBroadcastWrite(const QString &warning)
{
    const QString title = tr("Write to controller");
    //: %1 says that every controller on the line takes the writes
    return {QStringLiteral("confirm-broadcast-write"), title, tr("Write the configuration? Note: %1.").arg(warning),
            MsgIcon::Exclamation, MsgButtons::OkCancel};
}

Message TransferMessages::loadWrongHeader()
{
    //: Six trailing blanks in English; the Chinese text has eight
    return {QStringLiteral("load-wrong-header"), tr("Error"), tr("Load in the mistake doCument!      "),
            MsgIcon::Information, MsgButtons::Ok};
}

namespace {

// A field as it stands, with characters that would not show written as codes.
QString visible(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127 || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

Message TransferMessages::loadIncomplete(int fields, int parameters)
{
    //: %1 is the number of complete parameter fields in the file, %2 the number a file holds (154)
    return {QStringLiteral("load-incomplete"), tr("Error"),
            tr("The file was not loaded: it holds %1 of %2 parameters; it is cut short or damaged.")
                .arg(fields)
                .arg(parameters),
            MsgIcon::Information, MsgButtons::Ok};
}

Message TransferMessages::loadNotANumber(int field, const QString &text)
{
    //: %1 is the parameter number, %2 the field as it stands in the file
    return {QStringLiteral("load-not-a-number"), tr("Error"),
            tr("The file was not loaded: parameter %1 holds \"%2\", which is not a number.")
                .arg(field)
                .arg(visible(text)),
            MsgIcon::Information, MsgButtons::Ok};
}

Message TransferMessages::loadFieldOutOfRange(int field, const QString &text)
{
    //: %1 is the parameter number, %2 the field as it stands in the file
    return {QStringLiteral("load-field-out-of-range"), tr("Error"),
            tr("The file was not loaded: parameter %1 holds \"%2\", outside 0 to 65535.")
                .arg(field)
                .arg(visible(text)),
            MsgIcon::Information, MsgButtons::Ok};
}

Message TransferMessages::loadOtherModel(int moduleTypeCode)
{
    //: %1 is the module type code of the file (parameter 99)
    return {QStringLiteral("load-other-model"), tr("Error"),
            tr("The file was not loaded: its module type code %1 does not belong to this controller model.")
                .arg(moduleTypeCode),
            MsgIcon::Information, MsgButtons::Ok};
}

Message TransferMessages::loadTooLarge(qint64 limitBytes)
{
    //: %1 is the largest size in bytes
    return {QStringLiteral("load-too-large"), tr("Error"),
            tr("The file was not loaded: it is larger than %1 bytes, too large for a configuration file.")
                .arg(limitBytes),
            MsgIcon::Information, MsgButtons::Ok};
}

Message TransferMessages::loadUnreadable(const QString &fileName, const QString &reason)
{
    //: %1 is the file name, %2 the system's reason
    return {QStringLiteral("load-unreadable"), tr("Error"),
            tr("The file %1 could not be read: %2").arg(fileName, reason), MsgIcon::Information, MsgButtons::Ok};
}

Message TransferMessages::saveFailed(const QString &fileName, const QString &reason)
{
    //: %1 is the file name, %2 the system's reason
    return {QStringLiteral("save-failed"), tr("Error"),
            tr("The file %1 could not be saved: %2. Any earlier file of that name is unchanged.")
                .arg(fileName, reason),
            MsgIcon::Exclamation, MsgButtons::Ok};
}

Message TransferMessages::saveNothingToCollect(int parameter)
{
    //: %1 is the parameter number
    return {QStringLiteral("save-not-collected"), tr("Error"),
            tr("The configuration was not saved: the field of parameter %1 holds no valid number.").arg(parameter),
            MsgIcon::Exclamation, MsgButtons::Ok};
}

Message TransferMessages::unsavedEdits(Discarding what)
{
    const QString changed = tr("The settings in the editor have changed since they were last loaded, read or saved.");
    QString question;
    QString id;
    switch (what) {
    case Discarding::Load:
        question = tr("Save them before loading a file?");
        id = QStringLiteral("unsaved-edits-load");
        break;
    case Discarding::Read:
        question = tr("Save them before reading the controller's configuration?");
        id = QStringLiteral("unsaved-edits-read");
        break;
    case Discarding::Exit:
        question = tr("Save them before exiting?");
        id = QStringLiteral("unsaved-edits-exit");
        break;
    }
    return {id, tr("Unsaved changes"), changed + QLatin1Char('\n') + question, MsgIcon::Warning,
            MsgButtons::SaveDiscardCancel};
}

QString TransferMessages::changedLabel(const QString &label)
{
    //: FileLoad_Label when the editor differs from what it names
    return tr("%1 (changed)").arg(label);
}

} // namespace qdx
