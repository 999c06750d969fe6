// Coloured texts keep their meaning and stay readable on light and dark desktop
// themes.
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
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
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
        for (const auto &[name, window] : {std::pair{"light", light}, {"dark", dark}, {"black", black}, {"white", white}}) {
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
};

QTEST_MAIN(TestSignalColour)
#include "tst_signal_colour.moc"
