#pragma once

#include <QString>

#include <memory>

typedef struct ssl_ctx_st SSL_CTX;

namespace qdx {

struct MqttSettings;

// The TLS side of the broker connections: one OpenSSL context for every set's
// connection, holding the CA certificates that vouch for the broker, the
// client certificate and key where the broker asks for one, and the check of
// the broker's name. The check runs in OpenSSL's own verification, so that a
// refusal can be named by its cause (an unknown CA, an expired certificate, a
// certificate for another name) rather than "a TLS error occurred".
class MqttTls
{
public:
    // Nothing, with the reason in *why, when a file cannot be read or the key
    // does not belong to the certificate.
    static std::unique_ptr<MqttTls> make(const MqttSettings &settings, QString *why);
    ~MqttTls();
    MqttTls(const MqttTls &) = delete;
    MqttTls &operator=(const MqttTls &) = delete;

    SSL_CTX *context() const { return m_context; }

    // What the handshakes that run between begin() and end() found wrong with
    // the broker's certificate goes to *cause (set once, the first finding):
    // the handshakes run inside libmosquitto's calls, all on one thread.
    static void begin(QString *cause);
    static void end();

    // The cause of a handshake that failed without a certificate finding,
    // from OpenSSL's error text as libmosquitto logs it ("...::tlsv13 alert
    // certificate required"); the text itself when it says nothing known.
    static QString alertCause(const QString &logged);

private:
    explicit MqttTls(SSL_CTX *context, const QString &host);
    SSL_CTX *m_context;
    QString m_host;
};

} // namespace qdx
