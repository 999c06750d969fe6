/*
 * Serves the fleet metrics over HTTP or HTTPS with libmicrohttpd, driven from the Qt event loop
 * instead of threads of its own. start() parses [HOST:]PORT, binds one socket per distinct address
 * of the host (or the IPv6 wildcard), and starts one daemon per socket in epoll mode; a
 * QSocketNotifier on each daemon's epoll descriptor and a single-shot timer set from
 * MHD_get_timeout() call MHD_run(). Each request passes method, path, an optional client
 * certificate check and optional basic authentication, then gets FleetMetrics' text for the
 * current time. Passwords are checked with bcrypt on a one-thread pool while their connection is
 * suspended, and the endpoint's thread resumes the connection when the result comes back; good
 * checks are cached by digest.
 */
#include "core/metrics/metrics_endpoint.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <crypt.h>
#include <gnutls/gnutls.h>
#include <microhttpd.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qdx {

Q_LOGGING_CATEGORY(lcMetrics, "qdx.metrics", QtInfoMsg)

namespace {

// The content type of Prometheus' text format, version 0.0.4; other answers are sent as plain
// text.
constexpr char kContentType[] = "text/plain; version=0.0.4; charset=utf-8";

// Whether `password` is the one `hash` (bcrypt) was made of.
bool passwordMatches(const QByteArray &password, const QByteArray &hash)
{
    // crypt_rn() takes the stored hash as its setting, so it returns that same string exactly when
    // the password matches.
    auto data = std::make_unique<crypt_data>();
    const char *made = crypt_rn(password.constData(), hash.constData(), data.get(), int(sizeof(crypt_data)));
    // A failed crypt, or a result of another length, cannot match and returns at once.
    if (!made || std::strlen(made) != std::size_t(hash.size()))
        return false;
    // ORs every byte's difference instead of stopping at the first one, so the time taken does not
    // tell how many leading bytes were right.
    unsigned char differ = 0;
    for (qsizetype i = 0; i < hash.size(); ++i)
        differ |= static_cast<unsigned char>(made[i] ^ hash[i]);
    return differ == 0;
}

// Key for the cache of good passwords: SHA-256 over user, password and hash with NUL bytes between
// them, so user ab with password c differs from user a with password bc; a different hash for the
// user gives a different key.
QByteArray passwordDigest(const QString &user, const QByteArray &password, const QByteArray &hash)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(user.toUtf8());
    h.addData(QByteArrayView("\0", 1));
    h.addData(password);
    h.addData(QByteArrayView("\0", 1));
    h.addData(hash);
    return h.result();
}

// A listening socket on `address` (sockaddr of `length`), not yet listening;
// -1 with errno.
int boundSocket(const sockaddr *address, socklen_t length)
{
    // Non-blocking, since the daemon is run from the event loop, and closed on exec.
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // SO_REUSEADDR lets a restarted program bind the port while connections of its last run linger
    // in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (address->sa_family == AF_INET6) {
        // The wildcard takes IPv4 too; a named IPv6 address only itself.
        const auto *six = reinterpret_cast<const sockaddr_in6 *>(address);
        const int only = IN6_IS_ADDR_UNSPECIFIED(&six->sin6_addr) ? 0 : 1;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
    }
    // The socket listens here as well, with a backlog of 64; on failure errno is saved across
    // close(), so bindProblem() sees the bind or listen error.
    if (::bind(fd, address, length) != 0 || ::listen(fd, 64) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int boundPort(int fd)
{
    sockaddr_storage a{};
    socklen_t length = sizeof a;
    // Reads back the port the system gave, which differs from the one asked for when that was 0;
    // returns 0 when it cannot be read.
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &length) != 0)
        return 0;
    return a.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6 *>(&a)->sin6_port)
                                   : ntohs(reinterpret_cast<sockaddr_in *>(&a)->sin_port);
}

