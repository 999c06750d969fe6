#pragma once

#include "core/link/link_observer.h"

namespace qdx::test {

// Counts the pieces in which replies reach a link: how often the program was
// woken for them.
struct ChunkCounter : LinkObserver
{
    void portOpened(const QString &) override {}
    void frameSent(const QByteArray &) override {}
    void bytesReceived(const QByteArray &, bool isAwaited) override { awaited += isAwaited ? 1 : 0; }
    void timedOut() override {}
    int awaited = 0;
};

} // namespace qdx::test
