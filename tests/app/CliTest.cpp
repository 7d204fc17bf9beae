// vrxlink-cli run as the lab runs it: the real executable, in a program folder of its own,
// against vrxlink-sim on a real pseudo-terminal. Downloads are compared byte for byte with
// what the job window saves for the same summary.
#include "CsvText.h"
#include "JobFile.h"
#include "LibraryScan.h"
#include "TestFiles.h"
#include "WindowTestEnv.h"
#include "fVRXJob.h"
#include "fVRXLink.h"
#include "uVRXCommon.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// A file's bytes; empty when it is missing.
QByteArray readFile(const QString& path) {
    // A file that exists but cannot be opened for reading also gives an empty array, so callers
    // cannot tell it apart from a missing or empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three frames of 0x01, text and carriage return: two with no text, then one carrying "summary".
// One download leaves exactly these bytes in the simulator's transcript, so tests compare
// received() with this value, with it twice, or with nothing.
const QByteArray kSummaryFrame = "\x01\r\x01\r\x01summary\r";

// What one run of a program left behind, filled in by run().
struct CliRun {
    // Stays -1 when the run does not finish within run()'s timeout; out, outBytes and errLines
    // then stay empty as well.
    int status = -1;
    QString out;
    QByteArray outBytes; // as written: decoding drops a byte-order mark
    // Standard error decoded as UTF-8 and split at newlines with empty lines dropped, so a message
    // ending in a newline counts as one line and its size is the number of messages.
    QStringList errLines;
};

// The rows of CSV text in UTF-8, as Qt strings.
QList<QStringList> parseCsv(const QByteArray& utf8) {
    QList<QStringList> rows;
    // ParseCsv works on std::string; each field is converted back from UTF-8, and rows keep their
    // order, so rows[0] is the header in every caller here.
    for (const std::vector<std::string>& fields : ParseCsv(utf8.toStdString())) {
        QStringList row;
        for (const std::string& field : fields)
            row << QString::fromStdString(field);
        rows << row;
    }
    return rows;
}

// Every line, the last one too, ends in CR LF: {"A=1", "B=2"} gives "A=1\r\nB=2\r\n". Tests append
// further "KEY=value\r\n" lines to this text, which works only because of that final CR LF.
QString jobText(const QStringList& lines) {
    return lines.join("\r\n") + "\r\n";
}

// The program's own messages among the lines on standard error; Qt's offscreen platform, on
// which the trend charts are drawn, may add a warning of its own.
QStringList programsOwn(const QStringList& errLines) {
    // Keeps only lines that begin with the program's prefix, so a Qt platform warning that reaches
    // standard error does not affect the comparisons.
    return errLines.filter(QRegularExpression("^vrxlink-cli: "));
}

// Every command's output file, and what its bytes begin with or hold.
struct OutputCommand {
    // Used as the first half of the data row's name in cliOutputsOnEveryTargetKind_data.
    const char* name;
    QStringList args; // the output file's name follows
    QByteArray mark;  // what the new bytes hold
    bool claims;      // a name that must be new: an existing file is never replaced
};
// One entry per command that writes a file; the target's name is appended to args at run time. The
// first four read jobs/A.VLA, which the test writes from kWeighedJob, so "J-17" is its job code;
// "%PDF-", "\x89PNG" and "<svg" are the well-known markers of PDF, PNG and SVG data. Every mark is
// looked for anywhere in the new bytes. download alone talks to the simulator and alone claims its
// name.
const OutputCommand kOutputCommands[] = {
    {"export --csv", {"export", "jobs/A.VLA", "--csv"}, "J-17", false},
    {"report --pdf", {"report", "jobs/A.VLA", "--pdf"}, "%PDF-", false},
    {"trend --png", {"trend", "jobs", "--by", "site", "--png"}, "\x89PNG", false},
    {"trend --svg", {"trend", "jobs", "--by", "site", "--svg"}, "<svg", false},
    {"download --output", {"download", "--output"}, "SN=00099", true},
};

// The kinds of target an output file can be (see cliOutputsOnEveryTargetKind).
enum class OutputTarget {
    Regular,
    NullDevice,
    FullDevice,
    PipeWithReader,
    // The name "-", which the program treats as standard output.
    Dash,
    DevStdout,
    LinkToFile,
    // 251 'n' characters plus ".out" make 255 bytes, the longest single name most Linux file
    // systems accept.
    LongestName,
    ReadOnlyFile,
    // A small tmpfs filled until writes fail with ENOSPC; skipped where it cannot be mounted.
    FullDisk,
    // The same tmpfs remounted read-only, tried only as the superuser.
    ReadOnlyFolder,
};

// The job that the export, report and trend tests write. Its computed columns are checked in
// exportGivesOneRowPerReadableJob.
const QStringList kWeighedJob = {"NAME=VRX VELA Air Sampling System",
                                 "MODEL=VELA",
                                 "VERSION=1.2.01",
                                 "SN=00099",
                                 "DOWNLOADED=2009 21 JAN  18:15:54",
                                 "PUMPTIME=0062:58",
                                 "M3A=24.0",
                                 "M3S=23.5",
                                 "ET=0000:00",
                                 "QSET=5.00",
                                 "FLOWAVG=4.29",
                                 "JOBCODE=J-17",
                                 "FINALWT=1.250",
                                 "INITIALWT=1.000",
                                 "NOTE0=Filter handled with gloves"};
} // namespace

namespace {
// A job file with the times of its history lines (and so its checksum) blanked.
QByteArray withoutMoments(QByteArray bytes) {
    // Latin-1 maps each byte to one character and back, so every byte outside the replaced values
    // survives the round trip unchanged.
    QString text = QString::fromLatin1(bytes);
    // Empties each value up to the next CR: "ORIGINTIME=x\r" becomes "ORIGINTIME=\r". The values
    // the window and the CLI write at different moments then compare equal.
    text.replace(QRegularExpression("(ORIGINTIME|RECORDSHA256)=[^\r]*"), "\\1=");
    // Keeps the word up to the first pipe and empties the field after it: "AMENDMENT=EDIT|x|y"
    // becomes "AMENDMENT=EDIT||y".
    text.replace(QRegularExpression("(AMENDMENT=[A-Z]+\\|)[^|]*"), "\\1");
    return text.toLatin1();
}

} // namespace

// Each slot gets a fresh WindowTestEnv from init(); cleanup() stops any simulator and drops the
// environment. m_runtime lives as long as the object, so every run in this process shares the same
// runtime folder.
class CliTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> m_env;
    // Given to the CLI as XDG_RUNTIME_DIR. init() makes it owner-only, because Qt writes a warning
    // to standard error when the runtime folder has other permissions, and several tests require
    // standard error to be empty.
    QTemporaryDir m_runtime;
    // The simulator, started by startSim() only in tests that need a unit; cleanup() ends it.
    QProcess m_sim;

    // port is the settings line naming the default port; "PORT=0" means no default at all. COM5 is
    // mapped to the simulator's link and COM7 to a path that does not exist. Those two mappings
    // are what the "port cannot be opened" and ports tests rely on.
    void startSim(const QStringList& simArgs, const std::string& port = "PORT=5") {
        // The transcript file records the bytes the simulator receives, which received() reads
        // back.
        m_sim.start(VRXLINK_SIM, QStringList{"--link", m_env->path("unit"), "--transcript",
                                             m_env->path("transcript.bin"), "--fast"} +
                                     simArgs);
        // The simulator's first output is taken as the sign that its link exists. If nothing
        // appears within 5 s, QVERIFY fails the test and returns from this helper, so the settings
        // are not written.
        QVERIFY(m_sim.waitForReadyRead(5000));
        // The [Defaults] values JOBCODE and SITENAME reappear in a downloaded job's ORIGINFIELDS
        // line, which downloadSavesWhatTheJobWindowSaves checks.
        m_env->writeSettings("[Settings]\r\n" + port +
                             "\r\n[Defaults]\r\nJOBCODE=J-17\r\nSITENAME=North yard\r\n"
                             "[Ports]\r\nCOM5=" +
                             m_env->path("unit").toStdString() +
                             "\r\nCOM7=/nonexistent/ttyVRX\r\n");
    }
    // Empty when the simulator has received nothing or never wrote its transcript.
    QByteArray received() const { return readFile(m_env->path("transcript.bin")); }

    // Runs vrxlink-cli from the caller's folder; cron and ssh sessions have no runtime folder.
    CliRun cli(const QStringList& args, bool withRuntimeFolder = true) {
        // withRuntimeFolder = false removes XDG_RUNTIME_DIR from the environment instead of
        // pointing it at m_runtime.
        return run(VRXLINK_CLI, args, withRuntimeFolder);
    }
    // Runs vrxlink-cli with files limited to `kib` KiB, so that a write past it fails
    // ("File too large") as on a full disk, whatever rights the test has.
    CliRun cliWithFileSizeLimit(int kib, const QStringList& args) {
        // bash gets VRXLINK_CLI as $0 and the arguments as $@. "trap ''" ignores SIGXFSZ, so a
        // write past the limit fails with EFBIG instead of ending the process. bash's ulimit -f
        // counts 1024-byte blocks. exec keeps both the limit and the ignored signal and leaves the
        // CLI's exit status as the run's status.
        return run("bash", QStringList{"-c",
                                       "trap '' XFSZ; ulimit -f " + QString::number(kib) +
                                           "; exec \"$0\" \"$@\"",
                                       VRXLINK_CLI} +
                               args);
    }
    // Every program here is started this way, including the bash and python3 wrappers, so all of
    // them get the same environment and working folder.
    CliRun run(const QString& program, const QStringList& args, bool withRuntimeFolder = true) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the program at this test's folder for its settings and jobs.
        environment.insert("VRXLINK_HOME", m_env->folder.path());
        if (withRuntimeFolder)
            environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
        else
            environment.remove("XDG_RUNTIME_DIR");
        // The C.UTF-8 locale keeps system error texts in English, as the expected messages
        // require, and keeps file names as UTF-8.
        environment.insert("LC_ALL", "C.UTF-8");
        process.setProcessEnvironment(environment);
        // Relative paths are the caller's, not the program folder's.
        process.setWorkingDirectory(m_env->path("caller"));
        // Without a working folder of its own the program would resolve relative names elsewhere;
        // the working folder set above is what makes "mine.vla" land in caller/.
        process.start(program, args);
        CliRun run;
        // After 60 s the run is returned with status -1 and no output; the QProcess destructor
        // then kills the process.
        if (!process.waitForFinished(60000))
            return run;
        run.status = process.exitCode();
        // Standard output is read only after the process has finished.
        run.outBytes = process.readAllStandardOutput();
        run.out = QString::fromUtf8(run.outBytes);
        // Qt::SkipEmptyParts also drops the empty piece after a final newline.
        run.errLines =
            QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        return run;
    }

