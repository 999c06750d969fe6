#include "ui/supervision/reading_label.h"

#include "ui/widgets/named_label.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace qdx {

QLabel *addReading(QGridLayout *grid, int row, int column, const QString &caption, const QString &name,
                   const QString &unit, const QString &unitName, const QString &frameName, QFrame **frame)
{
    QWidget *parent = grid->parentWidget();
    auto *panel = new QFrame(parent);
    panel->setObjectName(frameName.isEmpty() ? name + QStringLiteral("_Frame") : frameName);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Base);

    QLabel *value = makeLabel(name, QString(), parent);
    QFont big = value->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.35);
    value->setFont(big);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("88888")) + 8);
    value->setContentsMargins(4, 2, 2, 2);

    QLabel *unitLabel = unitName.isEmpty() ? new QLabel(unit, parent) : makeLabel(unitName, unit, parent);
    unitLabel->setContentsMargins(2, 2, 6, 2);

    if (!caption.isEmpty())
        grid->addWidget(new QLabel(caption, parent), row, column);
    // The panel first, so that the value and unit lie on it.
    grid->addWidget(panel, row, column + 1, 1, 2);
    grid->addWidget(value, row, column + 1);
    grid->addWidget(unitLabel, row, column + 2);
    if (frame)
        *frame = panel;
    return value;
}

} // namespace qdx
