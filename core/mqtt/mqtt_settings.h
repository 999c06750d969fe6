#pragma once

#include <QString>

#include <optional>

namespace qdx {

// Where and how the fleet monitor publishes: `--mqtt mqtt://HOST[:PORT]/PREFIX`
// (mqtts:// for TLS), with the user and password from a file, the CA
// certificates of a TLS broker from another, and a client certificate and its
// key where the broker asks for one.
struct MqttSettings
{
    static constexpr int kPort = 1883;
    static constexpr int kTlsPort = 8883;
    static constexpr int kDefaultRefreshSeconds = 60;
    static constexpr int kDefaultKeepAliveSeconds = 30;

    QString host;
    int port = kPort;
    QString prefix = QStringLiteral("qdxtool");
    bool tls = false;
    QString caFile;         // TLS: the CA certificates (PEM); empty for the system's
    QString certFile;       // TLS: the client's certificate (PEM), for a broker that asks for one
    QString keyFile;        // TLS: its private key (PEM)
    QString user;
    QString password;
    int refreshSeconds = kDefaultRefreshSeconds; // retained topics again at least this often
    QString discoveryPrefix;                     // Home Assistant discovery; empty for none
    // Without a word from the broker for this long the monitor asks; without
    // an answer for as long again the connection counts as lost.
    int keepAliveSeconds = kDefaultKeepAliveSeconds;

    // Reads mqtt://HOST[:PORT][/PREFIX] or mqtts://...; HOST a name, an IPv4
    // address or an IPv6 address in brackets; PREFIX one or more topic levels
    // without wildcards ("qdxtool" unless given). Nothing, with the reason in
    // *why, for anything else.
    static std::optional<MqttSettings> fromUrl(const QString &url, QString *why);

    // Reads the user and password from `path`: lines "user = NAME" and
    // "password = SECRET" (blank lines and lines beginning with '#' ignored).
    // The file must be a regular file that others may not read. False with the
    // reason in *why.
    bool readCredentials(const QString &path, QString *why);

    // "127.0.0.1:1883"
    QString brokerText() const;
};

} // namespace qdx
