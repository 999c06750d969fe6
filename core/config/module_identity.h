#pragma once

#include "core/config/module_type.h"

#include <QObject>

namespace qdx {

// Which controller the program works with: the model chosen at login (ModuleModel,
// 0 "QDX7200K", 1 "QDX7200U/E"), which stays for the whole run, and the working
// module type (ModuleType), an AMF module until something sets it. Three things
// set the type: the editor's module type options, a configuration shown in the
// editor (both by the configuration rule of ModuleType) and the module probe of
// the supervision views (by the probe rule). The editor (and through it the
// configuration write), the polling cycle, qdxctl and the supervision page's
// module type labels read it here; the type changes only through setType.
class ModuleIdentity : public QObject
{
    Q_OBJECT

public:
    explicit ModuleIdentity(int moduleModel, QObject *parent = nullptr)
        : QObject(parent)
        , m_model(moduleModel == 1 ? 1 : 0)
    {}

    int model() const { return m_model; }
    bool ueModel() const { return m_model == 1; }

    ModuleType type() const { return m_type; }
    void setType(ModuleType type)
    {
        if (type == m_type)
            return;
        m_type = type;
        Q_EMIT typeChanged(m_type);
    }

Q_SIGNALS:
    void typeChanged(qdx::ModuleType type);

private:
    const int m_model;
    ModuleType m_type;
};

} // namespace qdx
