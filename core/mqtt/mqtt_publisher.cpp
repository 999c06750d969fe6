#include "core/mqtt/mqtt_publisher.h"

#include "core/mqtt/mqtt_tls.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QSocketNotifier>

#include <mosquitto.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace qdx {

Q_LOGGING_CATEGORY(lcMqtt, "qdx.mqtt", QtInfoMsg)

namespace {

std::once_flag g_libraryInit;

constexpr int kTickMs = 500;
constexpr int kMaxPauseMs = 60000;

} // namespace

// One set's connection: its messages and, while a session is open, its
// libmosquitto client with the notifiers of its socket. A session that ends
// for any reason is destroyed with whatever it held; the next one is a new
// client.
class MqttPublisher::Client
{
public:
    enum class State { Waiting, Resolving, Connecting, Up, Closed };

    Client(MqttPublisher *owner, const MqttSettings &settings, const QString &set)
        : m_owner(owner)
        , m_settings(settings)
        , m_set(set)
        , m_messages(settings.prefix, set, settings.discoveryPrefix, settings.refreshSeconds)
    {
        m_clock.start();
    }

    ~Client() { drop(); }

    State state() const { return m_state; }
    const QString &set() const { return m_set; }
    const SetStatus &status() const { return m_status; }
    QString undelivered() const { return m_delivered ? QString() : m_undelivered; }

    void take(const SetPoll &poll)
    {
        const QList<MqttMessage> messages = m_messages.take(poll, QDateTime::currentMSecsSinceEpoch());
        if (m_state != State::Up) {
            // The newest content goes out once the connection is back.
            for (const MqttMessage &m : messages)
                m.retain ? void(m_dirty = true) : void(++m_status.failed);
            return;
        }
        for (const MqttMessage &m : messages) {
            if (m.retain && m_unsent.contains(m.topic))
                continue; // goes with its newest content when there is room
            if (!send(m)) {
                if (m.retain)
                    m_unsent.insert(m.topic);
                else
                    ++m_status.failed;
            }
        }
        settle(MOSQ_ERR_SUCCESS);
    }

    // The publisher's timer: the keep-alive, the time-out of an attempt and
    // the next attempt.
    void tick()
    {
        switch (m_state) {
        case State::Waiting:
            if (m_clock.elapsed() >= m_retryAt)
                connectNow();
            break;
        case State::Resolving:
        case State::Connecting:
            if (m_clock.elapsed() - m_attemptStart >= kConnectTimeoutMs) {
                lost(QStringLiteral("no answer from the broker within %1 s").arg(kConnectTimeoutMs / 1000));
                return;
            }
            if (m_mosq)
                settle(mosquitto_loop_misc(m_mosq));
            break;
        case State::Up: settle(mosquitto_loop_misc(m_mosq)); break;
        case State::Closed: break;
        }
    }

    void start() { connectNow(); }

    void finish(bool deliver)
    {
        if (m_state == State::Closed || m_finishing)
            return;
        m_finishing = true;
        m_deliver = deliver;
        switch (m_state) {
        case State::Up: closeWhenDone(); break;
        case State::Waiting:
            if (deliver)
                connectNow();
            else
                close(QStringLiteral("not connected"));
            break;
        case State::Resolving:
        case State::Connecting:
            if (!deliver)
                close(m_why.isEmpty() ? QStringLiteral("not connected yet") : m_why);
            break;
        case State::Closed: break;
        }
    }

    // The deadline of finish(): whatever is still open is closed as it is.
    void abandon()
    {
        if (m_state == State::Closed)
            return;
        QString why;
        if (m_state == State::Up && !m_inFlight.isEmpty())
            why = QStringLiteral("the broker did not acknowledge %1 message(s) in time").arg(m_inFlight.size());
        else if (m_state == State::Up)
            why = QStringLiteral("the broker did not take every message in time");
        else
            why = m_why.isEmpty() ? QStringLiteral("not connected") : m_why;
        close(why);
    }

private:
    struct Sent
    {
        QByteArray topic;
        bool retain;
    };

