// Custom sender curves shaped in the curve editors travel with "Write to
// controller" and "Save to disk" and come back with "Read from controller" and
// "Load from disk".
#include "core/config/config_file.h"
#include "core/config/config_read.h"
#include "core/config/config_write.h"
#include "core/curves/curve_editor.h"
#include "tests/support/config_transfer_bench.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qdx;
using namespace qdx::test;
using Input = SenderCurves::Input;

namespace {

struct Curve
{
    QStringList resistances; // as the fields show them
    QList<double> values;
};

Curve shown(const CurveEditor &e)
{
    Curve c;
    for (int i = 0; i < SenderCurves::kPoints; ++i) {
        c.resistances << e.resistanceText(i);
        c.values << e.pointValue(i);
    }
    return c;
}

// Shapes each input's curve from a standard one: a point dragged, one moved
// by the keys, a resistance with a fraction, then OK.
QMap<Input, Curve> editAllThree(EditorModel &m)
{
    QMap<Input, Curve> out;
    const struct
    {
        Input input;
        int standard;
    } starts[] = {{Input::OilPressure, 6}, {Input::Temperature, 2}, {Input::FuelLevel, 3}};
    for (const auto &s : starts) {
        m.setValue(EditorModel::senderListName(s.input), s.standard);
        CurveEditor e(m, s.input);
        e.selectPoint(2);
        e.dragTo(e.valueToPosition(e.axisMaximum() * 0.7));
        e.pressKey(CurveEditor::Key::Right);
        e.pressKey(CurveEditor::Key::Up);
        e.pressKey(CurveEditor::Key::Up);
        e.setResistanceText(4, e.resistanceText(3) + QStringLiteral(".5"));
        e.leaveField(4);
        e.selectPoint(7);
        e.dragTo(-1e6); // the top of the axis
        out[s.input] = shown(e);
        e.ok();
    }
    return out;
}

// What the editor shows for an input's custom curve after it came back:
// the same, except that resistances lose their fraction.
void compareCameBack(EditorModel &m, const QMap<Input, Curve> &edited)
{
    for (auto it = edited.cbegin(); it != edited.cend(); ++it) {
        QCOMPARE(m.value(EditorModel::senderListName(it.key())), SenderCurves::kCustom);
        const CurveEditor e(m, it.key());
        Curve expected = it.value();
        for (QString &r : expected.resistances)
            r = QString::number(int(r.toDouble()));
        const Curve back = shown(e);
        QCOMPARE(back.values, expected.values);
        QCOMPARE(back.resistances, expected.resistances);
    }
}

} // namespace

class TstCurveRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyInterfaceLanguage(kEnglish); }

    void throughTheController()
    {
        sim::Options o;
        o.model = 0;
        TransferBench b(0, o);
        QVERIFY(b.opened);
        b.model().selectModuleType(1); // AMF, as the controller
        const QMap<Input, Curve> edited = editAllThree(b.model());
        QVERIFY(edited[Input::OilPressure].resistances[4].endsWith(QLatin1String(".5")));

        RecordingFeedback feedback;
        QCOMPARE(ConfigWrite(b.context(), feedback).run().outcome, ConfigWrite::Outcome::Success);
        // The controller holds the curves in tenths of an ohm.
        QCOMPARE(b.controller.parameter(82), quint16(SenderCurves::kCustom));
        const double oil4 = edited[Input::OilPressure].resistances[4].toDouble();
        QCOMPARE(int(b.controller.parameter(122 + 4)), qRound(oil4 * 10));
        QCOMPARE(int(b.controller.parameter(130 + 7)), 1200);
        QCOMPARE(int(b.controller.parameter(146 + 7)), 200);

        // Another curve in the editor, then the controller's read back.
        b.model().StandCurve_Value();
        for (Input input : {Input::Temperature, Input::OilPressure, Input::FuelLevel})
            b.model().setValue(EditorModel::senderListName(input), 3);
        QCOMPARE(ConfigRead(b.context()).run().outcome, ConfigRead::Outcome::Shown);
        compareCameBack(b.model(), edited);
    }

    void throughAFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("curves.Qdx"));
        EditorFixture saved(1);
        const QMap<Input, Curve> edited = editAllThree(saved.m());
        QVERIFY(ConfigFile::save(path, saved.m()).ok());

        EditorFixture loaded(1);
        QVERIFY(ConfigFile::load(path, loaded.m()).ok());
        compareCameBack(loaded.m(), edited);
    }
};

QTEST_GUILESS_MAIN(TstCurveRoundTrip)
#include "tst_curve_round_trip.moc"
