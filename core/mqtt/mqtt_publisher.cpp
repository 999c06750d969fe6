#include "core/mqtt/mqtt_publisher.h"

#include <QDateTime>
#include <QFile>
#include <QMetaObject>
#include <QPointer>

#include <mosquitto.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace qdx {

namespace {

std::once_flag g_libraryInit;

} // namespace

// One set's connection: its messages, its libmosquitto client and the thread
// that runs the client's network loop and makes the connection again.
class MqttPublisher::Client
{
public:
    Client(MqttPublisher *owner, const MqttSettings &settings, const QString &set)
        : m_owner(owner)
        , m_settings(settings)
        , m_set(set)
        , m_messages(settings.prefix, set, settings.discoveryPrefix, settings.refreshSeconds)
    {}

    ~Client() { finish(); }

    bool start(QString *why)
    {
        const QByteArray id = QStringLiteral("qdxtool/%1/%2").arg(m_settings.prefix, m_set).toUtf8();
        m_mosq = mosquitto_new(id.constData(), true, this);
        if (!m_mosq) {
            *why = QStringLiteral("MQTT: cannot make a client for %1").arg(m_set);
            return false;
        }
        mosquitto_threaded_set(m_mosq, true);
        mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        if (!m_settings.user.isEmpty()) {
            const QByteArray user = m_settings.user.toUtf8();
            const QByteArray password = m_settings.password.toUtf8();
            mosquitto_username_pw_set(m_mosq, user.constData(), password.isEmpty() ? nullptr : password.constData());
        }
        if (m_settings.tls) {
            const QByteArray ca = QFile::encodeName(m_settings.caFile);
            const int rc = mosquitto_tls_set(m_mosq, ca.isEmpty() ? nullptr : ca.constData(),
                                             ca.isEmpty() ? "/etc/ssl/certs" : nullptr, nullptr, nullptr, nullptr);
            if (rc != MOSQ_ERR_SUCCESS) {
                *why = QStringLiteral("MQTT: %1: %2")
                           .arg(m_settings.caFile.isEmpty() ? QStringLiteral("/etc/ssl/certs") : m_settings.caFile,
                                QString::fromUtf8(mosquitto_strerror(rc)));
                return false;
            }
        }
        const MqttMessage will = m_messages.will();
        mosquitto_will_set(m_mosq, will.topic.constData(), int(will.payload.size()), will.payload.constData(), 1, true);
        mosquitto_connect_callback_set(m_mosq, [](mosquitto *, void *obj, int rc) {
            static_cast<Client *>(obj)->onConnect(rc);
        });
        mosquitto_disconnect_callback_set(m_mosq, [](mosquitto *, void *obj, int rc) {
            static_cast<Client *>(obj)->onDisconnect(rc);
        });
        mosquitto_publish_callback_set(m_mosq, [](mosquitto *, void *obj, int) {
            Client *c = static_cast<Client *>(obj);
            int n = c->m_outstanding.load();
            while (n > 0 && !c->m_outstanding.compare_exchange_weak(n, n - 1)) {
            }
        });
        m_thread = std::thread([this] { run(); });
        return true;
    }

    // Called in the monitor's thread.
    void take(const SetPoll &poll)
    {
        QList<MqttMessage> messages;
        {
            std::lock_guard lock(m_mutex);
            messages = m_messages.take(poll, QDateTime::currentMSecsSinceEpoch());
            if (m_dirty && m_connected) {
                // Retained topics that could not go out before go now, newest.
                messages = m_messages.retained() + messages;
                m_dirty = false;
            }
        }
        for (const MqttMessage &m : messages) {
            if (!publish(m) && m.retain) {
                std::lock_guard lock(m_mutex);
                m_dirty = true;
            }
        }
    }

    // Publishes "offline" (when asked and connected) and asks for the
    // disconnection; finish() waits for it.
    void beginStop(bool sayOffline)
    {
        if (!m_mosq)
            return;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            m_stopping = true;
        }
        if (sayOffline && m_connected) {
            const MqttMessage off = m_messages.offline();
            int mid = 0;
            // The loop sends it before the disconnection asked for next.
            mosquitto_publish(m_mosq, &mid, off.topic.constData(), int(off.payload.size()), off.payload.constData(), 1,
                              true);
        }
        mosquitto_disconnect(m_mosq);
        m_wake.notify_all();
    }

    void finish()
    {
        if (!m_mosq)
            return;
        beginStop(false);
        if (m_thread.joinable())
            m_thread.join();
        mosquitto_destroy(m_mosq);
        m_mosq = nullptr;
    }

    bool connected() const { return m_connected; }

