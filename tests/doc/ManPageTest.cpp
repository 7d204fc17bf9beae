// The manual pages against the programs themselves: every command and option that
// `vrxlink-cli --help` and each command's --help name is described in vrxlink-cli(1) under
// that command, and every key the main window answers is in the KEYS section of vrxlink(1),
// which names no key the window ignores.
#include "CmdLineRtns.h"
#include "WindowTestEnv.h"
#include "fVRXLink.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {
// A manual page's text with roff's escapes and requests made plain enough to search:
// "\-" is "-", font changes are dropped, each request line keeps its words.
QString manText(const QString& name) {
    QFile file(QString(MAN_DIR) + "/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.replace("\\-", "-");
    text.remove(QRegularExpression("\\\\f[BIRP]"));
    text.replace(QRegularExpression("^\\.(?:B|I|BR|RB|BI|IR|RI|TP|PP|br|TQ)\\b ?",
                                    QRegularExpression::MultilineOption),
                 "");
    text.remove('"');
    return text;
}

// The part of the page from a section or subsection heading to the next one.
QString sectionOf(const QString& page, const QString& heading) {
    const QRegularExpression start("^\\.S[HS] " + QRegularExpression::escape(heading) + "$",
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch found = start.match(page);
    if (!found.hasMatch())
        return {};
    const qsizetype from = found.capturedEnd();
    const qsizetype to =
        page.indexOf(QRegularExpression("^\\.S[HS] ", QRegularExpression::MultilineOption), from);
    return page.mid(from, to < 0 ? -1 : to - from);
}

QString cliHelp(const QStringList& args) {
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QTemporaryDir home;
    environment.insert("VRXLINK_HOME", home.path());
    cli.setProcessEnvironment(environment);
    cli.start(VRXLINK_CLI, args);
    if (!cli.waitForFinished(30000) || cli.exitCode() != 0)
        return {};
    return QString::fromUtf8(cli.readAllStandardOutput());
}

// The long options a help text offers ("--port", "--awaiting-weights").
QSet<QString> optionsIn(const QString& help) {
    QSet<QString> options;
    QRegularExpressionMatchIterator it =
        QRegularExpression("(?:^|[\\s,\\[|])(--[a-z][a-z-]*)").globalMatch(help);
    while (it.hasNext())
        options << it.next().captured(1);
    return options;
}

// "Ctrl+Shift+K" for a key with its modifiers.
QString keyName(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Escape)
        return "Esc";
    QString name = modifiers & Qt::ControlModifier ? "Ctrl+" : "";
    if (modifiers & Qt::ShiftModifier)
        name += "Shift+";
    return name + QChar('A' + (key - Qt::Key_A));
}
} // namespace

class ManPageTest : public QObject {
    Q_OBJECT

private slots:
    void everyCommandAndOptionOfHelpIsInTheCliPage() {
        QFile file(QString(MAN_DIR) + "/vrxlink-cli.1");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll()).replace("\\-", "-");
        QVERIFY(!page.isEmpty());
        const QString help = cliHelp({"--help"});
        QVERIFY(!help.isEmpty());
        // The commands: the indented words under "Commands:".
        const QString commandList = help.section("Commands:", 1).section("\n\n", 0, 0);
        QStringList commands;
        for (const QString& line : commandList.split('\n'))
            if (const auto m = QRegularExpression("^  ([a-z]+)\\b").match(line); m.hasMatch())
                commands << m.captured(1);
        QVERIFY2(commands.size() >= 7, qPrintable(commands.join(' ')));
        QStringList missing;
        for (const QString& option : optionsIn(help))
            if (!sectionOf(page, "OPTIONS").contains(option) &&
                !sectionOf(page, "SYNOPSIS").contains(option))
                missing << option;
        for (const QString& command : commands) {
            const QString section = sectionOf(page, command);
            if (section.isEmpty()) {
                missing << command;
                continue;
            }
            const QString commandHelp = cliHelp({command, "--help"});
            QVERIFY2(!commandHelp.isEmpty(), qPrintable(command));
            for (const QString& option : optionsIn(commandHelp)) {
                // --help is described once for every command, under OPTIONS.
                const bool described = option == "--help"
                                           ? sectionOf(page, "OPTIONS").contains(option)
                                           : section.contains(option);
                if (!described)
                    missing << command + " " + option;
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable("not in vrxlink-cli(1): " + missing.join(", ")));
        QVERIFY2(sectionOf(page, "DESCRIPTION").contains("named\n.B -\nis standard output"),
                 "the page says that - is standard output");
    }

    // The bash completion offers every command and, after it, every option of its --help.
    void completionOffersEveryCommandAndOption() {
        QFile file(COMPLETION_FILE);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString script = QString::fromUtf8(file.readAll());
        const QString help = cliHelp({"--help"});
        QStringList missing;
        for (const QString& option : {QString("--help"), QString("--version")})
            if (!script.contains(option))
                missing << option;
        const QString commandList = help.section("Commands:", 1).section("\n\n", 0, 0);
        for (const QString& line : commandList.split('\n')) {
            const auto m = QRegularExpression("^  ([a-z]+)\\b").match(line);
            if (!m.hasMatch())
                continue;
            const QString command = m.captured(1);
            // The command's line of options: "command) options=...".
            const QRegularExpressionMatch entry =
                QRegularExpression("\\b" + command + "\\) options=\"([^\"]*)\"").match(script);
            if (!entry.hasMatch()) {
                missing << command;
                continue;
            }
            QString offered = entry.captured(1);
            // The list command's filters, as the script itself defines them for its commands.
            offered.replace("$filters",
                            QRegularExpression("local filters=\"([^\"]*)\"").match(script).captured(1));
            for (const QString& option : optionsIn(cliHelp({command, "--help"})))
                if (!offered.split(' ').contains(option))
                    missing << command + " " + option;
        }
        QVERIFY2(missing.isEmpty(), qPrintable("not completed: " + missing.join(", ")));
    }

    void keysSectionIsTheMainWindowsKeys() {
        SetCmdLineArgs({"-DEBUG", "-FACTORY"}); // every key the window can answer
        WindowTestEnv env;
        TfrmVRXLink main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Each command's action is watched instead of run, so no command opens a window.
        std::vector<std::unique_ptr<QSignalSpy>> commands;
        for (QAction* action : main.findChildren<QAction*>()) {
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            commands.push_back(std::make_unique<QSignalSpy>(action, &QAction::triggered));
        }
        // A key is answered when it runs a command, shows a box or opens a window.
        const auto effects = [&] {
            qsizetype count =
                qsizetype(env.dialogs.shown.size()) + QApplication::topLevelWidgets().size();
            for (const auto& spy : commands)
                count += spy->count();
            return count;
        };
        QSet<QString> answered;
        const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
            const qsizetype before = effects();
            QTest::keyClick(&main, Qt::Key(key), modifiers);
            if (effects() != before)
                answered << keyName(key, modifiers);
        };
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier})
            for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
                press(key, modifiers);
        press(Qt::Key_Escape, Qt::NoModifier);
        SetCmdLineArgs({});

        const QString keys = sectionOf(manText("vrxlink.1"), "KEYS");
        QVERIFY(!keys.isEmpty());
        QSet<QString> documented;
        QRegularExpressionMatchIterator it =
            QRegularExpression("\\b(Esc|Ctrl\\+(?:Shift\\+)?[A-Z])\\b").globalMatch(keys);
        while (it.hasNext())
            documented << it.next().captured(1);
        QCOMPARE(documented - answered, QSet<QString>());
        QCOMPARE(answered - documented, QSet<QString>());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ManPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ManPageTest.moc"
