#pragma once

// Shared by every fuzz target: the property check and the one application
// object that Qt's timers and translations want.

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace qdx::fuzz {

// A broken property is a crash: libFuzzer keeps the input, the replay fails.
[[noreturn]] inline void broken(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}

inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "qdxfuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

} // namespace qdx::fuzz

#define FUZZ_CHECK(condition)                                                                                        \
    do {                                                                                                             \
        if (!(condition))                                                                                            \
            ::qdx::fuzz::broken(#condition, __FILE__, __LINE__);                                                     \
    } while (false)
