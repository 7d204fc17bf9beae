// The edit record where it is at stake: two real program processes, each with a job window
// open on one job file, saving in every order; a job window whose file a text editor changes
// while it is open; and vrxlink-cli verify, list and export naming the jobs changed outside.
// This executable is also the second program: started with --job-window it opens a job in a
// window of its own, waits for its turns (files in a folder the test gives) and saves.
#include "JobFile.h"
#include "JobHistory.h"
#include "JobHistoryView.h"
#include "JobLibraryWindow.h"
#include "LibraryRow.h"
#include "Sha256.h"
#include "TestFiles.h"
#include "WindowTestEnv.h"
#include "fJobLibrary.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <iostream>

namespace {
// Returns empty bytes when the file cannot be opened, so a missing file shows up as a failed
// comparison or a failed `contains` check and never as an exception.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Polls every 5 ms until `path` exists, giving up after `ms` (30 s by default). `QTest::qWait`
// keeps the event loop running, so the waiting process's own window still handles its events
// between checks. Callers turn a `false` into an exit code or a test failure.
bool waitForFile(const QString& path, int ms = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(path)) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// Only the file's existence matters, because it is the signal the other process polls for. Opening
// it write-only creates it empty, or truncates it if it already exists, and the `QFile` closes it
// on return.
void touch(const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

// The job as the unit downloads it: FILTERID, FINALWT and INITIALWT are present but empty, and
// there is no STATIONCODE line. The lines are joined with CRLF wherever they are written.
const QStringList kJob = {"NAME=VRX VELA Air Sampling System",
                          "MODEL=VELA",
                          "VERSION=1.2.01",
                          "SN=00099",
                          "DOWNLOADED=2009 21 JAN  18:15:54",
                          "M3A=24.0",
                          "M3S=23.5",
                          "QSET=5.00",
                          "FLOWAVG=4.29",
                          "JOBCODE=J-17",
                          "SITENAME=North",
                          "FILTERID=",
                          "FINALWT=",
                          "INITIALWT=",
                          "NOTE0=from the unit"};

// A downloaded job saved once with weights: a file with origin, entries and checksum.
QByteArray savedJob() {
    // The copy `downloaded` is taken before the weights are set, so `RecordJobSave` sees them go
    // from empty to a value. The history test expects exactly those two entries, `FINALWT,,12.345`
    // and `INITIALWT,,12.000`, after the origin row.
    JobRecord job;
    job.SetJobRecordText(kJob.join("\r\n").toStdString());
    AddJobOrigin(job, {{"2026-12-13T04:00:00+01:00", "ana"}, "pc", "1.1.0.3", "COM5", "/dev/x"});
    const JobRecord downloaded = job;
    job.SetJobValue("FINALWT", "12.345");
    job.SetJobValue("INITIALWT", "12.000");
    RecordJobSave(job, downloaded, {"2026-12-13T04:10:00+01:00", "ana"});
    return QByteArray::fromStdString(JobFileBytes(job));
}

// Parses whole file bytes, checksum and amendment lines included, back into a record so values and
// trail checks can be read from what is on disk.
JobRecord recordOf(const QByteArray& bytes) {
    return JobRecordFromFileBytes(bytes.toStdString());
}

// The AMENDMENT lines of a file.
QList<QByteArray> amendmentLines(const QByteArray& bytes) {
    // Splits on LF only and trims each kept line, which drops the CR of a CRLF line end, so the
    // lines can be found again with `contains` in a later version of the file.
    QList<QByteArray> lines;
    for (const QByteArray& line : bytes.split('\n'))
        if (line.startsWith("AMENDMENT="))
            lines << line.trimmed();
    return lines;
}

// The second program: opens `path` in a job window when `<turns>/<name>.open` appears, says
// so with `<name>.opened`, types `value` into the control `field` and saves when
// `<name>.go` appears. Exit status 0 when the save succeeded.
int jobWindowProcess(const QString& path, const QString& field, const QString& value,
                     const QString& turns, const QString& name) {
    // The exit codes show where the child stopped: 3 means it never got its `.open` turn, 4 means
    // no job window appeared, 5 means it never got its `.go` turn, 6 means the control named
    // `field` was not found, and 1 means the save returned false.
    WindowTestEnv env;
    TfrmVRXLink main;
    main.show();
    if (!waitForFile(turns + "/" + name + ".open"))
        return 3;
    // Queues the answer the file dialog will give, so triggering Open loads `path` without user
    // input.
    env.dialogs.fileAnswers = {path.toStdString()};
    main.actOpen->trigger();
    auto* job = main.findChild<TfrmJob*>();
    if (!job)
        return 4;
    touch(turns + "/" + name + ".opened");
    if (!waitForFile(turns + "/" + name + ".go"))
        return 5;
    auto* edit = job->findChild<QLineEdit*>(field);
    if (!edit)
        return 6;
    // Selecting all first makes the typed value replace the field's text. The Tab that follows
    // moves focus away so the edit is committed before the save.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, value);
    QTest::keyClick(edit, Qt::Key_Tab);
    const bool saved = job->btnSaveClick();
    const auto boxes = env.dialogs.tasks();
    // Prints the number of "Job changed outside" boxes shown during the save. The parent reads
    // this count from stdout and compares it for B only.
    std::cout << std::count_if(boxes.begin(), boxes.end(), [](const ShownDialog& box) {
        return box.task.title == "Job changed outside";
    }) << std::endl;
    return saved ? 0 : 1;
}
} // namespace

// Each test function, and each data row, gets a fresh folder environment and main window from
// `init`, and `cleanup` tears them down again.
class TrailTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> m_env;
    // `cleanup` resets this before `m_env`, so the window goes before the environment it was made
    // in.
    std::unique_ptr<TfrmVRXLink> m_main;