QString bindProblem(const QString &option, const QString &host, int port, int error)
{
    // Turns the errno of a failed bind or listen into the option's message; EADDRINUSE names the
    // command that shows the program holding the port.
    switch (error) {
    case EADDRINUSE:
        return QStringLiteral("%1: port %2 is already taken: another program listens there "
                              "(ss -ltnp 'sport = :%2' names it)")
            .arg(option)
            .arg(port);
    case EACCES:
        return QStringLiteral("%1: port %2 needs privileges this program does not have; take one above 1023")
            .arg(option)
            .arg(port);
    case EADDRNOTAVAIL:
        return QStringLiteral("%1: %2 is not an address of this machine").arg(option, host);
    default: break;
    }
    return QStringLiteral("%1: cannot listen there: %2").arg(option, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

// One listening address: its libmicrohttpd server and what wakes it.
struct MetricsEndpoint::Server
{
    // Owned here until the daemon takes it; -1 when there is none.
    int socket = -1;
    MHD_Daemon *daemon = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer timer;

    // The notifier goes first, so the epoll descriptor is no longer watched once the daemon stops;
    // a daemon that never started leaves the socket to be closed here.
    ~Server()
    {
        notifier.reset();
        if (daemon)
            MHD_stop_daemon(daemon); // closes the socket it was given
        else if (socket >= 0)
            ::close(socket);
    }
};

// What one request has come to: the password check runs while its
// connection is suspended.
struct MetricsEndpoint::Request
{
    // Unchecked until the credentials are read; Checking while bcrypt runs and the connection is
    // suspended; Good or Bad once the answer is known.
    enum class Auth { Unchecked, Checking, Good, Bad } auth = Auth::Unchecked;
};

// The library's callbacks.
struct MetricsEndpoint::Handlers
{
    // The access handler: libmicrohttpd calls it once the headers are in with *state null, then
    // again for the same request, also after a suspended connection is resumed; *state carries the
    // Request from one call to the next.
    static MHD_Result answer(void *cls, MHD_Connection *connection, const char *url, const char *method,
                             const char *, const char *, size_t *, void **state)
    {
        auto *endpoint = static_cast<MetricsEndpoint *>(cls);
        if (!*state) {
            // The headers are in; a GET has no body to wait for.
            *state = new Request;
            // MHD_YES with no response queued lets the library call again, and that call serves
            // the request.
            return MHD_YES;
        }
        // false from serve() becomes MHD_NO, which makes the library close the connection.
        return endpoint->serve(connection, url, method, static_cast<Request *>(*state)) ? MHD_YES : MHD_NO;
    }

    // Frees the Request made by answer(), however the request ended.
    static void completed(void *, MHD_Connection *, void **state, MHD_RequestTerminationCode)
    {
        delete static_cast<Request *>(*state);
        *state = nullptr;
    }

    static void log(void *, const char *format, va_list arguments)
    {
        // Longer messages are cut at 511 bytes.
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        qCDebug(lcMetrics) << QString::fromLocal8Bit(text).trimmed();
    }
};

MetricsEndpoint::MetricsEndpoint(const QList<FleetSet> &sets, double timeoutSeconds, QObject *parent)
    : QObject(parent)
    , m_metrics(sets, timeoutSeconds)
{
    // One thread, so bcrypt checks run one after another and logins never take more than one core;
    // an idle thread ends after 30 s.
    m_checks.setMaxThreadCount(1);
    m_checks.setExpiryTimeout(30000);
}

MetricsEndpoint::~MetricsEndpoint()
{
    // Checks not yet started are dropped and a running one is waited for; a result the worker
    // already queued back checks its QPointer first.
    m_checks.clear();
    m_checks.waitForDone();
    // A server stops with no connection left waiting.
    for (MHD_Connection *c : std::as_const(m_suspended))
        MHD_resume_connection(c);
    m_suspended.clear();
    // Servers go last; each stops its daemon, which closes its listening socket.
    m_servers.clear();
}

bool MetricsEndpoint::parseAddress(const QString &text, QString *host, int *port, QString *why)
{
    static const QRegularExpression form(QStringLiteral("^(?:(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9.-]+):)?(\\d{1,5})$"));
    const auto m = form.match(text.trimmed());
    bool ok = false;
    const int p = m.hasMatch() ? m.captured(2).toInt(&ok) : -1;
    // Five digits can still exceed 65535, such as 70000, and are refused here.
    if (!m.hasMatch() || !ok || p < 0 || p > 65535) {
        *why = QStringLiteral("--metrics takes [HOST:]PORT (PORT 0 to 65535; an IPv6 HOST in brackets), not '%1'")
                   .arg(text);
        return false;
    }
    *host = m.captured(1);
    // Brackets are stripped, so [::1] reaches getaddrinfo() as ::1; an empty host means every
    // address.
    if (host->startsWith(QLatin1Char('[')))
        *host = host->mid(1, host->size() - 2);
    *port = p;
    return true;
}

// Describes the protection for the start-up log line: http or https, the client certificate when
// it is required, and user and password when users are configured.
QString MetricsEndpoint::scheme() const
{
    if (!m_config || !m_config->tls)
        return m_config && !m_config->users.isEmpty() ? QStringLiteral("http, user and password")
                                                       : QStringLiteral("http");
    QString s = QStringLiteral("https");
    if (m_config->clientAuth == WebConfig::ClientAuth::Require)
        s += QStringLiteral(", client certificate");
    if (!m_config->users.isEmpty())
        s += QStringLiteral(", user and password");
    return s;
}

bool MetricsEndpoint::start(const QString &address, const std::optional<WebConfig> &config, QString *why)
{
    QString host;
    int port = 0;
    if (!parseAddress(address, &host, &port, why))
        return false;
    // Kept before binding; serve(), checkPassword() and respond() read it on every request.
    m_config = config;
    const QString option = QStringLiteral("--metrics ") + address;

    // The addresses to listen on.
    std::vector<sockaddr_storage> addresses;
    std::vector<socklen_t> lengths;
    const auto addAddress = [&](const sockaddr *a, socklen_t length) {
        sockaddr_storage s{};
        std::memcpy(&s, a, length);
        addresses.push_back(s);
        lengths.push_back(length);
    };
    // No host: only the IPv6 wildcard, which boundSocket() opens to IPv4 as well.
    if (host.isEmpty()) {
        sockaddr_in6 any6{};
        any6.sin6_family = AF_INET6;
        any6.sin6_addr = in6addr_any;
        addAddress(reinterpret_cast<sockaddr *>(&any6), sizeof any6);
    } else {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        // AI_ADDRCONFIG leaves out address families this machine has no address of, such as IPv6
        // on an IPv4-only host.
        hints.ai_flags = AI_ADDRCONFIG;
        addrinfo *found = nullptr;
        const int rc = ::getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found);
        if (rc != 0) {
            *why = QStringLiteral("%1: cannot find the address of %2: %3")
                       .arg(option, host, QString::fromLocal8Bit(gai_strerror(rc)));
            return false;
        }
        for (addrinfo *a = found; a; a = a->ai_next)
            addAddress(a->ai_addr, a->ai_addrlen);
        ::freeaddrinfo(found);
    }

    for (std::size_t i = 0; i < addresses.size(); ++i) {
        auto *a = reinterpret_cast<sockaddr *>(&addresses[i]);
        const int wanted = m_port ? m_port : port;
        if (a->sa_family == AF_INET6)
            reinterpret_cast<sockaddr_in6 *>(a)->sin6_port = htons(quint16(wanted));
        else
            reinterpret_cast<sockaddr_in *>(a)->sin_port = htons(quint16(wanted));
        int fd = boundSocket(a, lengths[i]);
        // Only for the wildcard: EAFNOSUPPORT or EADDRNOTAVAIL from the IPv6 socket sends the bind
        // to the IPv4 wildcard instead.
        if (fd < 0 && host.isEmpty() && (errno == EAFNOSUPPORT || errno == EADDRNOTAVAIL)) {
            // A machine without IPv6: every IPv4 address.
            sockaddr_in any4{};
            any4.sin_family = AF_INET;
            any4.sin_port = htons(quint16(wanted));
            fd = boundSocket(reinterpret_cast<sockaddr *>(&any4), sizeof any4);
        }
        // Any address that fails undoes the whole start: clearing m_servers closes the sockets
        // already bound.
        if (fd < 0) {
            *why = bindProblem(option, host, wanted, errno);
            m_servers.clear();
            return false;
        }
        auto server = std::make_unique<Server>();
        server->socket = fd;
        m_port = boundPort(fd);
        m_servers.push_back(std::move(server));
        // Another address of the same name with the same port: once is enough
        // for a name that gives one address twice.
        for (std::size_t j = i + 1; j < addresses.size(); ++j) {
            // Later entries of the same family and length get this port before comparing, because
            // theirs is still the one getaddrinfo() left; an equal one is marked with length 0.
            if (lengths[j] == lengths[i] && addresses[j].ss_family == addresses[i].ss_family) {
                sockaddr_storage x = addresses[j];
                auto *xa = reinterpret_cast<sockaddr *>(&x);
                if (xa->sa_family == AF_INET6)
                    reinterpret_cast<sockaddr_in6 *>(xa)->sin6_port = htons(quint16(wanted));
                else
                    reinterpret_cast<sockaddr_in *>(xa)->sin_port = htons(quint16(wanted));
                if (std::memcmp(&x, a, lengths[i]) == 0)
                    lengths[j] = 0;
            }
        }
        // Marked entries directly after this one are stepped over.
        while (i + 1 < addresses.size() && lengths[i + 1] == 0)
            ++i;
    }

    const bool tls = m_config && m_config->tls;
    for (auto &server : m_servers) {
        // The daemon is handed the socket already bound; idle connections close after
        // kIdleSeconds, at most kMaxConnections are open at once, each with 32 KiB of memory, and
        // completed() hears of every ended request.
        std::vector<MHD_OptionItem> options{
            {MHD_OPTION_LISTEN_SOCKET, server->socket, nullptr},
            {MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds, nullptr},
            {MHD_OPTION_CONNECTION_LIMIT, kMaxConnections, nullptr},
            {MHD_OPTION_CONNECTION_MEMORY_LIMIT, 32 * 1024, nullptr},
            {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&Handlers::completed), this},
        };
        if (tls) {
            // Certificate, key and optional client CA are passed from m_config's own buffers.
            options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char *>(m_config->certificate.constData())});
            options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char *>(m_config->key.constData())});
            if (!m_config->clientCa.isEmpty())
                options.push_back({MHD_OPTION_HTTPS_MEM_TRUST, 0, const_cast<char *>(m_config->clientCa.constData())});
            // Kept in m_priorities, so the pointer stays valid after this loop.
            m_priorities = m_config->priorities.toLatin1();
            options.push_back({MHD_OPTION_HTTPS_PRIORITIES, 0, const_cast<char *>(m_priorities.constData())});
        }
        options.push_back({MHD_OPTION_END, 0, nullptr});
        // MHD_USE_EPOLL with no internal thread: the daemon does work only inside MHD_run();
        // suspend and resume are allowed for the password checks.
        const unsigned flags = MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG | (tls ? MHD_USE_TLS : 0);
        // The logger goes first, so that the options' own complaints reach it.
        server->daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &Handlers::answer, this,
                                          MHD_OPTION_EXTERNAL_LOGGER, &Handlers::log, this, MHD_OPTION_ARRAY,
                                          options.data(), MHD_OPTION_END);
        if (!server->daemon) {
            *why = QStringLiteral("%1: the HTTP server did not start%2")
                       .arg(option, tls ? QStringLiteral(" (check the TLS settings of --metrics-config)") : QString());
            m_servers.clear();
            return false;
        }
        // The epoll descriptor turns readable when a listening socket or connection has work, and
        // the notifier then calls run().
        const MHD_DaemonInfo *info = MHD_get_daemon_info(server->daemon, MHD_DAEMON_INFO_EPOLL_FD);
        server->notifier = std::make_unique<QSocketNotifier>(info->epoll_fd, QSocketNotifier::Read);
        Server *s = server.get();
        connect(server->notifier.get(), &QSocketNotifier::activated, this, [this, s] { run(s); });
        // The timer covers what the descriptor does not signal, such as closing idle connections;
        // arm() sets it from the daemon.
        server->timer.setSingleShot(true);
        connect(&server->timer, &QTimer::timeout, this, [this, s] { run(s); });
        arm(s);
    }
    qCDebug(lcMetrics) << "listening on port" << m_port << "for" << scheme();
    return true;
}

