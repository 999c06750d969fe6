#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The include directions that docs/architecture.md allows between the folders,
// checked against every source file of the programs: the page is the rule, and
// a change that breaks it (or a folder the page does not know) fails here.
class TstIncludeDirections : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyIncludeGoesAnAllowedWay();
};

namespace {

// Source tree root from the QDX_SOURCE_DIR macro; the page and every scanned file are read below
// it, and relative paths are cut after it.
const QString kRoot = QStringLiteral(QDX_SOURCE_DIR);

// The folder a project path belongs to: two parts under core/ and ui/
// ("core/link"), else the top folder ("cli", "sim").
QString folderOf(const QString &path)
{
    // Example: "core/link/link.h" splits into three parts and gives "core/link"; "core/x.h" has
    // only two parts and gives "core"; "cli/main.cpp" gives "cli".
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() >= 3 && (parts[0] == QLatin1String("core") || parts[0] == QLatin1String("ui")))
        return parts[0] + QLatin1Char('/') + parts[1];
    return parts[0];
}

bool allows(const QStringList &allowed, const QString &folder)
{
    for (const QString &a : allowed) {
        if (a == folder)
            return true;
        if (a.endsWith(QLatin1String("/*")) && folder.startsWith(a.chopped(1)))
            return true;
    }
    return false;
}

// The table under "## Include directions": | `folder` | `allowed`, `allowed/*` |
QHash<QString, QStringList> readRules(QString *error)
{
    QFile page(kRoot + QStringLiteral("/docs/architecture.md"));
    if (!page.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read docs/architecture.md");
        return {};
    }
    QHash<QString, QStringList> rules;
    bool inSection = false;
    static const QRegularExpression name(QStringLiteral("`([^`]+)`"));
    const QStringList lines = QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("## ")))
            inSection = line.startsWith(QLatin1String("## Include directions"));
        if (!inSection || !line.startsWith(QLatin1String("| `")))
            continue;
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() < 4)
            continue;
        const auto folder = name.match(cells[1]);
        if (!folder.hasMatch())
            continue;
        QStringList allowed;
        auto it = name.globalMatch(cells[2]);
        while (it.hasNext())
            allowed << it.next().captured(1);
        rules.insert(folder.captured(1), allowed);
    }
    if (rules.isEmpty())
        *error = QStringLiteral("docs/architecture.md has no table under \"## Include directions\"");
    return rules;
}

} // namespace

void TstIncludeDirections::everyIncludeGoesAnAllowedWay()
{
    QString error;
    const QHash<QString, QStringList> rules = readRules(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Only quoted includes rooted in the five program folders are checked, so angle-bracket and
    // tests/ headers never match; MultilineOption lets ^ match at each line start.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"((?:core|ui|cli|sim|app)/[^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QStringList broken;
    QSet<QString> unknown;
    for (const QString &top : {QStringLiteral("core"), QStringLiteral("ui"), QStringLiteral("cli"),
                               QStringLiteral("sim"), QStringLiteral("app")}) {
        QDirIterator it(kRoot + QLatin1Char('/') + top, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Drops the root and its slash, leaving "core/link/link.h" for folderOf.
            const QString relative = file.mid(kRoot.size() + 1);
            const QString from = folderOf(relative);
            if (!rules.contains(from)) {
                // The set reports each missing folder once, and skipping its files keeps one
                // missing row from flooding the list of broken includes.
                unknown.insert(from);
                continue;
            }
            QFile source(file);
            QVERIFY(source.open(QIODevice::ReadOnly));
            auto matches = include.globalMatch(QString::fromUtf8(source.readAll()));
            while (matches.hasNext()) {
                const QString header = matches.next().captured(1);
                const QString to = folderOf(header);
                if (to != from && !allows(rules.value(from), to))
                    broken << QStringLiteral("%1 includes %2 (%3 may not include %4)").arg(relative, header, from, to);
            }
        }
    }
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("folders missing from the table in docs/architecture.md: ")
                                           + QStringList(unknown.values()).join(QStringLiteral(", "))));
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
}

// Only files are read, so no GUI application object is built.
QTEST_GUILESS_MAIN(TstIncludeDirections)
#include "tst_include_directions.moc"
