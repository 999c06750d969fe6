#pragma once

#include "core/messages/message.h"

#include <QList>
#include <QString>

namespace qdx::test {

// One message box the tool can show, built by the function that names it, in
// the interface language installed when messageSamples() runs.
struct MessageSample
{
    QString function; // the building function's name, e.g. "portCannotOpen"
    Message message;
};

// Every message of core/*/*_messages.h, each variant once, with the tool's own
// texts where a message takes a reason.
QList<MessageSample> messageSamples();

} // namespace qdx::test
