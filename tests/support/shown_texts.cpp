/*
 * Collects every text a widget tree can show and checks texts for script and language. shownTexts
 * walks the root and each widget below it, lets addWidget append one entry per text-bearing
 * property under the path from pathOf, tags the new entries with their widget, and then drops the
 * blank ones. addModel and addHeaders cover item views, and addModel recurses into tree children.
 * englishWords strips markup, paths and settings groups before it matches Latin runs and filters
 * out the names shared by both interfaces.
 */
#include "tests/support/shown_texts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>

namespace qdx::test {

namespace {

// The named objects from `root` down to `o`; Qt's own inner widgets and
// unnamed ones are left out unless `o` is one.
QString pathOf(const QObject *o, const QWidget *root)
{
    // Walking up from `o`, a root "main" above an unnamed frame, a "qt_" viewport and a label
    // "status" gives "main/status". An unnamed `o` or root contributes its class name, so the path
    // never starts or ends empty.
    QStringList parts;
    for (const QObject *p = o; p; p = p->parent()) {
        const QString name = p->objectName();
        if (p == o || p == root || (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))))
            parts.prepend(name.isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : name);
        // Stopping at the root keeps the path relative: ancestors above `root` never appear.
        if (p == root)
            break;
    }
    return parts.join(QLatin1Char('/'));
}

QString plain(const QString &text)
{
    // Plain text comes back unchanged; rich text goes through QTextDocument so that its tags are
    // not reported as shown text.
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

// A file dialog's lists are the user's files and places.
bool insideFileDialog(const QWidget *w)
{
    // The walk starts at `w` itself, so a file dialog counts as inside itself.
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<const QFileDialog *>(p))
            return true;
    return false;
}

void addModel(QList<ShownText> &out, const QString &where, const QAbstractItemModel *model,
              const QModelIndex &parent = {})
{
    if (!model)
        return;
    // Each cell adds a display entry and a tooltip entry even when they are empty, because
    // shownTexts drops blanks afterwards. Children are followed only through column 0, where tree
    // models keep them.
    for (int r = 0; r < model->rowCount(parent); ++r) {
        for (int c = 0; c < model->columnCount(parent); ++c) {
            const QModelIndex i = model->index(r, c, parent);
            out.append({where, QStringLiteral("entry %1,%2").arg(r).arg(c), i.data(Qt::DisplayRole).toString()});
            out.append({where, QStringLiteral("entry %1,%2 tooltip").arg(r).arg(c), i.data(Qt::ToolTipRole).toString()});
            if (c == 0 && model->hasChildren(i))
                addModel(out, where, model, i);
        }
    }
}

void addHeaders(QList<ShownText> &out, const QString &where, const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    // Headers are read at the model's top level, whatever the view's root index is.
    for (int c = 0; c < model->columnCount(); ++c)
        out.append({where, QStringLiteral("column header %1").arg(c),
                    model->headerData(c, Qt::Horizontal).toString()});
    for (int r = 0; r < model->rowCount(); ++r)
        out.append({where, QStringLiteral("row header %1").arg(r), model->headerData(r, Qt::Vertical).toString()});
}

void addWidget(QList<ShownText> &out, QWidget *w, const QString &where)
{
    // Only a top-level window shows its title, so a child's title is not collected.
    if (w->isWindow())
        out.append({where, QStringLiteral("window title"), w->windowTitle()});
    out.append({where, QStringLiteral("tooltip"), w->toolTip()});
    out.append({where, QStringLiteral("status tip"), w->statusTip()});
    out.append({where, QStringLiteral("what's this"), w->whatsThis()});
    // Label text may be rich and is flattened. Button text is taken as it is.
    if (auto *l = qobject_cast<QLabel *>(w))
        out.append({where, QStringLiteral("caption"), plain(l->text())});
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        out.append({where, QStringLiteral("caption"), b->text()});
    if (auto *g = qobject_cast<QGroupBox *>(w))
        out.append({where, QStringLiteral("title"), g->title()});
    if (auto *t = qobject_cast<QTabBar *>(w)) {
        for (int i = 0; i < t->count(); ++i) {
            out.append({where, QStringLiteral("tab %1 caption").arg(i), t->tabText(i)});
            out.append({where, QStringLiteral("tab %1 tooltip").arg(i), t->tabToolTip(i)});
        }
    }
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        for (int i = 0; i < c->count(); ++i)
            out.append({where, QStringLiteral("entry %1").arg(i), c->itemText(i)});
        out.append({where, QStringLiteral("placeholder"), c->placeholderText()});
    } else if (auto *v = qobject_cast<QAbstractItemView *>(w); v && !insideFileDialog(w)) {
        addModel(out, where, v->model(), v->rootIndex());
        addHeaders(out, where, v);
    }
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        out.append({where, QStringLiteral("placeholder"), e->placeholderText()});
        // A read-only field is a display, not an entry.
        if (e->isReadOnly() && e->echoMode() == QLineEdit::Normal)
            out.append({where, QStringLiteral("text"), e->text()});
    }
    if (auto *s = qobject_cast<QStatusBar *>(w))
        out.append({where, QStringLiteral("message"), s->currentMessage()});
    if (auto *p = qobject_cast<QProgressBar *>(w))
        out.append({where, QStringLiteral("text"), p->text()});
    for (QAction *a : w->actions()) {
        out.append({where, QStringLiteral("action caption"), a->text()});
        // A tooltip that only repeats the caption is blanked, so it is later dropped like any
        // other empty text instead of being reported twice.
        out.append({where, QStringLiteral("action tooltip"), a->toolTip() == a->text() ? QString() : a->toolTip()});
    }
    // A widget without the "shownTexts" property yields an empty list and adds nothing.
    const QStringList painted = w->property("shownTexts").toStringList();
    for (const QString &text : painted)
        out.append({where, QStringLiteral("painted"), text});
}

} // namespace

