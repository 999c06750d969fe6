/*
 * Builds one OpenSSL client context from the MQTT settings and explains failed handshakes in plain
 * words. make() requires TLS 1.2 or later and loads the CA certificates from --mqtt-ca or, without
 * it, the system's. It loads a client certificate and key when one is given, and sets the broker's
 * host name or IP address as the name its certificate must carry. verifyPeer runs inside OpenSSL's
 * chain check and only observes it: between begin() and end() it writes the first failure, worded
 * by certificateFinding, into the caller's string. alertCause covers handshakes that fail with no
 * such finding, from the error text libmosquitto logs.
 */
#include "core/mqtt/mqtt_tls.h"

#include "core/mqtt/mqtt_settings.h"

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QStringList>
#include <QtEndian>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <ctime>

namespace qdx {

namespace {

// The caller's cause string while begin() is in effect, null otherwise; verifyPeer writes nothing
// while it is null.
QString *g_cause = nullptr;

// Takes the oldest queued OpenSSL error and returns the last ':' field of its text, or "unknown
// error" when the queue is empty.
QString openSslError()
{
    const unsigned long e = ERR_get_error();
    // Empties the thread's whole error queue, so later errors queued with this one are dropped and
    // cannot show up in a later message.
    ERR_clear_error();
    if (!e)
        return QStringLiteral("unknown error");
    char text[256];
    // Writes at most sizeof text bytes, NUL-terminated, so a longer message is cut short.
    ERR_error_string_n(e, text, sizeof text);
    const QString all = QString::fromLatin1(text);
    // "error:0A000086:SSL routines::certificate verify failed": the last part.
    return all.section(QLatin1Char(':'), -1).trimmed();
}

// ASN1_TIME_to_tm counts the year from 1900 and the month from 0, which is why 1900 and 1 are
// added.
QString timeText(const ASN1_TIME *time)
{
    std::tm tm{};
    // The fallback phrase is worded to fit the callers' sentences, e.g. "expired on an unreadable
    // date".
    if (!time || ASN1_TIME_to_tm(time, &tm) != 1)
        return QStringLiteral("an unreadable date");
    const QDateTime t(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                      Qt::UTC);
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"));
}

// The subject's common name, or empty when the certificate has none; the 256-byte buffer cuts off
// a longer name.
QString commonName(X509 *cert)
{
    char name[256] = {};
    if (X509_NAME_get_text_by_NID(X509_get_subject_name(cert), NID_commonName, name, sizeof name) > 0)
        return QString::fromUtf8(name);
    return {};
}

// The issuer's common name, or "unnamed", so the unknown-CA message always has a name to quote.
QString issuerName(X509 *cert)
{
    char name[256] = {};
    if (X509_NAME_get_text_by_NID(X509_get_issuer_name(cert), NID_commonName, name, sizeof name) > 0)
        return QString::fromUtf8(name);
    return QStringLiteral("unnamed");
}

// The names a certificate is for: its DNS and IP subject alternative names,
// else its common name.
QStringList certificateNames(X509 *cert)
{
    QStringList names;
    // A decoded copy of the subject-alternative-name extension, or null when there is none; the
    // loop test allows for null, and the copy is freed after the loop.
    auto *alt = static_cast<GENERAL_NAMES *>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
    for (int i = 0; alt && i < sk_GENERAL_NAME_num(alt); ++i) {
        const GENERAL_NAME *n = sk_GENERAL_NAME_value(alt, i);
        if (n->type == GEN_DNS) {
            names << QString::fromUtf8(reinterpret_cast<const char *>(ASN1_STRING_get0_data(n->d.dNSName)),
                                       ASN1_STRING_length(n->d.dNSName));
        } else if (n->type == GEN_IPADD) {
            // An IP entry holds the raw address bytes: 4 bytes of IPv4 in network order (hence
            // qFromBigEndian), or 16 bytes of IPv6; any other length leaves the address null, and
            // it is skipped.
            const QByteArray raw(reinterpret_cast<const char *>(ASN1_STRING_get0_data(n->d.iPAddress)),
                                 ASN1_STRING_length(n->d.iPAddress));
            QHostAddress address;
            if (raw.size() == 4)
                address.setAddress(qFromBigEndian<quint32>(raw.constData()));
            else if (raw.size() == 16)
                address.setAddress(reinterpret_cast<const quint8 *>(raw.constData()));
            if (!address.isNull())
                names << address.toString();
        }
    }
    GENERAL_NAMES_free(alt);
    // The common name is used only when no DNS or IP name could be read.
    if (names.isEmpty()) {
        const QString cn = commonName(cert);
        if (!cn.isEmpty())
            names << cn;
    }
    return names;
}

// Reads the error, the chain depth and the certificate at the point of failure; depth 0 is the
// broker's own certificate, and any deeper depth is a CA of its chain.
QString certificateFinding(X509_STORE_CTX *store, const QString &host)
{
    const int error = X509_STORE_CTX_get_error(store);
    const int depth = X509_STORE_CTX_get_error_depth(store);
    X509 *cert = X509_STORE_CTX_get_current_cert(store);
    const QString whose = depth == 0 || !cert ? QStringLiteral("the broker's certificate")
                                              : QStringLiteral("the CA certificate '%1' of the broker's chain")
                                                    .arg(commonName(cert));
    switch (error) {
    // All six codes mean the chain does not end at a CA loaded by make(), so one message names the
    // issuer of the certificate where the check stopped.
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED:
        return QStringLiteral("unknown CA: the broker's certificate is signed by '%1', which no CA of --mqtt-ca "
                              "(or of the system, without it) vouches for")
            .arg(cert ? issuerName(cert) : QStringLiteral("unnamed"));
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return QStringLiteral("expired: %1 expired on %2").arg(whose, cert ? timeText(X509_get0_notAfter(cert)) : QString());
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return QStringLiteral("not yet valid: %1 is valid from %2 (is this machine's clock right?)")
            .arg(whose, cert ? timeText(X509_get0_notBefore(cert)) : QString());
    // Which of the two codes comes depends on whether make() set an IP address or a host name; the
    // message lists the names the certificate does carry.
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: {
        const QStringList names = cert ? certificateNames(cert) : QStringList();
        return QStringLiteral("name mismatch: the broker's certificate is for %1, not %2")
            .arg(names.isEmpty() ? QStringLiteral("no name") : names.join(QStringLiteral(", ")), host);
    }
    default: break;
    }
    // Any other code is reported with OpenSSL's own text for it.
    return QStringLiteral("%1 was refused: %2").arg(whose, QString::fromLatin1(X509_verify_cert_error_string(error)));
}

// Allocated once, by the first make(); -1 until then. Every context stores a pointer to its
// MqttTls's m_host in this slot.
int g_hostIndex = -1; // where a context keeps its MqttTls

// Returns ok unchanged, so the verdict stays OpenSSL's; a finding is written only on a failure,
// only between begin() and end(), and only while the string is still empty, so the first failure
// of the chain is the one kept.
int verifyPeer(int ok, X509_STORE_CTX *store)
{
    if (ok || !g_cause || !g_cause->isEmpty())
        return ok;
    // Goes from the store to its SSL through OpenSSL's standard index, then to that connection's
    // context, then to the host stored there by make().
    auto *ssl = static_cast<SSL *>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    const auto *host = ssl ? static_cast<const QString *>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), g_hostIndex))
                           : nullptr;
    *g_cause = certificateFinding(store, host ? *host : QString());
    return ok;
}

} // namespace

