#pragma once

#include "core/files/palette_choice.h"
#include "core/files/settings_file.h"

#include <QByteArray>
#include <QString>

namespace qdx {

// What the main window keeps between runs, in the [window] group of
// qdxtool.ini: its size and position, the port the user last chose and the
// palette picked on the Setup page.
// Nothing here is ever needed: a missing, damaged or unreadable entry simply
// means nothing is remembered.
class WindowMemory
{
public:
    struct Port
    {
        QString entry;  // the list entry, "COM3"
        QString device; // the device it stood for, "/dev/ttyUSB0"; may be empty
    };

    explicit WindowMemory(const SettingsFile &settings)
        : m_settings(settings)
    {}

    // The window's geometry as QWidget::saveGeometry() gives it; empty when none
    // is remembered.
    QByteArray geometry() const;
    SettingsWriteResult saveGeometry(const QByteArray &geometry) const;

    Port port() const;
    SettingsWriteResult savePort(const Port &port) const;

    // The desktop's own palette when none, or no known one, is remembered.
    PaletteChoice palette() const;
    SettingsWriteResult savePalette(PaletteChoice choice) const;

private:
    SettingsFile m_settings;
};

} // namespace qdx
