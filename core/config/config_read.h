#pragma once

#include "core/config/parameter_image.h"
#include "core/config/transfer_context.h"

namespace qdx {

// "Read from controller": both configuration blocks, the image built afresh,
// EditConfig_Value, the report, Retry on failure, the port closed at the end.
class ConfigRead
{
public:
    enum class Outcome {
        Shown,         // read, and shown in the editor
        ModelMismatch, // read, but the configuration is the other model's: editor unchanged
        Failed,        // an attempt failed and the user did not retry
    };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        int attempts = 0;
        // The image of the last attempt that read both blocks (all zero otherwise).
        ParameterImage image;
        bool imageRead = false;
    };

    explicit ConfigRead(const TransferContext &context);

    Result run();

    // The two block reads and the combined image, without messages or editor:
    // false when either block fails.
    static bool readImage(Link &link, int moduleAddress, ParameterImage &image);

private:
    TransferContext m_ctx;
};

} // namespace qdx
