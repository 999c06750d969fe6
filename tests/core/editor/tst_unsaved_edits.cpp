// Changes in the settings editor that are kept nowhere: what counts as one,
// what keeps them, and that the editor's own reactions do not.
#include "core/editor/unsaved_edits.h"
#include "tests/support/editor_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace qdx;
using qdx::test::defaultImage;
using qdx::test::EditorFixture;

class TstUnsavedEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { test::failOnUnknownControls(); }
    void initTestCase() { applyInterfaceLanguage(kEnglish); }

    // Each kind of control, moved as a user would: the parameter it carries
    // differs, and moving it back undoes the change.
    void userChanges_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("value");  // slider, list, check or option; -1: a text
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("parameters");
        QTest::newRow("slider") << QString(ctl::Start_Timers_HScroll(0)) << 17 << QString() << QList<int>{0};
        QTest::newRow("address setting") << QString(ctl::Soft_Addr_HScroll(1)) << 9 << QString() << QList<int>{71};
        QTest::newRow("list") << QString(ctl::Edit_DIn_Combo(2)) << 3 << QString() << QList<int>{62};
        QTest::newRow("check") << QString(ctl::Check1) << 1 << QString() << QList<int>{68};
        QTest::newRow("module type") << QString(ctl::Module_Option(0)) << 1 << QString() << QList<int>{99};
        QTest::newRow("text field") << QString(ctl::CT_Prinary_Text) << -1 << "400" << QList<int>{46};
        QTest::newRow("no number in a field") << QString(ctl::CT_Prinary_Text) << -1 << "abc" << QList<int>{46};
    }
    void userChanges()
    {
        QFETCH(QString, control);
        QFETCH(int, value);
        QFETCH(QString, text);
        QFETCH(QList<int>, parameters);
        EditorFixture f(0);
        UnsavedEdits edits(f.m());
        QSignalSpy spy(&edits, &UnsavedEdits::changed);
        QVERIFY(!edits.any());
        const int before = f.m().value(control);
        const QString beforeText = f.m().text(control);
        if (value >= 0)
            QVERIFY(f.m().setValue(control, value));
        else
            f.m().setText(control, text);
        QVERIFY(edits.any());
        QCOMPARE(edits.parameters(), parameters);
        QVERIFY(spy.wait(1000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);

        if (value >= 0 && control == ctl::Module_Option(0))
            f.m().setValue(ctl::Module_Option(1), 1);
        else if (value >= 0)
            f.m().setValue(control, before);
        else
            f.m().setText(control, beforeText);
        QVERIFY(!edits.any());
        QVERIFY(spy.wait(1000));
        QCOMPARE(spy.at(1).at(0).toBool(), false);
    }

    // Loading, reading or saving keeps what the editor holds; a whole
    // configuration shown is one change, announced once.
    void keepingAndWholeConfigurations()
    {
        EditorFixture f(1);
        UnsavedEdits edits(f.m());
        QSignalSpy spy(&edits, &UnsavedEdits::changed);
        QCOMPARE(edits.origin(), UnsavedEdits::Origin::Defaults);

        ParameterImage image = defaultImage(1);
        image.setValue(23, 301);
        image.setValue(7, 120);
        QVERIFY(f.m().EditConfig_Value(image));
        QCOMPARE(edits.parameters(), (QList<int>{7, 23}));
        QVERIFY(spy.wait(1000));
        QTest::qWait(0);
        QCOMPARE(spy.count(), 1);

        edits.keep(UnsavedEdits::Origin::File, QStringLiteral("/tmp/site.Qdx"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
        QVERIFY(!edits.any());
        QCOMPARE(edits.origin(), UnsavedEdits::Origin::File);
        QCOMPARE(edits.path(), QStringLiteral("/tmp/site.Qdx"));

        // A custom curve is part of the configuration.
        std::array<double, SenderCurves::kPoints> r{}, v{};
        for (int i = 0; i < SenderCurves::kPoints; ++i) {
            r[std::size_t(i)] = 10.0 * (i + 1);
            v[std::size_t(i)] = 100.0 - 10 * i;
        }
        f.m().setCustomCurve(SenderCurves::Input::Temperature, r, v);
        QVERIFY(edits.any());
        edits.keep(UnsavedEdits::Origin::Controller);
        QVERIFY(!edits.any());
        QVERIFY(edits.path().isEmpty());
    }

    // What the program does on its own is no edit: the probe's module type, the
    // counters' fields and readings. The module address typed elsewhere is one:
    // it moves the "Setting" address that a save carries.
    void theProgramsOwnChangesAreNoEdits()
    {
        EditorFixture f(1);
        UnsavedEdits edits(f.m());
        f.m().setModuleTypeFromProbe(ModuleType::autoStart());
        f.m().setText(ctl::RunText(0), QStringLiteral("1234"));
        f.m().setText(ctl::Run_Label(0), QStringLiteral("1234:05"));
        QVERIFY2(edits.parameters().isEmpty(), qPrintable(QString::number(edits.parameters().value(0))));
        f.address.setValue(7);
        QCOMPARE(edits.parameters(), QList<int>{71});
    }
};

QTEST_GUILESS_MAIN(TstUnsavedEdits)
#include "tst_unsaved_edits.moc"