    // The job lives in `caller`, which is also the CLI's working directory, so relative arguments
    // such as `jobs/edited.VLA` resolve inside `caller`.
    QString jobFile() const { return m_env->path("caller/JOB1.VLA"); }

    // Starts this same executable again in `--job-window` mode. Five arguments follow the flag,
    // which with the program name matches `main`'s `argc == 7` check. Stderr is forwarded to this
    // process; stdout is kept back for the box count. The child then waits for its `.open` file
    // before doing anything.
    std::unique_ptr<QProcess> startWindow(const QString& name, const QString& field,
                                          const QString& value) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {"--job-window", jobFile(), field, value, m_env->path("turns"), name});
        return process;
    }

    // `status` stays -1 and the texts stay empty when the CLI does not finish within 60 s.
    struct CliRun {
        int status = -1;
        QString out;
        QStringList errLines;
    };
    // VRXLINK_HOME points the CLI at the test's folder, and LC_ALL=C.UTF-8 fixes the locale for
    // its output. Empty stderr lines are dropped, so a run that wrote nothing to stderr gives an
    // empty list.
    CliRun cli(const QStringList& args) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VRXLINK_HOME", m_env->folder.path());
        environment.insert("LC_ALL", "C.UTF-8");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_env->path("caller"));
        process.start(VRXLINK_CLI, args);
        CliRun run;
        if (!process.waitForFinished(60000))
            return run;
        run.status = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.errLines =
            QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        return run;
    }

    // The jobs of the verify, list and export cases, each one way of leaving a file.
    void writeCaseFiles() {
        // Writes five files into `caller/jobs`. `untouched` is the saved job. `older` is plain job
        // text with no origin, trail or checksum. `edited` has FINALWT changed byte-wise, with its
        // checksum left as it was. `stripped` and `damaged` are built below.
        const QByteArray saved = savedJob();
        writeFile(m_env->path("caller/jobs/untouched.VLA"), saved);
        writeFile(m_env->path("caller/jobs/older.VLA"), kJob.join("\r\n").toLatin1() + "\r\n");
        QByteArray edited = saved;
        writeFile(m_env->path("caller/jobs/edited.VLA"),
                  edited.replace("FINALWT=12.345", "FINALWT=13.000"));
        // Every amendment removed and a value changed, the checksum made again.
        JobRecord stripped = recordOf(saved);
        // Walks backwards, so deleting index `i` never shifts an index still to be visited. With
        // `Count()` equal to 0 the body is never entered.
        for (size_t i = stripped.Count(); i-- > 0;)
            if (stripped.KeyAt(i) == "AMENDMENT")
                stripped.Delete(i);
        stripped.SetJobValue("INITIALWT", "11.000");
        // The old checksum line is deleted first, and the new one is computed over the record's
        // bytes without any RECORDSHA256 line and then appended last.
        stripped.Delete(size_t(stripped.FindJobKey("RECORDSHA256")));
        stripped.Append("RECORDSHA256=" + Sha256Hex(JobFileBytes(stripped)));
        writeFile(m_env->path("caller/jobs/stripped.VLA"),
                  QByteArray::fromStdString(JobFileBytes(stripped)));
        QByteArray damaged = saved;
        // Replaces the first entry's 16-character prefix `AMENDMENT=ENTRY|` (10 + 6 characters)
        // with the same prefix ending in `%`, leaving one history line unreadable. Verify then
        // reports it as "Damaged history line".
        const qsizetype at = damaged.indexOf("AMENDMENT=ENTRY|");
        writeFile(m_env->path("caller/jobs/damaged.VLA"),
                  damaged.replace(at, 16, "AMENDMENT=ENTRY%"));
    }

