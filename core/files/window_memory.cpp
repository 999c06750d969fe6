/*
 * Keeps the main window's state as keys of the [window] group through SettingsFile. Each getter
 * turns a missing or damaged value into an empty or default one, and each save writes its keys in
 * one setValues call.
 */
#include "core/files/window_memory.h"

namespace qdx {

namespace {

const QString kGroup = QStringLiteral("window");
const QString kGeometry = QStringLiteral("geometry");
const QString kPort = QStringLiteral("port");
const QString kDevice = QStringLiteral("device");
const QString kPalette = QStringLiteral("palette");

} // namespace

QByteArray WindowMemory::geometry() const
{
    const std::optional<QString> text = m_settings.value(kGroup, kGeometry);
    if (!text)
        return {};
    // Decoding is strict: text that is not valid base64 gives an empty geometry, never partly
    // decoded bytes.
    const auto decoded = QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

SettingsWriteResult WindowMemory::saveGeometry(const QByteArray &geometry) const
{
    return m_settings.setValues(kGroup, {{kGeometry, QString::fromLatin1(geometry.toBase64())}});
}

WindowMemory::Port WindowMemory::port() const
{
    // Two separate reads of the file; only the list entry is trimmed, the device is kept exactly
    // as stored.
    return {m_settings.value(kGroup, kPort).value_or(QString()).trimmed(),
            m_settings.value(kGroup, kDevice).value_or(QString())};
}

SettingsWriteResult WindowMemory::savePort(const Port &port) const
{
    return m_settings.setValues(kGroup, {{kPort, port.entry}, {kDevice, port.device}});
}

PaletteChoice WindowMemory::palette() const
{
    // An unknown palette name is treated like no name and gives the system palette.
    return paletteChoiceOf(m_settings.value(kGroup, kPalette).value_or(QString())).value_or(PaletteChoice::System);
}

SettingsWriteResult WindowMemory::savePalette(PaletteChoice choice) const
{
    return m_settings.setValues(kGroup, {{kPalette, paletteChoiceName(choice)}});
}

} // namespace qdx