private:
    bool publish(const MqttMessage &m)
    {
        if (!m_connected || m_outstanding.load() >= kMaxOutstanding)
            return false;
        ++m_outstanding;
        int mid = 0;
        const int rc = mosquitto_publish(m_mosq, &mid, m.topic.constData(), int(m.payload.size()), m.payload.constData(),
                                         1, m.retain);
        if (rc != MOSQ_ERR_SUCCESS) {
            --m_outstanding;
            return false;
        }
        return true;
    }

    void run()
    {
        int pause = 1;
        bool first = true;
        const QByteArray host = m_settings.host.toUtf8();
        while (!stopping()) {
            int rc = first ? mosquitto_connect(m_mosq, host.constData(), m_settings.port, m_settings.keepAliveSeconds)
                           : mosquitto_reconnect(m_mosq);
            first = false;
            if (rc == MOSQ_ERR_SUCCESS) {
                while (!stopping() || mosquitto_want_write(m_mosq)) {
                    rc = mosquitto_loop(m_mosq, 500, 1);
                    if (rc != MOSQ_ERR_SUCCESS)
                        break;
                    if (m_connected)
                        pause = 1;
                }
                if (stopping()) {
                    // The offline message and the disconnection go out.
                    for (int i = 0; i < 10 && mosquitto_loop(m_mosq, 100, 1) == MOSQ_ERR_SUCCESS; ++i) {
                    }
                    break;
                }
            }
            if (m_connected.exchange(false))
                tell(false, reason(rc));
            else if (!m_toldDown)
                tell(false, reason(rc));
            m_toldDown = true;
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::seconds(pause), [this] { return m_stopping; });
            pause = qMin(pause * 2, 60);
        }
    }

    QString reason(int rc) const
    {
        if (rc == MOSQ_ERR_ERRNO)
            return QString::fromLocal8Bit(std::strerror(errno));
        return QString::fromUtf8(mosquitto_strerror(rc));
    }

    bool stopping()
    {
        std::lock_guard lock(m_mutex);
        return m_stopping;
    }

    // In the client's thread.
    void onConnect(int rc)
    {
        if (rc != 0) {
            m_refusal = QString::fromUtf8(mosquitto_connack_string(rc));
            tell(false, m_refusal);
            m_toldDown = true;
            return;
        }
        m_refusal.clear();
        m_outstanding = 0;
        m_connected = true;
        m_toldDown = false;
        QList<MqttMessage> again;
        {
            std::lock_guard lock(m_mutex);
            again = m_messages.retained();
            m_dirty = false;
        }
        for (const MqttMessage &m : again) {
            if (!publish(m)) {
                std::lock_guard lock(m_mutex);
                m_dirty = true;
            }
        }
        tell(true, {});
    }

    void onDisconnect(int rc)
    {
        if (m_connected.exchange(false) && !stopping())
            tell(false, rc == 0 ? QStringLiteral("disconnected") : m_refusal.isEmpty() ? reason(rc) : m_refusal);
    }

    void tell(bool up, const QString &why)
    {
        QPointer<MqttPublisher> owner(m_owner);
        const QString set = m_set;
        QMetaObject::invokeMethod(
            m_owner,
            [owner, set, up, why] {
                if (owner)
                    Q_EMIT owner->connectionChanged(set, up, why);
            },
            Qt::QueuedConnection);
    }

    MqttPublisher *m_owner;
    MqttSettings m_settings;
    QString m_set;
    SetMessages m_messages; // under m_mutex
    mosquitto *m_mosq = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_dirty = false;
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_outstanding{0};
    bool m_toldDown = false;
    QString m_refusal;
};

MqttPublisher::MqttPublisher(const MqttSettings &settings, const QStringList &sets, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_sets(sets)
{
    std::call_once(g_libraryInit, [] { mosquitto_lib_init(); });
}

MqttPublisher::~MqttPublisher()
{
    stop();
}

bool MqttPublisher::start(QString *why)
{
    for (const QString &set : m_sets) {
        auto client = std::make_unique<Client>(this, m_settings, set);
        if (!client->start(why)) {
            stop();
            return false;
        }
        m_clients.push_back(std::move(client));
    }
    return true;
}

void MqttPublisher::take(const SetPoll &poll)
{
    if (poll.index >= 0 && poll.index < int(m_clients.size()))
        m_clients[std::size_t(poll.index)]->take(poll);
}

void MqttPublisher::stop()
{
    for (auto &c : m_clients)
        c->beginStop(true);
    for (auto &c : m_clients)
        c->finish();
    m_clients.clear();
}

int MqttPublisher::connected() const
{
    int n = 0;
    for (const auto &c : m_clients)
        n += c->connected() ? 1 : 0;
    return n;
}

} // namespace qdx
