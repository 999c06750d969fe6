/*
 * Turns port names into PortAddress values and back into text. parse passes a name without "://"
 * straight through as a device path. For a network name it checks the scheme, splits a bracketed
 * IPv6 host or a plain host from an optional port, and refuses anything after the port, handing
 * the reason back through why. hostAndPort and text rebuild the written form. Messages are
 * translated in the PortAddress context.
 */
#include "core/link/port_address.h"

#include <QCoreApplication>
#include <QHostAddress>

namespace qdx {

namespace {

class AddressTexts
{
    Q_DECLARE_TR_FUNCTIONS(PortAddress)

public:
    static QString unknownScheme(const QString &name, const QString &scheme)
    {
        return tr("%1: %2:// is no kind of port; write rtu-tcp://HOST:PORT or modbus-tcp://HOST[:PORT]")
            .arg(name, scheme);
    }
    static QString noHost(const QString &name) { return tr("%1 names no host").arg(name); }
    static QString needsPort(const QString &name)
    {
        return tr("%1 needs the gateway's port: rtu-tcp://HOST:PORT").arg(name);
    }
    static QString badPort(const QString &name, const QString &port)
    {
        return tr("%1: the port must be a number from 1 to 65535, not \"%2\"").arg(name, port);
    }
    static QString badHost(const QString &name, const QString &host)
    {
        return tr("%1: \"%2\" is no host name or address (an IPv6 address goes in brackets: [::1])")
            .arg(name, host);
    }
    static QString trailing(const QString &name) { return tr("%1: nothing may follow the port").arg(name); }
};

constexpr QLatin1StringView kRtuTcp("rtu-tcp");
constexpr QLatin1StringView kModbusTcp("modbus-tcp");

// Letters and digits here are Unicode ones by QChar's rules, and a dotted IPv4 address passes as a
// host name as well.
bool hostNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_';
}

} // namespace

QString PortAddress::hostAndPort() const
{
    // A host holding a colon can only be IPv6 and gets its brackets back: "::1" with 502 gives
    // "[::1]:502".
    const QString shownHost = host.contains(u':') ? QStringLiteral("[%1]").arg(host) : host;
    return QStringLiteral("%1:%2").arg(shownHost).arg(port);
}

QString PortAddress::text() const
{
    switch (kind) {
    case Kind::Serial:
        return device;
    case Kind::RtuTcp:
        return QStringLiteral("rtu-tcp://") + hostAndPort();
    case Kind::ModbusTcp:
        return QStringLiteral("modbus-tcp://") + hostAndPort();
    }
    // Reached only for a kind value outside the three cases.
    return device;
}

bool PortAddress::isNetworkName(const QString &name)
{
    return name.contains(QLatin1String("://"));
}

std::optional<PortAddress> PortAddress::parse(const QString &nameIn, QString *why)
{
    const QString name = nameIn.trimmed();
    auto fail = [why](const QString &text) -> std::optional<PortAddress> {
        if (why)
            *why = text;
        return std::nullopt;
    };
    PortAddress address;
    const qsizetype sep = name.indexOf(QLatin1String("://"));
    if (sep < 0) {
        // The device keeps the name exactly as given, blanks included; only network names are read
        // trimmed.
        address.device = nameIn;
        return address;
    }
    const QString scheme = name.left(sep).toLower();
    if (scheme == kRtuTcp)
        address.kind = Kind::RtuTcp;
    else if (scheme == kModbusTcp)
        address.kind = Kind::ModbusTcp;
    else
        return fail(AddressTexts::unknownScheme(name, name.left(sep)));

    QString rest = name.mid(sep + 3);
    if (rest.endsWith(u'/'))
        rest.chop(1);
    QString portText;
    bool hasPort = false;
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0)
            return fail(AddressTexts::badHost(name, rest));
        address.host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (after.startsWith(u':')) {
            hasPort = true;
            portText = after.mid(1);
        } else if (!after.isEmpty()) {
            return fail(AddressTexts::trailing(name));
        }
        if (QHostAddress(address.host).protocol() != QAbstractSocket::IPv6Protocol)
            return fail(AddressTexts::badHost(name, address.host));
    } else {
        const qsizetype colon = rest.indexOf(u':');
        // An unbracketed host with two or more colons, such as a bare IPv6 address, is refused
        // here.
        if (colon >= 0 && rest.indexOf(u':', colon + 1) >= 0)
            return fail(AddressTexts::badHost(name, rest));
        address.host = colon < 0 ? rest : rest.left(colon);
        if (colon >= 0) {
            hasPort = true;
            portText = rest.mid(colon + 1);
        }
        for (QChar c : std::as_const(address.host)) {
            if (!hostNameChar(c))
                return fail(c == u'/' || c == u'?' || c == u'#' ? AddressTexts::trailing(name)
                                                               : AddressTexts::badHost(name, address.host));
        }
    }
    if (address.host.isEmpty())
        return fail(AddressTexts::noHost(name));
    if (hasPort) {
        for (QChar c : std::as_const(portText)) {
            if (c == u'/' || c == u'?' || c == u'#')
                return fail(AddressTexts::trailing(name));
        }
        bool ok = false;
        const uint port = portText.toUInt(&ok);
        if (!ok || port < 1 || port > 65535 || !portText.front().isDigit())
            return fail(AddressTexts::badPort(name, portText));
        address.port = quint16(port);
    } else if (address.kind == Kind::RtuTcp) {
        return fail(AddressTexts::needsPort(name));
    } else {
        address.port = kModbusTcpPort;
    }
    return address;
}

} // namespace qdx