void MetricsEndpoint::run(Server *server)
{
    // MHD_run() handles what is ready without blocking; arming again afterwards picks up the new
    // deadline.
    MHD_run(server->daemon);
    arm(server);
}

void MetricsEndpoint::arm(Server *server)
{
    // Connections still to be worked on, or the next idle one to close.
    MHD_UNSIGNED_LONG_LONG ms = 0;
    // MHD_NO means no deadline, and only the notifier wakes the daemon; a deadline is capped at 60
    // s, which also keeps it within int.
    if (MHD_get_timeout(server->daemon, &ms) == MHD_YES)
        server->timer.start(int(qMin<MHD_UNSIGNED_LONG_LONG>(ms, 60000)));
    else
        server->timer.stop();
}

void MetricsEndpoint::take(const SetPollPtr &poll)
{
    m_metrics.take(poll);
}

QByteArray MetricsEndpoint::text() const
{
    // The status callback, when set, is asked at each scrape; without one the scrape gets a
    // default-constructed MonitorStatus.
    return m_metrics.text(QDateTime::currentMSecsSinceEpoch(), m_status ? m_status() : MonitorStatus{});
}

bool MetricsEndpoint::serve(MHD_Connection *connection, const char *url, const char *method, Request *request)
{
    // HEAD is answered like GET, with the same status and headers but an empty body.
    const bool head = std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0;
    if (!head && std::strcmp(method, MHD_HTTP_METHOD_GET) != 0)
        return respond(connection, MHD_HTTP_METHOD_NOT_ALLOWED, "Only GET /metrics is served.\n");
    if (std::strcmp(url, "/metrics") != 0)
        return respond(connection, MHD_HTTP_NOT_FOUND, "Only /metrics is served here.\n");
    // The client certificate is checked before the password, and only when TLS and client
    // authentication are configured; a problem answers 403 with its reason.
    if (m_config && m_config->tls && m_config->clientAuth != WebConfig::ClientAuth::None) {
        const QString problem = clientCertificateProblem(connection);
        if (!problem.isEmpty()) {
            qCDebug(lcMetrics) << "refused:" << problem;
            return respond(connection, MHD_HTTP_FORBIDDEN, problem.toUtf8() + '\n');
        }
    }
    // With users configured, basic authentication runs as a small state machine over the Request
    // kept across handler calls.
    if (m_config && !m_config->users.isEmpty()) {
        switch (request->auth) {
        case Request::Auth::Unchecked: {
            char *password = nullptr;
            char *user = MHD_basic_auth_get_username_password(connection, &password);
            // No credentials: 401 with a challenge, so the client asks for them.
            if (!user) {
                MHD_free(password);
                return respond(connection, MHD_HTTP_UNAUTHORIZED, "A user and password are needed.\n", true);
            }
            const QString name = QString::fromUtf8(user);
            // Credentials are copied before the library's strings are freed, because the check may
            // outlive this call.
            const QByteArray secret(password ? password : "");
            MHD_free(user);
            MHD_free(password);
            checkPassword(request, connection, name, secret);
            // Suspended: true keeps the connection, and the handler runs again once the check
            // resumes it.
            if (request->auth == Request::Auth::Checking)
                return true; // answered once the check is done
            // Bad straight from checkPassword() while the queue is full means no check was made,
            // so the answer is 503 instead of wrong password.
            if (request->auth == Request::Auth::Bad && m_pendingChecks >= kMaxPendingChecks)
                return respond(connection, MHD_HTTP_SERVICE_UNAVAILABLE, "Too many logins at once; try again.\n");
            break;
        }
        // Nothing to answer until the check is done.
        case Request::Auth::Checking: return true;
        case Request::Auth::Good:
        case Request::Auth::Bad: break;
        }
        // Bad after the check asks for credentials again.
        if (request->auth != Request::Auth::Good)
            return respond(connection, MHD_HTTP_UNAUTHORIZED, "Wrong user or password.\n", true);
    }
    // Only a request that passed every check gets the scrape, built anew for each request.
    return respond(connection, MHD_HTTP_OK, text(), false, !head);
}

