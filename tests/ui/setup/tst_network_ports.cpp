#include "core/files/settings_file.h"
#include "core/link/link.h"
#include "tests/support/frames.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/network_peers.h"
#include "tests/support/pty_peer.h"
#include "tests/support/widget_lookup.h"
#include "ui/main/frm_main.h"
#include "ui/main/port_indicator.h"
#include "ui/setup/ports_dialog.h"
#include "ui/setup/setup_page.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace qdx;
using qdx::test::child;
using qdx::test::PtyPeer;

namespace {

// A main window whose COM1 is a line the test plays and COM2 a missing device.
struct Window : test::PlayedLine, test::MainWindowFixture
{
    Window()
        : MainWindowFixture(controller.device(), 0)
    {}
    void setPorts(const QByteArray &more)
    {
        qputenv("QDXTOOL_PORTS", "COM1=" + controller.device().toLocal8Bit() + ";COM2=/nonexistent/qdx;" + more);
    }
    int entryOf(const QString &name) const { return get<QComboBox>("COM_Combo")->findText(name); }
    QString state(const QString &name) const { return w->setupPage()->portState(entryOf(name)); }
    QString portInUse() const { return get<QLabel>("PortInUse_Label")->text(); }
    void choose(const QString &name)
    {
        auto *combo = get<QComboBox>("COM_Combo");
        const int entry = entryOf(name);
        combo->setCurrentIndex(entry);
        Q_EMIT combo->activated(entry);
    }
};

QByteArray gateway(quint16 port)
{
    return "rtu-tcp://127.0.0.1:" + QByteArray::number(port);
}

QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestNetworkPorts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { qunsetenv("QDXTOOL_PORTS"); }

