#pragma once

#include "core/config/module_type.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

namespace qdx {

// A complete configuration in transit: 313 bytes, as the two block reads deliver
// it or as the file loader builds it. Bytes 0 to 2 echo the first reply's address,
// function and byte count (0 when from a file); parameter n is an unsigned 16-bit
// value at bytes 3 + 2n (high) and 4 + 2n (low); bytes 311 and 312 stay 0.
class ParameterImage
{
public:
    static constexpr int kSize = 313;
    static constexpr int kParameters = 154;
    static constexpr int kFirstReplySize = 205;  // registers 52..151, parameters 0..99
    static constexpr int kSecondReplySize = 113; // registers 152..205, parameters 100..153
    static constexpr int kModuleTypeByte = 202;  // low byte of parameter 99

    ParameterImage(); // all zero

    // The image of two read replies: the first reply's bytes 0..204 go to image
    // bytes 0..204, then the second reply's 108 data bytes (its bytes 3..110) go to
    // image bytes 203..310, over the first reply's check bytes. Replies shorter
    // than their size contribute what they have; the rest stays 0.
    static ParameterImage combine(const QByteArray &first205, const QByteArray &second113);

    // The image of 154 values, as a configuration file gives them (bytes 0 to 2 = 0).
    static ParameterImage fromValues(const std::array<quint16, kParameters> &values);

    // An image of exactly 313 bytes as it stands; other sizes give an all-zero image.
    static ParameterImage fromBytes(const QByteArray &bytes);

    // Parameter n (0..153), or 0 for any other n.
    quint16 value(int n) const;
    void setValue(int n, quint16 value);
    std::array<quint16, kParameters> values() const;

    // Byte 202, the low byte of parameter 99: ModuleModel x 10 + type.
    quint8 moduleTypeCode() const { return quint8(m_bytes.at(kModuleTypeByte)); }
    // Whether the configuration is one of `moduleModel`'s.
    bool belongsToModel(int moduleModel) const { return ModuleType::belongsToModel(moduleTypeCode(), moduleModel); }
    ModuleType moduleType() const { return ModuleType::ofConfiguration(moduleTypeCode()); }

    QByteArray bytes() const { return m_bytes; }

    friend bool operator==(const ParameterImage &a, const ParameterImage &b) { return a.m_bytes == b.m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace qdx
