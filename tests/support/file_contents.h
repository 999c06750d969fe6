#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

namespace qdx::test {

// A file's bytes as they are on disk; "<unreadable>" when it cannot be read,
// so that a missing file never compares equal to an empty one.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Puts `contents` into a file as a user or another program would, bypassing
// the program's own checked save.
inline void writeFile(const QString &path, const QByteArray &contents)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(contents), contents.size());
}

// Writes `contents` to `name` in `dir`: the file's path, or nothing when it
// could not be written whole.
inline QString writtenFile(const QTemporaryDir &dir, const QString &name, const QByteArray &contents)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contents) != contents.size())
        return {};
    return path;
}

} // namespace qdx::test
