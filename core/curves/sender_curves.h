#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

namespace qdx {

class ParameterImage;

// The curve tables of the three resistive senders: for each input a resistance
// table and a value table of eight points (rows) by sender type code (columns).
// Column 0 is "Not used", column 1 the custom curve ("User defined resistive
// type"), the further columns the standard senders. Only the custom column
// travels with a configuration (parameters 106 to 153).
class SenderCurves
{
public:
    enum Table { OilRes, OilKpa, TemRes, TemVal, FuelRes, FuelVal };
    enum class Input { Temperature, OilPressure, FuelLevel }; // in the order of their parameters

    static constexpr int kTables = 6;
    static constexpr int kPoints = 8;
    static constexpr int kCustom = 1;
    static constexpr int kNotUsed = 0;

    SenderCurves(); // every cell 0 until StandCurve_Value

    // Builds all six tables from their packed rows. Called once at start-up.
    void StandCurve_Value();

    static int columnCount(Table table); // 10, or 6 for the fuel level tables
    static QString tableName(Table table); // "OilRes", ...
    static Table resistanceTable(Input input);
    static Table valueTable(Input input);
    // The parameter that holds the input's sender type code (81, 82, 83).
    static int senderTypeParameter(Input input);
    // First parameter of the input's custom resistances (106, 122, 138); the
    // values follow eight parameters later.
    static int firstResistanceParameter(Input input);

    // Cell (point, column); 0 outside the table.
    double cell(Table table, int point, int column) const;
    void setCell(Table table, int point, int column, double value);
    // The cell as decimal text ("21", "12.5").
    QString cellText(Table table, int point, int column) const;
    std::array<double, kPoints> column(Table table, int column) const;

    // The custom column of one input from a configuration: with sender code 0 all
    // sixteen cells become 0, otherwise the resistance is the parameter divided by
    // 10 with the fraction dropped and the value is the parameter as it stands.
    void setCustomFromImage(Input input, int senderCode, const ParameterImage &image);
    // Replaces the input's custom column (what a curve editor's OK stores).
    void setCustom(Input input, const std::array<double, kPoints> &resistances,
                   const std::array<double, kPoints> &values);

    // Parameter n (106..153) from the custom column: resistance x 10 and values,
    // each rounded half to even; nothing when n is no curve parameter or the result
    // lies outside 0..65535.
    std::optional<quint16> customParameter(int n) const;

    // The packed row of (table, column) as built in, and the reading rule: the
    // field that starts at index x width, leading blanks skipped, the longest run
    // of digits with at most one point taken, an empty field 0.
    static QString packedRow(Table table, int column);
    static int fieldWidth(Table table); // 4 for resistances and oil pressures, else 3
    static double readField(QStringView packed, int index, int width);

private:
    std::array<std::vector<double>, kTables> m_cells; // column-major: column * 8 + point
};

} // namespace qdx