private slots:
    // Runs before every test slot.
    void init() {
        m_env = std::make_unique<WindowTestEnv>();
        // caller/ is the working folder of every CLI run, so relative names in the arguments
        // resolve inside it.
        QDir(m_env->folder.path()).mkdir("caller");
        // Done on every init because QTemporaryDir creates the folder with its own default
        // permissions.
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Runs after every test slot, also after a failed one.
    void cleanup() {
        // The simulator is asked to end first and killed if it is still running after 3 s.
        if (m_sim.state() != QProcess::NotRunning) {
            m_sim.terminate();
            if (!m_sim.waitForFinished(3000))
                m_sim.kill();
        }
        // Dropped here so the next init() starts from a new environment.
        m_env.reset();
    }

    // The window downloads and saves first; the CLI then downloads the same summary from the same
    // simulator, and the two saved files must differ only in their time values.
    void downloadSavesWhatTheJobWindowSaves() {
        startSim({});
        TfrmVRXLink main;
        main.show();
        // The job window is looked for right after the trigger, so this test needs the download to
        // finish and the window to exist by then.
        main.actDownload->trigger();
        auto* job = main.findChild<TfrmJob*>();
        QVERIFY(job);
        // btnSaveClick reports whether the save succeeded; without a saved file fromWindow would
        // name nothing.
        QVERIFY(job->btnSaveClick());
        const QString fromWindow = QString::fromStdString(JobFilePath(job->JobData));

        // The CLI prints the saved job's path as its only output line.
        const CliRun run = cli({"download"});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.errLines.isEmpty(), qPrintable(run.errLines.join('\n')));
        const QString fromCli = run.out.trimmed();
        // The window's save came first, so the CLI's file is expected to carry the next number,
        // ending in 0002.VLA, in the same folder.
        QVERIFY2(fromCli.endsWith("0002.VLA"), qPrintable(fromCli));
        QCOMPARE(QFileInfo(fromCli).absolutePath(), QFileInfo(fromWindow).absolutePath());
        QVERIFY(!readFile(fromWindow).isEmpty());
        // The same file but for the moments of download and save, which the history holds.
        QCOMPARE(withoutMoments(readFile(fromCli)), withoutMoments(readFile(fromWindow)));
        // The origin records the configured port name, not the device path it is mapped to.
        QVERIFY(readFile(fromCli).contains("\r\nORIGINPORT=COM5\r\n"));
        // A download records where it came from only: no amendment nobody made.
        QVERIFY(
            readFile(fromCli).contains("\r\nORIGINFIELDS=JOBCODE|J-17|SITENAME|North yard\r\n"));
        // Any AMENDMENT line would also survive withoutMoments, so it is checked for directly.
        QVERIFY(!readFile(fromCli).contains("AMENDMENT="));
        // One summary frame from the window's download and one from the CLI's.
        QCOMPARE(received(), kSummaryFrame + kSummaryFrame);

        // Never over an existing file, also with --output.
        const CliRun taken = cli({"download", "--output", fromCli});
        // 7 is the status for an output file that cannot be written; here the name already exists.
        QCOMPARE(taken.status, 7);
        QCOMPARE(taken.errLines.size(), 1);
        // A relative --output name is resolved against the working folder, and the full path is
        // printed.
        const CliRun named = cli({"download", "--output", "mine.vla"});
        QCOMPARE(named.status, 0);
        QCOMPARE(named.out.trimmed(), m_env->path("caller/mine.vla"));
        QCOMPARE(withoutMoments(readFile(m_env->path("caller/mine.vla"))),
                 withoutMoments(readFile(fromWindow)));
    }

    // Each row names the failure, the status it must end with, its single message and the bytes
    // the unit must have received: nothing when the failure comes before the port is used.
    void failuresGiveTheirStatusAndOneLine_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("settingsPort");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("sent");
        // PORT=0 with no --port leaves no port to use, so status 3 and nothing sent.
        QTest::newRow("no port configured")
            << QStringList{} << "PORT=0" << QStringList{"download"} << 3
            << "vrxlink-cli: no port configured: choose one in VRX Link's Setup or give --port N"
            << QByteArray();
        // --port 7 overrides the configured port 5; COM7's device is missing, giving status 4 with
        // the system's reason.
        QTest::newRow("port cannot be opened")
            << QStringList{} << "PORT=5" << QStringList{"download", "--port", "7"} << 4
            << "vrxlink-cli: cannot open COM7: Can't open specified device /nonexistent/ttyVRX "
               "(No such file or directory)"
            << QByteArray();
        // The silent unit receives the summary frame but never answers, so the frame is in the
        // transcript and the status is 5.
        QTest::newRow("silent unit")
            << QStringList{"--fault", "silent"} << "PORT=5" << QStringList{"download"} << 5
            << "vrxlink-cli: no reply from the unit on COM5" << kSummaryFrame;
        // A unit that answers without a Version line gives status 6, and its frame is still
        // recorded.
        QTest::newRow("reply without Version")
            << QStringList{"--fault", "no-version"} << "PORT=5" << QStringList{"download"} << 6
            << "vrxlink-cli: the unit's reply is no run summary (no \"Version\" line)"
            << kSummaryFrame;
        // --port 5 is used although no default port is configured; show sends its own frame after
        // the two empty ones.
        QTest::newRow("show from a silent unit")
            << QStringList{"--fault", "silent"} << "PORT=0" << QStringList{"show", "--port", "5"}
            << 5 << "vrxlink-cli: no reply from the unit on COM5"
            << QByteArray("\x01\r\x01\r\x01show\r");
        // Usage errors end with status 2 before the port is opened.
        QTest::newRow("unknown option")
            << QStringList{} << "PORT=5" << QStringList{"download", "--bogus"} << 2
            << "vrxlink-cli: Unknown option 'bogus'. (see --help)" << QByteArray();
        // A --port value must be a number; "five" is a usage error.
        QTest::newRow("port that is no number")
            << QStringList{} << "PORT=5" << QStringList{"show", "--port", "five"} << 2
            << "vrxlink-cli: --port wants a port number" << QByteArray();
        // The only row allowed more than one line on standard error, as the test body shows.
        QTest::newRow("unknown command") << QStringList{} << "PORT=5" << QStringList{"fly"} << 2
                                         << "vrxlink-cli: unknown command fly" << QByteArray();
        // --help-all is rejected like any other unknown option, so nothing is downloaded and
        // nothing sent.
        QTest::newRow("help-all is not offered, so it downloads nothing")
            << QStringList{} << "PORT=5" << QStringList{"download", "--help-all"} << 2
            << "vrxlink-cli: Unknown option 'help-all'. (see --help)" << QByteArray();
        // The stray argument is quoted exactly as it was typed.
        QTest::newRow("unexpected argument named as typed")
            << QStringList{} << "PORT=5" << QStringList{"ports", "extra"} << 2
            << "vrxlink-cli: unexpected argument extra (see --help)" << QByteArray();
    }
    // Beyond the status and message, no failure may print on standard output, send anything other
    // than the row's bytes, or leave a job file behind.
    void failuresGiveTheirStatusAndOneLine() {
        QFETCH(QStringList, simArgs);
        QFETCH(QString, settingsPort);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QByteArray, sent);
        startSim(simArgs, settingsPort.toStdString());
        const CliRun run = cli(args);
        QCOMPARE(run.status, status);
        QVERIFY(!run.errLines.isEmpty());
        QCOMPARE(run.errLines.first(), message);
        // Only the first line of "unknown command" is checked; every other row must print exactly
        // one line.
        if (QByteArray(QTest::currentDataTag()) != "unknown command")
            QCOMPARE(run.errLines.size(), 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(received(), sent);
        // A JOBS folder may exist, but it must hold no files.
        QVERIFY(!QDir(m_env->path("JOBS")).exists() ||
                QDir(m_env->path("JOBS")).entryList(QDir::Files).isEmpty());
    }

    // show prints the unit's calibration as key=value lines.
    void showListsTheCalibration() {
        startSim({});
        const CliRun run = cli({"show"});
        QCOMPARE(run.status, 0);
        // Empty lines are dropped, so a trailing newline adds no line to check.
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.contains("FlowCal=1.025"));
        QVERIFY(lines.contains("PumpSlope=1.000"));
        // The pattern allows an empty value but no spaces, and a key made of word characters only.
        for (const QString& line : lines)
            QVERIFY2(QRegularExpression("^\\w+=\\S*$").match(line).hasMatch(), qPrintable(line));
        // Only the show frame is sent after the two empty frames; no summary is asked for.
        QCOMPARE(received(), QByteArray("\x01\r\x01\r\x01show\r"));
    }

    // Each output line is a port name, a tab, and its device path.
    void portsListsNamesAndDevices() {
        startSim({});
        const CliRun run = cli({"ports"});
        QCOMPARE(run.status, 0);
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        // Exactly one line may name COM5.
        const auto com5 = lines.filter(QRegularExpression("^COM5\\t"));
        QCOMPARE(com5.size(), 1);
        // COM5's second field must be the simulator's link path from the settings.
        QCOMPARE(com5.first().split('\t').value(1), m_env->path("unit"));
        // COM7 is mapped to a device that does not exist.
        QVERIFY(lines.filter(QRegularExpression("^COM7\\t")).isEmpty());
    }

    // Three readable jobs and a non-job file in one folder, plus a named file that does not exist,
    // exported to one CSV.
    void exportGivesOneRowPerReadableJob() {
        QDir(m_env->folder.path()).mkdir("lab");
        writeFile(m_env->path("lab/A.VLA"), jobText(kWeighedJob).toLatin1());
        QStringList comma = kWeighedJob;
        // Only the decimal separator differs; the export must still write a point.
        comma.replaceInStrings("FINALWT=1.250", "FINALWT=1,250");
        writeFile(m_env->path("lab/B.vla"), jobText(comma).toLatin1());
        QStringList noM3S = kWeighedJob;
        // Without M3S, STDCONC cannot be given; the added Extra line holds a comma and quotes,
        // which the CSV must quote and escape.
        noM3S.removeAll("M3S=23.5");
        noM3S << "Extra=one, \"two\"";
        writeFile(m_env->path("lab/C.VLA"), jobText(noM3S).toLatin1());
        // Not a job; the export makes no row for it and prints no message about it.
        writeFile(m_env->path("lab/notes.txt"), "not a job");

        // "../gone.VLA" is relative to caller/, so it names gone.VLA in the environment's folder;
        // the error line must give that path cleaned.
        const CliRun run = cli({"export", m_env->path("lab"), "../gone.VLA", "--csv", "out.csv"});
        // 8 is the status when some inputs were skipped but the table was still written.
        QCOMPARE(run.status, 8);
        QCOMPARE(run.errLines.size(), 1);
        QVERIFY2(run.errLines.first().startsWith("vrxlink-cli: skipped " + m_env->path("gone.VLA") +
                                                 ": "),
                 qPrintable(run.errLines.first()));

        // out.csv is relative, so it is written into caller/.
        const QList<QStringList> rows = parseCsv(readFile(m_env->path("caller/out.csv")));
        // A header and one row for each of A, B and C.
        QCOMPARE(rows.size(), 4);
        const QStringList& header = rows[0];
        // Fixed column positions: the first four, then the computed and amendment columns at 36 to
        // 43.
        QCOMPARE(header.mid(0, 4), (QStringList{"JOBFILE", "JOBDIR", "NAME", "MODEL"}));
        QCOMPARE(header.mid(36, 8),
                 (QStringList{"DELTAWT", "ACTCONC", "STDCONC", "FLOWDEV", "FLOWCHECK", "Amendments",
                              "Last amended", "Changed outside"}));
        // Keys that are not among the fixed columns come last, in upper case: "Extra" becomes
        // EXTRA.
        QCOMPARE(header.mid(44), (QStringList{"NOTE0", "EXTRA"}));

        const QString lab = m_env->path("lab") + "/";
        // The computed values agree with the file's numbers: 1.250 − 1.000 = 0.250; 0.250 / 24.0 =
        // 0.010417 and 0.250 / 23.5 = 0.010638, shown ×1000; (4.29 − 5.00) / 5.00 = −14.2 %.
        // Columns absent from this map are expected to be empty cells.
        QMap<QString, QString> good = {{"JOBFILE", "A.VLA"},
                                       {"JOBDIR", lab},
                                       {"NAME", "VRX VELA Air Sampling System"},
                                       {"MODEL", "VELA"},
                                       {"VERSION", "1.2.01"},
                                       {"SN", "00099"},
                                       {"DOWNLOADED", "2009 21 JAN  18:15:54"},
                                       {"DOWNLOADED_ISO", "2009-01-21T18:15:54"},
                                       {"PUMPTIME", "0062:58"},
                                       {"M3A", "24.0"},
                                       {"M3S", "23.5"},
                                       {"ET", "0000:00"},
                                       {"QSET", "5.00"},
                                       {"FLOWAVG", "4.29"},
                                       {"JOBCODE", "J-17"},
                                       {"FINALWT", "1.250"},
                                       {"INITIALWT", "1.000"},
                                       {"DELTAWT", "0.250"},
                                       {"ACTCONC", "10.417"},
                                       {"STDCONC", "10.638"},
                                       {"FLOWDEV", "-14.2"},
                                       {"FLOWCHECK", "outside tolerance"},
                                       {"Amendments", "0"},
                                       {"NOTE0", "Filter handled with gloves"}};
        // B's row is A's row but for its file name.
        QMap<QString, QString> withComma = good;
        withComma["JOBFILE"] = "B.vla";
        withComma["FINALWT"] = "1.250"; // a point, whatever separator the file holds
        QMap<QString, QString> withoutM3S = good;
        withoutM3S["JOBFILE"] = "C.VLA";
        // C's row leaves M3S empty and STDCONC empty with it, and fills EXTRA with the quoted text
        // read back whole.
        withoutM3S.remove("M3S");
        withoutM3S.remove("STDCONC");
        withoutM3S["EXTRA"] = "one, \"two\"";
        const QList<QMap<QString, QString>> expected = {good, withComma, withoutM3S};
        // Rows 1 to 3 are expected in the order A, B, C.
        for (int r = 0; r < 3; ++r) {
            // Every row must be exactly as wide as the header, with empty cells written out.
            QCOMPARE(rows[r + 1].size(), header.size());
            // QMap::value gives an empty string for a column missing from the map, so any cell the
            // row must leave empty is checked as well.
            for (qsizetype c = 0; c < header.size(); ++c)
                QVERIFY2(
                    rows[r + 1][c] == expected[r].value(header[c]),
                    qPrintable(
                        QString("row %1, %2: \"%3\"").arg(r + 1).arg(header[c], rows[r + 1][c])));
        }
    }

    // Two jobs, named relative to caller/, go into one PDF with one page each.
    void reportWritesEveryJobToOnePdf() {
        writeFile(m_env->path("caller/A.VLA"), jobText(kWeighedJob).toLatin1());
        QStringList second = kWeighedJob;
        second.replaceInStrings("SN=00099", "SN=00123");
        writeFile(m_env->path("caller/B.VLA"), jobText(second).toLatin1());
        const CliRun run = cli({"report", "A.VLA", "B.VLA", "--pdf", "jobs.pdf"});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.errLines.isEmpty(), qPrintable(run.errLines.join('\n')));
        QProcess text;
        // pdftotext writes the text to standard output ("-"), with a form feed between pages.
        text.start("pdftotext", {"-layout", m_env->path("caller/jobs.pdf"), "-"});
        QVERIFY(text.waitForFinished(30000));
        // Splitting at form feeds and keeping only pieces with a non-space character drops the
        // empty piece after the last page.
        const QStringList pages = QString::fromUtf8(text.readAllStandardOutput())
                                      .split('\f', Qt::SkipEmptyParts)
                                      .filter(QRegularExpression("\\S"));
        QCOMPARE(pages.size(), 2);
        for (const QString& page : pages) {
            // The trailing spaces stop a longer number from passing: "1.250 " does not match
            // "1.2500".
            for (const char* value :
                 {"VRX VELA Air Sampling System", "2009 21 JAN", "0062:58", "24.0", "23.5", "4.29",
                  "J-17", "1.250 ", "0.250 ", "10.417 ", "10.638 ", "Filter handled with gloves"})
                QVERIFY2(page.contains(value), value);
            // Each page must also carry the flow check's label.
            QVERIFY(page.contains("Flow vs set:"));
        }
        QVERIFY(pages[0].contains("00099"));
        QVERIFY(pages[1].contains("00123"));

        // A missing input is skipped with status 8 and one line, and the PDF is still written from
        // the readable job.
        const CliRun missing = cli({"report", "A.VLA", "none.VLA", "--pdf", "two.pdf"});
        QCOMPARE(missing.status, 8);
        QCOMPARE(missing.errLines.size(), 1);
        QVERIFY(QFile::exists(m_env->path("caller/two.pdf")));
        // report without --pdf is a usage error.
        QCOMPARE(cli({"report", "A.VLA"}).status, 2);
    }

    // unitAsked tells whether the name can be rejected only after the download: names that are
    // plainly no file are refused before the unit is asked.
    void downloadOutputFileErrorsGiveTheirStatusAndOneLine_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("unitAsked");
        // An empty name given as a separate argument.
        QTest::newRow("--output \"\"") << ""
                                       << "--output wants a file name" << false;
        // Passed as the single argument "--output=", whose value is empty (see the test body).
        QTest::newRow("--output=") << "="
                                   << "--output wants a file name" << false;
        // A name ending in a slash names a folder, not a file.
        QTest::newRow("a folder") << "jobs/"
                                  << "--output wants a file name" << false;
        // plain.txt is a file, so nothing can be made inside it, and the system reports ENOTDIR.
        QTest::newRow("in a file, not a folder") << "plain.txt/job.VLA"
                                                 << "Not a directory" << true;
        // locked/ keeps only its read permission, so nothing can be created in it.
        QTest::newRow("in a folder that cannot be entered") << "locked/job.VLA"
                                                            << "Permission denied" << true;
        // 300 characters plus ".VLA" make 304 bytes, over the usual 255-byte limit for a single
        // name.
        QTest::newRow("name too long") << QString(300, 'j') + ".VLA"
                                       << "File name too long" << true;
        // taken.VLA exists already; download never replaces a file.
        QTest::newRow("name taken") << "taken.VLA"
                                    << "File exists" << true;
    }
    // Each failure gives status 7, one message ending in the system's reason, no output line, and
    // no new file in caller/.
    void downloadOutputFileErrorsGiveTheirStatusAndOneLine() {
        QFETCH(QString, output);
        QFETCH(QString, reason);
        QFETCH(bool, unitAsked);
        // The superuser ignores the missing permission, so the locked row could not fail.
        if (output.startsWith("locked/") && ::geteuid() == 0)
            QSKIP("the superuser enters every folder");
        startSim({});
        writeFile(m_env->path("caller/plain.txt"), "text");
        writeFile(m_env->path("caller/taken.VLA"), "a job");
        QDir(m_env->path("caller")).mkdir("locked");
        // Without execute permission the folder cannot be entered, so creating a file in it fails
        // with EACCES.
        QFile::setPermissions(m_env->path("caller/locked"), QFile::ReadOwner);
        // The "=" row is passed as one argument with an empty attached value; every other row
        // passes the name as a separate argument.
        const CliRun run = cli(output == "=" ? QStringList{"download", "--output="}
                                             : QStringList{"download", "--output", output});
        // Permissions are restored right after the run, before any check that could end the test,
        // so the folder can later be removed.
        QFile::setPermissions(m_env->path("caller/locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(run.status, 7);
        QCOMPARE(run.errLines.size(), 1);
        QVERIFY2(run.errLines.first().startsWith("vrxlink-cli: ") &&
                     run.errLines.first().endsWith(reason),
                 qPrintable(run.errLines.first()));
        QCOMPARE(run.out, QString());
        QCOMPARE(received(), unitAsked ? kSummaryFrame : QByteArray());
        // The existing file keeps its bytes whatever the failure.
        QCOMPARE(readFile(m_env->path("caller/taken.VLA")), QByteArray("a job"));
        // Hidden files are listed too, so a temporary left by a failed save would show; locked/ is
        // a folder and is not listed.
        QCOMPARE(QDir(m_env->path("caller")).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"plain.txt", "taken.VLA"}));
    }

    // A PDF that cannot be written whole leaves the old one as it was, with the system's
    // reason as the only line on standard error (Qt's own painter warnings stay out).
    void reportFailureKeepsTheOldPdf_data() {
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<int>("fileSizeLimitKib"); // 0: none
        QTest::addColumn<QString>("reason");
        // 4 KiB is too small for the PDF, so a write fails with EFBIG while old.pdf sits in the
        // same folder.
        QTest::newRow("file size limit") << "old.pdf" << 4 << "File too large";
        // The folder does not exist, so nothing can be created there; old.pdf in caller/ stays
        // untouched.
        QTest::newRow("missing folder") << "missing/old.pdf" << 0 << "No such file or directory";
    }
    void reportFailureKeepsTheOldPdf() {
        QFETCH(QString, pdf);
        QFETCH(int, fileSizeLimitKib);
        QFETCH(QString, reason);
        writeFile(m_env->path("caller/A.VLA"), jobText(kWeighedJob).toLatin1());
        // Not a real PDF; only its bytes are compared afterwards.
        const QByteArray old = "%PDF-1.4 an old report";
        writeFile(m_env->path("caller/old.pdf"), old);
        const QStringList args = {"report", "A.VLA", "--pdf", pdf};
        // Only a nonzero limit runs the program under the bash wrapper.
        const CliRun run =
            fileSizeLimitKib ? cliWithFileSizeLimit(fileSizeLimitKib, args) : cli(args);
        QCOMPARE(run.status, 7);
        QCOMPARE(run.errLines.size(), 1);
        // The message names the target and ends with the system's reason.
        QVERIFY2(run.errLines.first().startsWith("vrxlink-cli: Unable to save ") &&
                     run.errLines.first().endsWith(reason),
                 qPrintable(run.errLines.first()));
        // The earlier report is still whole, and no temporary file remains next to it.
        QCOMPARE(readFile(m_env->path("caller/old.pdf")), old);
        QCOMPARE(QDir(m_env->path("caller")).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"A.VLA", "old.pdf"}));
    }

    // On a file system that is really full: a small one is mounted where that is allowed.
    void reportOnAFullFileSystemKeepsTheOldPdf() {
        // Mounting needs rights the test may lack, so the test is skipped when the mount fails.
        const QString disk = m_env->path("caller/disk");
        QDir().mkpath(disk);
        QProcess mount;
        // 256 KiB is small enough to fill quickly.
        mount.start("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", disk});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit ||
            mount.exitCode() != 0)
            QSKIP("no small file system can be mounted here");
        // The guard unmounts on every way out of the test, also after a failed QVERIFY returns
        // early.
        const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {disk}); });
        writeFile(m_env->path("caller/A.VLA"), jobText(kWeighedJob).toLatin1());
        const QByteArray old = "%PDF-1.4 an old report";
        writeFile(disk + "/old.pdf", old);
        // Filled after old.pdf is written, so the old file is in place but nothing new fits.
        QFile filler(disk + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        // flush pushes QFile's buffer to the disk, so the loop ends at the first write or flush
        // that fails, normally with ENOSPC.
        while (filler.write(QByteArray(4096, 'f')) == 4096 && filler.flush())
            ;
        filler.close();
        // The relative name resolves to the mounted disk inside caller/.
        const CliRun run = cli({"report", "A.VLA", "--pdf", "disk/old.pdf"});
        QCOMPARE(run.status, 7);
        QCOMPARE(run.errLines.size(), 1);
        // The reason comes from the real full file system, not from a size limit.
        QVERIFY2(run.errLines.first().endsWith("No space left on device"),
                 qPrintable(run.errLines.first()));
        QCOMPARE(readFile(disk + "/old.pdf"), old);
        // Only the filler and the old PDF are there: no temporary was left on the full disk.
        QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"filler", "old.pdf"}));
    }

    // Every output file of every command, on every kind of target: the old file is whole or
    // the new one is, the target keeps its kind, and the status and the message are right.
    void cliOutputsOnEveryTargetKind_data() {
        // The command is an index into kOutputCommands and the target is an OutputTarget stored as
        // an int.
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("target");
        // The name of each target kind, used in the row names.
        const struct {
            const char* name;
            OutputTarget target;
        } targets[] = {{"regular file", OutputTarget::Regular},
                       {"null device", OutputTarget::NullDevice},
                       {"full device", OutputTarget::FullDevice},
                       {"named pipe with a reader", OutputTarget::PipeWithReader},
                       {"-", OutputTarget::Dash},
                       {"/dev/stdout", OutputTarget::DevStdout},
                       {"link to a file", OutputTarget::LinkToFile},
                       {"name of 255 bytes", OutputTarget::LongestName},
                       {"read-only file", OutputTarget::ReadOnlyFile},
                       {"full disk", OutputTarget::FullDisk},
                       {"read-only folder", OutputTarget::ReadOnlyFolder}};
        // Five commands on eleven targets give 55 rows, each named "command: target".
        for (int c = 0; c < int(std::size(kOutputCommands)); ++c)
            for (const auto& t : targets)
                QTest::newRow(qPrintable(QString("%1: %2").arg(kOutputCommands[c].name, t.name)))
                    << c << int(t.target);
    }
    // Builds one target, runs the command with the target's name appended, then checks the status
    // and message, where the bytes went, the target's kind afterwards, and that no temporary file
    // is left.
    void cliOutputsOnEveryTargetKind() {
        QFETCH(int, command);
        QFETCH(int, target);
        const OutputCommand& cmd = kOutputCommands[command];
        // The int stored by the data function is turned back into the enum.
        const auto kind = OutputTarget(target);
        const QString caller = m_env->path("caller");
        QDir(caller).mkdir("jobs");
        writeFile(caller + "/jobs/A.VLA", jobText(kWeighedJob).toLatin1());
        // Only a claiming command, download, talks to the unit.
        if (cmd.claims)
            startSim({});
        const QByteArray oldBytes = "old bytes";
        QString name = "out";     // as typed
        QString holder = "out";   // the file that holds the bytes afterwards
        QString reason;           // empty: the new bytes arrive
        QString type = "regular"; // what the name is afterwards
        // The tmpfs mounted for this row; empty when none was mounted.
        QString mounted;
        // MNT_DETACH unmounts the tmpfs even while something still uses it; the guard does nothing
        // when no mount succeeded.
        const auto unmount = qScopeGuard([&] {
            if (!mounted.isEmpty())
                ::umount2(mounted.toUtf8().constData(), MNT_DETACH);
        });
        // Mounts a 64 KiB tmpfs at caller/disk; it gives false without the rights, and mounted is
        // set only after a successful mount.
        const auto mountSmallDisk = [&] {
            QDir(caller).mkdir("disk");
            if (::mount("tmpfs", (caller + "/disk").toUtf8().constData(), "tmpfs", 0, "size=64k") !=
                0)
                return false;
            mounted = caller + "/disk";
            return true;
        };
        // The bytes the pipe's reader got; written only by the reader thread, which is joined
        // before they are read.
        QByteArray received;
        // Started only for the named-pipe target.
        std::thread reader;
        switch (kind) {
        // A claiming command must refuse the existing file; every other command replaces its
        // bytes.
        case OutputTarget::Regular:
            writeFile(caller + "/out", oldBytes);
            // Only download gives EEXIST here.
            if (cmd.claims)
                reason = "File exists";
            break;
        // Linux's numbers 1:3 and 1:7 are /dev/null and /dev/full. A copy of that node is made
        // under the name out, so the target must stay a device after the run.
        case OutputTarget::NullDevice:
        case OutputTarget::FullDevice:
            // Making device nodes needs rights the test may lack.
            if (::mknod((caller + "/out").toUtf8().constData(), S_IFCHR | 0666,
                        makedev(1, kind == OutputTarget::NullDevice ? 3 : 7)) != 0)
                QSKIP("device nodes cannot be made here");
            type = "character device";
            // Writes to the null device succeed and vanish; writes to the full device fail with
            // ENOSPC.
            if (kind == OutputTarget::FullDevice)
                reason = "No space left on device";
            break;
        // The reader's open blocks until a writer opens the pipe; it then reads until the writer
        // closes.
        case OutputTarget::PipeWithReader:
            QCOMPARE(::mkfifo((caller + "/out").toUtf8().constData(), 0644), 0);
            type = "named pipe";
            // Captures by reference, so received is filled in place by the thread.
            reader = std::thread([&] {
                QFile pipe(caller + "/out");
                if (pipe.open(QIODevice::ReadOnly))
                    received = pipe.readAll();
            });
            break;
        // The bytes go to the program's standard output; no file is left to inspect, so holder and
        // type are cleared.
        case OutputTarget::Dash:
        case OutputTarget::DevStdout:
            // "-" is expected to be named /dev/stdout in messages, see shownName below.
            name = kind == OutputTarget::Dash ? "-" : "/dev/stdout";
            holder.clear();
            type.clear();
            break;
        // out is a link with the relative target "real", so the bytes are checked in real and out
        // must still be a link afterwards.
        case OutputTarget::LinkToFile:
            writeFile(caller + "/real", oldBytes);
            QVERIFY(QFile::link("real", caller + "/out"));
            holder = "real";
            type = "link";
            // A link counts as an existing name for a claiming command.
            if (cmd.claims)
                reason = "File exists";
            break;
        case OutputTarget::LongestName:
            // For a claiming command the name is new, so no old file is written first.
            name = holder = QString(251, 'n') + ".out";
            if (!cmd.claims)
                writeFile(caller + "/" + name, oldBytes);
            break;
        case OutputTarget::ReadOnlyFile:
            writeFile(caller + "/out", oldBytes);
            // Mode 0440: readable only.
            QFile::setPermissions(caller + "/out", QFile::ReadOwner | QFile::ReadGroup);
            // download refuses the existing name before anything else; the others must refuse to
            // replace a read-only file.
            reason = cmd.claims ? "File exists" : "the file is read-only";
            break;
        // The old file is written before the disk is filled, so the old bytes already sit on the
        // full disk.
        case OutputTarget::FullDisk: {
            if (!mountSmallDisk())
                QSKIP("no small file system can be mounted here");
            // A relative name inside caller/, so the expected message starts with caller/.
            name = holder = "disk/out";
            if (!cmd.claims)
                writeFile(caller + "/disk/out", oldBytes);
            QFile filler(caller + "/disk/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly));
            while (filler.write(QByteArray(4096, 'f')) == 4096 && filler.flush())
                ;
            reason = "No space left on device";
            // A claiming command must not leave even an empty file behind; the others must keep
            // the old file where it was.
            type = cmd.claims ? "missing" : "regular";
            break;
        }
        // Remounting read-only needs the superuser even where mounting alone might be allowed.
        case OutputTarget::ReadOnlyFolder:
            if (::geteuid() != 0)
                QSKIP("read-only folders are tried as the superuser, on a read-only mount");
            if (!mountSmallDisk())
                QSKIP("no small file system can be mounted here");
            name = holder = "disk/out";
            if (!cmd.claims)
                writeFile(caller + "/disk/out", oldBytes);
            // The old file is written before the remount, so it exists on the read-only mount.
            QCOMPARE(::mount("tmpfs", mounted.toUtf8().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                             "size=64k"),
                     0);
            reason = "Read-only file system";
            type = cmd.claims ? "missing" : "regular";
            break;
        }

        // The target name is appended as the command's last argument.
        const CliRun run = cli(cmd.args + QStringList{name});

        if (reader.joinable()) {
            // A reader still waiting for a writer that never came is let go.
            const int unblock =
                ::open((caller + "/out").toUtf8().constData(), O_WRONLY | O_NONBLOCK);
            // Opening the write end with O_NONBLOCK fails when no reader is waiting, and then
            // there is nothing to close.
            if (unblock >= 0)
                ::close(unblock);
            reader.join();
        }
        // "-" is expected to appear in messages as /dev/stdout.
        const QString shownName = name == "-" ? "/dev/stdout" : name;
        // Relative names are expected in the message joined to the working folder; absolute names
        // and "-" appear as shown.
        const QString path = name.startsWith('/') || name == "-" ? shownName : caller + "/" + name;
        // Success means status 0 and no program line on standard error; a failure gives status 7
        // and exactly one line naming the path and the reason.
        if (reason.isEmpty()) {
            QVERIFY2(run.status == 0, qPrintable(run.errLines.join('\n')));
            QCOMPARE(programsOwn(run.errLines), QStringList());
        } else {
            QCOMPARE(run.status, 7);
            QCOMPARE(programsOwn(run.errLines),
                     QStringList{"vrxlink-cli: Unable to save " + path + ": " + reason});
        }
        // The new bytes come from standard output, from the pipe's reader, from nowhere for a
        // device, or from the file that holds them.
        const QByteArray newBytes = holder.isEmpty()             ? run.outBytes
                                    : type == "named pipe"       ? received
                                    : type == "character device" ? QByteArray()
                                                                 : readFile(caller + "/" + holder);
        if (type == "character device") {
            // Nothing can be read back from a device. The claimed download still prints the saved
            // name, caller/out, when it succeeds, and every other case prints nothing.
            QCOMPARE(run.out, cmd.claims && reason.isEmpty() ? caller + "/out\n" : QString());
        } else if (reason.isEmpty()) {
            QVERIFY2(newBytes.contains(cmd.mark), newBytes.left(80).constData());
            // A download written to standard output must not print the name /dev/stdout among its
            // bytes.
            if (holder.isEmpty() && cmd.claims)
                QVERIFY(!run.out.contains("/dev/stdout"));
        } else if (QFile::exists(caller + "/" + holder)) {
            QCOMPARE(readFile(caller + "/" + holder), oldBytes);
        }
        // lstat does not follow links, so a link that was replaced by a regular file would show as
        // "regular" and fail the check.
        if (!type.isEmpty()) {
            struct stat st {};
            const QByteArray named = (caller + "/" + name).toUtf8();
            // Any file kind not listed counts as "other", which never equals an expected type.
            const QString now = ::lstat(named.constData(), &st) != 0 ? "missing"
                                : S_ISLNK(st.st_mode)                ? "link"
                                : S_ISREG(st.st_mode)                ? "regular"
                                : S_ISFIFO(st.st_mode)               ? "named pipe"
                                : S_ISCHR(st.st_mode)                ? "character device"
                                                                     : "other";
            QCOMPARE(now, type);
        }
        // No temporary is left anywhere the save went.
        for (const QString& folder : {caller, caller + "/disk"})
            for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                QVERIFY2(!entry.contains(".vrxsave-") && !entry.contains(".vrxclaim-"),
                         qPrintable(entry));
    }

    // Whatever a command prints on standard output, a failed write there ends the run with the
    // file-error status and the reason, whether the command writes a file there ("-") or its
    // own lines: on a full device, and into a pipe whose reader has gone (as after "| head"),
    // which must not end the program unheard by SIGPIPE.
    void failedWritesToStandardOutputAreFileErrors_data() {
        // unit marks the commands that talk to the unit; pipe chooses between a pipe with no
        // reader and /dev/full.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("unit");
        QTest::addColumn<bool>("asFile"); // written as the file "-" or /dev/stdout
        QTest::addColumn<bool>("pipe");
        const struct {
            const char* name;
            QStringList args;
            bool unit, asFile;
        } commands[] = {
            {"ports", {"ports"}, false, false},
            {"show", {"show"}, true, false},
            {"list", {"list", "jobs"}, false, false},
            {"--help", {"--help"}, false, false},
            {"export --help", {"export", "--help"}, false, false},
            {"--version", {"--version"}, false, false},
            {"export --csv -", {"export", "jobs", "--csv", "-"}, false, true},
            {"report --pdf -", {"report", "jobs/A.VLA", "--pdf", "-"}, false, true},
            {"trend --png -", {"trend", "jobs", "--by", "site", "--png", "-"}, false, true},
            {"trend --svg /dev/stdout",
             {"trend", "jobs", "--by", "site", "--svg", "/dev/stdout"},
             false,
             true},
            {"download --output -", {"download", "--output", "-"}, true, true},
            {"download", {"download"}, true, false},
        };
        // Twelve commands on two kinds of broken output give 24 rows.
        for (const bool pipe : {false, true})
            for (const auto& c : commands)
                QTest::newRow(qPrintable(QString(c.name) + (pipe ? " | gone" : " >/dev/full")))
                    << c.args << c.unit << c.asFile << pipe;
    }
    // Standard output fails on every write, for files written to "-" or /dev/stdout as for the
    // program's own lines.
    void failedWritesToStandardOutputAreFileErrors() {
        QFETCH(QStringList, args);
        QFETCH(bool, unit);
        QFETCH(bool, asFile);
        QFETCH(bool, pipe);
        // The simulator runs in every row; unit tells whether it must have been asked.
        startSim({});
        QDir(m_env->path("caller")).mkdir("jobs");
        writeFile(m_env->path("caller/jobs/A.VLA"), jobText(kWeighedJob).toLatin1());
        // The pipe's reader is closed before the program starts, and SIGPIPE is left as a
        // program normally finds it.
        const QString noReader = "import os, signal, sys\n"
                                 "signal.signal(signal.SIGPIPE, signal.SIG_DFL)\n"
                                 "r, w = os.pipe()\n"
                                 "os.close(r)\n"
                                 "os.dup2(w, 1)\n"
                                 "os.execv(sys.argv[1], sys.argv[1:])\n";
        // python3 closes the pipe's read end, puts the write end on standard output, restores the
        // default SIGPIPE action and execs the CLI with the arguments; bash instead points
        // standard output at /dev/full.
        const CliRun result =
            pipe ? run("/usr/bin/python3", QStringList{"-c", noReader, VRXLINK_CLI} + args)
                 : run("bash",
                       QStringList{"-c", "exec \"$0\" \"$@\" >/dev/full", VRXLINK_CLI} + args);
        // A write into a pipe with no reader fails with EPIPE, and one into /dev/full with ENOSPC.
        const QString reason = pipe ? "Broken pipe" : "No space left on device";
        // Files written to "-" use the save message naming /dev/stdout; a command's own output
        // lines use the standard-output message.
        const QString message = asFile ? "Unable to save /dev/stdout: " + reason
                                       : "Unable to write to standard output: " + reason;
        // Status 7 in both cases shows the program ended by itself and was not killed by SIGPIPE.
        QCOMPARE(result.status, 7);
        QCOMPARE(programsOwn(result.errLines), QStringList{"vrxlink-cli: " + message});
        // Commands that need the unit still ask it before their output fails; the others send
        // nothing.
        QCOMPARE(received().isEmpty(), !unit);
    }

    // Each command's help starts with its usage line, states the exit statuses, and never mentions
    // help-all.
    void helpForEachCommand() {
        for (const char* command : {"ports", "download", "show", "report", "export"}) {
            const CliRun run = cli({command, "--help"});
            QCOMPARE(run.status, 0);
            QVERIFY2(run.out.startsWith(QString("Usage: vrxlink-cli ") + command), command);
            // Only the start of the status list is checked.
            QVERIFY(run.out.contains("Exit status: 0 success, 2 usage"));
            QVERIFY2(!run.out.contains("help-all"), command);
        }
        // Help alone succeeds, and a run with no command is a usage error.
        QCOMPARE(cli({"--help"}).status, 0);
        QCOMPARE(cli({}).status, 2);
        const CliRun exportHelp = cli({"export", "--help"});
        // simplified() joins wrapped lines with single spaces, so a phrase split over two lines of
        // the help still matches.
        for (const char* told : {"--spreadsheet", "byte-order mark", "_RECORD",
                                 "Every number is written with a decimal point", "ISO 8601",
                                 "AMENDMENTS_RECORD", "subfolders", "standard output"})
            QVERIFY2(exportHelp.out.simplified().contains(told), told);
    }

    void versionIsPrinted() {
        const CliRun run = cli({"--version"});
        QCOMPARE(run.status, 0);
        // The version line is the whole output, ending in one newline.
        QCOMPARE(run.out, QString("vrxlink-cli (VRX Link) %1\n").arg(kProgramVersion));
        QCOMPARE(run.errLines, QStringList());
    }

    void withoutRuntimeFolderStandardErrorStaysEmpty() {
        startSim({});
        const CliRun run = cli({"ports"}, false); // as cron and ssh run it
        QCOMPARE(run.status, 0);
        QCOMPARE(run.errLines, QStringList());
        // The port list is still printed when no runtime folder is set.
        QVERIFY(run.out.contains("COM5\t"));
    }

    // Standard error carries the program's own words only: Qt's notes about the offscreen
    // platform on which the chart is laid out are not for the person running the command.
    void trendSaysNothingOnStandardError_data() {
        // The output names are relative, so the charts are written into caller/.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("png by site") << QStringList{"--by", "site", "--png", "t.png"};
        QTest::newRow("svg by sampler") << QStringList{"--by", "sampler", "--svg", "t.svg"};
    }
    void trendSaysNothingOnStandardError() {
        QFETCH(QStringList, args);
        QStringList job = kWeighedJob;
        // The trend needs more than the weighed job holds, so a start date, a start time and a
        // site name are added.
        job << "STARTDATE=09-20-JAN"
            << "STARTTIME=08:00:00"
            << "SITENAME=Mill Lane";
        QVERIFY(QDir().mkpath(m_env->path("caller/lab")));
        writeFile(m_env->path("caller/lab/A.VLA"), jobText(job).toLatin1());
        const CliRun run = cli(QStringList{"trend", "lab"} + args);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.errLines, QStringList());
        // A chart file exists and is not empty; its content is not checked here.
        QVERIFY(QFileInfo(m_env->path("caller/" + args.last())).size() > 0);
    }

    // csvFile is empty when the table goes to standard output.
    void exportTakesNamesAsTyped_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("csvFile"); // empty: standard output
        QTest::addColumn<QString>("jobFile");
        QTest::addColumn<QString>("serial");
        // A file named explicitly is read whatever its extension.
        QTest::newRow("file of another extension read as named")
            << QStringList{"export", "g.txt", "--csv", "out.csv"} << "out.csv"
            << "g.txt"
            << "00111";
        // "--" ends the options, so "-dash.VLA" is taken as a job name rather than an option.
        QTest::newRow("name beginning with a dash after --")
            << QStringList{"export", "--csv", "out.csv", "--", "-dash.VLA"} << "out.csv"
            << "-dash.VLA"
            << "00222";
        // "-" means standard output, not a file named "-".
        QTest::newRow("--csv - is standard output")
            << QStringList{"export", "g.VLA", "--csv", "-"} << ""
            << "g.VLA"
            << "00099";
    }
    void exportTakesNamesAsTyped() {
        QFETCH(QStringList, args);
        QFETCH(QString, csvFile);
        QFETCH(QString, jobFile);
        QFETCH(QString, serial);
        // Each file has its own serial number, so the single data row shows which file was read.
        const struct {
            const char* name;
            const char* serial;
        } files[] = {{"g.txt", "SN=00111"}, {"g.VLA", "SN=00099"}, {"-dash.VLA", "SN=00222"}};
        for (const auto& f : files) {
            QStringList job = kWeighedJob;
            job.replaceInStrings("SN=00099", f.serial);
            writeFile(m_env->path("caller/") + f.name, jobText(job).toLatin1());
        }
        // Only the one named job may be read, so exactly one data row is expected.
        const CliRun run = cli(args);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.errLines, QStringList());
        // The table comes from standard output when no file name is given.
        const QByteArray table =
            csvFile.isEmpty() ? run.outBytes : readFile(m_env->path("caller/") + csvFile);
        const QList<QStringList> rows = parseCsv(table);
        QCOMPARE(rows.size(), 2);
        // JOBFILE is the name as typed, without a folder part.
        QCOMPARE(rows[1].value(rows[0].indexOf("JOBFILE")), jobFile);
        QCOMPARE(rows[1].value(rows[0].indexOf("JOBDIR")), m_env->path("caller") + "/");
        QCOMPARE(rows[1].value(rows[0].indexOf("SN")), serial);
        // Neither the working folder nor the program's folder may have gained a file named "-".
        QVERIFY(!QFile::exists(m_env->path("caller/-")));
        QVERIFY(!QFile::exists(m_env->path("-")));
    }

    // One hostile file at a time beside a good job: what each does to the table.
    void exportOfHostileFiles_data() {
        QTest::addColumn<QByteArray>("name"); // as the file system holds it
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("cells"); // column, value, ... of the hostile file's row
        // Each row adds one hostile file beside a good A.VLA in the same folder.
        const QByteArray weighed = jobText(kWeighedJob).toLatin1();
        // Keys that clash with computed columns, in any letter case, go into a column with _RECORD
        // appended, and the computed values stay as calculated.
        QTest::newRow("keys named like computed columns")
            << QByteArray("K.VLA") << weighed + "DELTAWT=999\r\nflowcheck=foo\r\n"
            << 0 << "" << QStringList{"DELTAWT",          "0.250",
                                      "DELTAWT_RECORD",   "999",
                                      "FLOWCHECK",        "outside tolerance",
                                      "FLOWCHECK_RECORD", "foo"};
        // The key's bytes are read as Windows-1252 and written as UTF-8, as the expected column
        // name shows.
        QTest::newRow("key name in Windows-1252")
            << QByteArray("K.VLA") << weighed + "A\xF1O=x\r\n"
            << 0 << "" << QStringList{QString::fromUtf8("AñO"), "x"};
        // 1 MiB of bytes from a fixed seed, so every run makes the same file.
        QByteArray random(1 << 20, '\0');
        QRandomGenerator generator(25);
        for (char& byte : random)
            byte = char(generator.bounded(256));
        // One byte is forced to NUL, so the file holds one whatever the generator gave.
        random[4096] = '\0';
        // The random file is skipped with status 8 and a message, and gets no row.
        QTest::newRow("random bytes named like a job")
            << QByteArray("y.VLA") << random << 8 << "y.VLA: not a job file (it holds NUL bytes)"
            << QStringList{};
        // Folder and file names outside Windows-1252 must still come through whole in the UTF-8
        // table.
        QTest::newRow("name Windows-1252 cannot hold")
            << QByteArray("данные/Ωjob.VLA") << weighed << 0 << ""
            << QStringList{"JOBFILE", QString::fromUtf8("Ωjob.VLA")};
        // A name whose bytes are not UTF-8 is skipped; the message shows the bad byte as U+FFFD.
        QTest::newRow("name that is not UTF-8")
            << QByteArray("raw/A\xF1O.VLA") << weighed << 8
            << QString::fromUtf8("A\uFFFDO.VLA: its name is not UTF-8 text") << QStringList{};
    }
    void exportOfHostileFiles() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QStringList, cells);
        // The folder part of the name: "." for names without one, so the export always reads the
        // folder holding the hostile file.
        const QString where = QFileInfo(QString::fromUtf8(name)).path();
        // cleanPath drops the "/." a bare file name would leave, so the path matches the one in
        // the error line.
        const QString folder = QDir::cleanPath(m_env->path("caller/") + where);
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + "/A.VLA", jobText(kWeighedJob).toLatin1());
        // Written through std::ofstream with the raw bytes, because a QString path could not keep
        // a name that is not UTF-8.
        std::ofstream(m_env->path("caller/").toStdString() + name.toStdString(), std::ios::binary)
            << bytes.toStdString();

        // The folder is given as typed, relative to caller/.
        const CliRun run = cli({"export", where, "--csv", "out.csv"});
        QCOMPARE(run.status, status);
        // A skipped file gives exactly one line: its folder, its name and the reason.
        QCOMPARE(run.errLines, error.isEmpty()
                                   ? QStringList()
                                   : QStringList{"vrxlink-cli: skipped " + folder + "/" + error});
        // The strict reader reports the first flaw of the table, if any, in Error.
        const StrictCsv csv =
            ReadCsvStrictly(readFile(m_env->path("caller/out.csv")).toStdString());
        QVERIFY2(csv.Error.empty(), csv.Error.c_str());
        // A header and A.VLA's row, plus the hostile file's row when it was read.
        QCOMPARE(csv.Rows.size(), size_t(error.isEmpty() ? 3 : 2));
        const auto& header = csv.Rows[0];
        // When the hostile row exists, its JOBDIR is checked along with the row's cells.
        if (csv.Rows.size() > 2)
            cells << "JOBDIR" << folder + "/";
        // cells holds column and value in pairs; each column must exist in the header, and row 2's
        // cell under it must equal the value.
        for (qsizetype i = 0; i + 1 < cells.size(); i += 2) {
            const auto at = std::find(header.begin(), header.end(), cells[i].toStdString());
            QVERIFY2(at != header.end(), qPrintable(cells[i]));
            QCOMPARE(QString::fromStdString(csv.Rows[2][size_t(at - header.begin())]),
                     cells[i + 1]);
        }
    }

    // All of them in one folder, as labs share them, with texts a spreadsheet would run: the
    // table and its spreadsheet form read back by a strict UTF-8 CSV reader.
    void hostileFolderGivesStrictUtf8CsvWithUniqueColumns() {
        // Every hostile case shares one folder with a non-ASCII name, exported in both plain and
        // spreadsheet form to standard output.
        const QString folder = QString::fromUtf8("данные");
        QVERIFY(QDir(m_env->path("caller")).mkdir(folder));
        const QString lab = m_env->path("caller/" + folder) + "/";
        writeFile(lab + QString::fromUtf8("Ωjob.VLA"), jobText(kWeighedJob).toLatin1());
        // clash.VLA holds keys that clash with computed columns, one clashing with the _RECORD
        // name the first clash takes, a key in Windows-1252, a note starting with "=", and a set
        // of single high bytes.
        writeFile(lab + "clash.VLA",
                  jobText(kWeighedJob).toLatin1() +
                      "DELTAWT=999\r\nflowcheck=foo\r\nDeltaWt_Record=r\r\nA\xF1O=x\r\n"
                      "NOTE1==cmd()\r\nU=\x81\x8D\x8F\x90\x9D\r\n");
        // 64 KiB with a NUL at offset 100: skipped with the run's only error line.
        QByteArray binary(1 << 16, '\x9D');
        binary[100] = '\0';
        writeFile(lab + "y.VLA", binary);

        for (const bool spreadsheet : {false, true}) {
            // --spreadsheet is added only in the second pass.
            const QStringList flavour = spreadsheet ? QStringList{"--spreadsheet"} : QStringList{};
            const CliRun run = cli(QStringList{"export", folder, "--csv", "-"} + flavour);
            // The binary file's skip makes the status 8 in both forms.
            QCOMPARE(run.status, 8);
            QCOMPARE(run.errLines.size(), 1);
            const QByteArray& bytes = run.outBytes;
            // Only the spreadsheet form begins with a UTF-8 byte-order mark.
            QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), spreadsheet);
            const StrictCsv csv = ReadCsvStrictly(bytes.toStdString());
            QVERIFY2(csv.Error.empty(), csv.Error.c_str());
            // A header and the rows of clash.VLA and Ωjob.VLA; the checks read row 1, expected to
            // be clash.VLA.
            QCOMPARE(csv.Rows.size(), size_t(3));
            const auto& header = csv.Rows[0];
            // A missing column gives "(no column)", so the compare fails with a readable value
            // instead of reading past the row.
            const auto cell = [&](const char* column) {
                const auto at = std::find(header.begin(), header.end(), column);
                return at == header.end()
                           ? QString("(no column)")
                           : QString::fromStdString(csv.Rows[1][at - header.begin()]);
            };
            QCOMPARE(cell("JOBFILE"), QString("clash.VLA"));
            QCOMPARE(cell("DELTAWT"), QString("0.250"));
            // DELTAWT from the file moves to DELTAWT_RECORD.
            QCOMPARE(cell("DELTAWT_RECORD"), QString("999"));
            // DeltaWt_Record clashes with that new column in upper case, so it gets _RECORD a
            // second time.
            QCOMPARE(cell("DELTAWT_RECORD_RECORD"), QString("r"));
            // As the expected cell shows, each of these bytes comes out as the code point of the
            // same number.
            QCOMPARE(cell("U"), QString::fromUtf8("\u0081\u008D\u008F\u0090\u009D"));
            // The spreadsheet form puts an apostrophe before a cell starting with "=", so a
            // spreadsheet shows it as text; the plain form keeps the text as written.
            QCOMPARE(cell("NOTE1"), spreadsheet ? QString("'=cmd()") : QString("=cmd()"));
        }
    }

    // A folder as labs keep them: subfolders, links to a job and to a folder, and files named
    // like jobs that are none. list, export and the Job Library's scan find the same jobs and
    // name the same skipped files.
    void listExportAndLibraryFindTheSameJobs() {
        // Jobs at three depths, a folder named like a job holding one, a link to a job, a dangling
        // link, a link back up to lab, a FIFO and a file holding a NUL.
        const QString lab = m_env->path("caller/lab");
        QVERIFY(QDir().mkpath(lab + "/sub/deeper"));
        // A folder whose name ends in .VLA is entered like any other folder; its D.VLA counts as a
        // job.
        QVERIFY(QDir().mkpath(lab + "/folder.VLA"));
        const QByteArray job = jobText(kWeighedJob).toLatin1();
        for (const char* name : {"A.VLA", "sub/b.vla", "sub/deeper/C.VLA", "folder.VLA/D.VLA"})
            writeFile(lab + "/" + name, job);
        writeFile(lab + "/notes.txt", "not a job");
        // The size argument keeps the embedded NUL; a plain C string would end at it.
        writeFile(lab + "/binary.VLA", QByteArray("SN=1\0\r\n", 7));
        // A link to a job counts as a job under the link's own name.
        QVERIFY(QFile::link(lab + "/A.VLA", lab + "/link.VLA"));
        QVERIFY(QFile::link(lab + "/gone.VLA", lab + "/dangling.VLA"));
        QVERIFY(QFile::link(lab, lab + "/sub/loop"));
        // A FIFO named like a job must be skipped, not opened, since opening it to read would
        // block with no writer.
        QCOMPARE(mkfifo((lab + "/pipe.VLA").toLocal8Bit().constData(), 0600), 0);

        // Takes the path from each "skipped PATH: reason" line; an unexpected line only prints a
        // warning, and its text up to the first ": " lands in the set, where the comparison then
        // shows it.
        const auto skippedOf = [](const QStringList& errLines) {
            QSet<QString> paths;
            for (const QString& line : errLines) {
                const QString prefix = "vrxlink-cli: skipped ";
                if (!line.startsWith(prefix))
                    qWarning("unexpected: %s", qPrintable(line));
                paths << line.mid(prefix.size()).section(": ", 0, 0);
            }
            return paths;
        };
        // Four files reached through folders and one through a link.
        const QSet<QString> jobs = {lab + "/A.VLA", lab + "/sub/b.vla", lab + "/sub/deeper/C.VLA",
                                    lab + "/folder.VLA/D.VLA", lab + "/link.VLA"};
        // The link back up to the folder is named, not followed round.
        const QSet<QString> skipped = {lab + "/binary.VLA", lab + "/dangling.VLA",
                                       lab + "/pipe.VLA", lab + "/sub/loop"};

        // list skips files too, so it ends with status 8.
        const CliRun list = cli({"list", "lab"});
        QCOMPARE(list.status, 8);
        QSet<QString> listed;
        // The first output line is a header; each later line starts with the job's path relative
        // to lab, before a tab.
        for (const QString& line : list.out.split('\n', Qt::SkipEmptyParts).mid(1))
            listed << lab + "/" + line.section('\t', 0, 0);
        QCOMPARE(listed, jobs);
        QCOMPARE(skippedOf(list.errLines), skipped);

        const CliRun exported = cli({"export", "lab", "--csv", "-"});
        QCOMPARE(exported.status, 8);
        // The CSV goes to standard output, so it is parsed from the raw bytes.
        const QList<QStringList> rows = parseCsv(exported.outBytes);
        QSet<QString> exportedJobs;
        // JOBDIR ends in a slash, so appending JOBFILE gives the full path.
        for (const QStringList& row : rows.mid(1))
            exportedJobs << row.value(rows[0].indexOf("JOBDIR")) +
                                row.value(rows[0].indexOf("JOBFILE"));
        QCOMPARE(exportedJobs, jobs);
        QCOMPARE(skippedOf(exported.errLines), skipped);

        // The library scan runs in this process on the same folder, so all three must agree on
        // both found and skipped files.
        TLibraryContext context;
        context.DataFolder = lab;
        const TLibraryScan scan = ScanLibrary(context);
        QSet<QString> scanned, scanSkipped;
        for (const TLibraryRow& row : scan.Rows)
            scanned << row.FilePath;
        for (const TLibrarySkip& skip : scan.Skipped)
            scanSkipped << skip.FilePath;
        QCOMPARE(scanned, jobs);
        QCOMPARE(scanSkipped, skipped);
    }

    // The PDF's Data File field must show the job's real file name, with a character outside
    // Windows-1252.
    void reportNamesTheDataFileByItsRealName() {
        const QString folder = QString::fromUtf8("данные");
        QVERIFY(QDir(m_env->path("caller")).mkdir(folder));
        writeFile(m_env->path("caller/" + folder + QString::fromUtf8("/Ωjob.VLA")),
                  jobText(kWeighedJob).toLatin1());
        // The path is relative to caller/ and passes through a folder with a non-ASCII name.
        const CliRun run =
            cli({"report", folder + QString::fromUtf8("/Ωjob.VLA"), "--pdf", "job.pdf"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.errLines, QStringList());
        QProcess text;
        text.start("pdftotext", {"-layout", m_env->path("caller/job.pdf"), "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        // \s+ allows any spacing pdftotext's layout puts between the label and the name.
        QVERIFY2(page.contains(QRegularExpression(QString::fromUtf8("Data File:\\s+Ωjob\\.VLA"))),
                 qPrintable(page));
    }
};

int main(int argc, char** argv) {
    // A full QApplication is needed because downloadSavesWhatTheJobWindowSaves creates real
    // windows.
    QApplication app(argc, argv);
    CliTest test;
    // qExec receives the command line, so single test slots can be chosen when running this
    // program.
    return QTest::qExec(&test, argc, argv);
}

#include "CliTest.moc"
