#pragma once

#include <QtGlobal>
#include <chrono>

namespace qdx::sim {

// Nanoseconds of the monotonic clock (CLOCK_MONOTONIC on Linux), comparable
// between processes on the same machine.
inline qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One character at 9600 baud with a start bit, 8 data bits and 2 stop bits.
constexpr qint64 kByteNs = 11'000'000'000LL / 9600; // 1145833 ns
// The silence of 3.5 characters that ends a frame before the reply may start.
constexpr qint64 kTurnaroundNs = 7 * kByteNs / 2; // 4.01 ms

} // namespace qdx::sim
