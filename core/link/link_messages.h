#pragma once

#include "core/messages/message.h"

#include <QCoreApplication>

namespace qdx {

// Messages of the controller link.
class LinkMessages
{
    Q_DECLARE_TR_FUNCTIONS(LinkMessages)

public:
    // A register write that got no eight-byte reply: Retry or Cancel.
    static Message writeFailure();
    // The port choice could not open COMn.
    static Message portCannotOpen(int portNumber);
};

} // namespace qdx
