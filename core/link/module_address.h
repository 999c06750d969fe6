#pragma once

#include <QObject>

namespace qdx {

// The slave address with which the tool reads, probes and polls the controller,
// 1 to 254. The supervision page's address box and the editor's "Current" address
// slider both show it and both set it; it changes only through setValue.
class ModuleAddress : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMin = 1;
    static constexpr int kMax = 254;

    explicit ModuleAddress(QObject *parent = nullptr)
        : QObject(parent)
    {}

    int value() const { return m_value; }

    // Values outside 1..254 are brought to the nearest bound.
    void setValue(int value)
    {
        value = qBound(kMin, value, kMax);
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT changed(m_value);
    }

Q_SIGNALS:
    void changed(int value);

private:
    int m_value = 1;
};

} // namespace qdx
