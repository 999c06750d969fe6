#pragma once

#include "core/access/access_store.h"
#include "core/access/app_state.h"
#include "core/i18n/language.h"
#include "core/supervision/polling_cycle.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/sim_fixture.h"
#include "ui/main/frm_main.h"
#include "ui/setup/setup_page.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace qdx::test {

// A main window whose COM1 is a simulated controller (COM2 a port that cannot
// open), at an access level and interface language, with a one-second response
// time-out; its program folder is a fresh temporary one.
struct SimWindow
{
    QTemporaryDir dir;
    AccessStore store{dir.path()};
    AppState state;
    ScriptedPresenter presenter;
    SimFixture sim;
    std::unique_ptr<FrmMain> w;

    explicit SimWindow(const sim::Options &options, const QString &language = kEnglish, int level = 3)
        : sim(options)
    {
        state.AccessLevel = qint16(level);
        state.InterfaceLanguage = language;
        state.ModuleModel = quint8(options.model);
        qputenv("QDXTOOL_PORTS", "COM1=" + sim.devicePath().toLocal8Bit() + ";COM2=/nonexistent/qdx");
    }

    FrmMain &start()
    {
        w = std::make_unique<FrmMain>(state, store, &presenter);
        w->setupPage()->timeoutBox()->setText(QStringLiteral("1"));
        w->startUp();
        return *w;
    }

    sim::Controller &controller() { return sim.controller(); }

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
};

} // namespace qdx::test
