// Coloured texts keep their meaning and stay readable on light and dark desktop
// themes, the tool's own light and dark palettes among them; lit and unlit
// lamps are told apart on each.
#include "ui/widgets/interface_palette.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/signal_colour.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTest>

#include <cmath>

using namespace qdx;

namespace {

// The contrast ratio of two colours as accessibility guidelines define it
// (1 to 21; 3 is the least for text of this size to be read comfortably).
double luminanceOf(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminanceOf(a) + 0.05, lb = luminanceOf(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

} // namespace

class TestSignalColour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readableOnEveryTheme_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("hueFrom");
        QTest::addColumn<int>("hueTo");
        const QColor light(240, 240, 240), dark(45, 45, 48), black(0, 0, 0), white(255, 255, 255);
        const QColor toolLight = InterfacePalette::light().color(QPalette::Window);
        const QColor toolDark = InterfacePalette::dark().color(QPalette::Window);
        for (const auto &[name, window] : {std::pair{"light", light}, {"dark", dark}, {"black", black}, {"white", white},
                                           {"tool's light", toolLight}, {"tool's dark", toolDark}}) {
            QTest::addRow("%s normal", name) << window << int(SignalColour::Normal) << 90 << 150;
            QTest::addRow("%s warning", name) << window << int(SignalColour::Warning) << 15 << 45;
        }
    }

    void readableOnEveryTheme()
    {
        QFETCH(QColor, window);
        QFETCH(int, colour);
        QFETCH(int, hueFrom);
        QFETCH(int, hueTo);
        QLabel label;
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, window.lightness() < 128 ? Qt::white : Qt::black);
        label.setPalette(palette);
        setSignalColour(&label, SignalColour(colour));
        const QColor text = label.palette().color(QPalette::WindowText);
        QVERIFY2(contrast(text, window) >= 3.0, qPrintable(QString::number(contrast(text, window))));
        // Green stays green and orange stays orange.
        QVERIFY2(text.hslHue() >= hueFrom && text.hslHue() <= hueTo, qPrintable(QString::number(text.hslHue())));
    }

    // A lamp is lit in a strong colour and unlit in white or the button face,
    // as the controller's documents draw them. On every palette the lit face
    // stays a colour and the unlit one a grey; on a dark window the unlit face
    // is dim, so that it never outshines a lit lamp (white would read as lit
    // there), and a lit lamp stands out from the window more than an unlit one.
    void litAndUnlitLampsToldApart_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QColor>("lit");
        QTest::addColumn<QColor>("unlit");
        QPalette black(Qt::black), white(Qt::white);
        const std::pair<const char *, QPalette> palettes[] = {
            {"tool's light", InterfacePalette::light()}, {"tool's dark", InterfacePalette::dark()},
            {"black", black}, {"white", white}};
        const std::pair<const char *, QColor> lit[] = {
            {"green", Lamp::kGreen}, {"red", QColor(255, 0, 0)}, {"yellow", QColor(255, 255, 0)}};
        for (const auto &[paletteName, palette] : palettes)
            for (const auto &[litName, litColour] : lit) {
                QTest::addRow("%s, %s, white", paletteName, litName) << palette << litColour << Lamp::kWhite;
                // The button face of the palette shown, and of the light one a
                // lamp kept when the palette changed under it.
                QTest::addRow("%s, %s, button", paletteName, litName)
                    << palette << litColour << palette.color(QPalette::Button);
                QTest::addRow("%s, %s, light button", paletteName, litName)
                    << palette << litColour << InterfacePalette::light().color(QPalette::Button);
            }
    }

    void litAndUnlitLampsToldApart()
    {
        QFETCH(QPalette, palette);
        QFETCH(QColor, lit);
        QFETCH(QColor, unlit);
        const QColor on = lampFace(lit, palette), off = lampFace(unlit, palette);
        const QColor window = palette.color(QPalette::Window);
        QCOMPARE(on, lit);
        QVERIFY2(off.hslSaturation() <= 40, qPrintable(off.name()));
        QVERIFY(on.hslSaturation() >= 200);
        if (!InterfacePalette::isDark(palette))
            return;
        QVERIFY2(luminanceOf(off) < luminanceOf(on), qPrintable(off.name()));
        QVERIFY2(contrast(on, window) > contrast(off, window) + 1, qPrintable(QStringLiteral("%1 against %2, %3")
                                                                                   .arg(contrast(on, window))
                                                                                   .arg(contrast(off, window))
                                                                                   .arg(off.name())));
    }
};

QTEST_MAIN(TestSignalColour)
#include "tst_signal_colour.moc"
