// The job library window against a generated data folder: hundreds of jobs, a subfolder, a
// binary file and a dangling link named like jobs, a name outside ASCII. Counts, filters,
// sorting, opening, rows following saves and other programs' writes, Spanish, and the
// command line's list equal to the window's rows.
#include "JobLibraryWindow.h"
#include "FuseMount.h"
#include "JobFolderMaker.h"
#include "TestFiles.h"
#include "WindowTestEnv.h"
#include "fJobLibrary.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Three hundred generated jobs; with job 1000 under its non-ASCII name the window counts 301, and
// BINARY.VLA and the dangling GONE.VLA make the "2 files not read".
constexpr int kJobs = 300;
// Jobs 1..kJobs, and job 1000 under a name outside ASCII.
QList<int> allJobs() {
    // Mirrors what init writes, so every expected count below is derived from the same list of job
    // numbers the folder holds.
    QList<int> jobs;
    for (int n = 1; n <= kJobs; ++n)
        jobs << n;
    return jobs << 1000;
}
// Expected row count for a filter: how many of the folder's jobs the predicate keeps.
int countJobs(const std::function<bool(int)>& keep) {
    const QList<int> jobs = allJobs();
    return static_cast<int>(std::count_if(jobs.begin(), jobs.end(), keep));
}
// The jobs the test expects at the accented José María site: 1, 6, 11 … 296, which is 60 jobs;
// 1000 % 5 is 0, so the archived job is not among them.
bool atJoseMaria(int n) {
    return n % 5 == 1;
}
// The start date the test expects job n to carry. For example, n = 7 gives 2010-08-08 and n = 1000
// gives 2009-05-21. The earliest, 2009-01-01, needs n to be a multiple of 2, 12 and 28, so it is
// job 84.
QDate startOf(int n) {
    return QDate(2009 + n % 2, 1 + n % 12, 1 + n % 28);
}
// An unreadable or missing file reads as empty, so a comparison fails instead of the test
// stopping.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
// The status label holds rich text; comparing its plain text lets the tests match the "·"
// separator and the words without markup.
QString plain(const QLabel* label) {
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}
} // namespace

// Each test gets a fresh folder, environment and main window from init, and cleanup destroys the
// main window before the environment that owns the folder.
class JobLibraryWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> m_env;
    std::unique_ptr<TfrmVRXLink> m_main;
    QString m_folder;

    // Returns null when no library opens, which each test checks with QVERIFY before going on.
    TfrmJobLibrary* openLibrary() { return OpenScannedJobLibrary(*m_main); }
    // Every cell of every shown row, joined by tabs and sorted, so the window and the command line
    // can be compared whatever order the table is sorted in.
    QStringList windowRows(TfrmJobLibrary* library) {
        QStringList rows;
        const auto& model = library->Rows();
        for (int r = 0; r < model.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model.columnCount(); ++c)
                cells << model.index(r, c).data().toString();
            rows << cells.join('\t');
        }
        rows.sort();
        return rows;
    }
    // Runs the command-line program's "list" on the same folder with the given filters, with
    // VRXLINK_HOME pointed at the test's own folder.
    QStringList cliRows(const QStringList& args) {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VRXLINK_HOME", m_env->folder.path());
        cli.setProcessEnvironment(env);
        cli.start(VRXLINK_CLI, QStringList{"list", m_folder} + args);
        // The sentinel strings make a hung or silent program fail the comparison. An empty list
        // would otherwise equal an empty window.
        if (!cli.waitForFinished(30000))
            return {"did not finish"};
        QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split('\n');
        // Drops the empty piece after the final newline and any blank lines.
        lines.removeAll(QString());
        if (lines.isEmpty())
            return {"no output"};
        lines.removeFirst(); // the header
        lines.sort();
        return lines;
    }

