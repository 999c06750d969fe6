#pragma once

#include "core/config/transfer_context.h"
#include "core/link/link.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/scripted_presenter.h"

#include <QString>

namespace qdx::bench {

// What a configuration read or write works with, as the main window holds it:
// an engineer's editor of the K model, the link with a 5 s time-out, scripted
// answers, and the port that the read opens (`port`, changed at will).
struct TransferRig
{
    explicit TransferRig(const QString &port = {})
        : port(port)
    {
        editor.state.AccessLevel = 3;
        editor.state.InterfaceLanguage = kEnglish;
        link.setTimeoutSeconds(5);
        link.setPresenter(&presenter);
    }

    TransferContext context()
    {
        return TransferContext{editor.state, link, editor.m(), presenter,
                               [this] { return link.isOpen() || link.open(port).error == PortError::None; },
                               [this] { return editor.address.value(); }};
    }

    test::EditorFixture editor{0};
    Link link;
    test::ScriptedPresenter presenter;
    QString port;
};

} // namespace qdx::bench
