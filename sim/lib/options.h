#pragma once

#include <QtGlobal>

namespace qdx::sim {

// What kind of controller to be.
struct Options
{
    int model = 0;          // 0 QDX7200K, 1 QDX7200U/E
    bool autoStart = false; // module type: false AMF module, true auto start module
    quint8 address = 1;     // module (slave) address
    quint16 version = 45;   // software version in register 50, in tenths: 45 = 4.5
    bool pace = false;      // send replies at the real speed of the line
};

} // namespace qdx::sim
