// The manual pages against the programs themselves: every option that a
// program or a qdxctl command lists in its --help is in its page, written the
// same way, and the page describes no option the program does not take; the
// same for qdxctl's commands and exit statuses, the simulator's console
// commands, and the environment variables the code reads.

#include "sim/lib/console.h"
#include "tests/support/process_run.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using qdx::test::Run;
using qdx::test::runProcess;

namespace {

QString sourceDir()
{
    return qEnvironmentVariable("QDX_SOURCE_DIR");
}

// The arguments of a macro line, double quotes grouping blanks.
QStringList macroArguments(const QString &rest)
{
    QStringList args;
    QString current;
    bool quoted = false;
    bool any = false;
    for (const QChar c : rest) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any || !current.isEmpty())
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.isEmpty())
        args << current;
    return args;
}

// What a reader sees of one line of man(7) source: the font macros' arguments
// without their markup, the escapes as the characters they stand for.
QString plainText(const QString &line)
{
    QString text = line;
    if (text.startsWith(QLatin1Char('.'))) {
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        const QString macro = text.mid(1, blank < 0 ? -1 : blank - 1);
        const QStringList args = macroArguments(blank < 0 ? QString() : text.mid(blank + 1));
        static const QSet<QString> joinedByBlanks = {QStringLiteral("B"), QStringLiteral("I"), QStringLiteral("SM"),
                                                     QStringLiteral("SB"), QStringLiteral("SH"), QStringLiteral("SS")};
        static const QSet<QString> alternating = {QStringLiteral("BR"), QStringLiteral("RB"), QStringLiteral("IR"),
                                                  QStringLiteral("RI"), QStringLiteral("BI"), QStringLiteral("IB")};
        if (joinedByBlanks.contains(macro))
            text = args.join(QLatin1Char(' '));
        else if (alternating.contains(macro))
            text = args.join(QString());
        else
            return {};
    }
    static const QRegularExpression font(QStringLiteral(R"(\\f(\[[A-Z]*\]|\(..|.))"));
    text.remove(font);
    text.replace(QLatin1String("\\-"), QLatin1String("-"));
    text.replace(QLatin1String("\\(lq"), QLatin1String("\""));
    text.replace(QLatin1String("\\(rq"), QLatin1String("\""));
    text.replace(QLatin1String("\\(aq"), QLatin1String("'"));
    text.replace(QLatin1String("\\~"), QLatin1String(" "));
    text.replace(QLatin1String("\\&"), QString());
    text.replace(QLatin1String("\\%"), QString());
    text.replace(QLatin1String("\\e"), QLatin1String("\\"));
    return text.simplified();
}

// A manual page as the test reads it: the tag of every .TP item by section
// and subsection, and the synopsis that opens each subsection (its lines up
// to the first paragraph).
struct ManualPage
{
    QString error;
    QMap<QString, QStringList> tags;     // "SECTION" or "SECTION/Subsection"
    QMap<QString, QString> synopses;     // subsection title
    QStringList subsections(const QString &section) const
    {
        QStringList names;
        for (auto it = tags.cbegin(); it != tags.cend(); ++it)
            if (it.key().startsWith(section + QLatin1Char('/')))
                names << it.key().mid(section.size() + 1);
        return names;
    }
};

ManualPage readManualPage(const QString &name)
{
    ManualPage page;
    QFile file(sourceDir() + QStringLiteral("/man/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        page.error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return page;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QString section;
    QString subsection;
    bool inSynopsis = false;
    bool tagFollows = false;
    const auto key = [&] { return subsection.isEmpty() ? section : section + QLatin1Char('/') + subsection; };
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String(".\\\"")))
            continue;
        if (line.startsWith(QLatin1String(".SH"))) {
            section = plainText(line);
            subsection.clear();
            inSynopsis = false;
            page.tags[key()];
            continue;
        }
        if (line.startsWith(QLatin1String(".SS"))) {
            subsection = plainText(line);
            inSynopsis = true;
            page.tags[key()];
            continue;
        }
        if (line.startsWith(QLatin1String(".TP"))) {
            inSynopsis = false;
            tagFollows = true;
            continue;
        }
        if (line.startsWith(QLatin1String(".PP")) || line.startsWith(QLatin1String(".IP"))
            || line.startsWith(QLatin1String(".RS")) || line.startsWith(QLatin1String(".EX"))) {
            inSynopsis = false;
            continue;
        }
        const QString text = plainText(line);
        if (text.isEmpty())
            continue;
        if (tagFollows) {
            page.tags[key()] << text;
            tagFollows = false;
        } else if (inSynopsis) {
            QString &synopsis = page.synopses[subsection];
            synopsis += (synopsis.isEmpty() ? QString() : QStringLiteral(" ")) + text;
        }
    }
    return page;
}

