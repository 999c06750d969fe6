#pragma once

// A simulated controller on a pty, the link, an editor as the main window holds
// it and scripted answers: what the configuration read and write tests share.

#include "core/config/config_write.h"
#include "core/config/transfer_context.h"
#include "core/link/link.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/sim_fixture.h"

#include <QStringList>

#include <functional>

namespace qdx::test {

struct TransferBench
{
    // `programModel` is the model chosen at login; the controller is set up by
    // `options`.
    TransferBench(int programModel, const sim::Options &options)
        : sim(options)
        , editor(programModel)
    {
        controller.setEngineRunning(false);
        opened = sim.isOpen();
        link.setPresenter(&presenter);
        link.setTimeoutSeconds(0.5);
        state().InterfaceLanguage = kEnglish;
        state().AccessLevel = 3;
    }

    AppState &state() { return editor.state; }
    EditorModel &model() { return editor.m(); }
    ModuleAddress &address() { return editor.address; }

    TransferContext context()
    {
        return TransferContext{state(), link, model(), presenter,
                               [this] {
                                   if (!portOpens)
                                       return false;
                                   if (link.isOpen())
                                       return true;
                                   return link.open(sim.devicePath()).error == PortError::None;
                               },
                               [this] { return address().value(); }};
    }

    QList<sim::LoggedRequest> requests(int function) const
    {
        QList<sim::LoggedRequest> out;
        for (const auto &r : controller.requestLog())
            if (r.function == function)
                out << r;
        return out;
    }
    // The start registers of the requests with this function, in order.
    QList<int> starts(int function) const
    {
        QList<int> out;
        for (const auto &r : requests(function))
            out << r.start;
        return out;
    }
    QStringList messageIds() const { return presenter.shownIds(); }

    SimFixture sim;
    sim::Controller &controller = sim.controller();
    Link link;
    ScriptedPresenter presenter;
    EditorFixture editor;
    bool opened = false;
    bool portOpens = true;
};

// Records what the write shows; hooks let a test act at a given moment.
struct RecordingFeedback : WriteFeedback
{
    void started() override { events << QStringLiteral("started"); }
    void progress(int percent) override
    {
        percents << percent;
        events << QStringLiteral("progress %1").arg(percent);
    }
    void parameterWritten(int n, quint16 value) override
    {
        written << n;
        events << QStringLiteral("written %1=%2").arg(n).arg(value);
    }
    void pause(int ms) override { events << QStringLiteral("pause %1").arg(ms); }
    void reminder() override { events << QStringLiteral("reminder"); }

    QStringList events;
    QList<int> percents;
    QList<int> written;
};

// "0-3,4,6-42" -> 0 1 2 3 4 6 7 ... 42
inline QList<int> ranges(const QString &text)
{
    QList<int> out;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(u'-');
        const int first = ends.first().toInt();
        const int last = ends.last().toInt();
        for (int n = first; n <= last; ++n)
            out << n;
    }
    return out;
}

} // namespace qdx::test
