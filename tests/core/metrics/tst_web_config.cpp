// The web configuration of --metrics-config, as Prometheus' exporters write
// it: what a good file gives, and every problem named with its line.
#include "core/metrics/web_config.h"
#include "tests/support/monitoring_peers.h"
#include "tests/support/process_run.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qdx;
using namespace qdx::test;

namespace {

// bcrypt of "s3cret pass", cost 4.
constexpr char kHash[] = "$2b$04$KOapcg.Bp0WHKiL1qGJGke6xmiwXp7tTAQF52nrx/7aT6.McVbPDe";

} // namespace

// Test slots run in declaration order on one object, so m_dir, a temporary folder removed with the
// object, holds the files that initTestCase makes for every later slot; the configurations are
// parsed as if they lay in it.
class TstWebConfig : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Runs once before the first test; a failure here skips every later slot, all of which rely on
    // server.crt, server.key, other.key or other.crt.
    void initTestCase()
    {
        // A certificate and its key, another key, and a CA file.
        const QString openssl = findProgram("openssl");
        QVERIFY2(!openssl.isEmpty(), "openssl is needed: scripts/install-deps installs it");
        for (const char *name : {"server", "other"}) {
            // Each pass makes an unencrypted RSA key (-nodes) and a self-signed certificate for
            // localhost valid for two days, so other.key matches no certificate but server.crt's
            // own and other.crt can serve as a CA file.
            const Run made = runProcess(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                                                  "-subj", "/CN=localhost", "-keyout", m_dir.filePath(QString(name) + ".key"),
                                                  "-out", m_dir.filePath(QString(name) + ".crt")});
            // A non-zero exit code fails setup and shows the process's error text.
            QVERIFY2(made.code == 0, qPrintable(made.err));
        }
    }

    void goodFiles()
    {
        QString why;
        // An empty text still parses, into a configuration without TLS and without users.
        const auto empty = WebConfig::parse("", "w.yml", &why);
        QVERIFY2(empty, qPrintable(why));
        QVERIFY(!empty->tls);
        QVERIFY(empty->users.isEmpty());

        // Files named relative to the configuration's folder.
        const QByteArray text = QByteArray("tls_server_config:\n"
                                           "  cert_file: server.crt\n"
                                           "  key_file: ") + m_dir.filePath("server.key").toUtf8() + "\n"
                                "  client_auth_type: RequireAndVerifyClientCert\n"
                                "  client_ca_file: other.crt\n"
                                "  min_version: TLS13\n"
                                "http_server_config:\n"
                                "  headers:\n"
                                "    Strict-Transport-Security: max-age=31536000\n"
                                "basic_auth_users:\n"
                                "  prometheus: " + kHash + "\n";
        // The file name passed here is what relative names resolve against, so cert_file:
        // server.crt finds the file in m_dir while key_file is already absolute; both forms are
        // exercised.
        const auto config = WebConfig::parse(text, m_dir.filePath("web.yml"), &why);
        QVERIFY2(config, qPrintable(why));
        QVERIFY(config->tls);
        // certificate holds the file's PEM text, not its path.
        QVERIFY(config->certificate.startsWith("-----BEGIN CERTIFICATE-----"));
        QCOMPARE(config->clientAuth, WebConfig::ClientAuth::Require);
        // min_version TLS13 with no max_version gives a priority string that drops every protocol
        // version and adds TLS 1.3 alone.
        QCOMPARE(config->priorities, "NORMAL:-VERS-ALL:+VERS-TLS1.3");
        QCOMPARE(config->headers.value("Strict-Transport-Security"), "max-age=31536000");
        // The hash is kept byte for byte as written.
        QCOMPARE(config->users.value("prometheus"), QByteArray(kHash));
    }

    void problemsWithLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected"); // the start of the reason

        QTest::newRow("not YAML") << QByteArray("basic_auth_users:\n  a: [\n") << "web.yml:3: not YAML";
        QTest::newRow("unknown key") << QByteArray("tls_config:\n  cert_file: x\n")
                                     << "web.yml:1: unknown key 'tls_config'";
        // A recognised key is still refused when it would have no effect here, and the reason
        // points at that key's own line.
        QTest::newRow("a guard not applied")
            << QByteArray("tls_server_config:\n  cert_file: server.crt\n  key_file: server.key\n"
                          "  client_allowed_sans: [a]\n")
            << "web.yml:4: client_allowed_sans is not applied by this endpoint";
        QTest::newRow("no key file") << QByteArray("tls_server_config:\n  cert_file: server.crt\n")
                                     << "web.yml:2: tls_server_config needs cert_file and key_file";
        // Only the start is fixed; the rest is the reason reading nowhere.crt in m_dir failed.
        QTest::newRow("missing file") << QByteArray("tls_server_config:\n  cert_file: nowhere.crt\n  key_file: server.key\n")
                                      << "web.yml:2: cert_file ";
        // Both files exist but other.key does not belong to server.crt; the pair's problem is
        // reported at cert_file's line.
        QTest::newRow("key of another certificate")
            << QByteArray("tls_server_config:\n  cert_file: server.crt\n  key_file: other.key\n")
            << "web.yml:2: cert_file and key_file: ";
        QTest::newRow("a key as the CA")
            << QByteArray("tls_server_config:\n  cert_file: server.crt\n  key_file: server.key\n"
                          "  client_auth_type: VerifyClientCertIfGiven\n  client_ca_file: server.key\n")
            << "web.yml:5: client_ca_file: ";
        QTest::newRow("client auth without CA")
            << QByteArray("tls_server_config:\n  cert_file: server.crt\n  key_file: server.key\n"
                          "  client_auth_type: RequireAndVerifyClientCert\n")
            << "web.yml:4: RequireAndVerifyClientCert needs client_ca_file";
        QTest::newRow("unknown client auth")
            << QByteArray("tls_server_config:\n  cert_file: server.crt\n  key_file: server.key\n"
                          "  client_auth_type: Sometimes\n")
            << "web.yml:4: client_auth_type takes";
        // Each bound alone is valid; only the pair is wrong, and the line given is min_version's.
        QTest::newRow("versions the wrong way round")
            << QByteArray("tls_server_config:\n  cert_file: server.crt\n  key_file: server.key\n"
                          "  min_version: TLS13\n  max_version: TLS12\n")
            << "web.yml:4: min_version is above max_version";
        QTest::newRow("a plain password")
            << QByteArray("basic_auth_users:\n  alice: s3cret\n") << "web.yml:2: the password of alice is not a bcrypt hash";
        QTest::newRow("a header of the endpoint")
            << QByteArray("http_server_config:\n  headers:\n    Content-Type: text/html\n")
            << "web.yml:3: the header Content-Type is the endpoint's own";
    }
    void problemsWithLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        QString why;
        QVERIFY(!WebConfig::parse(text, m_dir.filePath("web.yml"), &why));
        // Every reason begins with the configuration's path as passed to parse, a colon and the
        // line number, so m_dir.path() plus '/' rebuilds that prefix.
        QVERIFY2(why.startsWith(m_dir.path() + '/' + expected), qPrintable(why));
    }

    void unreadableFile()
    {
        QString why;
        // read reports the path alone, without a line, when the file cannot be opened.
        QVERIFY(!WebConfig::read("/nonexistent/web.yml", &why));
        QVERIFY2(why.startsWith("/nonexistent/web.yml: cannot read it"), qPrintable(why));
    }
};

QTEST_GUILESS_MAIN(TstWebConfig)
#include "tst_web_config.moc"
