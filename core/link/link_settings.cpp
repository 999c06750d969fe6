/*
 * Reads the [link] connect-timeout from the settings file and checks it against Link's bounds.
 * read() starts from Link's default and returns it unchanged when there is no file or no such key.
 * Otherwise it takes the parsed value, or records a problem naming the file, the text as written
 * and the default that stays in force.
 */
#include "core/link/link_settings.h"

#include "core/files/settings_file.h"
#include "core/link/link.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>

namespace qdx {

namespace {

class LinkSettingsTexts
{
    Q_DECLARE_TR_FUNCTIONS(LinkSettings)

public:
    static QString badConnectTimeout(const QString &file, const QString &value, double taken)
    {
        return tr("%1 [link] connect-timeout: \"%2\" is not a number of seconds from %3 to %4; %5 s holds")
            .arg(file, value)
            .arg(Link::kMinConnectTimeoutSeconds)
            .arg(Link::kMaxConnectTimeoutSeconds)
            .arg(taken);
    }
};

} // namespace

std::optional<double> LinkSettings::connectTimeout(const QString &text)
{
    bool ok = false;
    // trimmed() lets " 2.5 " parse, and ok is false for empty or non-numeric text; isfinite()
    // keeps out any infinite or NaN result. Both bounds are inclusive, so 0.1 and 60 pass and 0.05
    // does not.
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < Link::kMinConnectTimeoutSeconds
        || seconds > Link::kMaxConnectTimeoutSeconds)
        return std::nullopt;
    return seconds;
}

LinkSettings LinkSettings::read(const SettingsFile *settings)
{
    LinkSettings s;
    // The fallback comes from Link's constant, so read() follows it even where the struct's own
    // initializer differs.
    s.connectTimeoutSeconds = Link::kDefaultConnectTimeoutSeconds;
    if (!settings)
        return s;
    const std::optional<QString> stored
        = settings->value(QLatin1String(kGroup), QLatin1String(kConnectTimeoutKey));
    if (!stored)
        return s;
    const QString value = *stored;
    if (const auto seconds = connectTimeout(value))
        s.connectTimeoutSeconds = *seconds;
    else
        s.problems << LinkSettingsTexts::badConnectTimeout(QDir::toNativeSeparators(settings->path()), value,
                                                          s.connectTimeoutSeconds);
    return s;
}

} // namespace qdx
