#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qdx {

class SettingsFile;

// The link's own settings in qdxtool.ini:
//
//   [link]
//   ; seconds a connection to a network gateway may take (0.1 to 60)
//   connect-timeout=3
//
// A value that cannot be used is told in problems() and the default holds.
struct LinkSettings
{
    static constexpr const char *kGroup = "link";
    static constexpr const char *kConnectTimeoutKey = "connect-timeout";

    double connectTimeoutSeconds = 3;
    QStringList problems;

    // `settings` may be null: the defaults.
    static LinkSettings read(const SettingsFile *settings);
    // A connect time-out given by a user, "2.5"; nothing when it is not a
    // number of seconds from 0.1 to 60.
    static std::optional<double> connectTimeout(const QString &text);
};

} // namespace qdx
