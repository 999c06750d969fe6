#pragma once

#include "core/config/control_names.h"

#include <QRegularExpression>
#include <QTest>

namespace qdx {

// Control names go into the QString columns of test tables as they are.
inline QTestData &operator<<(QTestData &data, ControlName name)
{
    return data << name.toString();
}

} // namespace qdx

namespace qdx::test {

// The editor model warns when it is asked for a control it does not have; a
// test that does so has a misspelt name. Called in init(), this makes such a
// warning fail the test function.
inline void failOnUnknownControls()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^EditorModel: no control named")));
}

} // namespace qdx::test