// The first capture of `item` on the lines of a --help text's section: the
// lines after `heading` that start with a blank.
QStringList sectionItems(const QString &help, QLatin1String heading, const QRegularExpression &item)
{
    QStringList items;
    bool inSection = false;
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        if (line.startsWith(heading)) {
            inSection = true;
            continue;
        }
        if (!line.startsWith(QLatin1Char(' ')))
            inSection = false;
        const QRegularExpressionMatch m = item.match(line);
        if (inSection && m.hasMatch())
            items << m.captured(1);
    }
    return items;
}

// The options of a --help text, each as its line shows it without the angle
// brackets: "-h, --help", "--port PORT". An option's line is indented by a few
// blanks; a description's continuation that starts with an option name is
// indented to the description column and is no option.
QStringList helpOptions(const QString &help)
{
    static const QRegularExpression optionLine(QStringLiteral(R"(^ {1,4}(-.*?)(?: {2,}|$))"));
    QStringList options = sectionItems(help, QLatin1String("Options:"), optionLine);
    for (QString &option : options)
        option.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    return options;
}

// The option names in a text: "--port", "-h".
QSet<QString> optionNames(const QString &text)
{
    QSet<QString> names;
    static const QRegularExpression name(QStringLiteral(R"((?:^|[\s\[(|,])(--?[A-Za-z][A-Za-z0-9-]*))"));
    for (auto it = name.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

QStringList optionTags(const QStringList &tags)
{
    QStringList options;
    for (const QString &tag : tags)
        if (tag.startsWith(QLatin1Char('-')))
            options << tag;
    return options;
}

QStringList sorted(QSet<QString> set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

QString program(const char *variable)
{
    return qEnvironmentVariable(variable);
}

// A program's --help, run where it cannot touch the user's program folder.
Run help(const QString &executable, const QStringList &args)
{
    static QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QDXTOOL_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return runProcess(executable, args + QStringList{QStringLiteral("--help")}, {}, env, 20000);
}

// qdxctl's commands as its --help lists them.
QStringList qdxctlCommands(const QString &mainHelp)
{
    static const QRegularExpression commandLine(QStringLiteral(R"(^  ([a-z][a-z-]*)(?:\s|$))"));
    return sectionItems(mainHelp, QLatin1String("Commands:"), commandLine);
}

// One line for every item that one side has and the other has not.
QStringList differences(const QSet<QString> &a, const QString &aName, const QSet<QString> &b, const QString &bName)
{
    QStringList lines;
    for (const QString &item : sorted(a - b))
        lines << QStringLiteral("%1 has \"%2\"; %3 has not").arg(aName, item, bName);
    for (const QString &item : sorted(b - a))
        lines << QStringLiteral("%1 has \"%2\"; %3 has not").arg(bName, item, aName);
    return lines;
}

QSet<QString> toSet(const QStringList &list)
{
    return QSet<QString>(list.begin(), list.end());
}

// Fails with every problem listed.
void verifyNone(const QStringList &problems)
{
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

} // namespace

class TestManualPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!sourceDir().isEmpty(), "QDX_SOURCE_DIR is not set");
        for (const char *name : {"QDXTOOL", "QDXCTL", "QDXSIM"})
            QVERIFY2(!program(name).isEmpty(), name);
    }

    // qdxtool and qdxsim: the OPTIONS section's tags are the options of --help,
    // as its option list writes them.
    void programOptions_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("pageName");
        QTest::newRow("qdxtool") << program("QDXTOOL") << QStringLiteral("qdxtool.1");
        QTest::newRow("qdxsim") << program("QDXSIM") << QStringLiteral("qdxsim.1");
    }

    void programOptions()
    {
        QFETCH(QString, executable);
        QFETCH(QString, pageName);
        const ManualPage page = readManualPage(pageName);
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        const Run run = help(executable, {});
        QVERIFY2(run.code == 0, qPrintable(QStringLiteral("--help ended with %1: %2").arg(run.code).arg(run.err)));
        QStringList inHelp = helpOptions(run.out);
        QStringList inPage = optionTags(page.tags.value(QStringLiteral("OPTIONS")));
        if (inHelp.isEmpty()) {
            // A help without an option list names its options in the usage
            // line: the names are compared.
            const QString usage = run.out.section(QLatin1Char('\n'), 0, 0);
            QVERIFY2(usage.startsWith(QLatin1String("Usage:")), qPrintable(run.out));
            inHelp = sorted(optionNames(usage));
            QSet<QString> names;
            for (const QString &tag : std::as_const(inPage))
                names += optionNames(tag);
            inPage = sorted(names);
        }
        QVERIFY2(!inHelp.isEmpty(), qPrintable(run.out));
        QStringList problems;
        for (const QString &option : inHelp)
            if (!inPage.contains(option))
                problems << QStringLiteral("%1 --help has \"%2\"; OPTIONS in %3 does not").arg(QTest::currentDataTag(), option, pageName);
        for (const QString &option : inPage)
            if (!inHelp.contains(option))
                problems << QStringLiteral("%1 describes \"%2\"; --help does not list it").arg(pageName, option);
        verifyNone(problems);
    }

    // Every qdxctl command has its subsection under COMMANDS, and no other is there.
    void qdxctlCommandList()
    {
        const ManualPage page = readManualPage(QStringLiteral("qdxctl.1"));
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        const Run run = help(program("QDXCTL"), {});
        QCOMPARE(run.code, 0);
        const QStringList inHelp = qdxctlCommands(run.out);
        QVERIFY2(inHelp.size() >= 5, qPrintable(run.out));
        verifyNone(differences(toSet(inHelp), QStringLiteral("qdxctl --help"),
                               toSet(page.subsections(QStringLiteral("COMMANDS"))),
                               QStringLiteral("COMMANDS in qdxctl.1")));
    }

    // Each command's options: the synopsis names exactly the options of its
    // --help, and each is described, as --help writes it, in the command's
    // subsection or under COMMON OPTIONS; nothing described there is unknown.
    void qdxctlCommandOptions_data()
    {
        QTest::addColumn<QString>("command");
        const Run run = help(program("QDXCTL"), {});
        for (const QString &command : qdxctlCommands(run.out))
            QTest::newRow(qPrintable(command)) << command;
    }

    void qdxctlCommandOptions()
    {
        QFETCH(QString, command);
        const ManualPage page = readManualPage(QStringLiteral("qdxctl.1"));
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        const Run run = help(program("QDXCTL"), {command});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QStringList inHelp = helpOptions(run.out);
        QVERIFY2(!inHelp.isEmpty(), qPrintable(run.out));

        QSet<QString> helpNames;
        for (const QString &option : inHelp)
            helpNames += optionNames(option);
        helpNames -= QSet<QString>{QStringLiteral("-h"), QStringLiteral("--help")};
        const QSet<QString> synopsisNames = optionNames(page.synopses.value(command));
        QStringList problems = differences(helpNames, QStringLiteral("qdxctl %1 --help").arg(command), synopsisNames,
                                           QStringLiteral("the synopsis of %1 in qdxctl.1").arg(command));

        const QStringList own = optionTags(page.tags.value(QStringLiteral("COMMANDS/") + command));
        const QStringList common = optionTags(page.tags.value(QStringLiteral("COMMON OPTIONS")));
        for (const QString &option : inHelp)
            if (!own.contains(option) && !common.contains(option))
                problems << QStringLiteral("qdxctl %1 --help has \"%2\"; the page describes no such option")
                                .arg(command, option);
        for (const QString &option : own)
            if (!inHelp.contains(option))
                problems << QStringLiteral("the page describes \"%2\" under %1; qdxctl %1 --help does not list it")
                                .arg(command, option);
        verifyNone(problems);
    }

    // Every option under COMMON OPTIONS belongs to at least one command.
    void qdxctlCommonOptionsInUse()
    {
        const ManualPage page = readManualPage(QStringLiteral("qdxctl.1"));
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        QSet<QString> taken;
        for (const QString &command : qdxctlCommands(help(program("QDXCTL"), {}).out))
            for (const QString &option : helpOptions(help(program("QDXCTL"), {command}).out))
                taken << option;
        QStringList problems;
        for (const QString &option : optionTags(page.tags.value(QStringLiteral("COMMON OPTIONS"))))
            if (!taken.contains(option))
                problems << QStringLiteral("COMMON OPTIONS describes \"%1\"; no command takes it").arg(option);
        verifyNone(problems);
    }

    // The exit statuses of qdxctl --help are the tags of EXIT STATUS.
    void qdxctlExitStatus()
    {
        const ManualPage page = readManualPage(QStringLiteral("qdxctl.1"));
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        const Run run = help(program("QDXCTL"), {});
        const qsizetype from = run.out.indexOf(QLatin1String("Exit status:"));
        QVERIFY2(from >= 0, qPrintable(run.out));
        const QString statusText = run.out.mid(from).section(QStringLiteral("\n\n"), 0, 0);
        QSet<QString> inHelp;
        static const QRegularExpression status(QStringLiteral(R"((\d+) [a-z])"));
        for (auto it = status.globalMatch(statusText); it.hasNext();)
            inHelp << it.next().captured(1);
        verifyNone(differences(inHelp, QStringLiteral("qdxctl --help"),
                               toSet(page.tags.value(QStringLiteral("EXIT STATUS"))),
                               QStringLiteral("EXIT STATUS in qdxctl.1")));
    }

    // Each line of the simulator console's help is one tag of CONSOLE COMMANDS.
    void simulatorConsole()
    {
        const ManualPage page = readManualPage(QStringLiteral("qdxsim.1"));
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        // The syntax ends at a gap of two blanks, or at the column where the
        // descriptions start when it fills the column but for one blank.
        const QStringList lines = qdx::sim::Console::helpText().split(QLatin1Char('\n'));
        static const QRegularExpression gap(QStringLiteral(R"(^(\S.*?) {2,})"));
        qsizetype column = 1000;
        for (const QString &line : lines) {
            const QRegularExpressionMatch m = gap.match(line);
            if (m.hasMatch())
                column = std::min(column, m.capturedEnd());
        }
        QSet<QString> inHelp;
        for (const QString &line : lines) {
            const QRegularExpressionMatch m = gap.match(line);
            if (m.hasMatch())
                inHelp << m.captured(1).simplified();
            else if (!line.trimmed().isEmpty())
                inHelp << line.left(column).simplified();
        }
        QVERIFY(inHelp.size() > 10);
        QSet<QString> inPage;
        for (const QString &sub : page.subsections(QStringLiteral("CONSOLE COMMANDS")))
            for (const QString &tag : page.tags.value(QStringLiteral("CONSOLE COMMANDS/") + sub))
                inPage << tag;
        verifyNone(differences(inHelp, QStringLiteral("the console's help"), inPage,
                               QStringLiteral("CONSOLE COMMANDS in qdxsim.1")));
    }

    // Every environment variable that a program's code reads is in the
    // ENVIRONMENT section of its page.
    void environment_data()
    {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("qdxtool") << QStringLiteral("qdxtool.1")
                                 << QStringList{QStringLiteral("core"), QStringLiteral("ui"), QStringLiteral("app")};
        QTest::newRow("qdxctl") << QStringLiteral("qdxctl.1")
                                << QStringList{QStringLiteral("core"), QStringLiteral("cli")};
        QTest::newRow("qdxsim") << QStringLiteral("qdxsim.1") << QStringList{QStringLiteral("sim")};
    }

    void environment()
    {
        QFETCH(QString, pageName);
        QFETCH(QStringList, folders);
        const ManualPage page = readManualPage(pageName);
        QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
        QSet<QString> described;
        for (const QString &tag : page.tags.value(QStringLiteral("ENVIRONMENT")))
            for (const QString &name : tag.split(QStringLiteral(", ")))
                described << name;

        static const QRegularExpression read(QStringLiteral(
            R"((?:qEnvironmentVariable(?:IsSet|IsEmpty|IntValue)?|qgetenv|getenv|secure_getenv)\(\s*"([A-Za-z_][A-Za-z0-9_]*)\")"));
        QStringList problems;
        for (const QString &folder : folders) {
            QDirIterator files(sourceDir() + QLatin1Char('/') + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                               QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
                const QString code = QString::fromUtf8(file.readAll());
                for (auto it = read.globalMatch(code); it.hasNext();) {
                    const QString name = it.next().captured(1);
                    if (!described.contains(name))
                        problems << QStringLiteral("%1 reads %2; ENVIRONMENT in %3 does not describe it")
                                        .arg(file.fileName().mid(sourceDir().size() + 1), name, pageName);
                }
            }
        }
        verifyNone(problems);
    }
};

QTEST_GUILESS_MAIN(TestManualPages)
#include "tst_manual_pages.moc"