void MetricsEndpoint::checkPassword(Request *request, MHD_Connection *connection, const QString &user,
                                    const QByteArray &password)
{
    // serve() calls this only with users configured, so the first user's hash below exists.
    const auto known = m_config->users.constFind(user);
    // An unknown user costs as much as a known one, so that timing tells no names.
    const QByteArray hash = known != m_config->users.cend() ? *known : m_config->users.cbegin().value();
    const QByteArray digest = passwordDigest(user, password, hash);
    // A cached digest answers at once without bcrypt; only known users are looked up, and since
    // the digest covers the hash, an entry matches only the same user, password and hash.
    if (known != m_config->users.cend() && m_goodPasswords.contains(digest)) {
        request->auth = Request::Auth::Good;
        return;
    }
    // With kMaxPendingChecks checks queued or running, the request is refused instead of queued.
    if (m_pendingChecks >= kMaxPendingChecks) {
        request->auth = Request::Auth::Bad;
        return;
    }
    request->auth = Request::Auth::Checking;
    ++m_pendingChecks;
    // Suspended so the daemon leaves the connection alone until the check is done; m_suspended
    // lets the destructor resume it before the daemons stop.
    MHD_suspend_connection(connection);
    m_suspended.insert(connection);
    const bool knownUser = known != m_config->users.cend();
    QPointer<MetricsEndpoint> self(this);
    // The worker gets copies of password, hash and digest, and reaches the endpoint only through
    // the queued call back.
    m_checks.start([self, request, connection, password, hash, digest, knownUser] {
        // knownUser is applied after bcrypt, so an unknown name takes the full check and still
        // fails.
        const bool good = passwordMatches(password, hash) && knownUser;
        // Queued to the endpoint's thread, where its members and the daemons are used.
        QMetaObject::invokeMethod(
            self.data(),
            [self, request, connection, digest, good] {
                if (!self)
                    return;
                --self->m_pendingChecks;
                if (good) {
                    // The cache holds at most 256 digests; when full it is emptied whole, not
                    // trimmed.
                    if (self->m_goodPasswords.size() >= 256)
                        self->m_goodPasswords.clear();
                    self->m_goodPasswords.insert(digest);
                }
                request->auth = good ? Request::Auth::Good : Request::Auth::Bad;
                self->m_suspended.remove(connection);
                qCDebug(lcMetrics) << "password check:" << (good ? "good" : "wrong");
                // After resuming, the daemon calls answer() again, which now finds Good or Bad.
                MHD_resume_connection(connection);
                // The server takes the connection up at its next run.
                for (auto &server : self->m_servers)
                    self->run(server.get());
            },
            Qt::QueuedConnection);
    });
}

