/*
 * Switches the whole application between a light or dark Fusion palette and the desktop's own
 * style and palette. The first apply records the desktop's style name and palette before anything
 * is changed, so that System can restore them later; later calls never overwrite that record.
 * current reports the last choice, and isDark and mix let widgets that paint their own colours
 * derive shades from whichever palette is in force.
 */
#include "ui/widgets/interface_palette.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace qdx {

namespace {

const QString kFusion = QStringLiteral("Fusion");

// What the desktop gave the program, taken before the first change.
struct Desktop
{
    QString style;
    QPalette palette;
};

// A function-local static, so the record is made on first use and stays empty until apply runs
// once.
std::unique_ptr<Desktop> &desktop()
{
    static std::unique_ptr<Desktop> d;
    return d;
}

PaletteChoice g_current = PaletteChoice::System;

// Names are compared case-insensitively, so asking for the style already in use does not replace
// it; a name the factory cannot make leaves the style as it is.
void useStyle(const QString &name)
{
    if (QApplication::style()->name().compare(name, Qt::CaseInsensitive) != 0)
        if (QStyle *style = QStyleFactory::create(name))
            QApplication::setStyle(style);
}

} // namespace

QPalette InterfacePalette::light()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(kFusion));
    // The temporary style is deleted on return; a flat palette built from one light grey stands in
    // when the factory cannot make Fusion.
    return fusion ? fusion->standardPalette() : QPalette(QColor(239, 239, 239));
}

QPalette InterfacePalette::dark()
{
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230), disabled(128, 128, 128);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Light, QColor(70, 70, 74));
    p.setColor(QPalette::Midlight, QColor(60, 60, 64));
    p.setColor(QPalette::Mid, QColor(40, 40, 42));
    p.setColor(QPalette::Dark, QColor(25, 25, 26));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(90, 160, 240));
    p.setColor(QPalette::LinkVisited, QColor(170, 130, 240));
    // Disabled text in all three text roles turns mid grey, so greyed-out controls read as
    // inactive against the dark window.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    return p;
}

void InterfacePalette::apply(PaletteChoice choice)
{
    // Taken before the first setStyle or setPalette, so it holds the desktop's values rather than
    // ones set here.
    if (!desktop())
        desktop() = std::make_unique<Desktop>(Desktop{QApplication::style()->name(), QApplication::palette()});
    g_current = choice;
    switch (choice) {
    case PaletteChoice::Light:
        useStyle(kFusion);
        QApplication::setPalette(light());
        break;
    case PaletteChoice::Dark:
        useStyle(kFusion);
        QApplication::setPalette(dark());
        break;
    case PaletteChoice::System:
        useStyle(desktop()->style);
        QApplication::setPalette(desktop()->palette);
        break;
    }
}

PaletteChoice InterfacePalette::current()
{
    return g_current;
}

bool InterfacePalette::isDark(const QPalette &palette)
{
    // Lightness runs 0 to 255; the dark window (45, 45, 48) falls well under 128, the fallback
    // grey 239 well over.
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor InterfacePalette::mix(const QColor &a, const QColor &b, double share)
{
    // Linear in each channel, alpha included: share 0 gives a, share 1 gives b; e.g. red 0.2
    // towards 1.0 at share 0.25 gives 0.4.
    const auto at = [share](double x, double y) { return x + (y - x) * share; };
    return QColor::fromRgbF(float(at(a.redF(), b.redF())), float(at(a.greenF(), b.greenF())),
                            float(at(a.blueF(), b.blueF())), float(at(a.alphaF(), b.alphaF())));
}

} // namespace qdx
