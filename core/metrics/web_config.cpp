/*
 * Turns a YAML web configuration into a WebConfig: the TLS certificate and key, optional checking
 * of client certificates, a TLS version range written as a GnuTLS priority string, extra response
 * headers, and users with bcrypt hashes. The helpers throw Problem with "FILE:LINE: why", and
 * WebConfig::parse catches it, along with yaml-cpp's own exceptions, and hands back the reason
 * with nullopt. Files named inside the configuration are found relative to the configuration's
 * directory. GnuTLS loads each certificate and key only to test it and then frees it, so only the
 * bytes are kept.
 */
#include "core/metrics/web_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#include <yaml-cpp/yaml.h>

namespace qdx {

namespace {

// A problem at a node of the file: "FILE:LINE: why".
struct Problem
{
    // The complete message, already prefixed with the place; WebConfig::parse hands it out
    // unchanged as the reason.
    QString text;
};

QString where(const QString &path, const YAML::Node &node)
{
    const YAML::Mark mark = node.Mark();
    return mark.line >= 0 ? QStringLiteral("%1:%2").arg(path).arg(mark.line + 1) : path;
}

[[noreturn]] void fail(const QString &path, const YAML::Node &node, const QString &why)
{
    throw Problem{where(path, node) + QStringLiteral(": ") + why};
}

QString scalar(const QString &path, const YAML::Node &node, const QString &key)
{
    if (!node.IsScalar())
        fail(path, node, QStringLiteral("%1 takes a single value").arg(key));
    // Trimmed, so " TLS12 " matches "TLS12"; a list or a map under the key fails instead of being
    // converted.
    return QString::fromStdString(node.as<std::string>()).trimmed();
}

void onlyKeys(const QString &path, const YAML::Node &map, const QString &section, const QStringList &known,
              const QStringList &refused = {})
{
    if (!map.IsMap())
        fail(path, map, QStringLiteral("%1 takes keys: %2").arg(section, known.join(QStringLiteral(", "))));
    for (const auto &entry : map) {
        const QString key = QString::fromStdString(entry.first.as<std::string>());
        // Refused keys are tested before known ones, so a key the endpoint deliberately ignores
        // gets the message saying so rather than "unknown key".
        if (refused.contains(key))
            fail(path, entry.first,
                 QStringLiteral("%1 is not applied by this endpoint; take it out (it keeps its TLS library's defaults)")
                     .arg(key));
        if (!known.contains(key))
            fail(path, entry.first,
                 QStringLiteral("unknown key '%1' in %2 (it takes %3)").arg(key, section, known.join(QStringLiteral(", "))));
    }
}

QByteArray fileContents(const QString &path, const YAML::Node &node, const QString &key, const QString &name)
{
    // A relative name is taken from the configuration's directory: "certs/a.pem" in /etc/x/web.yml
    // reads /etc/x/certs/a.pem, while an absolute name stays as it is.
    const QString file = QDir(QFileInfo(path).absolutePath()).absoluteFilePath(name);
    QFile f(file);
    // When the path is not a regular file, open is never tried, errorString stays empty, and the
    // message ends at "cannot read it".
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        fail(path, node, QStringLiteral("%1 %2: cannot read it%3")
                             .arg(key, file, f.errorString().isEmpty() ? QString() : QStringLiteral(": ") + f.errorString()));
    return f.readAll();
}

int tlsVersion(const QString &path, const YAML::Node &node, const QString &key, const QString &text)
{
    static const QStringList versions{QStringLiteral("TLS10"), QStringLiteral("TLS11"), QStringLiteral("TLS12"),
                                      QStringLiteral("TLS13")};
    // The index is the minor version that goes into the priority string: TLS10 is 0 and TLS13 is
    // 3.
    const qsizetype v = versions.indexOf(text);
    if (v < 0)
        fail(path, node, QStringLiteral("%1 takes TLS10, TLS11, TLS12 or TLS13, not '%2'").arg(key, text));
    return int(v);
}

// Whether `certificate` and `key` make a server's credentials; the reason
// when not.
QString checkCredentials(const QByteArray &certificate, const QByteArray &key)
{
    gnutls_certificate_credentials_t credentials = nullptr;
    if (gnutls_certificate_allocate_credentials(&credentials) != GNUTLS_E_SUCCESS)
        return QStringLiteral("cannot set up TLS");
    gnutls_datum_t cert{reinterpret_cast<unsigned char *>(const_cast<char *>(certificate.constData())),
                        unsigned(certificate.size())};
    gnutls_datum_t k{reinterpret_cast<unsigned char *>(const_cast<char *>(key.constData())), unsigned(key.size())};
    // A negative rc is a GnuTLS error, for example a key that does not match the certificate; the
    // credentials are freed at once in either case.
    const int rc = gnutls_certificate_set_x509_key_mem2(credentials, &cert, &k, GNUTLS_X509_FMT_PEM, nullptr, 0);
    gnutls_certificate_free_credentials(credentials);
    return rc < 0 ? QString::fromUtf8(gnutls_strerror(rc)) : QString();
}

// How many CA certificates `pem` holds; the reason when none.
QString checkCa(const QByteArray &pem)
{
    gnutls_x509_trust_list_t list = nullptr;
    if (gnutls_x509_trust_list_init(&list, 0) != GNUTLS_E_SUCCESS)
        return QStringLiteral("cannot set up TLS");
    gnutls_datum_t data{reinterpret_cast<unsigned char *>(const_cast<char *>(pem.constData())), unsigned(pem.size())};
    // A non-negative rc counts the certificates added, so a readable file holding no PEM
    // certificate comes back as 0 and is refused below.
    const int rc = gnutls_x509_trust_list_add_trust_mem(list, &data, nullptr, GNUTLS_X509_FMT_PEM, 0, 0);
    // The second argument 1 also frees the certificates the list took in.
    gnutls_x509_trust_list_deinit(list, 1);
    if (rc < 0)
        return QString::fromUtf8(gnutls_strerror(rc));
    return rc == 0 ? QStringLiteral("holds no certificate in PEM") : QString();
}

// Only the shape is checked: the length, the prefix and the '$' positions. The cost digits and the
// salt characters are not looked at.
bool isBcrypt(const QByteArray &hash)
{
    // $2a$, $2b$ or $2y$, two digits of cost, '$', 53 characters of salt and hash.
    return hash.size() == 60 && hash[0] == '$' && hash[1] == '2'
           && (hash[2] == 'a' || hash[2] == 'b' || hash[2] == 'y') && hash[3] == '$' && hash[6] == '$';
}

WebConfig parseConfig(const QByteArray &text, const QString &path)
{
    WebConfig config;
    YAML::Node root;
    try {
        // A syntax error carries its own mark; later yaml-cpp errors, such as a failed
        // as<std::string>, reach WebConfig::parse as YAML::Exception.
        root = YAML::Load(text.toStdString());
    } catch (const YAML::ParserException &e) {
        throw Problem{QStringLiteral("%1:%2: not YAML: %3")
                          .arg(path)
                          .arg(e.mark.line + 1)
                          .arg(QString::fromStdString(e.msg))};
    }
    // A file that is empty, or holds only comments, loads as a null node.
    if (root.IsNull())
        return config; // an empty file: plain HTTP, nobody asked for a password
    onlyKeys(path, root, QStringLiteral("the file"),
             {QStringLiteral("tls_server_config"), QStringLiteral("http_server_config"),
              QStringLiteral("basic_auth_users")});

    if (const YAML::Node tls = root["tls_server_config"]) {
        onlyKeys(path, tls, QStringLiteral("tls_server_config"),
                 {QStringLiteral("cert_file"), QStringLiteral("key_file"), QStringLiteral("client_ca_file"),
                  QStringLiteral("client_auth_type"), QStringLiteral("min_version"), QStringLiteral("max_version")},
                 {QStringLiteral("cert"), QStringLiteral("key"), QStringLiteral("cipher_suites"),
                  QStringLiteral("curve_preferences"), QStringLiteral("prefer_server_cipher_suites"),
                  QStringLiteral("client_allowed_sans")});
        // Both keys are checked first, so a missing one is reported at the tls_server_config
        // section instead of as an unreadable file.
        if (!tls["cert_file"] || !tls["key_file"])
            fail(path, tls, QStringLiteral("tls_server_config needs cert_file and key_file"));
        config.tls = true;
        config.certificate = fileContents(path, tls["cert_file"], QStringLiteral("cert_file"),
                                          scalar(path, tls["cert_file"], QStringLiteral("cert_file")));
        config.key = fileContents(path, tls["key_file"], QStringLiteral("key_file"),
                                  scalar(path, tls["key_file"], QStringLiteral("key_file")));
        // The pair is loaded together, which catches a key that belongs to a different
        // certificate.
        if (const QString why = checkCredentials(config.certificate, config.key); !why.isEmpty())
            fail(path, tls["cert_file"], QStringLiteral("cert_file and key_file: %1").arg(why));

        const QString auth = tls["client_auth_type"]
                                 ? scalar(path, tls["client_auth_type"], QStringLiteral("client_auth_type"))
                                 : QStringLiteral("NoClientCert");
        if (auth == QLatin1String("RequireAndVerifyClientCert"))
            config.clientAuth = WebConfig::ClientAuth::Require;
        else if (auth == QLatin1String("VerifyClientCertIfGiven"))
            config.clientAuth = WebConfig::ClientAuth::VerifyIfGiven;
        else if (auth != QLatin1String("NoClientCert"))
            fail(path, tls["client_auth_type"],
                 QStringLiteral("client_auth_type takes NoClientCert, VerifyClientCertIfGiven or "
                                "RequireAndVerifyClientCert, not '%1'")
                     .arg(auth));
        // client_ca_file is required when client certificates are checked and refused when they
        // are not, so a CA file is never ignored without a word.
        if (config.clientAuth != WebConfig::ClientAuth::None) {
            if (!tls["client_ca_file"])
                fail(path, tls["client_auth_type"], QStringLiteral("%1 needs client_ca_file").arg(auth));
            config.clientCa = fileContents(path, tls["client_ca_file"], QStringLiteral("client_ca_file"),
                                           scalar(path, tls["client_ca_file"], QStringLiteral("client_ca_file")));
            if (const QString why = checkCa(config.clientCa); !why.isEmpty())
                fail(path, tls["client_ca_file"], QStringLiteral("client_ca_file: %1").arg(why));
        } else if (tls["client_ca_file"]) {
            fail(path, tls["client_ca_file"],
                 QStringLiteral("client_ca_file goes with client_auth_type RequireAndVerifyClientCert or "
                                "VerifyClientCertIfGiven"));
        }
        // Without the keys the range is TLS12 (2) through TLS13 (3).
        const int min = tls["min_version"]
                            ? tlsVersion(path, tls["min_version"], QStringLiteral("min_version"),
                                         scalar(path, tls["min_version"], QStringLiteral("min_version")))
                            : 2;
        const int max = tls["max_version"]
                            ? tlsVersion(path, tls["max_version"], QStringLiteral("max_version"),
                                         scalar(path, tls["max_version"], QStringLiteral("max_version")))
                            : 3;
        if (min > max)
            fail(path, tls["min_version"], QStringLiteral("min_version is above max_version"));
        // Every version is first removed and then the allowed ones are added back, highest first:
        // min TLS12 and max TLS13 give "NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2". min equal to
        // max allows just that one version.
        config.priorities = QStringLiteral("NORMAL:-VERS-ALL");
        for (int v = max; v >= min; --v)
            config.priorities += QStringLiteral(":+VERS-TLS1.%1").arg(v);
    }

    if (const YAML::Node http = root["http_server_config"]) {
        onlyKeys(path, http, QStringLiteral("http_server_config"), {QStringLiteral("headers"), QStringLiteral("http2")});
        if (const YAML::Node headers = http["headers"]) {
            if (!headers.IsMap())
                fail(path, headers, QStringLiteral("headers takes NAME: VALUE lines"));
            for (const auto &h : headers) {
                const QString name = QString::fromStdString(h.first.as<std::string>());
                const QString value = scalar(path, h.second, name);
                // The endpoint writes these headers itself, so the names are compared in lower
                // case: "Content-Type" is refused too.
                static const QStringList owned{QStringLiteral("content-type"), QStringLiteral("content-length"),
                                               QStringLiteral("content-encoding"), QStringLiteral("date"),
                                               QStringLiteral("www-authenticate")};
                if (owned.contains(name.toLower()))
                    fail(path, h.first, QStringLiteral("the header %1 is the endpoint's own").arg(name));
                // A line break inside the value would end the header early and start a new line in
                // the response.
                if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
                    fail(path, h.second, QStringLiteral("a header's value is one line"));
                config.headers.insert(name, value);
            }
        }
        // http2 asks a Go server for HTTP/2; this endpoint speaks HTTP/1.1,
        // which every scraper takes.
    }

    if (const YAML::Node users = root["basic_auth_users"]) {
        if (!users.IsMap())
            fail(path, users, QStringLiteral("basic_auth_users takes USER: BCRYPT-HASH lines"));
        for (const auto &u : users) {
            const QString user = QString::fromStdString(u.first.as<std::string>());
            // The hash is converted to Latin-1 bytes, since a bcrypt hash is plain ASCII.
            const QByteArray hash = scalar(path, u.second, user).toLatin1();
            // Basic authentication splits "user:password" at the first colon, so a colon in a
            // user's name could never match.
            if (user.isEmpty() || user.contains(QLatin1Char(':')))
                fail(path, u.first, QStringLiteral("a user's name is not empty and holds no ':'"));
            if (!isBcrypt(hash))
                fail(path, u.second, QStringLiteral("the password of %1 is not a bcrypt hash ($2y$...; make one with "
                                                    "htpasswd -nBC 10 \"\" | tr -d ':')")
                                         .arg(user));
            config.users.insert(user, hash);
        }
    }
    return config;
}

} // namespace

std::optional<WebConfig> WebConfig::read(const QString &path, QString *why)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("%1: cannot read it%2")
                   .arg(path, f.errorString().isEmpty() ? QString() : QStringLiteral(": ") + f.errorString());
        return std::nullopt;
    }
    // Reads at most 1 MiB; anything beyond that is cut off and the truncated text is parsed.
    return parse(f.read(1024 * 1024), path, why);
}

std::optional<WebConfig> WebConfig::parse(const QByteArray &text, const QString &path, QString *why)
{
    try {
        // On success the WebConfig goes straight out and *why is left as it was.
        return parseConfig(text, path);
    } catch (const Problem &p) {
        *why = p.text;
    } catch (const YAML::Exception &e) {
        *why = QStringLiteral("%1:%2: %3").arg(path).arg(e.mark.line + 1).arg(QString::fromStdString(e.msg));
    }
    return std::nullopt;
}

} // namespace qdx
