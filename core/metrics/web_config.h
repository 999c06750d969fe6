#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace qdx {

// The web configuration file of `--metrics-config`, in the form Prometheus'
// exporters share (their "web-config.yml"):
//
//   tls_server_config:
//     cert_file: /etc/qdxtool/metrics.crt
//     key_file: /etc/qdxtool/metrics.key
//     client_ca_file: /etc/qdxtool/scrapers-ca.crt    # with client_auth_type
//     client_auth_type: RequireAndVerifyClientCert    # or VerifyClientCertIfGiven, NoClientCert
//     min_version: TLS12                              # TLS10 .. TLS13
//     max_version: TLS13
//   http_server_config:
//     headers:
//       Strict-Transport-Security: max-age=31536000
//   basic_auth_users:
//     prometheus: $2y$10$...                          # bcrypt (htpasswd -nBC 10 "" | tr -d ':')
//
// Every key is checked: one this endpoint does not apply is refused rather
// than ignored, since most of them guard the endpoint. The files it names are
// read at once, so that a certificate that cannot be used stops the start.
struct WebConfig
{
    enum class ClientAuth { None, VerifyIfGiven, Require };

    bool tls = false;
    QByteArray certificate; // PEM, the chain as the file has it
    QByteArray key;         // PEM
    QByteArray clientCa;    // PEM; with a ClientAuth other than None
    ClientAuth clientAuth = ClientAuth::None;
    QString priorities;     // GnuTLS' priority string of the versions allowed
    QHash<QString, QString> headers;
    QHash<QString, QByteArray> users; // user -> bcrypt hash

    // Nothing, with the reason ("FILE:LINE: why") in *why, for a file that
    // cannot be read or says something wrong.
    static std::optional<WebConfig> read(const QString &path, QString *why);
    static std::optional<WebConfig> parse(const QByteArray &text, const QString &path, QString *why);
};

} // namespace qdx