// Empty when the client may go on, otherwise the reason to refuse it.
QString MetricsEndpoint::clientCertificateProblem(MHD_Connection *connection) const
{
    const MHD_ConnectionInfo *info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_GNUTLS_SESSION);
    auto session = info ? static_cast<gnutls_session_t>(info->tls_session) : nullptr;
    if (!session)
        return QStringLiteral("No TLS session.");
    unsigned count = 0;
    const gnutls_datum_t *peers = gnutls_certificate_get_peers(session, &count);
    // No certificate: refused when one is required; with optional client authentication the
    // request goes on.
    if (!peers || count == 0) {
        return m_config->clientAuth == WebConfig::ClientAuth::Require ? QStringLiteral("A client certificate is needed.")
                                                                      : QString();
    }
    unsigned status = 0;
    // Checked against the trust list given to the daemon; status holds the reasons as bits and is
    // 0 when the certificate is accepted.
    const int rc = gnutls_certificate_verify_peers2(session, &status);
    if (rc < 0)
        return QStringLiteral("The client certificate cannot be checked: %1").arg(QString::fromUtf8(gnutls_strerror(rc)));
    if (status != 0) {
        gnutls_datum_t text{};
        // Turns the status bits into readable text, which is freed with gnutls_free() once copied.
        gnutls_certificate_verification_status_print(status, GNUTLS_CRT_X509, &text, 0);
        const QString why = QString::fromUtf8(reinterpret_cast<const char *>(text.data), int(text.size));
        gnutls_free(text.data);
        return QStringLiteral("The client certificate is refused: %1").arg(why);
    }
    return {};
}