private slots:
    // The folder holds kJobs jobs, job 1000 in a subfolder under a non-ASCII name, a file named
    // like a job whose bytes are not a job, and a link named like a job that points nowhere.
    void init() {
        m_env = std::make_unique<WindowTestEnv>();
        m_folder = m_env->path("JOBS");
        QVERIFY(jobfolder::WriteJobs(m_folder, kJobs));
        writeFile(m_folder + "/archive/Ωtrabajo ñ.vla", jobfolder::JobBytes(1000));
        // The length 12 is given explicitly because the literal holds a NUL: "MODEL=X\r\n" is 9
        // bytes, plus \0, \x01 and \x02.
        writeFile(m_folder + "/BINARY.VLA", QByteArray("MODEL=X\r\n\0\x01\x02", 12));
        // QFile::link(target, name) makes GONE.VLA a symbolic link to missing.VLA, which is never
        // created.
        QVERIFY(QFile::link(m_folder + "/missing.VLA", m_folder + "/GONE.VLA"));
        // The job folder is set before the main window is made, as every test that changes it also
        // does.
        Config.JobDir = m_folder.toStdString();
        m_main = std::make_unique<TfrmVRXLink>();
    }
    void cleanup() {
        m_main.reset();
        m_env.reset();
    }

    // A second Ctrl+L must reuse the open library rather than create another.
    void opensOnceWithCtrlLAndCountsTheJobs() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        QVERIFY(library->isVisible());
        QCOMPARE(library->windowTitle(), "Job Library");
        QCOMPARE(library->focusWidget(), library->edtSearch);
        QCOMPARE(plain(library->lblStatus), QString::fromUtf8("301 jobs · 2 files not read"));
        QVERIFY(library->lblStatus->toolTip().contains("BINARY.VLA"));
        QTest::keyClick(m_main.get(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(m_main->findChildren<TfrmJobLibrary*>().size(), 1);

        // The status line's link is fired directly. It must show exactly one plain message naming
        // both unread files and, for BINARY.VLA, its reason.
        emit library->lblStatus->linkActivated("#notread");
        const auto messages = m_env->dialogs.plainMessages();
        QCOMPARE(messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(messages[0]).contains("/BINARY.VLA: not a job file"));
        QVERIFY(QString::fromStdString(messages[0]).contains("/GONE.VLA: "));
    }

    // Each row's expected count comes from the same predicates the folder was generated with.
    void filtersNarrowAndCombine_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("awaiting");
        QTest::addColumn<bool>("outside");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("expected");
        QTest::newRow("accents and case")
            << "JOSE" << false << false << QDate() << countJobs(atJoseMaria);
        QTest::newRow("awaiting weights")
            << "" << true << false << QDate() << countJobs(jobfolder::AwaitsWeights);
        QTest::newRow("flow outside")
            << "" << false << true << QDate() << countJobs(jobfolder::FlowOutside);
        QTest::newRow("from 2010-06-01")
            << "" << false << false << QDate(2010, 6, 1)
            << countJobs([](int n) { return startOf(n) >= QDate(2010, 6, 1); });
        // The test expects the "Rio Seco" site on every fifth job from the third. The 2009-01-01
        // start removes nothing, because no job starts earlier.
        QTest::newRow("all combined")
            << "rio seco" << true << true << QDate(2009, 1, 1) << countJobs([](int n) {
                   return n % 5 == 3 && jobfolder::AwaitsWeights(n) && jobfolder::FlowOutside(n);
               });
    }
    void filtersNarrowAndCombine() {
        QFETCH(QString, search);
        QFETCH(bool, awaiting);
        QFETCH(bool, outside);
        QFETCH(QDate, from);
        QFETCH(int, expected);
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        // Filters are set as a person would: typing into the search field and clicking the check
        // boxes. The date box is enabled through its check box first.
        QTest::keyClicks(library->edtSearch, search);
        if (awaiting)
            QTest::mouseClick(library->chkAwaitingWeights, Qt::LeftButton);
        if (outside)
            QTest::mouseClick(library->chkFlowOutside, Qt::LeftButton);
        if (from.isValid()) {
            library->chkFrom->setChecked(true);
            library->dtpFrom->setDate(from);
        }
        QCOMPARE(library->Rows().rowCount(), expected);
        // With a filter active, the status line reads "N of 301 jobs"; the unread files still
        // count.
        QCOMPARE(plain(library->lblStatus),
                 QString::fromUtf8("%1 of 301 jobs · 2 files not read").arg(expected));

        // The command line keeps the same rows with the same filters.
        QStringList args;
        // The command-line flags are built from the same row, so both sides use exactly the same
        // filters.
        if (!search.isEmpty())
            args << "--search" << search;
        if (awaiting)
            args << "--awaiting-weights";
        if (outside)
            args << "--flow-outside";
        if (from.isValid())
            args << "--from" << from.toString(Qt::ISODate);
        QCOMPARE(cliRows(args), windowRows(library));
    }

    void theCommandLineListsTheWindowsRows() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        const QStringList rows = windowRows(library);
        // Only the 301 jobs become rows; the two unread files do not.
        QCOMPARE(rows.size(), kJobs + 1);
        QCOMPARE(cliRows({}), rows);
    }

    void sortsNumbersAsNumbersAndDatesAsDates() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        QHeaderView* header = library->grdJobs->horizontalHeader();
        const auto clickHeader = [header](TLibraryColumn column) {
            const int section = static_cast<int>(column);
            // The click lands 5 pixels inside the section's left edge and 5 down, which is inside
            // the header for any column width.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(section) + 5, 5));
        };
        clickHeader(TLibraryColumn::FinalWt);
        const auto& rows = library->Rows();
        QCOMPARE(header->sortIndicatorSection(), int(TLibraryColumn::FinalWt));
        double last = -1;
        int withWeight = 0;
        for (int r = 0; r < rows.rowCount(); ++r) {
            // Rows without a final weight are skipped. Only weighed rows must rise in order.
            if (!rows.RowAt(r).FinalWt)
                continue;
            QVERIFY2(*rows.RowAt(r).FinalWt >= last, qPrintable(QString::number(r)));
            last = *rows.RowAt(r).FinalWt;
            ++withWeight;
        }
        // More than half the jobs must carry a weight, so the ordering check covers many rows.
        QVERIFY(withWeight > kJobs / 2);
        QVERIFY(last > 160.0); // "162.000" after "99.000" would sort first as text

        clickHeader(TLibraryColumn::StartDate);
        QDate lastDate;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QVERIFY(rows.RowAt(r).StartDate >= lastDate);
            lastDate = rows.RowAt(r).StartDate;
        }
        // Job 84's start date, as traced in startOf, must come first.
        QCOMPARE(rows.RowAt(0).StartDate, QDate(2009, 1, 1));
    }

    void enterOpensTheJobAndASaveUpdatesItsRow() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        // "J7" matches at least one job code. Down moves the focus from the search field into the
        // table, and Return opens row 0's job.
        QTest::keyClicks(library->edtSearch, "J7");
        QVERIFY(library->Rows().rowCount() >= 1);
        const QString file = library->Rows().RowAt(0).FilePath;
        QTest::keyClick(library->edtSearch, Qt::Key_Down);
        QCOMPARE(library->focusWidget(), library->grdJobs);
        QTest::keyClick(library->grdJobs, Qt::Key_Return);
        auto* job = m_main->findChild<TfrmJob*>();
        QVERIFY(job);
        QVERIFY(job->isVisible());
        QCOMPARE(job->findChild<QLineEdit*>("edtJobCode")->text(),
                 library->Rows().RowAt(0).Text(TLibraryColumn::JobCode));

        job->findChild<QLineEdit*>("edtSiteName")->setText("Saved Site");
        QVERIFY(job->btnSaveClick());
        // The row is found again by file path, because a save may re-sort or rebuild the rows.
        const int row = library->Library().RowOfFile(file);
        QVERIFY(QTest::qWaitFor([&] { return library->Library().Row(row).Site() == "Saved Site"; },
                                5000));
        // A save must update the existing row, not add one.
        QCOMPARE(library->Library().rowCount(), kJobs + 1);
    }

    void aFileWrittenByAnotherProgramUpdatesItsRow() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        const QString file = m_folder + "/JOB000002.VLA";
        // Job 2 is a Harbour Road job (n % 5 == 2), so its generated bytes hold that site line.
        // The copy through cp makes the write come from another process.
        QByteArray bytes = jobfolder::JobBytes(2);
        bytes.replace("SITENAME=Harbour Road", "SITENAME=Written Elsewhere");
        writeFile(m_env->path("incoming.VLA"), bytes);
        QCOMPARE(QProcess::execute("cp", {m_env->path("incoming.VLA"), file}), 0);
        const int row = library->Library().RowOfFile(file);
        QVERIFY(QTest::qWaitFor(
            [&] { return library->Library().Row(row).Site() == "Written Elsewhere"; }, 5000));

        // A job file that another program puts into the folder becomes a row, one that goes
        // away leaves.
        QCOMPARE(QProcess::execute("cp", {m_env->path("incoming.VLA"), m_folder + "/NEW.VLA"}), 0);
        // NEW.VLA joins the 301 rows, giving kJobs + 2.
        QVERIFY(QTest::qWaitFor([&] { return library->Library().rowCount() == kJobs + 2; }, 5000));
        QVERIFY(QFile::remove(m_folder + "/GONE.VLA"));
        // Removing the dangling link leaves BINARY.VLA as the only skipped file, and the status
        // uses the singular "1 file".
        QVERIFY(QTest::qWaitFor([&] { return library->Skipped().size() == 1; }, 5000));
        QCOMPARE(plain(library->lblStatus), QString::fromUtf8("302 jobs · 1 file not read"));
    }

    // A data folder whose changes cannot be followed (here a file, not a folder) is one line
    // of the list of what is not read, with the system's reason, once its scan is over: no
    // box stops the person, however many folders there are.
    void aDataFolderThatCannotBeWatchedIsTold() {
        // The job folder is changed while no main window exists, and a new window is made
        // afterwards, as init does.
        m_main.reset();
        Config.JobDir = (m_folder + "/BINARY.VLA").toStdString();
        m_main = std::make_unique<TfrmVRXLink>();
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        // No task box may appear; the failure must go only into the list of skipped files.
        QVERIFY(m_env->dialogs.tasks().empty());
        QStringList lines;
        for (const TLibrarySkip& skip : library->Skipped())
            lines << skip.FilePath + ": " + skip.Reason;
        // "Not a directory" is the system's text for a watch placed on a plain file.
        QVERIFY2(lines.contains(m_folder +
                                "/BINARY.VLA: its changes cannot be followed: Not a directory"),
                 qPrintable(lines.join('\n')));
        emit library->lblStatus->linkActivated("#notread");
        QVERIFY(QString::fromStdString(m_env->dialogs.plainMessages().back())
                    .contains("its changes cannot be followed"));
    }

    // Folders too deep to be watched (their paths longer than the system takes) are each one
    // line of the list, not a box each.
    void foldersTooDeepToWatchAreLinesNotBoxes() {
        // Nested folders made one below the other, past the system's longest path.
        const QString name(250, QChar('d'));
        // Each level is created and opened relative to the descriptor of the one above it. Every
        // call therefore takes a single 250-character name, well inside the system's limit for one
        // name, while the whole path grows past its limit for a full path.
        QString deep = m_folder + "/deep";
        QVERIFY(QDir().mkpath(deep));
        int fd = ::open(QFile::encodeName(deep).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        int levels = 0;
        // Each level adds 251 characters, and the loop stops once the path reaches 6000
        // characters.
        for (; deep.size() < 6000; ++levels) {
            QVERIFY(::mkdirat(fd, QFile::encodeName(name).constData(), 0755) == 0);
            const int next =
                ::openat(fd, QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
            QVERIFY(fd >= 0);
            deep += "/" + name;
        }
        ::close(fd);
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        // More than two skipped entries means the two bad files plus at least one folder. The
        // short wait then gives any late box time to show before the check that none did.
        QVERIFY(QTest::qWaitFor([&] { return library->Skipped().size() > 2; }, 5000));
        QTest::qWait(200);
        QVERIFY(m_env->dialogs.tasks().empty());
        int tooLong = 0;
        for (const TLibrarySkip& skip : library->Skipped())
            tooLong += skip.Reason.contains("too long");
        QVERIFY2(tooLong >= 1, qPrintable(QString::number(library->Skipped().size())));
        // The deep folders hold no jobs, so the row count stays at 301.
        QCOMPARE(library->Library().rowCount(), kJobs + 1);
        // Removed by a tool that walks down by folder, not by whole path.
        QCOMPARE(QProcess::execute("rm", {"-rf", m_folder + "/deep"}), 0);
    }

    // A data folder on a FUSE mount (as an SMB or NFS share is) is looked at every interval,
    // which the status line says; a job another computer writes behind the mount appears.
    void aSharedFolderIsCheckedAndSaysSo() {
        // The test fails rather than skips when bindfs is absent; it skips only when the system
        // refuses the mount.
        QVERIFY2(HaveBindfs(), "bindfs is missing: scripts/setup-machine installs it");
        const QString mount = m_env->path("share");
        QVERIFY(QDir().mkpath(mount));
        FuseMount fuse(m_folder, mount);
        if (!fuse.Mounted())
            QSKIP(qPrintable("the system refuses a FUSE mount: " + fuse.Error()));
        m_main.reset();
        Config.JobDir = mount.toStdString();
        // A one-second interval; the status line must state it as "checked every 1 s".
        Config.LibraryCheckSeconds = 1;
        m_main = std::make_unique<TfrmVRXLink>();
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        QVERIFY2(
            plain(library->lblStatus).startsWith(QString::fromUtf8("301 jobs · checked every 1 s")),
            qPrintable(plain(library->lblStatus)));
        // The file is written into the source folder behind the mount, not through the mount. It
        // has to be found by the periodic check, and it must be found within about four intervals.
        writeFile(m_folder + "/BEHIND.VLA", jobfolder::JobBytes(5));
        QVERIFY(QTest::qWaitFor([&] { return library->Library().rowCount() == kJobs + 2; }, 4000));
        // The new row's path is under the mount, the folder the library was given.
        QVERIFY(library->Library().RowOfFile(mount + "/BEHIND.VLA") >= 0);
        m_main.reset(); // the library's watches go before the mount
    }

    // A date typed in ISO form into a date box is the date typed, parts of one or two digits.
    void dateBoxesTakeIsoDatesAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("whole") << "2023-01-01" << QDate(2023, 1, 1);
        QTest::newRow("end of year") << "2010-12-31" << QDate(2010, 12, 31);
        // One-digit month and day parts must still land in their sections.
        QTest::newRow("short month and day") << "2009-6-5" << QDate(2009, 6, 5);
        // Eight digits with no separators must fill year, month and day in turn.
        QTest::newRow("digits only") << "20100203" << QDate(2010, 2, 3);
    }
    void dateBoxesTakeIsoDatesAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        // Both boxes are enabled through their check boxes, so typing changes the dates.
        library->chkFrom->setChecked(true);
        library->chkTo->setChecked(true);
        for (QDateEdit* box : {library->dtpFrom, library->dtpTo}) {
            box->setFocus(Qt::TabFocusReason);
            // Selecting the year section makes typing start from the year, as a person tabbing in
            // would.
            box->setSelectedSection(QDateTimeEdit::YearSection);
            QTest::keyClicks(box, typed);
            QCOMPARE(box->date(), date);
        }
    }

    // With the table focused, Ctrl+Down sorts by the current cell's column from the highest,
    // Ctrl+Up from the lowest; the header shows it.
    void sortsFromTheKeyboard() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        QTableView* table = library->grdJobs;
        table->setFocus();
        const int weight = int(TLibraryColumn::FinalWt);
        // The current cell, in any row of the weight column, decides the column that Ctrl+Down
        // sorts by.
        table->setCurrentIndex(library->Rows().index(3, weight));
        QTest::keyClick(table, Qt::Key_Down, Qt::ControlModifier);
        QHeaderView* header = table->horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), weight);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        const auto& rows = library->Rows();
        // In a descending sort a weighed row comes first. Each adjacent pair is then checked with
        // the library's own row comparison.
        QVERIFY(rows.RowAt(0).FinalWt.has_value());
        for (int r = 1; r < rows.rowCount(); ++r)
            QVERIFY(CompareLibraryRows(rows.RowAt(r - 1), rows.RowAt(r), TLibraryColumn::FinalWt) >=
                    0);
        const int site = int(TLibraryColumn::SiteName);
        table->setCurrentIndex(library->Rows().index(0, site));
        QTest::keyClick(table, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(header->sortIndicatorSection(), site);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // The ascending site sort must put the accented "Estación José María" first, the same site
        // the "JOSE" search matches.
        QCOMPARE(rows.RowAt(0).Site(), QString::fromUtf8("Estación José María"));
    }

    // Files arriving one after another with the Trends view open are drawn once they settle,
    // not once each.
    void trendsRedrawOncePerSettledChange() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        TfrmTrends* trends = library->OpenTrends();
        QVERIFY(QTest::qWaitFor([&] { return !library->TrendsPending(); }, 10000));
        int drawn = 0;
        // Counting starts only after the first drawing has settled, so only redraws caused by the
        // 30 new files are counted.
        connect(trends, &TfrmTrends::Drawn, trends, [&drawn] { ++drawn; });
        for (int n = 0; n < 30; ++n) {
            writeFile(m_folder + QString("/LATE%1.VLA").arg(n), jobfolder::JobBytes(400 + n));
            // The files arrive about 5 ms apart, closer together than the drawings the test
            // allows.
            QTest::qWait(5);
        }
        QVERIFY(
            QTest::qWaitFor([&] { return library->Library().rowCount() == kJobs + 31; }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return !library->TrendsPending(); }, 10000));
        // One to three drawings for thirty files shows they were drawn together rather than once
        // each.
        QVERIFY2(drawn >= 1 && drawn <= 3, qPrintable(QString::number(drawn)));
        size_t points = 0;
        for (const TTrendSeries& s : trends->chtTrend->Data().Series)
            points += s.Points.size();
        // Unweighed jobs add no point, including any among the first 301.
        QCOMPARE(int(points), countJobs([](int n) { return !jobfolder::AwaitsWeights(n); }) + 30 -
                                  6); // LATE: jobs 400..429, six of them unweighed
    }

    void theChosenJobsGoToOneCsvTableAndOnePdf() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        QTest::keyClicks(library->edtSearch, "harbour");
        library->grdJobs->selectAll();
        const int chosen = library->Rows().rowCount();
        // Harbour Road is n % 5 == 2, which is jobs 2 to 297: 60 jobs.
        QCOMPARE(chosen, countJobs([](int n) { return n % 5 == 2; }));

        const QString csv = m_env->path("chosen.csv");
        // Each click takes its file from the next queued answer of the scripted dialogs.
        m_env->dialogs.fileAnswers.push_back(csv.toStdString());
        library->btnExportCsv->click();
        // Lines end in CRLF. The header plus one line per chosen job gives chosen + 1 lines.
        const QStringList lines =
            QString::fromUtf8(readFile(csv)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), chosen + 1);
        QVERIFY(lines[0].contains("JOBFILE,JOBDIR,NAME,MODEL"));
        QVERIFY(lines[0].contains(",DELTAWT,ACTCONC,STDCONC,FLOWDEV,FLOWCHECK"));
        QVERIFY(lines[1].contains("Harbour Road"));

        // The workbook, offered first, read back by a spreadsheet reader.
        const QString xlsx = m_env->path("chosen.xlsx");
        m_env->dialogs.fileAnswers.push_back(xlsx.toStdString());
        // The same button is clicked again, now answered with an .xlsx path; "PK\x03\x04" is the
        // start of the zip container a workbook is stored in.
        library->btnExportCsv->click();
        QVERIFY(readFile(xlsx).startsWith("PK\x03\x04"));
        QProcess cells;
        cells.start("/usr/bin/python3", {XLSX_CELLS_SCRIPT, xlsx});
        QVERIFY(cells.waitForFinished(60000));
        const QStringList read = QString::fromUtf8(cells.readAllStandardOutput()).split('\n');
        // The reader script prints one "cell" line per cell. Column A must hold the header plus
        // one cell per chosen job, and every chosen job must have a Harbour Road text cell.
        QCOMPARE(read.filter(QRegularExpression("^cell\tA\\d+\t")).size(), chosen + 1);
        QVERIFY(read.contains("cell\tA1\ttext\tJOBFILE"));
        QVERIFY(read.filter(QRegularExpression("\ttext\tHarbour Road$")).size() == chosen);

        const QString pdf = m_env->path("chosen.pdf");
        m_env->dialogs.fileAnswers.push_back(pdf.toStdString());
        library->btnPrintPdf->click();
        QVERIFY(readFile(pdf).startsWith("%PDF"));
        // Both saves must succeed without any task box.
        QVERIFY(m_env->dialogs.tasks().empty());

        library->grdJobs->clearSelection();
        library->btnExportCsv->click();
        // With nothing chosen, the export shows only this plain message.
        QCOMPARE(m_env->dialogs.plainMessages().back(), "Choose one or more jobs first.");
    }

    // A table or a PDF that cannot be saved says which file and why, and replaces nothing.
    void anExportThatCannotBeSavedSaysWhichFileAndWhy_data() {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("table, read-only file") << false << "old.csv"
                                               << "the file is read-only";
        // Every write to /dev/full fails with "No space left on device", which tests a failure
        // partway through writing.
        QTest::newRow("table, full device") << false << "/dev/full"
                                            << "No space left on device";
        QTest::newRow("PDF, read-only file") << true << "old.pdf"
                                             << "the file is read-only";
        QTest::newRow("PDF, full device") << true << "/dev/full"
                                          << "No space left on device";
    }
    void anExportThatCannotBeSavedSaysWhichFileAndWhy() {
        QFETCH(bool, pdf);
        QFETCH(QString, target);
        QFETCH(QString, reason);
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        library->grdJobs->selectAll();
        const QString path = target.startsWith('/') ? target : m_env->path(target);
        // A relative target becomes an existing file with known contents, then is made read-only,
        // so the test can show the export replaced nothing.
        if (!target.startsWith('/')) {
            writeFile(path, "old bytes");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
        }
        m_env->dialogs.fileAnswers.push_back(path.toStdString());
        (pdf ? library->btnPrintPdf : library->btnExportCsv)->click();
        const auto boxes = m_env->dialogs.tasks();
        // Exactly one box must appear, naming the full path and the reason.
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(QString::fromStdString(boxes[0].task.instruction),
                 "Unable to save " + path + ": " + reason);
        // /dev/full has no contents to compare, so only real files are checked.
        if (!target.startsWith('/'))
            QCOMPARE(readFile(path), QByteArray("old bytes"));
    }

    void theStatusLineSpeaksSpanish() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        // Switching the language on the main window must retitle the already open library, its
        // status line, the table header and the main window's button.
        QVERIFY(m_main->siLangDispatcher1.SetActiveLanguage(kLanguageSpanish));
        QCOMPARE(library->windowTitle(), "Biblioteca de trabajos");
        QCOMPARE(plain(library->lblStatus),
                 QString::fromUtf8("301 trabajos · 2 archivos no leídos"));
        QCOMPARE(library->Rows().headerData(0, Qt::Horizontal).toString(), "Archivo");
        const auto* command = m_main->findChild<QPushButton*>("btnJobLibrary");
        QCOMPARE(command->text(), "Biblioteca de trabajos (Ctrl+L)");
        // The lowercase, unaccented search matches the same 60 José María jobs in Spanish.
        QTest::keyClicks(library->edtSearch, "jose");
        QCOMPARE(plain(library->lblStatus),
                 QString::fromUtf8("%1 de 301 trabajos · 2 archivos no leídos")
                     .arg(countJobs(atJoseMaria)));
        // With only out-of-tolerance rows left, row 0's flow column must carry the Spanish suffix.
        library->chkFlowOutside->setChecked(true);
        const int flow = static_cast<int>(TLibraryColumn::FlowVsSet);
        QVERIFY(library->Rows().index(0, flow).data().toString().endsWith(", fuera de tolerancia"));
    }
};

// Creates the application and runs every private slot, with init and cleanup around each test.
QTEST_MAIN(JobLibraryWindowTest)
#include "JobLibraryWindowTest.moc"
