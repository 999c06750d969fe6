/*
 * Turns the --mqtt URL into the broker's settings and reads its user and password from a
 * credentials file; each refusal returns nothing or false, with the reason in *why. brokerText()
 * gives the broker as HOST:PORT for messages.
 */
#include "core/mqtt/mqtt_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace qdx {

std::optional<MqttSettings> MqttSettings::fromUrl(const QString &text, QString *why)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("mqtt") && scheme != QLatin1String("mqtts"))) {
        *why = QStringLiteral("--mqtt takes mqtt://HOST[:PORT]/PREFIX or mqtts://HOST[:PORT]/PREFIX, not '%1'").arg(text);
        return std::nullopt;
    }
    if (url.host().isEmpty()) {
        *why = QStringLiteral("--mqtt %1 names no broker host").arg(text);
        return std::nullopt;
    }
    if (!url.userInfo().isEmpty()) {
        *why = QStringLiteral("--mqtt: the user and password go in a file (--mqtt-credentials), never on the command line");
        return std::nullopt;
    }
    if (url.hasQuery() || url.hasFragment()) {
        *why = QStringLiteral("--mqtt %1: nothing may follow the prefix").arg(text);
        return std::nullopt;
    }
    MqttSettings s;
    s.tls = scheme == QLatin1String("mqtts");
    s.host = url.host();
    // port() gives the scheme's default only when the URL names no port; an explicit ":0" comes
    // through as 0 and is refused below.
    s.port = url.port(s.tls ? kTlsPort : kPort);
    if (s.port < 1) {
        *why = QStringLiteral("--mqtt %1: the port must be 1 to 65535").arg(text);
        return std::nullopt;
    }
    // Slashes at both ends are stripped, so "/fleet/a/" becomes "fleet/a"; a "//" left inside
    // would be an empty topic level.
    QString prefix = url.path();
    while (prefix.startsWith(QLatin1Char('/')))
        prefix.remove(0, 1);
    while (prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    if (prefix.contains(QLatin1Char('+')) || prefix.contains(QLatin1Char('#')) || prefix.contains(QStringLiteral("//"))) {
        *why = QStringLiteral("--mqtt %1: the prefix is topic levels without wildcards or empty levels").arg(text);
        return std::nullopt;
    }
    // An empty path keeps the prefix MqttSettings already holds.
    if (!prefix.isEmpty())
        s.prefix = prefix;
    return s;
}

bool MqttSettings::readCredentials(const QString &path, QString *why)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        *why = QStringLiteral("%1: no such file").arg(path);
        return false;
    }
    // Checked before the file is opened: any read or write bit for others refuses the file,
    // whatever it holds.
    if (info.permissions() & (QFile::ReadOther | QFile::WriteOther)) {
        *why = QStringLiteral("%1: others may read it; keep a password file to its owner and group (chmod o-rwx)")
                   .arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    bool haveUser = false;
    int number = 0;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        // Counts blank and comment lines too, so the number in a message is the file's own line.
        ++number;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // With no '=' or one in the first column the key is empty and the line is refused as
        // malformed.
        const QString key = eq > 0 ? line.left(eq).trimmed().toLower() : QString();
        const QString value = eq > 0 ? line.mid(eq + 1).trimmed() : QString();
        if (key == QLatin1String("user")) {
            // A later "user" line replaces an earlier one, and an empty value makes the file name
            // no user; an empty password is allowed.
            user = value;
            haveUser = !value.isEmpty();
        } else if (key == QLatin1String("password")) {
            password = value;
        } else {
            *why = QStringLiteral("%1:%2: a line is 'user = NAME' or 'password = SECRET'").arg(path).arg(number);
            return false;
        }
    }
    if (!haveUser) {
        *why = QStringLiteral("%1 names no user ('user = NAME')").arg(path);
        return false;
    }
    return true;
}

QString MqttSettings::brokerText() const
{
    // An IPv6 host is bracketed so its colons do not read as the port, e.g. "::1" with port 1883
    // gives "[::1]:1883".
    return (host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':')
           + QString::number(port);
}

} // namespace qdx
