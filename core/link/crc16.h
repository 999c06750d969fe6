#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace qdx {

// The CRC-16 of the Modbus serial line (reflected polynomial 0xA001, start 0xFFFF,
// no final inversion), held as the two bytes VH:VL and updated one bit at a time.
// A frame carries VL first, then VH.
class Crc16
{
public:
    quint8 VH = 0xFF;
    quint8 VL = 0xFF;

    void reset()
    {
        VH = 0xFF;
        VL = 0xFF;
    }

    // Shifts VH:VL right by one bit.
    void ShiftR()
    {
        VL = quint8(VL / 2);
        if (VH & 0x01)
            VL = quint8(VL | 0x80);
        VH = quint8(VH / 2);
    }

    // Folds one byte into the register, eight steps a byte, no table.
    void Calc_CRC(quint8 Va)
    {
        VL = quint8(VL ^ Va);
        for (int i = 0; i < 8; ++i) {
            if (VL & 0x01) {
                ShiftR();
                VH = quint8(VH ^ 0xA0);
                VL = quint8(VL ^ 0x01);
            } else {
                ShiftR();
            }
        }
    }

    void add(QByteArrayView bytes)
    {
        for (char c : bytes)
            Calc_CRC(quint8(c));
    }

    quint16 value() const { return quint16(VH << 8 | VL); }

    // The code of a whole byte sequence, from a fresh register.
    static quint16 of(QByteArrayView bytes)
    {
        Crc16 crc;
        crc.add(bytes);
        return crc.value();
    }

    // Appends the code of `frame` to it, low byte first.
    static void append(QByteArray &frame)
    {
        Crc16 crc;
        crc.add(frame);
        frame.append(char(crc.VL));
        frame.append(char(crc.VH));
    }

    // True when the last two bytes of `frame` are the code of the bytes before them.
    static bool check(QByteArrayView frame)
    {
        if (frame.size() < 3)
            return false;
        Crc16 crc;
        crc.add(frame.first(frame.size() - 2));
        return quint8(frame[frame.size() - 2]) == crc.VL && quint8(frame[frame.size() - 1]) == crc.VH;
    }
};

} // namespace qdx
