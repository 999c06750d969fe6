/*
 * Builds the messages shown when recording, saving or opening fails. Each one pairs a fixed
 * identifier with a translated title naming the action and a translated text that carries the
 * caller's reason. Every one uses the exclamation icon and a single OK button.
 */
#include "core/trends/trend_messages.h"

namespace qdx {

Message TrendMessages::recordingNotStarted(const QString &reason)
{
    return {QStringLiteral("recording-not-started"), tr("Record"),
            tr("The recording could not start.\n\n%1").arg(reason), MsgIcon::Exclamation, MsgButtons::Ok};
}

Message TrendMessages::recordingStopped(const QString &reason)
{
    // The reason follows a colon, and a second paragraph tells that rows already written stay in
    // the file.
    return {QStringLiteral("recording-stopped"), tr("Record"),
            tr("The recording has stopped: %1\n\nThe rows written before are kept.").arg(reason),
            MsgIcon::Exclamation, MsgButtons::Ok};
}

Message TrendMessages::fileNotSaved(const QString &reason)
{
    return {QStringLiteral("file-not-saved"), tr("Save"), tr("The file was not saved.\n\n%1").arg(reason),
            MsgIcon::Exclamation, MsgButtons::Ok};
}

Message TrendMessages::recordingNotOpened(const QString &reason)
{
    return {QStringLiteral("recording-not-opened"), tr("Open"),
            tr("The recording could not be shown.\n\n%1").arg(reason), MsgIcon::Exclamation, MsgButtons::Ok};
}

} // namespace qdx
