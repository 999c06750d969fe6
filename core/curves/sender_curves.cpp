/*
 * Holds the six sender curve tables as flat column-major arrays and fills them from built-in
 * packed text rows. StandCurve_Value reads every row through readField into the cells; after that,
 * cell and setCell give bounds-checked access. The custom column (1) is then overwritten from a
 * configuration image or an editor's OK, and customParameter turns it back into parameters 106 to
 * 153. Until StandCurve_Value runs, every cell reads 0.
 */
#include "core/curves/sender_curves.h"

#include "core/config/number_text.h"
#include "core/config/parameter_image.h"

#include <cmath>

namespace qdx {

namespace {

// Standard rows, one packed text per column: resistances and oil pressures in
// fields of four characters, temperatures and levels in fields of three.
const char *const kOilRes[10] = {
    "   0   0   0   0   0   0   0   0", // Not used
    "  25  35  59  98 134 162 192 200", // User defined resistive type
    "   0  16  32  48  64  96 128 176", // VDO
    "  25  35  59  98 134 162 192 200", // KVH
    "  15  24  48  88 119 149 177 200", // KVD
    "   0  10  49  88 119 149 178 240", // CURTIS
    "   0  38  62 101 127 160 206 207", // DATCON
    "  12  58  93 124 152 184 250 251", // VOLVO-EC
    "  15  30  50  86 100 132 168 200", // KVX
    "  15  30  50  86 100 132 168 200", // Reserved
};
// Fields run together when a number fills its width: the second row reads 0, 0, 200, 400, 600,
// 800, 1000, 1000. This is why rows are cut by fixed width rather than split at blanks.
const char *const kOilKpa[10] = {
    "   0   0   0   0   0   0   0   0",
    "   0   0 200 400 600 80010001000",
    "   0   0 179 241 338 503 7031034",
    "   0   0 200 400 600 80010001000",
    "   0   0 200 400 600 80010001000",
    "   0   0 200 400 600 80010001000",
    "10341034 758 483 345 207  69   0",
    "   0 200 400 600 80010001000   0",
    "   0 100 200 400 500 70010001000",
    "   0 100 200 400 500 70010001000",
};
const char *const kTemRes[10] = {
    "   0   0   0   0   0   0   0   0",
    "   0  21  28  39  56 116 258 300",
    "   0  32  64  96 128 192 256 480",
    "  19  32  56  77 106 217 327 508",
    "   0  17  28  36  64 128 288 732",
    "   0  47  77 133 246 480 480 480",
    "  55  76 106 197 426 952 952 952",
    "  13  18  23  32  41  61 102 220",
    "   0  21  28  39  56 116 258 300",
    "   0  21  28  39  56 116 258 300",
};
// These rows use three-character fields: the second row reads 140, 110, 100, 90, 80, 60, 40, 20.
const char *const kTemVal[10] = {
    "  0  0  0  0  0  0  0  0",
    "140110100 90 80 60 40 20",
    "163110 85 73 64 53 44 35",
    "140120100 90 80 60 50 40",
    "180130110100 80 60 40 20",
    "140120100 80 60 35 35 35",
    "140120100 80 60 40 40 40",
    "120110100 90 80 70 60 40",
    "140110100 90 80 60 40 20",
    "140110100 90 80 60 40 20",
};
const char *const kFuelRes[6] = {
    "   0   0   0   0   0   0   0   0",
    "   0  20  40  80 100 120 160 200",
    "   0  20  40  80 100 120 160 200",
    "   0  20  40  80 100 120 160 200",
    "   0  20  40  80 100 120 160 200",
    "   0  20  40  80 100 120 160 200",
};
const char *const kFuelVal[6] = {
    "  0  0  0  0  0  0  0  0",
    "  0 10 20 40 50 60 80100",
    "  0 10 20 40 50 60 80100",
    "  0 10 20 40 50 60 80100",
    "  0 10 20 40 50 60 80100",
    "  0 10 20 40 50 60 80100",
};

const char *const *packedTable(SenderCurves::Table table)
{
    switch (table) {
    case SenderCurves::OilRes: return kOilRes;
    case SenderCurves::OilKpa: return kOilKpa;
    case SenderCurves::TemRes: return kTemRes;
    case SenderCurves::TemVal: return kTemVal;
    case SenderCurves::FuelRes: return kFuelRes;
    case SenderCurves::FuelVal: return kFuelVal;
    }
    return kOilRes;
}

bool validCell(SenderCurves::Table table, int point, int column)
{
    return int(table) >= 0 && int(table) < SenderCurves::kTables && point >= 0
           && point < SenderCurves::kPoints && column >= 0 && column < SenderCurves::columnCount(table);
}

} // namespace

SenderCurves::SenderCurves()
{
    for (int t = 0; t < kTables; ++t)
        m_cells[t].assign(size_t(columnCount(Table(t)) * kPoints), 0.0);
}

int SenderCurves::columnCount(Table table)
{
    return (table == FuelRes || table == FuelVal) ? 6 : 10;
}

QString SenderCurves::tableName(Table table)
{
    static const char *const names[kTables] = {"OilRes", "OilKpa", "TemRes", "TemVal", "FuelRes", "FuelVal"};
    return QString::fromLatin1(names[int(table)]);
}

SenderCurves::Table SenderCurves::resistanceTable(Input input)
{
    switch (input) {
    case Input::Temperature: return TemRes;
    case Input::OilPressure: return OilRes;
    case Input::FuelLevel: return FuelRes;
    }
    return TemRes;
}

SenderCurves::Table SenderCurves::valueTable(Input input)
{
    switch (input) {
    case Input::Temperature: return TemVal;
    case Input::OilPressure: return OilKpa;
    case Input::FuelLevel: return FuelVal;
    }
    return TemVal;
}

// The inputs stand in the order of their parameters: temperature, oil
// pressure, fuel level.
int SenderCurves::senderTypeParameter(Input input)
{
    // Temperature gives 81, oil pressure 82 and fuel level 83.
    return 81 + int(input);
}

int SenderCurves::firstResistanceParameter(Input input)
{
    // Each input takes sixteen parameters, eight resistances then eight values, so the inputs
    // start at 106, 122 and 138.
    return 106 + 2 * kPoints * int(input);
}

int SenderCurves::fieldWidth(Table table)
{
    return (table == TemVal || table == FuelVal) ? 3 : 4;
}

QString SenderCurves::packedRow(Table table, int column)
{
    // An out-of-range column gives an empty text, which readField turns into zeros at every point.
    if (column < 0 || column >= columnCount(table))
        return {};
    return QString::fromLatin1(packedTable(table)[column]);
}

double SenderCurves::readField(QStringView packed, int index, int width)
{
    const qsizetype start = qsizetype(index) * width;
    // A field that starts past the end reads 0, and mid clips a field that runs over the end, so a
    // short row gives zeros for its missing points.
    if (start >= packed.size())
        return 0;
    QStringView field = packed.mid(start, width);
    qsizetype i = 0;
    while (i < field.size() && field[i] == u' ')
        ++i;
    qsizetype end = i;
    bool point = false;
    // The run stops at the first character that is neither a digit nor the first point, so " 12.5"
    // gives 12.5. An all-blank field leaves an empty number, whose failed conversion gives 0.
    while (end < field.size() && (field[end].isDigit() || (field[end] == u'.' && !point))) {
        if (field[end] == u'.')
            point = true;
        ++end;
    }
    const QStringView number = field.mid(i, end - i);
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0;
}

void SenderCurves::StandCurve_Value()
{
    // Every column is overwritten with its built-in row, the custom column included.
    for (int t = 0; t < kTables; ++t) {
        const Table table = Table(t);
        const int width = fieldWidth(table);
        for (int k = 0; k < columnCount(table); ++k) {
            const QString packed = packedRow(table, k);
            for (int i = 0; i < kPoints; ++i)
                setCell(table, i, k, readField(packed, i, width));
        }
    }
}

double SenderCurves::cell(Table table, int point, int column) const
{
    if (!validCell(table, point, column))
        return 0;
    // In column-major order, column 2, point 3 sits at 2 * 8 + 3 = 19.
    return m_cells[int(table)][size_t(column * kPoints + point)];
}

void SenderCurves::setCell(Table table, int point, int column, double value)
{
    if (!validCell(table, point, column))
        return;
    m_cells[int(table)][size_t(column * kPoints + point)] = value;
}

QString SenderCurves::cellText(Table table, int point, int column) const
{
    return plainDecimal(cell(table, point, column));
}

std::array<double, SenderCurves::kPoints> SenderCurves::column(Table table, int column) const
{
    std::array<double, kPoints> out{};
    for (int i = 0; i < kPoints; ++i)
        out[size_t(i)] = cell(table, i, column);
    return out;
}

void SenderCurves::setCustomFromImage(Input input, int senderCode, const ParameterImage &image)
{
    const Table res = resistanceTable(input);
    const Table val = valueTable(input);
    const int first = firstResistanceParameter(input);
    for (int i = 0; i < kPoints; ++i) {
        if (senderCode == kNotUsed) {
            setCell(res, i, kCustom, 0);
            setCell(val, i, kCustom, 0);
        } else {
            // For example, a parameter of 215 gives 21 ohms, while the values from first + 8
            // onward are taken whole.
            setCell(res, i, kCustom, double(image.value(first + i) / 10)); // tenths of an ohm, fraction dropped
            setCell(val, i, kCustom, double(image.value(first + kPoints + i)));
        }
    }
}

void SenderCurves::setCustom(Input input, const std::array<double, kPoints> &resistances,
                             const std::array<double, kPoints> &values)
{
    for (int i = 0; i < kPoints; ++i) {
        setCell(resistanceTable(input), i, kCustom, resistances[size_t(i)]);
        setCell(valueTable(input), i, kCustom, values[size_t(i)]);
    }
}

std::optional<quint16> SenderCurves::customParameter(int n) const
{
    if (n < 106 || n > 153)
        return std::nullopt;
    static const Table order[6] = {TemRes, TemVal, OilRes, OilKpa, FuelRes, FuelVal};
    // The parameters form rows of eight in this order: 106-113 TemRes, 114-121 TemVal, 122-129
    // OilRes, 130-137 OilKpa, 138-145 FuelRes, 146-153 FuelVal. For example, n 125 gives row 2,
    // point 3, which is OilRes.
    const int row = (n - 106) / kPoints;
    const int point = (n - 106) % kPoints;
    const Table table = order[row];
    // Even rows are the resistance tables, stored in tenths: a cell of 12.25 becomes 122.5, which
    // rounds half to even to 122.
    const bool resistance = (row % 2) == 0;
    const double v = roundHalfEven(cell(table, point, kCustom) * (resistance ? 10.0 : 1.0));
    // The range test is written negated so that a NaN result, for which every comparison is false,
    // is refused as well.
    if (!(v >= 0 && v <= 65535))
        return std::nullopt;
    return quint16(v);
}

} // namespace qdx
