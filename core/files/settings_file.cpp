/*
 * Reads and rewrites the settings file through PlainFile. read caps the file at kMaxBytes and
 * turns a missing, unreadable or oversized file into a Text; value and entries hand that text to
 * IniText for one group. changeKeys edits the text in memory one key at a time and saves all of it
 * with a single PlainFile::replace, so a failed save leaves the old file.
 */
#include "core/files/settings_file.h"

#include "core/files/ini_text.h"
#include "core/files/plain_file.h"

namespace qdx {

namespace {

// Read and write for the owner only. New files get it, and so does every save asked for with
// ownerOnly.
constexpr int kOwnerOnly = 0600;

} // namespace

SettingsFile::Text SettingsFile::read() const
{
    Text text;
    const PlainFile::ReadResult file = PlainFile::read(m_path, kMaxBytes);
    text.missing = file.missing;
    if (file.missing)
        return text;
    if (!file.ok) {
        text.error = file.error;
        return text;
    }
    // A cut file counts as unreadable instead of giving back its first kMaxBytes, so changeKeys
    // never saves a settings file that was cut short.
    if (file.cut) {
        text.error = tr("it is larger than %1 bytes").arg(kMaxBytes);
        return text;
    }
    text.ok = true;
    text.bytes = file.bytes;
    return text;
}

std::optional<QString> SettingsFile::value(const QString &group, const QString &key) const
{
    const Text text = read();
    if (!text.ok)
        return std::nullopt;
    QString error;
    const std::optional<QString> value = IniText::value(text.bytes, group, key, &error);
    // A parse error hides the value too, so the caller sees a damaged group the same way as a
    // missing key.
    return error.isEmpty() ? value : std::nullopt;
}

SettingsFile::Entries SettingsFile::entries(const QString &group) const
{
    Entries entries;
    const Text text = read();
    if (!text.ok) {
        entries.error = text.error;
        return entries;
    }
    const IniText::Group found = IniText::group(text.bytes, group);
    entries.keys = found.keys;
    entries.malformed = found.malformed;
    return entries;
}

SettingsWriteResult SettingsFile::setValues(const QString &group, const QList<std::pair<QString, QString>> &values,
                                           bool ownerOnly) const
{
    return changeKeys(group, {}, values, ownerOnly);
}

SettingsWriteResult SettingsFile::changeKeys(const QString &group, const QStringList &removed,
                                             const QList<std::pair<QString, QString>> &values, bool ownerOnly) const
{
    SettingsWriteResult result;
    result.path = m_path;
    const Text file = read();
    // A missing file is no error here: its bytes stay empty and the keys start a new file. Any
    // other read failure stops before anything is written.
    if (!file.ok && !file.missing) {
        result.error = file.error;
        return result;
    }
    QByteArray text = file.bytes;
    for (const QString &key : removed)
        text = IniText::withoutKey(text, group, key);
    for (const auto &[key, value] : values)
        text = IniText::withValue(text, group, key, value);
    // This is checked before the save, because replace with kOwnerOnly removes the very
    // permissions it looks for.
    const bool wasOpen = ownerOnly && openToOthers();
    // -1 lets an existing file keep its permissions; a new file, or any save with ownerOnly, gets
    // 0600.
    const PlainFile::Result saved = PlainFile::replace(m_path, text, file.missing || ownerOnly ? kOwnerOnly : -1);
    result.ok = saved.ok;
    result.error = saved.error;
    result.madeOwnerOnly = saved.ok && wasOpen;
    return result;
}

bool SettingsFile::openToOthers() const
{
    return PlainFile::openToOthers(m_path);
}

SettingsWriteResult SettingsFile::makeOwnerOnly() const
{
    SettingsWriteResult result;
    result.path = m_path;
    const PlainFile::Result made = PlainFile::makeOwnerOnly(m_path);
    result.ok = made.ok;
    result.error = made.error;
    // Set on every success, even for a file that was already owner-only. changeKeys reports it
    // only for a file that was open before.
    result.madeOwnerOnly = made.ok;
    return result;
}

} // namespace qdx