    void connectNow()
    {
        drop();
        m_state = State::Resolving;
        m_attemptStart = m_clock.elapsed();
        m_tlsCause.clear();
        m_logged.clear();
        const quint64 attempt = ++m_attempt;
        // Only an address is handed to the library: its own look-up of a
        // name would hold up the event loop while the name server is slow.
        if (!QHostAddress(m_settings.host).isNull()) {
            open(m_settings.host);
            return;
        }
        QHostInfo::lookupHost(m_settings.host, m_owner, [this, attempt](const QHostInfo &info) {
            if (attempt != m_attempt || m_state != State::Resolving)
                return;
            if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
                lost(QStringLiteral("cannot find the broker's address: %1").arg(info.errorString()));
                return;
            }
            const QList<QHostAddress> addresses = info.addresses();
            const QString address = addresses[qsizetype(m_addressTurn++ % quint64(addresses.size()))].toString();
            // TLS names the broker in its handshake, for brokers behind a
            // proxy that routes by name; the name server has just answered.
            open(m_settings.tls ? m_settings.host : address);
        });
    }

    void open(const QString &address)
    {
        const QByteArray id = QStringLiteral("qdxtool/%1/%2").arg(m_settings.prefix, m_set).toUtf8();
        m_mosq = mosquitto_new(id.constData(), true, this);
        if (!m_mosq) {
            lost(QStringLiteral("cannot make an MQTT client"));
            return;
        }
        mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        if (!m_settings.user.isEmpty()) {
            const QByteArray user = m_settings.user.toUtf8();
            const QByteArray password = m_settings.password.toUtf8();
            mosquitto_username_pw_set(m_mosq, user.constData(), password.isEmpty() ? nullptr : password.constData());
        }
        if (m_owner->m_tls) {
            // The context checks the broker's certificate and name itself.
            mosquitto_void_option(m_mosq, MOSQ_OPT_SSL_CTX, m_owner->m_tls->context());
            mosquitto_int_option(m_mosq, MOSQ_OPT_SSL_CTX_WITH_DEFAULTS, 0);
        }
        const MqttMessage will = m_messages.will();
        mosquitto_will_set(m_mosq, will.topic.constData(), int(will.payload.size()), will.payload.constData(), 1, true);
        mosquitto_connect_callback_set(m_mosq, [](mosquitto *, void *obj, int rc) {
            static_cast<Client *>(obj)->m_connack = rc;
        });
        mosquitto_disconnect_callback_set(m_mosq, [](mosquitto *, void *obj, int rc) {
            auto *c = static_cast<Client *>(obj);
            c->m_disconnected = true;
            c->m_disconnectRc = rc;
        });
        mosquitto_publish_callback_set(m_mosq, [](mosquitto *, void *obj, int mid) {
            static_cast<Client *>(obj)->acknowledged(mid);
        });
        mosquitto_log_callback_set(m_mosq, [](mosquitto *, void *obj, int level, const char *text) {
            auto *c = static_cast<Client *>(obj);
            qCDebug(lcMqtt) << c->m_set << "library:" << text;
            if (level & MOSQ_LOG_ERR)
                c->m_logged = QString::fromUtf8(text);
        });
        m_state = State::Connecting;
        qCDebug(lcMqtt) << m_set << "connecting to" << address << m_settings.port;
        const QByteArray host = address.toUtf8();
        MqttTls::begin(&m_tlsCause);
        const int rc = mosquitto_connect_async(m_mosq, host.constData(), m_settings.port, m_settings.keepAliveSeconds);
        const int error = errno;
        MqttTls::end();
        if (rc != MOSQ_ERR_SUCCESS) {
            lost(reason(rc, error));
            return;
        }
        settle(MOSQ_ERR_SUCCESS);
    }

    // Runs the library on what the socket has for it.
    void service(bool readable)
    {
        if (!m_mosq)
            return;
        MqttTls::begin(&m_tlsCause);
        int rc = MOSQ_ERR_SUCCESS;
        if (readable)
            rc = mosquitto_loop_read(m_mosq, 1);
        if (rc == MOSQ_ERR_SUCCESS && mosquitto_socket(m_mosq) >= 0 && (!readable || mosquitto_want_write(m_mosq)))
            rc = mosquitto_loop_write(m_mosq, 1);
        const int error = errno;
        MqttTls::end();
        settle(rc, error);
    }

    // After each call into the library: what its callbacks said, and the
    // notifiers of its socket as it stands now.
    void settle(int rc, int error = 0)
    {
        if (!m_mosq)
            return;
        if (m_connack >= 0) {
            const int connack = m_connack;
            m_connack = -1;
            if (connack != 0) {
                lost(QStringLiteral("the broker refused the connection: %1")
                         .arg(QString::fromUtf8(mosquitto_connack_string(connack))));
                return;
            }
            up();
            if (!m_mosq)
                return;
        }
        if (m_disconnected || (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN) || mosquitto_socket(m_mosq) < 0) {
            const int why = m_disconnected && m_disconnectRc != 0 ? m_disconnectRc : rc;
            lost(why == MOSQ_ERR_SUCCESS ? QStringLiteral("the connection closed") : reason(why, error));
            return;
        }
        watch();
        if (m_state == State::Up) {
            sendUnsent();
            if (m_finishing)
                closeWhenDone();
        }
    }

    void watch()
    {
        const int socket = mosquitto_socket(m_mosq);
        if (socket != m_socket) {
            unwatch();
            m_socket = socket;
            if (socket < 0)
                return;
            m_read = new QSocketNotifier(socket, QSocketNotifier::Read);
            m_write = new QSocketNotifier(socket, QSocketNotifier::Write);
            QObject::connect(m_read, &QSocketNotifier::activated, m_owner, [this] { service(true); });
            QObject::connect(m_write, &QSocketNotifier::activated, m_owner, [this] { service(false); });
        }
        m_write->setEnabled(mosquitto_want_write(m_mosq));
    }

    void unwatch()
    {
        // A notifier may be the one whose signal runs now.
        for (QSocketNotifier *n : {m_read, m_write}) {
            if (n) {
                n->setEnabled(false);
                n->deleteLater();
            }
        }
        m_read = m_write = nullptr;
        m_socket = -1;
    }

    // Ends the session and its client; whatever it held is gone with it.
    void drop()
    {
        unwatch();
        if (m_mosq) {
            mosquitto_destroy(m_mosq);
            m_mosq = nullptr;
        }
        m_connack = -1;
        m_disconnected = false;
        m_disconnectRc = 0;
        // Events that were not acknowledged are lost; retained topics go out
        // again, newest, with the next session.
        for (const Sent &s : std::as_const(m_inFlight)) {
            if (s.retain)
                m_dirty = true;
            else
                ++m_status.failed;
        }
        m_inFlight.clear();
        m_unsent.clear();
        m_status.connected = false;
        m_closing = false;
    }

    void up()
    {
        m_state = State::Up;
        m_status.connected = true;
        m_pauseMs = 1000;
        m_why.clear();
        qCDebug(lcMqtt) << m_set << "connected";
        // The session begins with the newest content of every retained
        // topic, in the order they first came: nothing older is in it.
        m_dirty = false;
        for (const MqttMessage &m : m_messages.retained()) {
            if (!send(m))
                m_unsent.insert(m.topic);
        }
        Q_EMIT m_owner->connectionChanged(m_set, true, {});
    }

    // A session ended or an attempt failed: the next one after a pause.
    void lost(const QString &why)
    {
        const bool wasUp = m_state == State::Up;
        drop();
        qCDebug(lcMqtt) << m_set << "down:" << why;
        if (wasUp || why != m_why)
            Q_EMIT m_owner->connectionChanged(m_set, false, why);
        m_why = why;
        if (m_finishing && (!m_deliver || m_closingAsked)) {
            close(why);
            return;
        }
        m_state = State::Waiting;
        // A run that is ending tries again soon, until its deadline.
        const int pause = m_finishing ? 1000 : m_pauseMs;
        m_retryAt = m_clock.elapsed() + pause;
        m_pauseMs = qMin(m_pauseMs * 2, kMaxPauseMs);
    }

    bool send(const MqttMessage &m)
    {
        if (!m_mosq || m_inFlight.size() >= kMaxInFlight)
            return false;
        int mid = 0;
        const int rc = mosquitto_publish(m_mosq, &mid, m.topic.constData(), int(m.payload.size()),
                                         m.payload.constData(), 1, m.retain);
        if (rc != MOSQ_ERR_SUCCESS) {
            qCDebug(lcMqtt) << m_set << "publish refused:" << mosquitto_strerror(rc);
            return false;
        }
        qCDebug(lcMqtt) << m_set << "publish" << mid << m.topic << m.payload.size() << "bytes";
        m_inFlight.insert(mid, {m.topic, m.retain});
        return true;
    }

    void sendUnsent()
    {
        if (m_unsent.isEmpty())
            return;
        for (const MqttMessage &m : m_messages.retained()) {
            if (m_inFlight.size() >= kMaxInFlight)
                break;
            if (m_unsent.contains(m.topic) && send(m))
                m_unsent.remove(m.topic);
        }
        if (m_mosq)
            watch();
    }

    // Called by the library from inside its calls.
    void acknowledged(int mid)
    {
        if (m_inFlight.remove(mid)) {
            ++m_status.acknowledged;
            qCDebug(lcMqtt) << m_set << "acknowledged" << mid;
        }
    }

    // Ending: with Delivered once everything is acknowledged, "offline", and
    // once that is acknowledged too, the disconnection.
    void closeWhenDone()
    {
        if (m_closing)
            return;
        if (!m_closingAsked) {
            if (m_deliver && (!m_inFlight.isEmpty() || !m_unsent.isEmpty() || m_dirty))
                return;
            if (!send(m_messages.offline()))
                return; // once there is room
            m_closingAsked = true;
        }
        if (m_deliver ? !m_inFlight.isEmpty() : m_inFlight.size() > 0 && offlineInFlight())
            return;
        m_closing = true;
        mosquitto_disconnect(m_mosq);
        m_delivered = m_deliver && m_status.failed == 0;
        close(m_status.failed > 0 ? QStringLiteral("%1 message(s) never reached the broker (it was away)")
                                        .arg(m_status.failed)
                                  : QString());
    }

    bool offlineInFlight() const
    {
        const QByteArray topic = m_messages.offline().topic;
        for (const Sent &s : m_inFlight) {
            if (s.retain && s.topic == topic)
                return true;
        }
        return false;
    }

    void close(const QString &why)
    {
        if (!why.isEmpty())
            m_undelivered = why;
        drop();
        m_state = State::Closed;
        m_owner->checkFinished();
    }

    QString reason(int rc, int error) const
    {
        // A TLS alert (the broker refusing this monitor's certificate) ends
        // the connection as a protocol error or a closed connection; what
        // OpenSSL said of it names the cause.
        const bool tlsSaid = m_logged.contains(QLatin1String("OpenSSL Error"));
        const bool cut = rc == MOSQ_ERR_CONN_LOST || (rc == MOSQ_ERR_ERRNO && (error ? error : errno) == EPROTO);
        if (tlsSaid && cut)
            return MqttTls::alertCause(m_logged);
        // The alert and the end of the connection can come together, and then
        // the library reads only the end.
        if (cut && m_settings.tls && m_state == State::Connecting) {
            return m_settings.certFile.isEmpty()
                       ? QStringLiteral("the broker ended the TLS connection before taking it: it may ask for a "
                                        "client certificate (--mqtt-cert and --mqtt-key)")
                       : QStringLiteral("the broker ended the TLS connection before taking it: it may refuse this "
                                        "monitor's client certificate");
        }
        switch (rc) {
        case MOSQ_ERR_ERRNO: return QString::fromLocal8Bit(std::strerror(error ? error : errno));
        case MOSQ_ERR_TLS:
            if (!m_tlsCause.isEmpty())
                return QStringLiteral("TLS: ") + m_tlsCause;
            return m_logged.isEmpty() ? QStringLiteral("TLS handshake failed") : MqttTls::alertCause(m_logged);
        case MOSQ_ERR_KEEPALIVE:
            return QStringLiteral("the broker did not answer within its keep-alive of %1 s")
                .arg(m_settings.keepAliveSeconds);
        case MOSQ_ERR_CONN_LOST: return QStringLiteral("the broker closed the connection");
        case MOSQ_ERR_PROTOCOL: return QStringLiteral("the broker broke the MQTT protocol");
        default: break;
        }
        return QString::fromUtf8(mosquitto_strerror(rc));
    }

    MqttPublisher *m_owner;
    const MqttSettings &m_settings;
    QString m_set;
    SetMessages m_messages;
    State m_state = State::Waiting;
    mosquitto *m_mosq = nullptr;
    int m_socket = -1;
    QSocketNotifier *m_read = nullptr;
    QSocketNotifier *m_write = nullptr;
    QElapsedTimer m_clock;
    qint64 m_attemptStart = 0;
    qint64 m_retryAt = 0;
    int m_pauseMs = 1000;
    quint64 m_attempt = 0;
    quint64 m_addressTurn = 0;

    // What the library's callbacks said during the last call.
    int m_connack = -1;
    bool m_disconnected = false;
    int m_disconnectRc = 0;
    QString m_tlsCause;
    QString m_logged;

    QHash<int, Sent> m_inFlight;  // by message id
    QSet<QByteArray> m_unsent;    // retained topics waiting for room
    bool m_dirty = false;         // retained content the broker has not had yet
    SetStatus m_status;
    QString m_why;                // why the last attempt or session failed

    bool m_finishing = false;
    bool m_deliver = false;
    bool m_closingAsked = false;  // "offline" sent
    bool m_closing = false;
    bool m_delivered = false;
    QString m_undelivered;
};

