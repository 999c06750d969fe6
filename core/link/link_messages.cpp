#include "core/link/link_messages.h"

namespace qdx {

Message LinkMessages::writeFailure()
{
    return {QStringLiteral("write-failure"), tr("Write error"), tr("Communication failure!"),
            MsgIcon::Exclamation, MsgButtons::RetryCancel};
}

Message LinkMessages::portCannotOpen(int portNumber)
{
    //: %1 is the port number; the Chinese text reads "Com%1口打开错误！请重新设置！"
    return {QStringLiteral("port-cannot-open"), tr("Warning", "port choice"),
            tr("The Com%1 can't open! Please select other one!").arg(portNumber),
            MsgIcon::Information, MsgButtons::Ok};
}

} // namespace qdx