    // Gateways are listed with what a connection to them finds, checked
    // without holding up the window; the status bar names the port in use.
    void gatewaysInThePortList()
    {
        QTcpServer reachable;
        QVERIFY(reachable.listen(QHostAddress::LocalHost));
        const quint16 refused = test::freeLoopbackPort();
        Window win;
        win.setPorts("COM3=" + gateway(reachable.serverPort()) + ";COM4=" + gateway(refused));
        FrmMain &w = win.start();
        QCOMPARE(win.portInUse(), "COM1: " + win.controller.device());
        QCOMPARE(win.state("COM2"), QStringLiteral("missing"));
        QTRY_COMPARE(win.state("COM3"), QStringLiteral("reachable"));
        QTRY_COMPARE(win.state("COM4"), QStringLiteral("refused"));
        auto *combo = win.get<QComboBox>("COM_Combo");
        QCOMPARE(combo->itemData(win.entryOf("COM4"), Qt::ToolTipRole).toString(),
                 QString::fromLatin1(gateway(refused) + " (refused)"));
        // The entries' own texts stay the port names.
        QCOMPARE(combo->itemText(win.entryOf("COM3")), QStringLiteral("COM3"));

        win.choose("COM3");
        QVERIFY(w.link()->isNetwork());
        QCOMPARE(win.portInUse(), QString::fromLatin1("COM3: " + gateway(reachable.serverPort())));
        QCOMPARE(win.state("COM3"), QStringLiteral("reachable"));
        QVERIFY(win.presenter.shown.isEmpty());

        // A refused gateway says so in the list, the status bar and the box.
        win.choose("COM4");
        QCOMPARE(win.state("COM4"), QStringLiteral("refused"));
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("COM4: 127.0.0.1:%1 refused the connection").arg(refused));
        QCOMPARE(win.presenter.shown.size(), 1);
        QVERIFY(win.portInUse().isEmpty());
    }

    // A port chosen while a gateway keeps the window waiting for its
    // connection takes over; the attempt it overtook is not reported as a
    // failure of the port now in use.
    void portChosenWhileConnecting()
    {
        test::StuckListener stuck;
        if (stuck.port() == 0)
            QSKIP("no loopback port that swallows connections could be set up");
        Window win;
        win.setPorts("COM3=" + gateway(stuck.port()));
        FrmMain &w = win.start();
        w.link()->setConnectTimeoutSeconds(10);
        QTimer::singleShot(100, &w, [&win] { win.choose("COM1"); });
        win.choose("COM3");
        QCOMPARE(w.link()->device(), win.controller.device());
        QCOMPARE(int(w.appState().PortNumber), 1);
        QVERIFY(win.presenter.shown.isEmpty());
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("COM1 (%1) is open").arg(win.controller.device()));
        QCOMPARE(win.portInUse(), "COM1: " + win.controller.device());
    }

    // The Ports dialog maps numbers in the settings file; the port in use
    // stays open when it still leads where it did.
    void portsDialogMapsNumbers()
    {
        QTcpServer reachable;
        QVERIFY(reachable.listen(QHostAddress::LocalHost));
        Window win;
        win.setPorts(QByteArray());
        FrmMain &w = win.start();
        const SettingsFile settings = win.store.programFolder().settings();
        QFile file(settings.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("; kept\n[ports]\nCOM7=/dev/old\n");
        file.close();

        win.get<QPushButton>("Ports_Command")->click();
        auto *dialog = w.findChild<PortsDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // QDXTOOL_PORTS holds over the file: its numbers are shown, not edited.
        QVERIFY(dialog->deviceField(1)->isReadOnly());
        QCOMPARE(dialog->deviceField(1)->text(), win.controller.device());
        QCOMPARE(dialog->rowState(1), QStringLiteral("set by QDXTOOL_PORTS"));
        QCOMPARE(dialog->deviceField(7)->text(), QStringLiteral("/dev/old"));
        QCOMPARE(dialog->rowState(7), QStringLiteral("missing"));

        // A bad address or time-out saves nothing and says why.
        dialog->deviceField(5)->setText(QStringLiteral("rtu-tcp://gw"));
        dialog->connectTimeoutField()->setText(QStringLiteral("0"));
        QVERIFY(!dialog->save());
        QVERIFY(dialog->problem().startsWith(QStringLiteral("Nothing was saved:\nCOM5: ")));
        QVERIFY(dialog->problem().contains(QStringLiteral("connect time-out")));
        QCOMPARE(fileText(settings.path()), QStringLiteral("; kept\n[ports]\nCOM7=/dev/old\n"));

        dialog->deviceField(5)->setText(QString::fromLatin1(gateway(reachable.serverPort())));
        Q_EMIT dialog->deviceField(5)->editingFinished();
        QTRY_COMPARE(dialog->rowState(5), QStringLiteral("reachable"));
        dialog->deviceField(7)->clear();
        dialog->connectTimeoutField()->setText(QStringLiteral("7.5"));
        // Where each line's writes go: set by QDXTOOL_PORTS for COM1, chosen here for COM5.
        QVERIFY(!dialog->writesField(1)->isEnabled());
        QCOMPARE(dialog->writesField(5)->currentIndex(), 0);
        dialog->writesField(5)->setCurrentIndex(1);
        QVERIFY(dialog->save());
        QCOMPARE(fileText(settings.path()),
                 QString::fromLatin1("; kept\n[ports]\nCOM5=\"" + gateway(reachable.serverPort())
                                     + "\"\nCOM5.writes=\"module\"\n\n[link]\nconnect-timeout=\"7.5\"\n"));
        QCOMPARE(PortTable::named(&settings).lineWrites(5).target, LineWrites::Target::Module);
        QTRY_VERIFY(!w.findChild<PortsDialog *>());
        QVERIFY(win.entryOf("COM5") >= 0);
        QCOMPARE(w.link()->connectTimeoutSeconds(), 7.5);
        // The port in use was not touched.
        QCOMPARE(w.link()->device(), win.controller.device());
        QCOMPARE(win.get<QComboBox>("COM_Combo")->currentText(), QStringLiteral("COM1"));
        QVERIFY(win.presenter.shown.isEmpty());
    }

    // A save that fails leaves the dialog open with the system's reason.
    void portsDialogSaveFails()
    {
        QTemporaryDir dir;
        const SettingsFile settings(dir.filePath("qdxtool.ini"));
        QVERIFY(QDir().mkdir(settings.path())); // a folder where the file should be
        PortsDialog dialog(settings, QString());
        dialog.deviceField(9)->setText(QStringLiteral("/dev/ttyUSB0"));
        QVERIFY(!dialog.save());
        QVERIFY(dialog.problem().startsWith(
            QStringLiteral("The ports could not be saved in %1: ").arg(QDir::toNativeSeparators(settings.path()))));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // A gateway's connection that drops is shown until an exchange works again.
    void droppedConnectionIsShown()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QStatusBar bar;
        Link link;
        link.setTimeoutSeconds(2);
        PortIndicator indicator(&link, &bar, [] { return QStringLiteral("COM3"); });
        const QString address = QString::fromLatin1(gateway(server.serverPort()));
        QCOMPARE(link.open(address).error, PortError::None);
        indicator.refresh();
        QCOMPARE(indicator.text(), "COM3: " + address);
        QTRY_VERIFY(server.hasPendingConnections());
        QTcpSocket *first = server.nextPendingConnection();
        first->disconnectFromHost();
        QTRY_VERIFY(indicator.text().contains(QStringLiteral("connection dropped")));

        // The next exchange connects again; its answer clears the mark.
        connect(&server, &QTcpServer::newConnection, &server, [&server] {
            QTcpSocket *peer = server.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, peer, [peer] {
                peer->readAll();
                peer->write(test::replyFrame(1, 3, QByteArray("\x00\x07", 2)));
            });
        });
        QCOMPARE(link.Read(1, 3, 151, 1, 7), kSuccess);
        QCOMPARE(indicator.text(), "COM3: " + address);
        link.close();
        indicator.refresh();
        QVERIFY(indicator.text().isEmpty());
    }
};

QTEST_MAIN(TestNetworkPorts)
#include "tst_network_ports.moc"