bool MetricsEndpoint::respond(MHD_Connection *connection, unsigned status, const QByteArray &body,
                              bool askPassword, bool withBody)
{
    // MHD_RESPMEM_MUST_COPY makes the library copy the body, so the QByteArray may go once this
    // returns; without a body the length is 0.
    MHD_Response *response = MHD_create_response_from_buffer(
        std::size_t(withBody ? body.size() : 0), const_cast<char *>(body.constData()), MHD_RESPMEM_MUST_COPY);
    if (!response)
        return false;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                            status == MHD_HTTP_OK ? kContentType : "text/plain; charset=utf-8");
    // A 405 names the methods that are served.
    if (status == MHD_HTTP_METHOD_NOT_ALLOWED)
        MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
    // Headers from the configuration go on every answer, errors included.
    if (m_config) {
        for (auto it = m_config->headers.cbegin(); it != m_config->headers.cend(); ++it)
            MHD_add_response_header(response, it.key().toUtf8().constData(), it.value().toUtf8().constData());
    }
    // askPassword sends a 401 with a basic authentication challenge for realm qdxtool, in place of
    // `status`.
    const MHD_Result queued = askPassword ? MHD_queue_basic_auth_fail_response(connection, "qdxtool", response)
                                          : MHD_queue_response(connection, status, response);
    // Drops this function's reference once the response is queued; the library keeps it for the
    // connection.
    MHD_destroy_response(response);
    // false makes answer() return MHD_NO, which closes the connection.
    return queued == MHD_YES;
}

} // namespace qdx
