#pragma once

#include <QString>
#include <QWidget>

namespace qdx::test {

// The child widget of `parent` named `name` (its control name); warns when there is
// none, so a failing comparison names the missing widget.
template<typename T>
T *child(QWidget *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w)
        qWarning("no widget %s", qPrintable(name));
    return w;
}

} // namespace qdx::test
