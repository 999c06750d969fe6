#pragma once

#include "core/link/link.h"
#include "core/messages/message.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace qdx::cli {

// What every qdxctl program sets up first: its name and version, and a
// closed pipe as an output failure rather than a signal.
void startProgram();

// Exit status of every command.
enum Exit : int {
    Ok = 0,
    CommunicationFailure = 1,
    Usage = 2,
    AccessDenied = 3,
    ModelMismatch = 4,
    FileError = 5,
    Different = 1, // diff: the files differ, as diff(1) says it
    Refused = 6, // a calibration refused for a channel: its entry or its new coefficient
    OutputFailure = 7, // standard output could not be written (a full disk, a closed pipe)
};

// Standard output, each write checked: after a failed write nothing more is
// written, and finishOutput() turns the command's status into OutputFailure.
QTextStream &out();
QTextStream &err();
// True once a write to standard output has failed.
bool outputFailed();
// True when nobody reads standard output any more (a pipe whose reader has
// gone); a command that runs on stops at once, without a word.
bool outputClosed();
// The final flush and close of standard output: `status` when everything was
// written, else OutputFailure, told on standard error ("cannot write the
// output: No space left on device"; a closed pipe quietly).
int finishOutput(int status);
// A failed write of standard output that went around out() (RecordOutput):
// finishOutput() reports it as its own.
void noteOutputError(int error);

// Columns a text takes on a terminal: two for a Chinese character.
int displayWidth(const QString &text);
// `text` with blanks after it up to `columns` columns.
QString padded(const QString &text, int columns);

// Prints "qdxctl: <text>" on standard error and returns `code`.
int fail(int code, const QString &text);

// Options shared by the commands that talk to a controller.
struct LinkOptions
{
    QString port;        // COMn, a device path or a network address
    QString device;      // the device or network address it resolves to
    int address = 1;     // module address
    double timeout = 5;  // seconds
    double connectTimeout = 3; // seconds a connection to a gateway may take
    int model = 0;       // 0 K, 1 U/E
    int retries = 0;     // how often a failed register write is repeated
    // Where the port's writes go and which modules share its line: from the
    // port table ([ports] COMn.writes, COMn.modules), --fleet and --writes.
    LineWrites writes;
};

// `addressHelp` replaces the --address text where the default is not 1.
void addLinkOptions(QCommandLineParser &parser, bool withModel, bool withRetries, const char *addressHelp = nullptr);
// Reads and checks the link options; on a bad value prints why and returns the
// usage exit code in *exitCode.
bool readLinkOptions(const QCommandLineParser &parser, bool withModel, bool withRetries,
                     LinkOptions &options, int *exitCode);
// --writes and --fleet, for the commands that write to a controller.
void addWriteOptions(QCommandLineParser &parser);
// Reads them into options.writes (after readLinkOptions); on a bad value prints
// why and returns false with *exitCode set.
bool readWriteOptions(const QCommandLineParser &parser, LinkOptions &options, int *exitCode);
// Before a command writes to `module`: refuses (false, with *exitCode set) a
// write to slave 0 on a line known to hold other modules, and warns on
// standard error when a write to slave 0 is meant for a module other than 1.
bool checkWriteTarget(const LinkOptions &options, int module, int *exitCode);
// Reads and checks --timeout and --connect-timeout alone (the fleet monitor's
// sets name their ports in a file); on a bad value prints why.
bool readLinkTimes(const QCommandLineParser &parser, LinkOptions &options);
// The port table as the window builds it: QDXTOOL_PORTS, the [ports] group of
// the program folder's qdxtool.ini and, when `withSystem` (or a COMn needs it),
// the system's serial devices. Entries it ignored are told on standard error.
PortTable portTable(bool withSystem, int needed = 0);
// The connect time-out of qdxtool.ini's [link] group (3 s without one); a
// value it cannot use is told on standard error.
double settingsConnectTimeout();
// The port as its failures name it: COMn, else the device.
QString portName(const LinkOptions &options);
// Opens the port named by the options; prints why when it cannot.
bool openLink(Link &link, const LinkOptions &options);
// "module 1 on COM4: no answer within 5 s": what the last exchange of `link`
// with the module at `address` brought back.
QString exchangeFailure(const Link &link, const LinkOptions &options, int address);

// Answers a failed register write: Retry while retries remain for that write
// (each retry is told on standard error), then Cancel. Every write that
// succeeds has the whole allowance again. Other messages are answered OK; the
// command itself reports how its operation ended.
class CliPresenter : public MessagePresenter
{
public:
    explicit CliPresenter(int retries)
        : m_retries(retries)
        , m_left(retries)
    {}
    ~CliPresenter() override;
    // The link whose failures are told with each retry, and whose good
    // exchanges give the allowance back.
    void setLink(const Link *link);
    MsgAnswer show(const Message &message) override;

private:
    int m_retries;
    int m_left;
    const Link *m_link = nullptr;
    QMetaObject::Connection m_succeeded;
};

// Parses the command's arguments; handles --help. Returns false (with *exitCode
// set) when the command should end at once.
bool parseCommand(QCommandLineParser &parser, const QStringList &arguments, int *exitCode);

// A password from the next line of standard input (fromStdin) or asked for on the
// terminal without echo, cut to the 16 characters the login box takes. Nothing
// (with *exitCode set) when there is none.
std::optional<QString> readPassword(bool fromStdin, int *exitCode, const char *prompt);

// The login's access check on `password`: the level granted, 0 for none. The
// problems the login would show are printed; when the superuser passwords
// were refused, *superuserRefusal says why ("qdxtool.ini: its key level5 in
// [access] is empty").
int accessLevel(const QString &password, QString *superuserRefusal = nullptr);

int cmdPorts(const QStringList &arguments);
int cmdProbe(const QStringList &arguments);
int cmdRegisters(const QStringList &arguments);
int cmdRead(const QStringList &arguments);
int cmdWrite(const QStringList &arguments);
int cmdShow(const QStringList &arguments);
int cmdDiff(const QStringList &arguments);
int cmdSuperuserPassword(const QStringList &arguments);
int cmdMonitor(const QStringList &arguments);
int cmdCalibrate(const QStringList &arguments);
int cmdCoefficients(const QStringList &arguments);

} // namespace qdx::cli
