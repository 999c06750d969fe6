/*
 * Reads a module's configuration in two block reads, shows it in the editor and reports the
 * outcome, retrying as long as the user answers Retry. run() opens the port through the context,
 * calls readImage() for the image, hands it to EditConfig_Value and shows readComplete,
 * readModelMismatch or readFailure.
 */
#include "core/config/config_read.h"

#include "core/access/app_state.h"
#include "core/config/transfer_messages.h"
#include "core/config/config_holder.h"
#include "core/link/link.h"

namespace qdx {

ConfigRead::ConfigRead(const TransferContext &context)
    : m_ctx(context)
{}

bool ConfigRead::readImage(Link &link, int moduleAddress, ParameterImage &image)
{
    const auto address = quint8(moduleAddress);
    if (link.Read(address, 3, 52, 100, ParameterImage::kFirstReplySize) != kSuccess)
        return false;
    // The first reply is kept before the second Read so that combine() gets both blocks.
    const QByteArray first = link.buffer();
    if (link.Read(address, 3, 152, 54, ParameterImage::kSecondReplySize) != kSuccess)
        return false;
    // A fresh image: nothing of an earlier read or of a half-read attempt survives.
    image = ParameterImage::combine(first, link.buffer());
    return true;
}

ConfigRead::Result ConfigRead::run()
{
    Result result;
    for (;;) {
        ++result.attempts;
        bool read = false;
        bool shown = false;
        // A context without openPort, or a port that will not open, counts as a failed attempt.
        if (m_ctx.openPort && m_ctx.openPort()) {
            ParameterImage image;
            if (readImage(m_ctx.link, m_ctx.moduleAddress(), image)) {
                read = true;
                result.image = image;
                result.imageRead = true;
                shown = m_ctx.editor.EditConfig_Value(image);
            }
        }
        // Pending input is discarded after every attempt, whether it succeeded or not.
        m_ctx.link.discardInput();
        if (read) {
            if (shown) {
                result.outcome = Outcome::Shown;
                m_ctx.presenter.show(TransferMessages::readComplete());
            } else {
                result.outcome = Outcome::ModelMismatch;
                m_ctx.presenter.show(TransferMessages::readModelMismatch());
            }
            break;
        }
        result.outcome = Outcome::Failed;
        // Only Retry starts another attempt; a successful read, even one of the other model, ends
        // the loop without asking.
        if (m_ctx.presenter.show(TransferMessages::readFailure()) != MsgAnswer::Retry)
            break;
    }
    // The port is closed however the loop ended.
    if (m_ctx.link.isOpen())
        m_ctx.link.close();
    return result;
}

} // namespace qdx
