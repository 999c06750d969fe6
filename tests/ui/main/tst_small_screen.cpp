// A small screen at twice the scale: 1600x1000 pixels, 800x500 as the windows
// see them, smaller than the main window's natural size. The main window comes
// up inside the screen with its pages scrolling, a kept size from a larger
// screen (or one edited by hand) is brought back onto it, and the curve
// editors open centred on it, whole, OK and Cancel included.
#include "core/editor/editor_model.h"
#include "core/files/window_memory.h"
#include "core/i18n/language.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/pty_peer.h"
#include "tests/support/widget_lookup.h"
#include "ui/curves/curve_window.h"
#include "ui/editor/edit_config_page.h"
#include "ui/main/frm_main.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qdx;
using qdx::test::child;

namespace {

struct Window : test::PlayedLine, test::MainWindowFixture
{
    explicit Window(const QString &language = kEnglish)
        : MainWindowFixture(controller.device(), 0, {.level = 5, .language = language})
    {}
};

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString text(const QRect &r)
{
    return QStringLiteral("%1x%2%3%4%5%6")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x() >= 0 ? "+" : "")
        .arg(r.x())
        .arg(r.y() >= 0 ? "+" : "")
        .arg(r.y());
}

// The widget's rectangle on the screen, as far as its window shows it.
QRect shownOnScreen(const QWidget *w)
{
    const QRegion shown = w->visibleRegion();
    if (shown.isEmpty())
        return {};
    const QRect r = shown.boundingRect();
    return QRect(w->mapToGlobal(r.topLeft()), r.size());
}

// The main window's geometry kept from a run on a larger screen: a window of
// `size` at `place`.
QByteArray geometryOf(const QSize &size, const QPoint &place)
{
    QWidget other;
    other.setMinimumSize(size);
    other.setGeometry(QRect(place, size));
    return other.saveGeometry();
}

} // namespace

class TstSmallScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { applyInterfaceLanguage(kEnglish); }

    void theScreenIsSmall()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 500));
    }

    // The window is inside the screen; every page scrolls rather than being
    // cut, so Exit and the status bar are in reach.
    void mainWindowOnTheScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << kEnglish;
        QTest::newRow("Chinese") << kChinese;
    }

    void mainWindowOnTheScreen()
    {
        QFETCH(QString, language);
        Window win(language);
        FrmMain &w = win.start();
        QVERIFY2(available().contains(w.frameGeometry()),
                 qPrintable(text(w.frameGeometry()) + " on " + text(available())));
        QVERIFY2(available().contains(shownOnScreen(w.statusBar())), qPrintable(text(shownOnScreen(w.statusBar()))));
        QVERIFY(!shownOnScreen(w.statusBar()).isEmpty());

        for (int page = 0; page < w.pages()->count(); ++page) {
            w.pages()->setCurrentIndex(page);
            auto *scroll = qobject_cast<QScrollArea *>(w.pages()->widget(page));
            QVERIFY2(scroll, "each page sits in a scroll area");
            QTRY_VERIFY(scroll->isVisible());
            // Smaller than the page: its scroll bars reach the rest.
            QWidget *content = scroll->widget();
            QVERIFY(content->width() >= content->minimumSizeHint().width());
            QVERIFY(content->height() >= content->minimumSizeHint().height());
        }
        w.pages()->setCurrentIndex(FrmMain::ConfigPage);
        auto *exit = child<QPushButton>(&w, QStringLiteral("Exit_Command"));
        auto *scroll = qobject_cast<QScrollArea *>(w.pages()->widget(FrmMain::ConfigPage));
        scroll->ensureWidgetVisible(exit);
        QTRY_VERIFY(!shownOnScreen(exit).isEmpty());
        QVERIFY2(shownOnScreen(exit).size() == exit->size(), qPrintable(text(shownOnScreen(exit))));
        QVERIFY2(available().contains(shownOnScreen(exit)), qPrintable(text(shownOnScreen(exit))));
    }

    // A size and place kept from a larger screen, or edited by hand, comes
    // back inside this one.
    void keptGeometryBroughtOntoTheScreen_data()
    {
        QTest::addColumn<QByteArray>("geometry");
        QTest::newRow("larger than the screen") << geometryOf(QSize(1260, 860), QPoint(10, 10));
        QTest::newRow("off its right edge") << geometryOf(QSize(700, 450), QPoint(3000, 40));
        QTest::newRow("above its top") << geometryOf(QSize(700, 450), QPoint(50, -2000));
        QTest::newRow("edited by hand, huge") << geometryOf(QSize(5000, 4000), QPoint(-3000, -3000));
        QTest::newRow("edited by hand, no geometry") << QByteArray::fromHex("01d9d0cb0003000000000000000000000000ffffffff");
    }

    void keptGeometryBroughtOntoTheScreen()
    {
        QFETCH(QByteArray, geometry);
        Window win;
        QVERIFY(WindowMemory(win.store.programFolder().settings()).saveGeometry(geometry).ok);
        FrmMain &w = win.start();
        QVERIFY2(available().contains(w.frameGeometry()),
                 qPrintable(text(w.frameGeometry()) + " on " + text(available())));
        QVERIFY(w.width() >= 400 && w.height() >= 300);
    }

    // The curve editors open centred on the screen, whole: their readouts and
    // OK and Cancel are on it.
    void curveEditorsOnTheScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("editor");
        QTest::addColumn<QString>("window");
        for (const auto &[name, language] : {std::pair{"English", kEnglish}, {"Chinese", kChinese}}) {
            QTest::addRow("oil pressure, %s", name) << QString(language) << 0 << "OPCurve";
            QTest::addRow("temperature, %s", name) << QString(language) << 1 << "TemFuelCurve";
            QTest::addRow("fuel level, %s", name) << QString(language) << 2 << "TemFuelCurve";
        }
    }

    void curveEditorsOnTheScreen()
    {
        QFETCH(QString, language);
        QFETCH(int, editor);
        QFETCH(QString, window);
        Window win(language);
        FrmMain &w = win.start();
        // The main window off the screen's centre, so that centring on it
        // would not pass for centring on the screen.
        w.move(available().topLeft());
        w.pages()->setCurrentIndex(FrmMain::EditorPage);
        EditConfigPage *page = w.editConfigPage();
        if (editor == 0)
            Q_EMIT page->oilPressureCurveRequested();
        else if (editor == 1)
            Q_EMIT page->temperatureCurveRequested();
        else
            Q_EMIT page->fuelLevelCurveRequested();
        QPointer<CurveWindow> curve;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == window && top->isVisible())
                curve = qobject_cast<CurveWindow *>(top);
        QVERIFY(curve);
        QVERIFY2(available().contains(curve->frameGeometry()),
                 qPrintable(text(curve->frameGeometry()) + " on " + text(available())));
        const QPoint off = curve->frameGeometry().center() - available().center();
        QVERIFY2(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2, qPrintable(text(curve->frameGeometry())));
        for (const char *name : {"OK_Command", "Cancel_Command", "display_Ohms", "Display_PIS", "Text1(7)"}) {
            auto *control = child<QWidget>(curve, QString::fromLatin1(name));
            QVERIFY(control);
            QVERIFY2(shownOnScreen(control).size() == control->size(), name);
            QVERIFY2(available().contains(shownOnScreen(control)), name);
        }
        // The texts still fit their controls.
        for (const char *name : {"OK_Command", "Cancel_Command"}) {
            auto *button = child<QPushButton>(curve, QString::fromLatin1(name));
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(), name);
        }
        child<QPushButton>(curve, QStringLiteral("Cancel_Command"))->click();
        QTRY_VERIFY(curve.isNull());
    }
};

// The screen is set before the application starts: the offscreen platform
// reads its screens from a file, and the scale factor from the environment.
int main(int argc, char **argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1600, "height": 1000,
                                        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
               < 0)
        return 2;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TstSmallScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_small_screen.moc"
