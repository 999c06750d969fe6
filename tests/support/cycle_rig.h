#pragma once

#include "core/config/module_identity.h"
#include "core/link/link.h"
#include "core/link/module_address.h"
#include "core/supervision/polling_cycle.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/sim_fixture.h"

namespace qdx::test {

// A polling cycle on a simulated controller over a pty: the link opened on the
// controller with a one-second time-out and a scripted presenter, the module
// address and the model of the options. The engine stands still, so values stay put until a
// test changes them.
struct CycleRig
{
    explicit CycleRig(const sim::Options &options = {})
        : sim(options)
        , identity(options.model)
        , cycle(&link, &address, identity)
    {
        sim.controller().setEngineRunning(false);
        opened = sim.isOpen() && link.open(sim.devicePath()).error == PortError::None;
        link.setPresenter(&presenter);
        link.setTimeoutSeconds(1);
        address.setValue(options.address);
    }

    sim::Controller &controller() { return sim.controller(); }

    SimFixture sim;
    Link link;
    ModuleAddress address;
    ModuleIdentity identity;
    ScriptedPresenter presenter;
    PollingCycle cycle;
    bool opened = false;
};

} // namespace qdx::test
