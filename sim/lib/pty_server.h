#pragma once

#include "sim/lib/line_server.h"

#include <QString>

namespace qdx::sim {

// A Controller on a pseudo-terminal. The tool opens the slave side (devicePath())
// like any serial port; this object holds the master side and serves it as a
// LineServer in RTU framing.
class PtyServer : public LineServer
{
    Q_OBJECT

public:
    explicit PtyServer(Controller *controller, QObject *parent = nullptr);
    ~PtyServer() override;

    bool open(QString *error = nullptr);
    bool isOpen() const { return m_master >= 0; }
    // The slave device, /dev/pts/N.
    QString devicePath() const { return m_devicePath; }
    // A symbolic link to the device; a stale link at `path` is replaced. Removed
    // again by close().
    bool createLink(const QString &path, QString *error = nullptr);
    QString linkPath() const { return m_linkPath; }

    // Closes the master side: a tool holding the slave open sees the port vanish.
    void close();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_devicePath;
    QString m_linkPath;
};

} // namespace qdx::sim
