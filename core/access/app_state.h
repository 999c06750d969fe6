#pragma once

#include "core/i18n/language.h"

#include <QString>
#include <QtGlobal>

namespace qdx {

// The few values that live for the whole run of the program, settled at login.
struct AppState
{
    qint16 AccessLevel = 0;            // 0 none, 1 operator, 2 technician, 3 engineer, 4 and 5 superuser
    quint8 ModuleModel = 0;            // 0 "QDX7200K", 1 "QDX7200U/E"
    QString InterfaceLanguage = kChinese; // "English" or "Chinese"
    qint16 PortNumber = 1;             // n of the port in use, listed as COMn
    qint16 CurveSelector = 1;          // 1 temperature, 2 fuel level
    qint16 WriteCancelled = 0;         // -1 after Cancel in the write-progress dialog

    bool chinese() const { return isChinese(InterfaceLanguage); }
    bool ueModel() const { return ModuleModel == 1; }
};

} // namespace qdx
