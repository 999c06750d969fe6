#pragma once

#include "core/messages/message.h"

#include <QCoreApplication>

namespace qdx {

// Messages of the recording, the alarm history and the traffic log.
class TrendMessages
{
    Q_DECLARE_TR_FUNCTIONS(TrendMessages)

public:
    // The recording file could not be created or its header not written.
    static Message recordingNotStarted(const QString &reason);
    // A row could not be written: the recording has ended.
    static Message recordingStopped(const QString &reason);
    // An export or a saved log could not be written.
    static Message fileNotSaved(const QString &reason);
    // A recording could not be read back into the trend.
    static Message recordingNotOpened(const QString &reason);
};

} // namespace qdx