QList<ShownText> shownTexts(QWidget *root)
{
    QList<ShownText> all;
    QList<QWidget *> widgets{root};
    // findChildren searches recursively, so hidden pages and every nested widget are included. The
    // root goes first so that its own texts come first.
    widgets += root->findChildren<QWidget *>();
    for (QWidget *w : std::as_const(widgets)) {
        // Everything appended from this index on belongs to `w`, which is how each entry gets its
        // widget pointer.
        const qsizetype first = all.size();
        addWidget(all, w, pathOf(w, root));
        for (qsizetype i = first; i < all.size(); ++i)
            all[i].widget = w;
    }
    QList<ShownText> out;
    // Whitespace-only texts are dropped along with empty ones.
    for (const ShownText &s : std::as_const(all))
        if (!s.text.trimmed().isEmpty())
            out.append(s);
    return out;
}

bool drawsChinese(const QWidget *widget)
{
    // QFontInfo gives the family actually resolved for the font, not the requested one. That
    // family is then looked up among the families that support simplified Chinese.
    return QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(QFontInfo(widget->font()).family());
}

bool hasChinese(const QString &text)
{
    // The pattern is compiled once and shared by all calls.
    static const QRegularExpression chinese(
        QStringLiteral("[\\x{2E80}-\\x{2FDF}\\x{3000}-\\x{303F}\\x{3400}-\\x{4DBF}\\x{4E00}-\\x{9FFF}"
                       "\\x{F900}-\\x{FAFF}\\x{FF00}-\\x{FFEF}]"));
    return chinese.match(text).hasMatch();
}

QStringList englishWords(const QString &text)
{
    // Names that read the same in both interfaces, compared without case.
    static const QSet<QString> same = [] {
        QSet<QString> s;
        for (const char *name : {
                 // units
                 "kw", "kva", "kvar", "kwh", "kvarh", "hz", "rpm", "kpa", "psi", "bar", "ohm", "ohms", "pf",
                 "ms", "mv", "ma",
                 // phases, lines and measured quantities
                 "ua", "ub", "uc", "ia", "ib", "ic", "uab", "ubc", "uca", "l1", "l2", "l3", "ll", "ln",
                 "cos",
                 // models and module kinds
                 "qdx7200k", "qdx7200u", "qdx7200", "amf", "asm",
                 // the configuration file type
                 "qdx",
                 // sender makers
                 "vdo", "kvh", "kvd", "kvx", "curtis", "datcon", "volvo", "ec",
                 // the line, its ports and signals, character sets
                 "com", "txd", "rxd", "rtu", "modbus", "crc", "usb", "tty", "pts", "ascii",
                 // file formats and keys
                 "csv", "png", "svg", "ctrl",
                 // the command line program and its command that records polls
                 "qdxctl", "monitor",
             })
            s.insert(QString::fromLatin1(name));
        return s;
    }();
    // A path or a device name is the system's, not a caption.
    static const QRegularExpression path(QStringLiteral("(?:[A-Za-z]:)?[/\\\\][^\\s\"“”'，。：、]*"));
    // So is a group of a settings file, as in "[access]".
    static const QRegularExpression group(QStringLiteral("\\[[A-Za-z0-9_]+\\]"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9]*"));
    // The markup of a rich text (a tooltip's table) is not shown; its cell texts are.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString rest = text;
    // Tags are removed first, so a tooltip table's "<td>" does not yield the word "td". Each
    // removal leaves a space, so the text on either side cannot merge into one word.
    if (Qt::mightBeRichText(text))
        rest.replace(tag, QStringLiteral(" "));
    rest.replace(path, QStringLiteral(" "));
    rest.replace(group, QStringLiteral(" "));
    QStringList words;
    for (auto it = word.globalMatch(rest); it.hasNext();) {
        const QString w = it.next().captured();
        // Only letters count: "A1" has one letter and is skipped, while "Pressure" has eight
        // letters and is kept.
        int letters = 0;
        for (QChar c : w)
            letters += c.isLetter() ? 1 : 0;
        QString key = w.toLower();
        // Trailing digits are stripped for a second lookup: "kVA2" becomes "kva2", which is not in
        // the set, and then "kva", which is. The word is therefore skipped.
        while (!key.isEmpty() && key.back().isDigit())
            key.chop(1);
        if (letters < 2 || same.contains(w.toLower()) || same.contains(key))
            continue;
        words << w;
    }
    return words;
}

QString describe(const ShownText &shown)
{
    // For example, where "main/status", property "caption" and text "Ready" give main/status
    // [caption]: "Ready".
    return QStringLiteral("%1 [%2]: \"%3\"").arg(shown.where, shown.property, shown.text);
}

} // namespace qdx::test
