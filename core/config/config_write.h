#pragma once

#include "core/config/module_type.h"
#include "core/config/transfer_context.h"

#include <QList>
#include <QtGlobal>

namespace qdx {

// What the write shows while it runs. The window's progress dialog and hint
// implement it; qdxctl prints; tests script it.
class WriteFeedback
{
public:
    virtual ~WriteFeedback() = default;
    // The progress dialog appears at 0 % and the main window is disabled.
    virtual void started() = 0;
    // A progress update in percent; 100 closes the dialog.
    virtual void progress(int percent) = 0;
    // Parameter n has been written with `value` (before its progress update).
    virtual void parameterWritten(int n, quint16 value)
    {
        Q_UNUSED(n);
        Q_UNUSED(value);
    }
    // The pause after the closing write, with the window live.
    virtual void pause(int ms) = 0;
    // The writes go to slave 0 and the module meant is not module 1: every
    // controller on the line takes them. `warning` says so; false stops the
    // write before anything is sent.
    virtual bool broadcastToModule(const QString &warning)
    {
        Q_UNUSED(warning);
        return true;
    }
    // The self-closing success hint; returns when it has closed.
    virtual void reminder() = 0;
};

// "Write to controller": port, register 50, the module type check below level 4,
// every parameter the editor holds in the controller's order with progress and
// Cancel, the closing write of 1 to register 154, the pause and the hint.
class ConfigWrite
{
public:
    enum class Outcome {
        Success,               // everything and register 154 written
        CancelledInProgress,   // Cancel in the progress dialog
        CancelledInFailureBox, // Cancel in a write's "Communication failure!" box
        PortFailure,           // OpenPort failed ("The COM can't open!")
        Register50Failure,     // register 50 could not be read (no message)
        ModuleTypeReadFailure, // register 151 could not be read (no message)
        ModuleTypeMismatch,    // "Module type not match!"
        UnexpectedFailure,     // a value could not be collected or sent: progress 0, port closed
        SharedLine,            // writes to slave 0 on a line of several modules: refused before anything
                               // was written, or stopped when more than one controller echoed
        NotConfirmed,          // the user did not confirm a write to slave 0 meant for another module than 1
    };

    struct Result
    {
        Outcome outcome = Outcome::UnexpectedFailure;
        int parameter = -1;       // the parameter being written when the write ended
        int written = 0;          // parameters written (register 154 not counted)
        int percent = 0;          // the last progress reported
        int register50 = -1;      // as read at the start
        int controllerCode = -1;  // module type code read from the controller
        int expectedCode = -1;    // the code the editor's module type stands for
        bool closingWritten = false;
        QString failure;          // SharedLine: why, in the link's words
    };

    static constexpr int kClosingRegister = 154;
    static constexpr int kClosingPauseMs = 6000;

    ConfigWrite(const TransferContext &context, WriteFeedback &feedback);

    Result run();

    // The parameters written, in the controller's order.
    static QList<int> writeOrder(int moduleModel, ModuleType moduleType, int accessLevel);
    // Progress in percent after parameter n: the whole part of 100 (n - b) / s,
    // b = 0 and s = 154 when parameters 0 to 3 are written (an AMF module), else
    // b = 4, s = 150.
    static int progressAfter(int n, ModuleType moduleType);
    // The value sent for parameter n: the collected one, except that the module
    // language (72) goes out as 0 when its index is above 3 and the controller's
    // register 50 is below 30, since such controllers take only the first four.
    static quint16 sentValue(int n, quint16 value, int register50);

private:
    Result unexpected(Result result);
    Result sharedLine(Result result, const QString &why);

    TransferContext m_ctx;
    WriteFeedback &m_feedback;
};

} // namespace qdx
