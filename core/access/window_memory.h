#pragma once

#include "core/access/access_store.h"

#include <QByteArray>
#include <QString>

namespace qdx {

// What the main window keeps between runs, in the [window] group of
// qdxtool.ini: its size and position, and the port the user last chose.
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

    explicit WindowMemory(const AccessStore &store)
        : m_store(store)
    {}

    // The window's geometry as QWidget::saveGeometry() gives it; empty when none
    // is remembered.
    QByteArray geometry() const;
    SettingsWriteResult saveGeometry(const QByteArray &geometry) const;

    Port port() const;
    SettingsWriteResult savePort(const Port &port) const;

private:
    const AccessStore &m_store;
};

} // namespace qdx
