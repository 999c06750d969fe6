#pragma once

// qcustomplot.h declares its signals with Qt's lower-case keywords, which this
// code base switches off (QT_NO_KEYWORDS); they stand in for the one include.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#define emit Q_EMIT
#define foreach Q_FOREACH
#include <qcustomplot.h>
#undef signals
#undef slots
#undef emit
#undef foreach