private slots:
    // `turns` is the folder through which the test and the child processes signal each other with
    // empty files.
    void init() {
        m_env = std::make_unique<WindowTestEnv>();
        QDir(m_env->folder.path()).mkpath("caller/jobs");
        QDir(m_env->folder.path()).mkdir("turns");
        m_main = std::make_unique<TfrmVRXLink>();
        m_main->show();
    }
    void cleanup() {
        m_main.reset();
        m_env.reset();
    }

    // Each step: "o" opens, "s" types and saves, for window A or B, in that order.
    void twoProgramsSavingOneJobLoseNothing_data() {
        // A always types "FA" into the Filter ID field, and B types "SB" into `fieldB`. When both
        // type into Filter ID, the value saved last is the one kept. STATIONCODE is expected to be
        // empty then, since nobody sets it. `boxesOfB` is 1 only when B opened the file before A's
        // save and saves after it.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("fieldB"); // A types the Filter ID
        QTest::addColumn<QString>("finalFilter");
        QTest::addColumn<QString>("finalStation");
        QTest::addColumn<int>("boxesOfB"); // boxes B shows: one when it merged
        QTest::newRow("both open, A saves, then B") << "oA oB sA sB"
                                                    << "edtStationCode"
                                                    << "FA"
                                                    << "SB" << 1;
        QTest::newRow("both open, B saves, then A") << "oA oB sB sA"
                                                    << "edtStationCode"
                                                    << "FA"
                                                    << "SB" << 0;
        QTest::newRow("A saves before B opens") << "oA sA oB sB"
                                                << "edtStationCode"
                                                << "FA"
                                                << "SB" << 0;
        QTest::newRow("B saves before A opens") << "oB sB oA sA"
                                                << "edtStationCode"
                                                << "FA"
                                                << "SB" << 0;
        QTest::newRow("one field, A saves first: B's value stays") << "oA oB sA sB"
                                                                   << "edtFilterID"
                                                                   << "SB"
                                                                   << "" << 1;
        QTest::newRow("one field, B saves first: A's value stays") << "oA oB sB sA"
                                                                   << "edtFilterID"
                                                                   << "FA"
                                                                   << "" << 0;
    }
    // For each step, "o" touches `<name>.open` and waits for `<name>.opened`, while "s" touches
    // `<name>.go` and waits for that child to exit with status 0. After every save, each amendment
    // line the previous save left must still be in the file. The final checks then expect the
    // weights from `savedJob`, a trail not flagged as changed outside, and a matching checksum.
    void twoProgramsSavingOneJobLoseNothing() {
        QFETCH(QString, steps);
        QFETCH(QString, fieldB);
        QFETCH(QString, finalFilter);
        QFETCH(QString, finalStation);
        QFETCH(int, boxesOfB);
        writeFile(jobFile(), savedJob());
        const QString turns = m_env->path("turns");
        // Both children start at once but block on their `.open` files, so the order of events is
        // set by `steps` alone and not by start-up timing.
        const auto a = startWindow("A", "edtFilterID", "FA");
        const auto b = startWindow("B", fieldB, "SB");
        QList<QByteArray> trail;
        for (const QString& step : steps.split(' ')) {
            const QString name = step.mid(1);
            // `step.mid(1)` is "A" or "B", and `step[0]` is 'o' or 's'.
            QProcess* process = name == "A" ? a.get() : b.get();
            if (step[0] == 'o') {
                touch(turns + "/" + name + ".open");
                QVERIFY2(waitForFile(turns + "/" + name + ".opened"), qPrintable(step));
            } else {
                touch(turns + "/" + name + ".go");
                // The child returns right after its save, so its exit marks the file as written.
                QVERIFY(process->waitForFinished(60000));
                QCOMPARE(process->exitCode(), 0);
                const QByteArray after = readFile(jobFile());
                // Every amendment line any save wrote is still there.
                for (const QByteArray& line : trail)
                    QVERIFY2(after.contains(line), line.constData());
                // Replaces `trail` only after the check, so each save is compared against the
                // amendment lines of the save just before it.
                trail = amendmentLines(after);
                if (name == "B")
                    QCOMPARE(QString::fromUtf8(process->readAllStandardOutput()).trimmed(),
                             QString::number(boxesOfB));
            }
        }
        const JobRecord last = recordOf(readFile(jobFile()));
        QCOMPARE(QString::fromStdString(last.GetJobValue("FILTERID")), finalFilter);
        QCOMPARE(QString::fromStdString(last.GetJobValue("STATIONCODE")), finalStation);
        QCOMPARE(QString::fromStdString(last.GetJobValue("FINALWT")), QString("12.345"));
        // Saves by two instances of the program, merged or not, must leave a trail that reads as
        // the program's own work.
        QVERIFY(!CheckJobTrail(last).ChangedOutside);
        QCOMPARE(JobChecksumState(last), TChecksumState::Matches);
    }

    // A text editor changes the file while the job window holds it open with an edit of its
    // own: the save keeps both, records the editor's change and says which field it was.
    void fileEditedWhileTheWindowIsOpen_data() {
        // `from` is replaced by `to` in the file on disk while the window is open, and
        // `windowField` receives `typed`. `key` must then read `expected`, and `caption` must
        // appear both in the box and in History. In the site row both sides change SITENAME, and
        // the window's "West" wins over the editor's "East". In the notes row, `to` adds a NOTE1
        // line.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("windowField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("caption");
        QTest::newRow("weight by hand, filter in the window") << "FINALWT=12.345"
                                                              << "FINALWT=12.900"
                                                              << "edtFilterID"
                                                              << "F-1"
                                                              << "FINALWT"
                                                              << "12.900"
                                                              << "Final Wt";
        QTest::newRow("site by hand, same field in the window") << "SITENAME=North"
                                                                << "SITENAME=East"
                                                                << "edtSiteName"
                                                                << "West"
                                                                << "SITENAME"
                                                                << "West"
                                                                << "Site Name";
        QTest::newRow("notes by hand, operators in the window")
            << "NOTE0=from the unit"
            << "NOTE0=from the unit\r\nNOTE1=by hand"
            << "edtOperators"
            << "Ana"
            << "NOTE1"
            << "by hand"
            << "Notes";
    }
    // The file is changed on disk after the window has loaded it and the text is typed, so the
    // save meets a file different from the one it opened.
    void fileEditedWhileTheWindowIsOpen() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, windowField);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(QString, caption);
        writeFile(jobFile(), savedJob());
        m_env->dialogs.fileAnswers = {jobFile().toStdString()};
        m_main->actOpen->trigger();
        auto* job = m_main->findChild<TfrmJob*>();
        QVERIFY(job);
        auto* edit = job->findChild<QLineEdit*>(windowField);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);

        QByteArray bytes = readFile(jobFile());
        // Guards that the replacement really changes the file; otherwise the save would meet an
        // unchanged file and the row would test nothing.
        QVERIFY(bytes.contains(from.toLatin1()));
        writeFile(jobFile(), bytes.replace(from.toLatin1(), to.toLatin1()));
        // Counted just before the save, so only boxes shown by the save itself are compared.
        const size_t boxesBefore = m_env->dialogs.tasks().size();
        QVERIFY(job->btnSaveClick());

        const JobRecord saved = recordOf(readFile(jobFile()));
        QCOMPARE(QString::fromStdString(saved.GetJobValue(key.toStdString())), expected);
        QCOMPARE(edit->text(), typed);
        // Maps the control to its key: `edtFilterID` to FILTERID, `edtSiteName` to SITENAME, and
        // any other control (here `edtOperators`) to OPERATORS.
        QCOMPARE(
            QString::fromStdString(saved.GetJobValue(windowField == "edtFilterID"   ? "FILTERID"
                                                     : windowField == "edtSiteName" ? "SITENAME"
                                                                                    : "OPERATORS")),
            typed);
        QVERIFY(!CheckJobTrail(saved).ChangedOutside);
        const auto boxes = m_env->dialogs.tasks();
        QCOMPARE(boxes.size(), boxesBefore + 1);
        QVERIFY2(QString::fromStdString(boxes.back().task.content).contains(caption),
                 boxes.back().task.content.c_str());
        // The window shows what the file holds now, and History lists the outside change.
        job->btnHistoryClick();
        // Column 2 holds the change's kind and column 3 the field caption. The change must appear
        // as one "Changed outside" row naming `caption`.
        QTreeWidget* list = job->HistoryView()->lvHistory;
        bool listed = false;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            listed = listed || (list->topLevelItem(r)->text(2) == "Changed outside" &&
                                list->topLevelItem(r)->text(3) == caption);
        QVERIFY(listed);
        QVERIFY(!job->lblChangedOutside->isVisible());
    }

    // A file opened with a hand edit shows the fields named, and its save records the
    // change instead of starting the history afresh.
    void historyRemovedIsNoFreshStart() {
        // `stripped.VLA` has its entries removed and INITIALWT changed. Opening it shows the label
        // naming Final Wt and Initial Wt.
        writeCaseFiles();
        m_env->dialogs.fileAnswers = {m_env->path("caller/jobs/stripped.VLA").toStdString()};
        m_main->actOpen->trigger();
        auto* job = m_main->findChild<TfrmJob*>();
        QVERIFY(job);
        QVERIFY(job->lblChangedOutside->isVisible());
        QCOMPARE(job->lblChangedOutside->text(),
                 QString("This file was changed outside VRX Link since it was last saved: "
                         "Final Wt, Initial Wt"));
        // Saves a screenshot only when VRXLINK_SCREENSHOTS names a folder; otherwise this is
        // skipped.
        if (const QByteArray shot = qgetenv("VRXLINK_SCREENSHOTS"); !shot.isEmpty())
            job->grab().save(QString::fromLocal8Bit(shot) + "/job-changed-outside.png");
        QVERIFY(job->btnSaveClick());
        const QByteArray after = readFile(m_env->path("caller/jobs/stripped.VLA"));
        // The save must neither recreate the removed entries nor start a new history; it adds an
        // OUTSIDE amendment instead, after which the trail is no longer flagged.
        QVERIFY2(!after.contains("AMENDMENT=ENTRY"), after.constData());
        QVERIFY2(after.contains("AMENDMENT=OUTSIDE|"), after.constData());
        QVERIFY(!CheckJobTrail(recordOf(after)).ChangedOutside);
    }

    // A changed file gives status 9 and one line of its absolute path, a tab and the message. A
    // clean file gives status 0 and no output, and the "older" file with no record at all counts
    // as clean.
    void verifyNamesEachJobChangedOutside_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("untouched") << "untouched.VLA" << 0 << "";
        QTest::newRow("older file without a record") << "older.VLA" << 0 << "";
        QTest::newRow("weight edited") << "edited.VLA" << 9 << "changed outside VRX Link: Final Wt";
        QTest::newRow("history removed, checksum made again")
            << "stripped.VLA" << 9 << "changed outside VRX Link: Final Wt, Initial Wt";
        QTest::newRow("amendment damaged")
            << "damaged.VLA" << 9 << "changed outside VRX Link: Final Wt, Damaged history line";
    }
    void verifyNamesEachJobChangedOutside() {
        QFETCH(QString, file);
        QFETCH(int, status);
        QFETCH(QString, said);
        writeCaseFiles();
        const CliRun run = cli({"verify", "jobs/" + file});
        QCOMPARE(run.status, status);
        QCOMPARE(run.errLines, QStringList());
        QCOMPARE(run.out, said.isEmpty() ? QString()
                                         : m_env->path("caller/jobs/" + file) + "\t" + said + "\n");
    }

    // Each CSV row is `Time,Account,Field,Old,New,Kind` after the file path. The origin's New
    // value contains commas and is therefore quoted. `--from 2026-12-13` keeps all three rows,
    // while `--to 2026-12-12` and `--from 2026-12-14` keep none.
    void historyListsOriginEntriesAndAmendments_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("rows");
        const QString file = "jobs/untouched.VLA";
        const QStringList all = {
            "2026-12-13T04:00:00+01:00,ana,,,\"pc, VRX Link 1.1.0.3, COM5 (/dev/x)\",origin",
            "2026-12-13T04:10:00+01:00,ana,FINALWT,,12.345,entry",
            "2026-12-13T04:10:00+01:00,ana,INITIALWT,,12.000,entry"};
        QTest::newRow("every row") << QStringList{} << all;
        QTest::newRow("from the day") << QStringList{"--from", "2026-12-13"} << all;
        QTest::newRow("to the day before") << QStringList{"--to", "2026-12-12"} << QStringList{};
        QTest::newRow("from the day after") << QStringList{"--from", "2026-12-14"} << QStringList{};
    }
    void historyListsOriginEntriesAndAmendments() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, rows);
        writeCaseFiles();
        const CliRun run =
            cli(QStringList{"history", "jobs/untouched.VLA", "--csv", "-"} + options);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.errLines, QStringList());
        // The header line is expected even when the date filter leaves no rows. Lines are split on
        // CRLF.
        QStringList expected = {"File,Time,Account,Field,Old,New,Kind"};
        for (const QString& row : rows)
            expected << m_env->path("caller/jobs/untouched.VLA") + "," + row;
        QCOMPARE(run.out.split("\r\n", Qt::SkipEmptyParts), expected);
    }

    // After a window saves the hand-edited job, its history has 5 lines: the header, the origin,
    // two entries and a last row, with an empty account, recording FINALWT going from 12.345 to
    // 13.000 as "changed outside".
    void historyNamesChangesMadeOutside() {
        writeCaseFiles();
        // A window saves the hand-edited job: its history gains the outside change.
        m_env->dialogs.fileAnswers = {m_env->path("caller/jobs/edited.VLA").toStdString()};
        m_main->actOpen->trigger();
        auto* job = m_main->findChild<TfrmJob*>();
        QVERIFY(job);
        QVERIFY(job->btnSaveClick());
        const CliRun run = cli({"history", "jobs/edited.VLA", "--csv", "-"});
        QCOMPARE(run.status, 0);
        const QStringList lines = run.out.split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines.last().endsWith(",,FINALWT,12.345,13.000,changed outside"),
                 qPrintable(lines.last()));
        // A date in the form `13/12/2026` is rejected with status 2.
        const CliRun bad = cli({"history", "jobs", "--csv", "-", "--from", "13/12/2026"});
        QCOMPARE(bad.status, 2);
    }

    // The Job Library's column names the fields; its quick filter keeps those jobs only.
    void libraryColumnAndQuickFilter() {
        // The main window is destroyed before the settings and `Config.JobDir` point at
        // `caller/jobs`, and a new one is made, so the library opens on that folder. Of the 5
        // jobs, the changed-outside filter keeps 3: edited, stripped and damaged.
        writeCaseFiles();
        m_main.reset();
        m_env->writeSettings("[Settings]\r\nJOBDIR=" + m_env->path("caller/jobs").toStdString() +
                             "\r\n");
        Config.JobDir = m_env->path("caller/jobs").toStdString();
        m_main = std::make_unique<TfrmVRXLink>();
        m_main->show();
        TfrmJobLibrary* library = OpenScannedJobLibrary(*m_main);
        QVERIFY(library);
        const auto& rows = library->Rows();
        const int column = int(TLibraryColumn::ChangedOutside);
        QCOMPARE(rows.headerData(column, Qt::Horizontal).toString(), QString("Changed outside"));
        QCOMPARE(rows.rowCount(), 5);
        auto* filter = library->findChild<QCheckBox*>("chkChangedOutside");
        QVERIFY(filter);
        filter->click();
        QCOMPARE(rows.rowCount(), 3);
        if (const QByteArray shot = qgetenv("VRXLINK_SCREENSHOTS"); !shot.isEmpty()) {
            library->resize(1400, 400);
            library->grdJobs->scrollTo(rows.index(0, column));
            library->grab().save(QString::fromLocal8Bit(shot) + "/library-changed-outside.png");
        }
        QStringList shown;
        for (int r = 0; r < rows.rowCount(); ++r)
            shown << rows.index(r, column).data().toString();
        shown.sort();
        QCOMPARE(shown, (QStringList{"changed outside VRX Link: Final Wt",
                                     "changed outside VRX Link: Final Wt, Damaged history line",
                                     "changed outside VRX Link: Final Wt, Initial Wt"}));
        // A Spanish reader reads the column, and searches it, in Spanish.
        QVERIFY(m_main->siLangDispatcher1.SetActiveLanguage(kLanguageSpanish));
        if (const QByteArray shot = qgetenv("VRXLINK_SCREENSHOTS"); !shot.isEmpty()) {
            QTest::qWait(50); // laid out again for the Spanish texts
            library->grab().save(QString::fromLocal8Bit(shot) + "/library-changed-outside-es.png");
        }
        shown.clear();
        for (int r = 0; r < rows.rowCount(); ++r)
            shown << rows.index(r, column).data().toString();
        shown.sort();
        QCOMPARE(shown,
                 (QStringList{QString::fromUtf8("modificado fuera de VRX Link: Peso Final"),
                              QString::fromUtf8("modificado fuera de VRX Link: Peso Final, Línea "
                                                "del historial dañada"),
                              QString::fromUtf8("modificado fuera de VRX Link: Peso Final, Peso "
                                                "Inicial")}));
        // The filter is switched off again (back to 5 rows) so the searches run over every job.
        // "historial danada" finds the one "dañada" row, showing that accents are ignored.
        filter->click();
        QCOMPARE(rows.rowCount(), 5);
        QTest::keyClicks(library->edtSearch, "historial danada"); // accents aside
        QCOMPARE(rows.rowCount(), 1);
        // Select-all followed by typing replaces the earlier search text. "peso inicial" matches
        // only the stripped job's row.
        QTest::keySequence(library->edtSearch, QKeySequence::SelectAll);
        QTest::keyClicks(library->edtSearch, "peso inicial");
        QCOMPARE(rows.rowCount(), 1);
    }

    // Folder-wide verify lists exactly the three changed jobs and exits with 9. `list
    // --changed-outside` prints a header plus those three rows. The CSV export quotes the stripped
    // job's "yes: FINALWT, INITIALWT" because it contains a comma.
    void verifyListAndExportOfAFolder() {
        writeCaseFiles();
        const CliRun verify = cli({"verify", "jobs"});
        QCOMPARE(verify.status, 9);
        QCOMPARE(verify.out.count('\n'), 3);
        for (const char* name : {"edited.VLA", "stripped.VLA", "damaged.VLA"})
            QVERIFY2(verify.out.contains(QString("/jobs/") + name + "\t"), name);

        const CliRun list = cli({"list", "jobs", "--changed-outside"});
        QCOMPARE(list.status, 0);
        const QStringList lines = list.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].endsWith("\tChanged outside"));
        for (const QString& line : lines.mid(1))
            QVERIFY2(line.contains("\tchanged outside VRX Link"), qPrintable(line));

        const CliRun csv = cli({"export", "jobs", "--csv", "-"});
        QCOMPARE(csv.status, 0);
        QVERIFY2(csv.out.contains("\"yes: FINALWT, INITIALWT\""), qPrintable(csv.out));
    }
};

// The QApplication is made before dispatching, so the child mode has one for its windows. Exactly
// the flag plus five arguments selects the child; anything else runs the tests.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 7 && QString(argv[1]) == "--job-window")
        return jobWindowProcess(argv[2], argv[3], argv[4], argv[5], argv[6]);
    TrailTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrailTest.moc"
