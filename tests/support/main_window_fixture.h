#pragma once

#include "core/access/access_store.h"
#include "core/access/app_state.h"
#include "core/i18n/language.h"
#include "core/supervision/polling_cycle.h"
#include "tests/support/pty_peer.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/sim_fixture.h"
#include "tests/support/widget_lookup.h"
#include "ui/main/frm_main.h"
#include "ui/setup/setup_page.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace qdx::test {

// How a test's main window starts: the login's access level and interface
// language, and the response time-out typed on the Setup page before start-up.
struct WindowOptions
{
    int level = 3;
    QString language = kEnglish;
    // In seconds; none keeps the Setup page's own.
    std::optional<int> timeoutSeconds = 1;
    // The program folder; empty for a fresh temporary one.
    QString programFolder{};
};

// The main window of a test, on a controller line at COM1 (COM2 is a port that
// cannot open, so the machine's own serial ports come after it); its program
// folder is a fresh temporary one and its messages are scripted. The window is
// built by start(), so a test can prepare the controller, the program folder or
// QDXTOOL_PORTS first, and start it again for the next run.
class MainWindowFixture
{
public:
    MainWindowFixture(const QString &controllerDevice, int model, const WindowOptions &options = {})
        : store(options.programFolder.isEmpty() ? dir.path() : options.programFolder)
        , m_timeoutSeconds(options.timeoutSeconds)
    {
        state.AccessLevel = qint16(options.level);
        state.InterfaceLanguage = options.language;
        state.ModuleModel = quint8(model);
        qputenv("QDXTOOL_PORTS", "COM1=" + controllerDevice.toLocal8Bit() + ";COM2=/nonexistent/qdx");
    }

    FrmMain &start()
    {
        w = std::make_unique<FrmMain>(state, store, &presenter);
        if (m_timeoutSeconds)
            w->setupPage()->timeoutBox()->setText(QString::number(*m_timeoutSeconds));
        w->startUp();
        return *w;
    }

    QTabWidget *pages() const { return w->pages(); }
    void showPage(FrmMain::Page page) { w->pages()->setCurrentIndex(page); }
    void showSupervision() { showPage(FrmMain::SupervisionView); }
    // The window's widget named `name`.
    template<typename T>
    T *get(const QString &name) const
    {
        return child<T>(w.get(), name);
    }

    // Waits for the polling timer's next good poll.
    bool nextPoll()
    {
        bool polled = false;
        const auto c = QObject::connect(w->pollingCycle(), &PollingCycle::polled, w.get(),
                                        [&](const PollingCycle::Tick &t) { polled = t.liveOk && t.bitsOk; });
        const bool ok = QTest::qWaitFor([&] { return polled; }, 5000);
        QObject::disconnect(c);
        return ok;
    }

    QTemporaryDir dir;
    AccessStore store;
    AppState state;
    ScriptedPresenter presenter;
    std::unique_ptr<FrmMain> w;

private:
    std::optional<int> m_timeoutSeconds;
};

// The simulated controller of a SimWindow, a base of its own so that it is
// there before the window's fixture takes its device.
struct SimLine
{
    explicit SimLine(const sim::Options &options)
        : sim(options)
    {}
    SimFixture sim;
};

// A controller line that the test plays itself, a base of its own for the
// same reason as SimLine.
struct PlayedLine
{
    PtyPeer controller;
};

// The main window on a simulated controller of the options' model, which is
// also the model chosen at login.
struct SimWindow : SimLine, MainWindowFixture
{
    explicit SimWindow(const sim::Options &controller = {}, const WindowOptions &options = {})
        : SimLine(controller)
        , MainWindowFixture(sim.devicePath(), controller.model, options)
    {}

    sim::Controller &controller() { return sim.controller(); }
};

} // namespace qdx::test