MqttPublisher::MqttPublisher(const MqttSettings &settings, const QStringList &sets, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_sets(sets)
{
    std::call_once(g_libraryInit, [] { mosquitto_lib_init(); });
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &MqttPublisher::tick);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        for (auto &c : m_clients)
            c->abandon();
        checkFinished();
    });
}

MqttPublisher::~MqttPublisher()
{
    // Without finish(), the broker's last will tells every set offline.
    m_finished = true;
    m_clients.clear();
}

bool MqttPublisher::start(QString *why)
{
    if (m_settings.tls) {
        m_tls = MqttTls::make(m_settings, why);
        if (!m_tls)
            return false;
    }
    for (const QString &set : m_sets)
        m_clients.push_back(std::make_unique<Client>(this, m_settings, set));
    for (auto &c : m_clients)
        c->start();
    m_tick.start();
    return true;
}

void MqttPublisher::take(const SetPoll &poll)
{
    if (m_finishing || poll.index < 0 || poll.index >= int(m_clients.size()))
        return;
    m_clients[std::size_t(poll.index)]->take(poll);
}

void MqttPublisher::tick()
{
    for (auto &c : m_clients)
        c->tick();
}

void MqttPublisher::finish(Ending how, int deadlineMs)
{
    if (m_finishing)
        return;
    m_finishing = true;
    m_deadline.start(deadlineMs);
    for (auto &c : m_clients)
        c->finish(how == Ending::Delivered);
    checkFinished();
}

void MqttPublisher::checkFinished()
{
    if (!m_finishing || m_finished)
        return;
    for (const auto &c : m_clients) {
        if (c->state() != Client::State::Closed)
            return;
    }
    m_finished = true;
    m_tick.stop();
    m_deadline.stop();
    // Told from the event loop, never from inside a client's call.
    QMetaObject::invokeMethod(this, &MqttPublisher::finished, Qt::QueuedConnection);
}

QStringList MqttPublisher::undelivered() const
{
    QStringList sets;
    for (const auto &c : m_clients) {
        const QString why = c->undelivered();
        if (!why.isEmpty())
            sets << c->set() + QStringLiteral(": ") + why;
    }
    return sets;
}

int MqttPublisher::connected() const
{
    int n = 0;
    for (const auto &c : m_clients)
        n += c->state() == Client::State::Up ? 1 : 0;
    return n;
}

MqttPublisher::SetStatus MqttPublisher::status(int index) const
{
    if (index < 0 || index >= int(m_clients.size()))
        return {};
    return m_clients[std::size_t(index)]->status();
}

} // namespace qdx
