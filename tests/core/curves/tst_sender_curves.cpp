/*
 * Checks SenderCurves: the standard tables it builds, how it reads numbers by position from packed
 * text, and the custom column it takes from a ParameterImage or from point arrays and turns back
 * into 16-bit parameters. Each test starts from builtCurves, which calls StandCurve_Value to fill
 * every standard column. Results are read back through column, cell and cellText. The custom curve
 * lives in column 1. setCustomFromImage fills it from parameters 106 to 153, with resistances held
 * in tenths of an ohm. setCustom fills it from doubles, and customParameter then reports each
 * stored value, or nothing when a value does not fit.
 */
#include "core/config/parameter_image.h"
#include "core/curves/sender_curves.h"

#include <QTest>

using namespace qdx;
using Curve = QList<int>;

// Registers Table with the meta-type system so that QTest::addColumn and QFETCH can carry it as a
// data column.
Q_DECLARE_METATYPE(SenderCurves::Table)

namespace {

// The standard curves as the sender makers give them, point 0 to 7.
struct Row
{
    // code is the column index passed to column(), and points holds the eight expected values,
    // which are compared after truncation to int.
    SenderCurves::Table table;
    int code;
    Curve points;
};

// One row per column of every table: ten columns for the oil and temperature tables and six for
// the fuel tables, matching columnCount. Column 0 is all zeros in each table. Column 1 repeats
// column 3 in the oil tables and column 8 in the temperature tables, and
// startUpCustomCurvesEqualKvhAndKvx checks exactly that.
const Row kExpected[] = {
    {SenderCurves::OilRes, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {SenderCurves::OilRes, 1, {25, 35, 59, 98, 134, 162, 192, 200}},
    {SenderCurves::OilRes, 2, {0, 16, 32, 48, 64, 96, 128, 176}},
    {SenderCurves::OilRes, 3, {25, 35, 59, 98, 134, 162, 192, 200}},
    {SenderCurves::OilRes, 4, {15, 24, 48, 88, 119, 149, 177, 200}},
    {SenderCurves::OilRes, 5, {0, 10, 49, 88, 119, 149, 178, 240}},
    {SenderCurves::OilRes, 6, {0, 38, 62, 101, 127, 160, 206, 207}},
    {SenderCurves::OilRes, 7, {12, 58, 93, 124, 152, 184, 250, 251}},
    {SenderCurves::OilRes, 8, {15, 30, 50, 86, 100, 132, 168, 200}},
    {SenderCurves::OilRes, 9, {15, 30, 50, 86, 100, 132, 168, 200}},
    {SenderCurves::OilKpa, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {SenderCurves::OilKpa, 1, {0, 0, 200, 400, 600, 800, 1000, 1000}},
    {SenderCurves::OilKpa, 2, {0, 0, 179, 241, 338, 503, 703, 1034}},
    {SenderCurves::OilKpa, 3, {0, 0, 200, 400, 600, 800, 1000, 1000}},
    {SenderCurves::OilKpa, 4, {0, 0, 200, 400, 600, 800, 1000, 1000}},
    {SenderCurves::OilKpa, 5, {0, 0, 200, 400, 600, 800, 1000, 1000}},
    {SenderCurves::OilKpa, 6, {1034, 1034, 758, 483, 345, 207, 69, 0}},
    {SenderCurves::OilKpa, 7, {0, 200, 400, 600, 800, 1000, 1000, 0}},
    {SenderCurves::OilKpa, 8, {0, 100, 200, 400, 500, 700, 1000, 1000}},
    {SenderCurves::OilKpa, 9, {0, 100, 200, 400, 500, 700, 1000, 1000}},
    {SenderCurves::TemRes, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {SenderCurves::TemRes, 1, {0, 21, 28, 39, 56, 116, 258, 300}},
    {SenderCurves::TemRes, 2, {0, 32, 64, 96, 128, 192, 256, 480}},
    {SenderCurves::TemRes, 3, {19, 32, 56, 77, 106, 217, 327, 508}},
    {SenderCurves::TemRes, 4, {0, 17, 28, 36, 64, 128, 288, 732}},
    {SenderCurves::TemRes, 5, {0, 47, 77, 133, 246, 480, 480, 480}},
    {SenderCurves::TemRes, 6, {55, 76, 106, 197, 426, 952, 952, 952}},
    {SenderCurves::TemRes, 7, {13, 18, 23, 32, 41, 61, 102, 220}},
    {SenderCurves::TemRes, 8, {0, 21, 28, 39, 56, 116, 258, 300}},
    {SenderCurves::TemRes, 9, {0, 21, 28, 39, 56, 116, 258, 300}},
    {SenderCurves::TemVal, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {SenderCurves::TemVal, 1, {140, 110, 100, 90, 80, 60, 40, 20}},
    {SenderCurves::TemVal, 2, {163, 110, 85, 73, 64, 53, 44, 35}},
    {SenderCurves::TemVal, 3, {140, 120, 100, 90, 80, 60, 50, 40}},
    {SenderCurves::TemVal, 4, {180, 130, 110, 100, 80, 60, 40, 20}},
    {SenderCurves::TemVal, 5, {140, 120, 100, 80, 60, 35, 35, 35}},
    {SenderCurves::TemVal, 6, {140, 120, 100, 80, 60, 40, 40, 40}},
    {SenderCurves::TemVal, 7, {120, 110, 100, 90, 80, 70, 60, 40}},
    {SenderCurves::TemVal, 8, {140, 110, 100, 90, 80, 60, 40, 20}},
    {SenderCurves::TemVal, 9, {140, 110, 100, 90, 80, 60, 40, 20}},
    {SenderCurves::FuelRes, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {SenderCurves::FuelRes, 1, {0, 20, 40, 80, 100, 120, 160, 200}},
    {SenderCurves::FuelRes, 2, {0, 20, 40, 80, 100, 120, 160, 200}},
    {SenderCurves::FuelRes, 3, {0, 20, 40, 80, 100, 120, 160, 200}},
    {SenderCurves::FuelRes, 4, {0, 20, 40, 80, 100, 120, 160, 200}},
    {SenderCurves::FuelRes, 5, {0, 20, 40, 80, 100, 120, 160, 200}},
    {SenderCurves::FuelVal, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {SenderCurves::FuelVal, 1, {0, 10, 20, 40, 50, 60, 80, 100}},
    {SenderCurves::FuelVal, 2, {0, 10, 20, 40, 50, 60, 80, 100}},
    {SenderCurves::FuelVal, 3, {0, 10, 20, 40, 50, 60, 80, 100}},
    {SenderCurves::FuelVal, 4, {0, 10, 20, 40, 50, 60, 80, 100}},
    {SenderCurves::FuelVal, 5, {0, 10, 20, 40, 50, 60, 80, 100}},
};

Curve columnOf(const SenderCurves &c, SenderCurves::Table t, int k)
{
    // The int conversion truncates toward zero, so a cell of 12.5 compares as 12.
    Curve out;
    for (double v : c.column(t, k))
        out << int(v);
    return out;
}

SenderCurves builtCurves()
{
    // StandCurve_Value fills the standard columns. Returning by value gives each test its own
    // instance, so custom edits in one test never reach another.
    SenderCurves c;
    c.StandCurve_Value();
    return c;
}

} // namespace

class TestSenderCurves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsTheStandardTables_data()
    {
        QTest::addColumn<SenderCurves::Table>("table");
        QTest::addColumn<int>("code");
        QTest::addColumn<Curve>("points");
        // Names each row after the table's name and the column number, so a failure points to the
        // exact column.
        for (const Row &r : kExpected)
            QTest::addRow("%s %d", qPrintable(SenderCurves::tableName(r.table)), r.code)
                << r.table << r.code << r.points;
    }
    void buildsTheStandardTables()
    {
        QFETCH(SenderCurves::Table, table);
        QFETCH(int, code);
        QFETCH(Curve, points);
        // Built on the first data row and reused by every later row. This test only reads it, so
        // one row cannot affect another.
        static const SenderCurves curves = builtCurves();
        QCOMPARE(columnOf(curves, table, code), points);
        // The packed row has the table's fixed width.
        QCOMPARE(SenderCurves::packedRow(table, code).size(), 8 * SenderCurves::fieldWidth(table));
    }

    void tablesHaveOneColumnPerSenderType()
    {
        // Oil and temperature tables have columns 0 to 9, and fuel tables have columns 0 to 5.
        QCOMPARE(SenderCurves::columnCount(SenderCurves::OilRes), 10);
        QCOMPARE(SenderCurves::columnCount(SenderCurves::TemVal), 10);
        QCOMPARE(SenderCurves::columnCount(SenderCurves::FuelRes), 6);
        // cell takes the point first and the column second. An index out of range on either reads
        // as 0.0 instead of failing.
        const SenderCurves c = builtCurves();
        QCOMPARE(c.cell(SenderCurves::FuelVal, 0, 6), 0.0); // beyond the fuel tables
        QCOMPARE(c.cell(SenderCurves::OilRes, 8, 1), 0.0);  // beyond point 7
    }

    void readsFieldsByPosition_data()
    {
        // readField cuts the text starting at index times width, width characters long, and parses
        // the number in it. Blank or missing fields give 0.
        QTest::addColumn<QString>("packed");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("value");
        QTest::newRow("right aligned") << "  25  35" << 1 << 4 << 35.0;
        // The number may sit anywhere inside its field, with blanks on either side.
        QTest::newRow("left shifted") << " 86 " << 0 << 4 << 86.0;
        QTest::newRow("leading zero") << " 064" << 0 << 4 << 64.0;
        // Width 4 splits this into " 800", "1000" and "1000". Index 1 is the first "1000", so
        // fields need no separator.
        QTest::newRow("run together") << " 80010001000" << 1 << 4 << 1000.0;
        // Width 3 splits the text into 140, 110 and 100, and index 2 picks 100.
        QTest::newRow("three wide") << "140110100" << 2 << 3 << 100.0;
        QTest::newRow("empty field") << "        " << 1 << 4 << 0.0;
        // Index 3 would start at character 12 of a four-character text, so the field is absent and
        // reads 0.
        QTest::newRow("beyond the text") << "  25" << 3 << 4 << 0.0;
        QTest::newRow("decimal") << "12.5" << 0 << 4 << 12.5;
        // Parsing stops at the second point, so "1.2." reads 1.2 and does not fail.
        QTest::newRow("stops at a second point") << "1.2." << 0 << 4 << 1.2;
    }
    void readsFieldsByPosition()
    {
        QFETCH(QString, packed);
        QFETCH(int, index);
        QFETCH(int, width);
        QFETCH(double, value);
        QCOMPARE(SenderCurves::readField(packed, index, width), value);
    }

    void startUpCustomCurvesEqualKvhAndKvx()
    {
        const SenderCurves c = builtCurves();
        // At start-up, custom column 1 equals column 3 in both oil tables.
        QCOMPARE(columnOf(c, SenderCurves::OilRes, 1), columnOf(c, SenderCurves::OilRes, 3));
        QCOMPARE(columnOf(c, SenderCurves::OilKpa, 1), columnOf(c, SenderCurves::OilKpa, 3));
        // In both temperature tables it equals column 8 instead.
        QCOMPARE(columnOf(c, SenderCurves::TemRes, 1), columnOf(c, SenderCurves::TemRes, 8));
        QCOMPARE(columnOf(c, SenderCurves::TemVal, 1), columnOf(c, SenderCurves::TemVal, 8));
    }

    void customCurveFromAnImage()
    {
        ParameterImage image;
        image.setValue(106, 215);   // temperature resistance, point 0
        image.setValue(107, 209);
        image.setValue(114, 65535); // a value reads unsigned
        image.setValue(138, 1234);  // fuel level resistance
        image.setValue(146, 55);
        SenderCurves c = builtCurves();
        // Code 8 is non-zero, so column 1 of both temperature tables is loaded from the image:
        // resistances from 106 on, values from 114 on.
        c.setCustomFromImage(SenderCurves::Input::Temperature, 8, image);
        // 215 tenths shows as 21 and 209 as 20, because the division truncates and does not round.
        QCOMPARE(c.cellText(SenderCurves::TemRes, 0, 1), QStringLiteral("21"));
        QCOMPARE(c.cellText(SenderCurves::TemRes, 1, 1), QStringLiteral("20"));
        // The value table takes the parameter with no scaling, unlike the resistances.
        QCOMPARE(c.cellText(SenderCurves::TemVal, 0, 1), QStringLiteral("65535"));

        // "Not used" zeroes both custom rows whatever the image holds.
        c.setCustomFromImage(SenderCurves::Input::FuelLevel, 0, image);
        QCOMPARE(columnOf(c, SenderCurves::FuelRes, 1), Curve(8, 0));
        QCOMPARE(columnOf(c, SenderCurves::FuelVal, 1), Curve(8, 0));
        // Code 1 loads the fuel rows. 1234 tenths at parameter 138 becomes 123, and the value at
        // 146 is taken as is.
        c.setCustomFromImage(SenderCurves::Input::FuelLevel, 1, image);
        QCOMPARE(c.cell(SenderCurves::FuelRes, 0, 1), 123.0);
        QCOMPARE(c.cell(SenderCurves::FuelVal, 0, 1), 55.0);

        // The other columns are never touched.
        QCOMPARE(columnOf(c, SenderCurves::TemRes, 8), (Curve{0, 21, 28, 39, 56, 116, 258, 300}));
    }

    void customCurveToParameters_data()
    {
        QTest::addColumn<double>("resistance");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("resistanceParameter");
        QTest::addColumn<int>("valueParameter");
        // Resistances are stored as tenths, rounded half to even. 12.5 gives 125, and 12.25 gives
        // 122.5, which rounds to the even 122.
        QTest::newRow("12.5 ohm") << 12.5 << 80.0 << 125 << 80;
        QTest::newRow("12.25 ohm to even") << 12.25 << 80.0 << 122 << 80;
        QTest::newRow("21.5 ohm") << 21.5 << 80.0 << 215 << 80;
        QTest::newRow("21.45 ohm") << 21.45 << 80.0 << 214 << 80;
        // 6000 ohms gives 60000 tenths, which still fits in 16 bits.
        QTest::newRow("largest editor resistance") << 6000.0 << 100.0 << 60000 << 100;
        // Values are stored unscaled and also round half to even: 40.5 gives 40.
        QTest::newRow("value half to even") << 10.0 << 40.5 << 100 << 40;
    }
    void customCurveToParameters()
    {
        QFETCH(double, resistance);
        QFETCH(double, value);
        QFETCH(int, resistanceParameter);
        QFETCH(int, valueParameter);
        SenderCurves c = builtCurves();
        // Only point 3 is set, and every other point stays 0.
        std::array<double, 8> res{}, val{};
        res[3] = resistance;
        val[3] = value;
        c.setCustom(SenderCurves::Input::OilPressure, res, val);
        // Oil pressure resistances are parameters 122 to 129 and its values 130 to 137, so point 3
        // maps to 125 and 133.
        QCOMPARE(c.customParameter(122 + 3), std::optional<quint16>(quint16(resistanceParameter)));
        QCOMPARE(c.customParameter(130 + 3), std::optional<quint16>(quint16(valueParameter)));
        // And back: the fraction of the resistance is dropped.
        ParameterImage image;
        image.setValue(125, quint16(resistanceParameter));
        c.setCustomFromImage(SenderCurves::Input::OilPressure, 1, image);
        // Reading back uses integer division by ten, so 125 gives 12 and 12.5 ohms returns as 12.
        QCOMPARE(c.cell(SenderCurves::OilRes, 3, 1), double(resistanceParameter / 10));
    }

    void customParametersOutsideSixteenBitsAreNotProduced()
    {
        SenderCurves c = builtCurves();
        std::array<double, 8> res{}, val{};
        res[0] = 6553.6;  // 65536 tenths
        val[0] = -1;
        c.setCustom(SenderCurves::Input::Temperature, res, val);
        // 65536 tenths does not fit in 16 bits, and a negative value cannot be stored, so point 0
        // yields no parameter for either table.
        QVERIFY(!c.customParameter(106));
        QVERIFY(!c.customParameter(114));
        // Point 1, left at 0, is still produced: only points out of range are withheld.
        QVERIFY(c.customParameter(107));
        // 105 and 154 lie just outside the custom parameters 106 to 153, so they have no value.
        QVERIFY(!c.customParameter(105));
        QVERIFY(!c.customParameter(154));
    }

    void defaultCustomColumnMatchesTheParameterDefaults()
    {
        const SenderCurves c = builtCurves();
        const quint16 fuelLevels[8] = {0, 10, 20, 40, 50, 60, 80, 100};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(c.customParameter(146 + i), std::optional<quint16>(fuelLevels[i]));
        // Parameter 122 is oil resistance point 0: 25 ohms in column 1, stored as 250 tenths.
        QCOMPARE(c.customParameter(122), std::optional<quint16>(quint16(250)));
    }
};

// Builds main without a GUI application. The moc include below supplies the meta-object code for
// the Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestSenderCurves)
#include "tst_sender_curves.moc"
