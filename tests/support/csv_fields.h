/*
 * Splits one CSV line into fields, handling quotes: a comma inside quotes stays in the field, and
 * a doubled quote inside quotes becomes one quote.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace qdx::test {

// A CSV line split into its fields, quotes undone.
inline QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Example: `a,"b,""c"""` gives the two fields `a` and `b,"c"`.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always added, so an empty line gives one empty field and a trailing comma
    // gives an empty last field.
    return fields << field;
}

} // namespace qdx::test
