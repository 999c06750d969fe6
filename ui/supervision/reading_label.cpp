/*
 * Builds one reading in a grid row: an optional caption, then a sunken panel in the base colour
 * spanning two cells, with a bold, enlarged, right-aligned value label of fixed size and a unit
 * label placed in the same two cells. readingFont and fixSizeFor are helpers that addReading uses
 * and that other pages call on their own.
 */
#include "ui/supervision/reading_label.h"

#include "ui/widgets/named_label.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace qdx {

Reading addReading(QGridLayout *grid, int row, int column, const QString &caption, const QString &name,
                   const QString &unit, const ReadingParts &parts)
{
    QWidget *parent = grid->parentWidget();
    auto *panel = new QFrame(parent);
    // A value named "X" with no frameName gives a panel named "X_Frame".
    panel->setObjectName(parts.frameName.isEmpty() ? name + QStringLiteral("_Frame") : parts.frameName);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Base);

    QLabel *value = makeLabel(name, QString(), parent);
    value->setFont(readingFont(value->font()));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setContentsMargins(4, 2, 2, 2);
    // The label is sized for the wider of "88888" and parts.widest, which is "65535" by default.
    fixSizeFor(value, {QStringLiteral("88888"), parts.widest});

    // The unit label gets a control name only when parts.unitName is given.
    QLabel *unitLabel = parts.unitName.isEmpty() ? new QLabel(unit, parent) : makeLabel(parts.unitName, unit, parent);
    unitLabel->setContentsMargins(2, 2, 6, 2);

    if (!caption.isEmpty())
        grid->addWidget(new QLabel(caption, parent), row, column);
    // The panel first, so that the value and unit lie on it.
    grid->addWidget(panel, row, column + 1, 1, 2);
    grid->addWidget(value, row, column + 1);
    grid->addWidget(unitLabel, row, column + 2);
    return {value, unitLabel, panel};
}

QFont readingFont(const QFont &base)
{
    QFont big = base;
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.35);
    return big;
}

void fixSizeFor(QLabel *label, const QStringList &samples)
{
    const QMargins m = label->contentsMargins();
    int width = 0;
    for (const QString &s : samples)
        width = qMax(width, label->fontMetrics().horizontalAdvance(s));
    const int frame = 2 * label->frameWidth();
    // Width is the widest sample plus both side margins, both frame edges and 4 pixels of slack.
    // For example, a 45-pixel sample with margins 4 and 2 and no frame gives 45 + 6 + 0 + 4 = 55.
    // Height is the font height plus margins, frame and 2.
    label->setFixedSize(width + m.left() + m.right() + frame + 4,
                        label->fontMetrics().height() + m.top() + m.bottom() + frame + 2);
}

} // namespace qdx
