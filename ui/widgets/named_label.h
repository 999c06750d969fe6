#pragma once

#include <QLabel>
#include <QString>

namespace qdx {

// A label whose objectName is its control name, so tests and scripts find it.
inline QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace qdx
