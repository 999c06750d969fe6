#pragma once

#include <QString>

#include <optional>

namespace qdx {

// Where and how the fleet monitor publishes: `--mqtt mqtt://HOST[:PORT]/PREFIX`
// (mqtts:// for TLS), with the user and password from a file and the CA
// certificates of a TLS broker from another.
struct MqttSettings
{
    static constexpr int kPort = 1883;
    static constexpr int kTlsPort = 8883;
    static constexpr int kDefaultRefreshSeconds = 60;

    QString host;
    int port = kPort;
    QString prefix = QStringLiteral("qdxtool");
    bool tls = false;
    QString caFile;         // TLS: the CA certificates (PEM); empty for the system's
    QString user;
    QString password;
    int refreshSeconds = kDefaultRefreshSeconds; // retained topics again at least this often
    QString discoveryPrefix;                     // Home Assistant discovery; empty for none
    int keepAliveSeconds = 30;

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
