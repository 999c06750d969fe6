#include "core/link/link_settings.h"

#include "core/link/link.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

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
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < Link::kMinConnectTimeoutSeconds
        || seconds > Link::kMaxConnectTimeoutSeconds)
        return std::nullopt;
    return seconds;
}

LinkSettings LinkSettings::read(QSettings *settings)
{
    LinkSettings s;
    s.connectTimeoutSeconds = Link::kDefaultConnectTimeoutSeconds;
    if (!settings)
        return s;
    const QString key = QStringLiteral("%1/%2").arg(QLatin1String(kGroup), QLatin1String(kConnectTimeoutKey));
    if (!settings->contains(key))
        return s;
    const QString value = settings->value(key).toString();
    if (const auto seconds = connectTimeout(value))
        s.connectTimeoutSeconds = *seconds;
    else
        s.problems << LinkSettingsTexts::badConnectTimeout(QDir::toNativeSeparators(settings->fileName()), value,
                                                          s.connectTimeoutSeconds);
    return s;
}

} // namespace qdx
