#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QWidget>

namespace qdx::test {

// One text a user can see: where it sits (the object path of its widget), which
// property holds it, and the text itself.
struct ShownText
{
    QString where;
    QString property;
    QString text;
    QPointer<QWidget> widget = nullptr; // the widget that shows it
};

// Every text of `root` and of every widget below it in the object tree, hidden
// ones included (a page hidden for one level or model is shown for another):
// window titles, label, button and group box captions, tab titles and their
// tooltips, tooltips, status tips, list, table and tree entries and headers,
// drop-down entries, placeholder texts, status bar messages, action texts,
// progress bar formats, and the texts a widget paints itself, which it
// publishes in its dynamic property "shownTexts" (a QStringList).
QList<ShownText> shownTexts(QWidget *root);

// Whether `widget`'s font draws Chinese: its first family writes simplified
// Chinese, so Han characters and the Latin ones beside them come from one face.
bool drawsChinese(const QWidget *widget);

// Whether `text` holds a Han character, a full-width form or CJK punctuation.
bool hasChinese(const QString &text);

// The words of `text` that are English: runs of Latin letters that are not
// among the names that read the same in both interfaces (units, phase and
// line names, model names, protocol and signal names). Numbers, signs, file
// paths, settings groups ("[access]") and single letters are not words.
QStringList englishWords(const QString &text);

// "where [property]: text", for failure messages.
QString describe(const ShownText &shown);

} // namespace qdx::test
