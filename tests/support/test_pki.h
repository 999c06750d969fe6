#pragma once

// Certificates a test makes for itself with openssl: a CA, certificates it
// signed for a server on the loopback (good, for another name, expired) and
// for a client, and a second CA that vouches for none of them.

#include "tests/support/monitoring_peers.h"
#include "tests/support/process_run.h"

#include <QDir>
#include <QString>

namespace qdx::test {

class TestPki
{
public:
    explicit TestPki(const QString &dir)
        : m_dir(dir)
    {
        const QString openssl = findProgram(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            return;
        const auto run = [&](const QStringList &args) { return runProcess(openssl, args).code == 0; };
        const auto ca = [&](const QString &name, const QString &subject) {
            return run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "3", "-subj", subject, "-keyout",
                        path(name + ".key"), "-out", path(name + ".crt")});
        };
        // `name`.crt for `subject` with `names` (subjectAltName), signed by the CA.
        const auto signedBy = [&](const QString &name, const QString &subject, const QString &names,
                                  const QString &days) {
            QFile ext(path(name + ".ext"));
            if (!ext.open(QIODevice::WriteOnly))
                return false;
            ext.write(names.isEmpty() ? QByteArray("basicConstraints=CA:FALSE\n")
                                      : ("subjectAltName=" + names + "\n").toUtf8());
            ext.close();
            return run({"req", "-newkey", "rsa:2048", "-nodes", "-subj", subject, "-keyout", path(name + ".key"), "-out",
                        path(name + ".csr")})
                   && run({"x509", "-req", "-in", path(name + ".csr"), "-CA", path("ca.crt"), "-CAkey", path("ca.key"),
                           "-CAcreateserial", "-days", days, "-extfile", path(name + ".ext"), "-out", path(name + ".crt")});
        };
        m_made = ca("ca", "/CN=qdxtool test CA") && ca("other-ca", "/CN=somebody else's CA")
                 && signedBy("server", "/CN=broker", "IP:127.0.0.1,IP:::1,DNS:localhost", "3")
                 && signedBy("elsewhere", "/CN=broker", "DNS:broker.example.org", "3")
                 && signedBy("expired", "/CN=broker", "IP:127.0.0.1,DNS:localhost", "-1")
                 && signedBy("client", "/CN=monitor", QString(), "3");
    }

    // False when openssl is missing or failed.
    bool made() const { return m_made; }
    // "ca.crt", "server.key", ...
    QString path(const QString &name) const { return m_dir + QLatin1Char('/') + name; }

private:
    QString m_dir;
    bool m_made = false;
};

} // namespace qdx::test