std::unique_ptr<MqttTls> MqttTls::make(const MqttSettings &s, QString *why)
{
    // A process-wide slot shared by every context.
    if (g_hostIndex < 0)
        g_hostIndex = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    SSL_CTX *ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx) {
        *why = QStringLiteral("MQTT: cannot set up TLS: %1").arg(openSslError());
        return nullptr;
    }
    // The context belongs to tls from here on, so each early return below frees it through the
    // destructor.
    std::unique_ptr<MqttTls> tls(new MqttTls(ctx, s.host));
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // Appends OpenSSL's queued error to the message; the nullptr it returns becomes an empty
    // unique_ptr.
    const auto fail = [&](const QString &file, const QString &what) {
        *why = QStringLiteral("%1: %2 (%3)").arg(file, what, openSslError());
        return nullptr;
    };
    // Opening the file with QFile first gives an unreadable file the system's reason, rather than
    // OpenSSL's parse error.
    const auto readable = [&](const QString &option, const QString &file) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            return true;
        *why = QStringLiteral("%1 %2: cannot read it: %3").arg(option, file, f.errorString());
        return false;
    };
    // A --mqtt-ca file takes the place of the system's CA certificates; it does not add to them.
    if (!s.caFile.isEmpty()) {
        if (!readable(QStringLiteral("--mqtt-ca"), s.caFile))
            return nullptr;
        if (SSL_CTX_load_verify_locations(ctx, QFile::encodeName(s.caFile).constData(), nullptr) != 1)
            return fail(QStringLiteral("--mqtt-ca ") + s.caFile, QStringLiteral("holds no CA certificate in PEM"));
    } else if (SSL_CTX_set_default_verify_paths(ctx) != 1) {
        return fail(QStringLiteral("the system's CA certificates"), QStringLiteral("cannot be loaded"));
    }
    if (!s.certFile.isEmpty()) {
        // The key file is checked and loaded only together with a certificate; a key given alone
        // is not loaded.
        if (!readable(QStringLiteral("--mqtt-cert"), s.certFile) || !readable(QStringLiteral("--mqtt-key"), s.keyFile))
            return nullptr;
        if (SSL_CTX_use_certificate_chain_file(ctx, QFile::encodeName(s.certFile).constData()) != 1)
            return fail(QStringLiteral("--mqtt-cert ") + s.certFile, QStringLiteral("holds no certificate in PEM"));
        if (SSL_CTX_use_PrivateKey_file(ctx, QFile::encodeName(s.keyFile).constData(), SSL_FILETYPE_PEM) != 1)
            return fail(QStringLiteral("--mqtt-key ") + s.keyFile,
                        QStringLiteral("holds no private key in PEM (an encrypted key is not taken)"));
        // Confirms that the loaded key belongs to the certificate's public key.
        if (SSL_CTX_check_private_key(ctx) != 1)
            return fail(QStringLiteral("--mqtt-key ") + s.keyFile,
                        QStringLiteral("is not the key of the certificate ") + s.certFile);
    }
    // The broker's name as --mqtt gives it: a host name, or an address.
    X509_VERIFY_PARAM *param = SSL_CTX_get0_param(ctx);
    const QByteArray host = s.host.toUtf8();
    // A string that parses as an address gets the IP check, anything else the host-name check.
    if (!QHostAddress(s.host).isNull())
        X509_VERIFY_PARAM_set1_ip_asc(param, host.constData());
    else
        X509_VERIFY_PARAM_set1_host(param, host.constData(), host.size());
    // Points into the MqttTls that owns this context, so the pointer stays valid for as long as
    // the context does.
    SSL_CTX_set_ex_data(ctx, g_hostIndex, &tls->m_host);
    // SSL_VERIFY_PEER makes a handshake fail on a bad chain; verifyPeer only records why.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, verifyPeer);
    return tls;
}

