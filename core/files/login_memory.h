#pragma once

#include "core/files/settings_file.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace qdx {

// The choices of the last successful login, in the [login] group of
// qdxtool.ini: the interface language ("English" or "Chinese") and the
// controller model (0 "QDX7200K", 1 "QDX7200U/E"). The login dialog opens on
// them. Like the window's memory, nothing here is ever needed: a missing,
// damaged or unreadable entry means nothing is remembered.
class LoginMemory
{
public:
    struct Choice
    {
        QString language; // "English" or "Chinese"
        int model = 0;
    };

    explicit LoginMemory(const SettingsFile &settings)
        : m_settings(settings)
    {}

    std::optional<QString> language() const;
    std::optional<int> model() const;
    SettingsWriteResult save(const Choice &choice) const;

    // What the login dialog opens on: the remembered language, else the
    // system's language when it is English or Chinese, else Chinese; the
    // remembered model, else QDX7200K.
    Choice preselection(const QLocale &system) const;

private:
    SettingsFile m_settings;
};

} // namespace qdx