MqttTls::MqttTls(SSL_CTX *context, const QString &host)
    : m_context(context)
    , m_host(host)
{}

MqttTls::~MqttTls()
{
    SSL_CTX_free(m_context);
}

// begin() and end() set one process-wide pointer, so only one caller at a time can collect
// findings.
void MqttTls::begin(QString *cause)
{
    g_cause = cause;
}

void MqttTls::end()
{
    g_cause = nullptr;
}

// Matches on lower-cased text, and the first table entry found wins. For example, "...:sslv3 alert
// handshake failure" gives "the broker and this monitor share no TLS version or cipher".
QString MqttTls::alertCause(const QString &logged)
{
    const QString text = logged.toLower();
    struct Known
    {
        const char *says;
        const char *cause;
    };
    static constexpr Known known[] = {
        {"certificate required", "the broker asks for a client certificate (--mqtt-cert and --mqtt-key)"},
        {"alert unknown ca", "the broker does not trust the CA of this monitor's client certificate"},
        {"alert certificate expired", "the broker says this monitor's client certificate has expired"},
        {"alert bad certificate", "the broker refused this monitor's client certificate"},
        {"alert certificate unknown", "the broker refused this monitor's client certificate"},
        {"alert handshake failure", "the broker and this monitor share no TLS version or cipher"},
        {"alert protocol version", "the broker and this monitor share no TLS version"},
        {"wrong version number", "the broker does not speak TLS on this port"},
        {"packet length too long", "the broker does not speak TLS on this port"},
        {"unexpected eof", "the broker closed the connection during the TLS handshake"},
    };
    for (const Known &k : known) {
        if (text.contains(QLatin1String(k.says)))
            return QString::fromLatin1(k.cause);
    }
    // "OpenSSL Error[0]: error:0A000086:SSL routines::certificate verify failed"
    const QString reason = logged.section(QLatin1Char(':'), -1).trimmed();
    // When the text ends in ':', the last field is empty and the whole logged text is used.
    return QStringLiteral("TLS: ") + (reason.isEmpty() ? logged : reason);
}

} // namespace qdx
