/*
 * Qt Test cases for the job window (TfrmJob), driven through the main window (TfrmVRXLink) exactly
 * as an operator would use it. init builds a fresh WindowTestEnv before the main window, and
 * cleanup destroys them in reverse order, so each test function starts with an empty folder and no
 * scripted dialog answers. A test opens a job in one of two ways: as a download, by setting its
 * record text directly, or by writing a file and triggering Open Job with a scripted file-dialog
 * answer. It then types keys, clicks buttons or picks menu actions. Finally it checks labels,
 * saved file lines, the dialogs the environment recorded, History rows, or text extracted from a
 * printed PDF.
 */
#include "DesktopPalette.h"
#include "JobHistoryView.h"
#include "NotesEdit.h"
#include "ScreenReader.h"
#include "TestFiles.h"
#include "Theme.h"
#include "WindowTestEnv.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <pwd.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

namespace {
// Reads the text of the window's QLabel with this object name; the label must exist, because the
// result of findChild is used without a check.
QString cell(const TfrmJob* job, const char* name) {
    return job->findChild<QLabel*>(name)->text();
}

// Returns the named QLineEdit, or null if the window has none; callers pass the result straight to
// QTest or read its text.
QLineEdit* field(const TfrmJob* job, const char* name) {
    return job->findChild<QLineEdit*>(name);
}

// Lets windows closed with delete-on-close go away.
void flushDeletes() {
    // Runs the pending deleteLater requests, so a QPointer to a window that closed itself reads as
    // null right after the key that closed it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const QStringList kWeighable = {"NAME=VRX VELA Air Sampling System", "VERSION=1.2.01", "SN=00099",
                                "M3A=24.0", "M3S=23.5"};
} // namespace

// One test object serves every test function; init and cleanup give each function its own
// environment and main window.
class JobWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> m_env;
    // Every job window is created as a child of this window, so resetting it in cleanup also
    // destroys the jobs a test left open.
    std::unique_ptr<TfrmVRXLink> m_main;

    // Opens a job window on a record as the download command does: unsaved, to be saved as
    // JOB1.VLA in the test's folder.
    TfrmJob* openDownloaded(QStringList lines) {
        // Sets the save target to JOB1.VLA in the environment's folder, which is where jobFile()
        // looks; the window itself still starts unsaved.
        lines << "JOBFILE=JOB1.VLA"
              << "JOBDIR=" + m_env->folder.path();
        // Parented to the main window so that findChildren in the other helpers, and the
        // destruction in cleanup, both include it.
        auto* job = new TfrmJob(m_main.get());
        job->JobData.SetJobRecordText(recordText(lines));
        job->show();
        return job;
    }

    // Writes a job file and opens it with Open Job.
    TfrmJob* openFile(const QString& name, const QStringList& lines) {
        // The scripted answer makes the Open Job file dialog return this path without showing
        // anything.
        writeFile(m_env->path(name), QByteArray::fromStdString(recordText(lines)));
        m_env->dialogs.fileAnswers = {m_env->path(name).toStdString()};
        const auto before = m_main->findChildren<TfrmJob*>();
        m_main->actOpen->trigger();
        const auto after = m_main->findChildren<TfrmJob*>();
        // Open Job adds a window only on success, so a count that did not grow by exactly one
        // means the open failed; the test then gets null and its QVERIFY(job) fails instead of
        // touching a stale window.
        return after.size() == before.size() + 1 ? after.back() : nullptr;
    }

    // The rows of the job's History view, each as its cells joined by "|".
    static QStringList historyRows(TfrmJob* job) {
        // Clicking History fills the view from the job's data, so its list is read only after this
        // click.
        job->btnHistory->click();
        QTreeWidget* list = job->HistoryView()->lvHistory;
        QStringList rows;
        // For example, a row whose cells are a time, a user, "Entered", "Final Wt", an empty old
        // value and "12.345" becomes "time|user|Entered|Final Wt||12.345"; the tests match on
        // these joined strings.
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(r)->text(c);
            rows << cells.join('|');
        }
        return rows;
    }

    // Opens a saved job file with Open Job.
    TfrmJob* openSaved(const QString& path) {
        // Same as openFile, but for a file that already exists, such as one a job window saved
        // earlier in the test.
        m_env->dialogs.fileAnswers = {path.toStdString()};
        const auto before = m_main->findChildren<TfrmJob*>();
        m_main->actOpen->trigger();
        const auto after = m_main->findChildren<TfrmJob*>();
        return after.size() == before.size() + 1 ? after.back() : nullptr;
    }

    // The file a window from openDownloaded saves to.
    QString jobFile() const { return m_env->path("JOB1.VLA"); }

private slots:
    void init() {
        // The environment comes first because the main window and its jobs use its folder and
        // dialog answers while they live.
        m_env = std::make_unique<WindowTestEnv>();
        m_main = std::make_unique<TfrmVRXLink>();
        m_main->show();
    }
    void cleanup() {
        // The main window, and with it every job window, goes before the environment it depends
        // on.
        m_main.reset();
        m_env.reset();
    }

    // The average flow against the set flow, under the flows, with the mark in words a
    // screen reader reads when it is outside the settings' tolerance.
    void showsFlowCheck_data() {
        // Flow deviation is (FLOWAVG − QSET) / QSET. For 4.29 against 5.00 that is −0.71 / 5.00 =
        // −14.2 %, beyond ±5 %, so the line adds the mark. 5.20 gives +4.0 %, within the
        // tolerance. 5.25 gives exactly +5.0 % and is still shown without the mark, so the bound
        // itself counts as within. A missing or zero set flow, or an average that is not a number,
        // leaves the line empty.
        QTest::addColumn<QStringList>("flows");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<QString>("shown");
        // The negative figure uses the Unicode minus sign, not an ASCII hyphen, so the expected
        // text must use it too.
        const QString minus = QString(QChar(0x2212));
        const QString plusMinus = QString(QChar(0x00B1));
        QTest::newRow("sample summary, outside")
            << QStringList{"QSET=5.00", "FLOWAVG=4.29"} << 5.0
            << "Flow vs set: " + minus + "14.2 %, outside tolerance (" + plusMinus + "5 %)";
        QTest::newRow("within") << QStringList{"QSET=5.00", "FLOWAVG=5.20"} << 5.0
                                << "Flow vs set: +4.0 %";
        QTest::newRow("exactly the tolerance")
            << QStringList{"QSET=5.00", "FLOWAVG=5.25"} << 5.0 << "Flow vs set: +5.0 %";
        QTest::newRow("tighter tolerance from the settings")
            << QStringList{"QSET=5.00", "FLOWAVG=5.20"} << 3.5
            << "Flow vs set: +4.0 %, outside tolerance (" + plusMinus + "3.5 %)";
        QTest::newRow("no set flow") << QStringList{"FLOWAVG=4.29"} << 5.0 << "";
        QTest::newRow("zero set flow") << QStringList{"QSET=0", "FLOWAVG=4.29"} << 5.0 << "";
        QTest::newRow("unreadable average") << QStringList{"QSET=5.00", "FLOWAVG=n/a"} << 5.0 << "";
    }
    void showsFlowCheck() {
        QFETCH(QStringList, flows);
        QFETCH(double, tolerance);
        QFETCH(QString, shown);
        // The tolerance comes from the settings, so it is changed before the window opens.
        Config.FlowTolerance = tolerance;
        TfrmJob* job = openDownloaded(kWeighable + flows);
        auto* check = job->findChild<QLabel*>("lblFlowCheck");
        QVERIFY(check);
        QCOMPARE(check->text(), shown);
        QCOMPARE(check->accessibleDescription(), shown);
        // A screen reader reads what the line shows, the figure and the mark included, and
        // reads it in the language the window shows.
        QCOMPARE(ScreenReaderName(check), shown.isEmpty() ? QString("Flow vs set:") : shown);
        // The language is switched while the window is open, so the name must follow it live: in
        // Spanish it keeps the figure and the mark and changes only the words.
        m_main->siLangDispatcher1.SetActiveLanguage(kLanguageSpanish);
        QVERIFY(ScreenReaderName(check).startsWith("Flujo frente al fijado:"));
        QCOMPARE(ScreenReaderName(check).contains("fuera de tolerancia"),
                 shown.contains("outside tolerance"));
        QCOMPARE(ScreenReaderName(check),
                 check->text().isEmpty() ? "Flujo frente al fijado:" : check->text());
        // Switching back must restore the English name exactly.
        m_main->siLangDispatcher1.SetActiveLanguage(kLanguageEnglish);
        QCOMPARE(ScreenReaderName(check), shown.isEmpty() ? QString("Flow vs set:") : shown);
        QVERIFY(check->isVisible());
        // A look at the window as the operator sees it.
        const QString shots = qEnvironmentVariable("JOB_WINDOW_SHOT_DIR");
        if (!shots.isEmpty())
            job->grab().save(shots + "/job-" + QString(QTest::currentDataTag()).replace(' ', '-') +
                             ".png");
    }

    // What a screen reader announces, read through Qt's accessibility interface: fields by
    // their captions, value cells by their row and column captions and their value, in the
    // language the window shows.
    void screenReaderNamesFollowTheCaptions_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected");
        // Each entry is an object name, "=", and the name a screen reader should announce. Value
        // cells combine a caption with the record's value, so BPMAX=760 gives "BP Max: 760".
        QTest::newRow("English")
            << 1 << QStringList{"edtJobCode=Job Code:", "edtFinalWt=Final Wt",
                                "memNotes=Notes:",      "lblVersion=Version: 1.2.01",
                                "dspBPMax=BP Max: 760", "dspStartDate=Start Date: 01/21/09"};
        QTest::newRow("Spanish") << 2
                                 << QStringList{QString::fromUtf8("edtJobCode=Código del Trabajo:"),
                                                "edtFinalWt=Peso Final",
                                                "memNotes=Notas:",
                                                QString::fromUtf8("lblVersion=Versión: 1.2.01"),
                                                QString::fromUtf8("dspBPMax=BP Máximo: 760"),
                                                "dspStartDate=Comienzo Fecha: 01/21/09"};
    }
    void screenReaderNamesFollowTheCaptions() {
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        // The language is set before the window opens, so its captions are built in that language
        // from the start.
        m_main->siLangDispatcher1.SetActiveLanguage(language);
        TfrmJob* job = openDownloaded(kWeighable + QStringList{"BPMAX=760", "STARTDATE=01/21/09"});
        QCOMPARE(ScreenReaderNames(job, expected), expected);
        // The language is switched back so the next test starts in English.
        m_main->siLangDispatcher1.SetActiveLanguage(1);
    }

    // Shown cells end in two blanks. The gain is final minus initial weight, and each
    // concentration is that gain per volume, times 1000. A missing volume reads as "N/A"; a zero,
    // unreadable or absent M3A, or an empty M3S, gives "ERR" in that volume's cell only. With
    // empty weights the gain and both concentrations show 0.000 even though the volumes are tiny.
    void weightsGiveGainAndConcentrations_data() {
        QTest::addColumn<QStringList>("volumes");
        QTest::addColumn<QString>("finalWt");
        QTest::addColumn<QString>("initialWt");
        QTest::addColumn<QString>("deltaWt");
        QTest::addColumn<QString>("actConc");
        QTest::addColumn<QString>("stdConc");
        QTest::addColumn<QString>("m3s");
        const QStringList both = {"M3A=24.0", "M3S=23.5"};
        QTest::newRow("weighed filter") << both << "1.250"
                                        << "1.000"
                                        << "0.250  "
                                        << "10.417  "
                                        << "10.638  "
                                        << "23.5";
        QTest::newRow("fresh download, empty weights")
            << QStringList{"M3A=0.001", "M3S=0.002"} << ""
            << ""
            << "0.000  "
            << "0.000  "
            << "0.000  "
            << "0.002";
        QTest::newRow("negative gain") << both << "1.000"
                                       << "1.250"
                                       << "-0.250  "
                                       << "-10.417  "
                                       << "-10.638  "
                                       << "23.5";
        QTest::newRow("no M3S") << QStringList{"M3A=24.0"} << "1.250"
                                << "1.000"
                                << "0.250  "
                                << "10.417  "
                                << "N/A  "
                                << "N/A";
        QTest::newRow("M3A 0") << QStringList{"M3A=0", "M3S=23.5"} << "1.250"
                               << "1.000"
                               << "0.250  "
                               << "ERR  "
                               << "10.638  "
                               << "23.5";
        QTest::newRow("M3A abc") << QStringList{"M3A=abc", "M3S=23.5"} << "1.250"
                                 << "1.000"
                                 << "0.250  "
                                 << "ERR  "
                                 << "10.638  "
                                 << "23.5";
        QTest::newRow("M3A absent") << QStringList{"M3S=23.5"} << "1.250"
                                    << "1.000"
                                    << "0.250  "
                                    << "ERR  "
                                    << "10.638  "
                                    << "23.5";
        QTest::newRow("M3S empty") << QStringList{"M3A=24.0", "M3S="} << "1.250"
                                   << "1.000"
                                   << "0.250  "
                                   << "10.417  "
                                   << "ERR  "
                                   << "";
        // When the record has two M3A lines, only the first, 24.0, is used.
        QTest::newRow("two M3A lines, the first counts")
            << QStringList{"M3A=24.0", "M3A=12.0", "M3S=23.5"} << "1.250"
            << "1.000"
            << "0.250  "
            << "10.417  "
            << "10.638  "
            << "23.5";
        // Blanks around the volumes are ignored for the arithmetic, but lblM3S shows M3S as
        // stored, trailing blanks included; the whole number "1" typed as the initial weight still
        // gives a gain of 0.250.
        QTest::newRow("volumes with blanks") << QStringList{"M3A= 24.0 ", "M3S=23.5  "} << "1.250"
                                             << "1"
                                             << "0.250  "
                                             << "10.417  "
                                             << "10.638  "
                                             << "23.5  ";
    }
    void weightsGiveGainAndConcentrations() {
        QFETCH(QStringList, volumes);
        QFETCH(QString, finalWt);
        QFETCH(QString, initialWt);
        QFETCH(QString, deltaWt);
        QFETCH(QString, actConc);
        QFETCH(QString, stdConc);
        QFETCH(QString, m3s);
        // No kWeighable here, so each row's volumes are the only M3A and M3S lines in the record.
        TfrmJob* job = openDownloaded(QStringList{"VERSION=1.2.01"} + volumes);
        QTest::keyClicks(field(job, "edtFinalWt"), finalWt);
        QTest::keyClicks(field(job, "edtInitialWt"), initialWt);
        QCOMPARE(cell(job, "dspDeltaWt"), deltaWt);
        QCOMPARE(cell(job, "dspActConc"), actConc);
        QCOMPARE(cell(job, "dspStdConc"), stdConc);
        QCOMPARE(cell(job, "lblM3S"), m3s);
        // Bad volumes are reported only in the cells; typing the weights never opens a dialog.
        QVERIFY(m_env->dialogs.shown.empty());
    }

    // A stored weight is shown with three decimals whatever form it was written in, a comma
    // included under a decimal-point locale; an empty or non-numeric value shows as an empty
    // field.
    void weightsInTheRecordAreShownWithThreeDecimals_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two decimals") << "1.25"
                                      << "1.250";
        QTest::newRow("written under a decimal-comma locale") << "1,250"
                                                              << "1.250";
        QTest::newRow("blanks around") << " 2 "
                                       << "2.000";
        QTest::newRow("exponent") << "1e1"
                                  << "10.000";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("not a number") << "abc"
                                      << "";
    }
    void weightsInTheRecordAreShownWithThreeDecimals() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TfrmJob* job = openFile("W.VLA", kWeighable + QStringList{"FINALWT=" + stored});
        QVERIFY(job);
        QCOMPARE(field(job, "edtFinalWt")->text(), shown);
        // Loading the record into the fields must leave the job unmodified, so closing it right
        // away asks nothing.
        QVERIFY2(!job->DataChanged, "filling the fields is not an edit");
    }

    // Weights typed and saved under a decimal-comma locale come back, and the record of a
    // decimal-point locale opens there too. Qt reads the locale once, from the environment,
    // so this runs in a child process of this test program.
    void decimalCommaLocaleRoundTrip() {
        // This branch runs only in the child process started below, where LC_ALL is a
        // decimal-comma locale. Weights are typed and saved with commas, the file is reopened, and
        // a file written with a decimal point is then opened as well; all must show commas.
        if (qEnvironmentVariableIsSet("JOB_WINDOW_TEST_COMMA_CHILD")) {
            QCOMPARE(QLocale::system().decimalPoint(), QString(","));
            TfrmJob* job = openDownloaded(kWeighable);
            QTest::keyClicks(field(job, "edtFinalWt"), "1,25");
            QTest::keyClicks(field(job, "edtInitialWt"), "1");
            QCOMPARE(cell(job, "dspDeltaWt"), QString("0,250  "));
            QCOMPARE(cell(job, "dspActConc"), QString("10,417  "));
            // btnSaveClick returns whether the save succeeded.
            QVERIFY(job->btnSaveClick());
            const QStringList saved = fileLines(jobFile());
            QVERIFY(saved.contains("FINALWT=1,250"));
            QVERIFY(saved.contains("INITIALWT=1,000"));
            TfrmJob* reopened = openFile("JOB1.VLA", saved);
            QVERIFY(reopened);
            QCOMPARE(field(reopened, "edtFinalWt")->text(), QString("1,250"));
            TfrmJob* pointFile = openFile("P.VLA", kWeighable + QStringList{"FINALWT=1.250"});
            QVERIFY(pointFile);
            QCOMPARE(field(pointFile, "edtFinalWt")->text(), QString("1,250"));
            return;
        }
        // Parent side: the same test binary is started with only this function's name as argument,
        // with the comma locale and the marker variable set.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", "de_DE.UTF-8");
        env.insert("JOB_WINDOW_TEST_COMMA_CHILD", "1");
        child.setProcessEnvironment(env);
        // The child's output goes straight to this run's output, so its failures are visible; its
        // exit code tells whether they happened.
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"decimalCommaLocaleRoundTrip"});
        // The child is given up to 60 s.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
    }

    // The weight fields drop characters that cannot be part of a number and stop at 14 characters.
    // A comma is refused here because this process runs under a decimal-point locale.
    void weightFieldsTakeNumbersOnly_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letters refused") << "1a2"
                                         << "12";
        QTest::newRow("sign, point and blank") << "-1.5 "
                                               << "-1.5 ";
        QTest::newRow("comma refused under a decimal point") << "1,5"
                                                             << "15";
        QTest::newRow("at most 14 characters") << "12345678901234567"
                                               << "12345678901234";
    }
    void weightFieldsTakeNumbersOnly() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TfrmJob* job = openDownloaded(kWeighable);
        // The final and initial weight fields must filter alike.
        for (const char* name : {"edtFinalWt", "edtInitialWt"}) {
            QTest::keyClicks(field(job, name), typed);
            QCOMPARE(field(job, name)->text(), kept);
        }
    }

    // The file holds NOTE2 before NOTE0, with no NOTE1. The notes are loaded in index order as
    // "first\nthird" and saved back numbered from 0 with no gaps.
    void notesAreRenumberedWhenSaved() {
        TfrmJob* job = openFile("N.VLA", kWeighable + QStringList{"NOTE2=third", "NOTE0=first"});
        QVERIFY(job);
        auto* notes = job->findChild<QPlainTextEdit*>("memNotes");
        QCOMPARE(notes->toPlainText(), QString("first\nthird"));
        // Ctrl+S saves to the file the window was opened from, N.VLA.
        QTest::keyClick(job, Qt::Key_S, Qt::ControlModifier);
        const QStringList saved = fileLines(m_env->path("N.VLA"));
        // The notes' own lines; the history's lines may name the notes too.
        const QRegularExpression noteLine("^NOTE");
        QCOMPARE(saved.filter(noteLine), (QStringList{"NOTE0=first", "NOTE1=third"}));

        // An empty middle line is kept as its own empty note, NOTE1=, so the numbering still
        // follows the lines.
        notes->setPlainText("one\n\nthree");
        QVERIFY(job->btnSaveClick());
        QCOMPARE(fileLines(m_env->path("N.VLA")).filter(noteLine),
                 (QStringList{"NOTE0=one", "NOTE1=", "NOTE2=three"}));
    }

    // A note line of 1 MiB without a blank (a pasted log) once kept the window laying out
    // text for many seconds. Opened from a file or pasted into the notes, it must leave the
    // window answering keys at once; the bound is generous so a loaded machine passes, and
    // far below the minutes the word-boundary layout takes.
    void aHugeUnbrokenNoteLineLeavesTheWindowAnswering_data() {
        QTest::addColumn<bool>("pasted");
        QTest::newRow("opened from the file") << false;
        QTest::newRow("pasted into the notes") << true;
    }
    void aHugeUnbrokenNoteLineLeavesTheWindowAnswering() {
        QFETCH(bool, pasted);
        // 1 << 20 = 1,048,576 characters with no blank anywhere to break at.
        const QString line(1 << 20, 'x');
        QElapsedTimer clock;
        clock.start();
        // When the line is to be pasted, the record gets an empty line instead, so the notes start
        // empty.
        TfrmJob* job =
            openFile("LONG.VLA", kWeighable + QStringList{pasted ? "" : "NOTE0=" + line});
        QVERIFY(job);
        auto* notes = job->findChild<QPlainTextEdit*>("memNotes");
        if (pasted) {
            QApplication::clipboard()->setText(line);
            notes->setFocus();
            notes->paste();
        }
        job->show();
        // Layout and paint happen here, so any slow text layout is inside the timed span before
        // the keystroke.
        QApplication::processEvents();
        QTest::keyClicks(field(job, "edtJobCode"), "A");
        QCOMPARE(field(job, "edtJobCode")->text().right(1), QString("A"));
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed()) + " ms"));
        // The whole line is kept, not cut short to keep the window fast.
        QCOMPARE(notes->toPlainText().size(), line.size());
    }

    // Typing in the notes alone does not mark the job as changed, so Escape closes it without the
    // save question and the file keeps its old note.
    void notesEditsAloneCloseWithoutAQuestion() {
        const QStringList lines = kWeighable + QStringList{"NOTE0=kept"};
        QPointer<TfrmJob> job = openFile("N.VLA", lines);
        QVERIFY(job);
        QTest::keyClicks(job->findChild<QPlainTextEdit*>("memNotes"), " more");
        QVERIFY(!job->DataChanged);
        QTest::keyClick(job, Qt::Key_Escape);
        flushDeletes();
        QVERIFY(job.isNull());
        QVERIFY(m_env->dialogs.tasks().empty());
        QCOMPARE(fileLines(m_env->path("N.VLA")), lines);
    }

    // Answers are counted from kFirstButtonResult in the order of the buttons checked below: Yes,
    // No, Cancel.
    void closingAnUnsavedJobAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("Yes saves and closes") << kFirstButtonResult << true << false;
        QTest::newRow("No closes without saving") << kFirstButtonResult + 1 << false << false;
        QTest::newRow("Cancel keeps it open") << kFirstButtonResult + 2 << false << true;
    }
    void closingAnUnsavedJobAsks() {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        QFETCH(bool, stillOpen);
        QPointer<TfrmJob> job = openDownloaded(kWeighable);
        QTest::keyClicks(field(job, "edtFinalWt"), "1.250");
        m_env->dialogs.taskAnswers = {answer};
        // Escape pressed inside a field closes the window, as it would from the window itself.
        QTest::keyClick(field(job, "edtFinalWt"), Qt::Key_Escape);
        flushDeletes();

        const auto tasks = m_env->dialogs.tasks();
        QCOMPARE(tasks.size(), size_t(1));
        const TaskDialogRequest& q = tasks[0].task;
        QCOMPARE(q.title, std::string("Job Data Changed"));
        QCOMPARE(q.instruction, std::string("Save Changes?"));
        QCOMPARE(q.content, std::string("The Job Data has changed.\n"
                                        "If you want to save the changes you made click Yes.\n"
                                        "To close without saving your changes click No.\n"
                                        "To not close the Job file click Cancel"));
        QCOMPARE(q.buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
        // The download was never saved before, so the file exists only when the answer was Yes.
        QCOMPARE(QFile::exists(jobFile()), saved);
        if (saved)
            QVERIFY(fileLines(jobFile()).contains("FINALWT=1.250"));
        QCOMPARE(!job.isNull(), stillOpen);
        if (stillOpen)
            QCOMPARE(field(job, "edtFinalWt")->text(), QString("1.250"));
    }

    // Each row presses one key combination in the job code field of a job marked as saved. It
    // records the plain message expected, if any, whether the print dialog should show, whether
    // the job file gets written and whether the window stays open. In the record shown by
    // Ctrl+Shift+Q, lines are joined by CRLF, and %1 stands for the environment's folder.
    void hotKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("plainMessage");
        QTest::addColumn<bool>("printDialog");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("stillOpen");
        const int ctrl = Qt::ControlModifier;
        const QString none;
        QTest::newRow("Ctrl+S saves") << int(Qt::Key_S) << ctrl << none << false << true << true;
        QTest::newRow("Ctrl+P asks for a printer")
            << int(Qt::Key_P) << ctrl << none << true << false << true;
        QTest::newRow("Ctrl+H runs help")
            << int(Qt::Key_H) << ctrl << "ERROR: Help File Not Defined!" << false << false << true;
        QTest::newRow("Ctrl+Shift+Q shows the record")
            << int(Qt::Key_Q) << int(ctrl | Qt::ShiftModifier)
            << QString::fromUtf8("NAME=Se\u00f1al\r\nM3A=24.0\r\nJOBFILE=JOB1.VLA\r\nJOBDIR=") +
                   "%1\r\n"
            << false << false << true;
        QTest::newRow("Ctrl+Esc does nothing")
            << int(Qt::Key_Escape) << ctrl << none << false << false << true;
        QTest::newRow("Shift+Esc closes the saved job")
            << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << none << false << false << false;
    }
    void hotKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, plainMessage);
        QFETCH(bool, printDialog);
        QFETCH(bool, saved);
        QFETCH(bool, stillOpen);
        // The literal is split after \xf1 because a hex escape takes every following hex digit,
        // and 'a' would otherwise become part of the escape.
        QPointer<TfrmJob> job = openDownloaded({QString::fromLatin1("NAME=Se\xf1"
                                                                    "al"),
                                                "M3A=24.0"});
        // With the changed flag cleared, Shift+Esc closes without the save question, so the
        // window's absence alone shows the key closed it.
        job->DataChanged = false; // as after a save: closing asks nothing
        QTest::keyClick(job->findChild<QLineEdit*>("edtJobCode"), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        flushDeletes();

        const auto plain = m_env->dialogs.plainMessages();
        if (plainMessage.isEmpty())
            QVERIFY(plain.empty());
        else
            QCOMPARE(QString::fromStdString(plain.at(0)),
                     plainMessage.replace("%1", m_env->folder.path()));
        // Each key may give at most one plain message.
        QVERIFY(plain.size() <= 1);
        // A printer was asked for if any recorded dialog was a print dialog.
        const bool printerAsked =
            std::any_of(m_env->dialogs.shown.begin(), m_env->dialogs.shown.end(),
                        [](const ShownDialog& d) { return d.kind == ShownDialog::Kind::Print; });
        QCOMPARE(printerAsked, printDialog);
        QVERIFY(m_env->dialogs.tasks().empty());
        QCOMPARE(QFile::exists(jobFile()), saved);
        QCOMPARE(!job.isNull(), stillOpen);
    }

    // Qt pairs each _data function with its test by name, so the test that uses these rows can
    // stand further down.
    void failedSaveKeepsTheWindowAndItsEdits_data() {
        QTest::addColumn<bool>("throughCloseQuestion");
        QTest::newRow("Ctrl+S") << false;
        QTest::newRow("Yes in the close question") << true;
    }
    // The notes' scroll-bar arrows stand out from their buttons in both themes: the darkest
    // and lightest pixels of the arrow button differ as much as in a plain window.
    void notesScrollBarArrowsAreVisibleInBothThemes_data() {
        QTest::addColumn<int>("theme");
        QTest::newRow("teal") << kThemeTeal;
        QTest::newRow("blue") << kThemeBlue;
    }
    // The theme is set in the settings before the window opens, so the window is built in it.
    void notesScrollBarArrowsAreVisibleInBothThemes() {
        QFETCH(int, theme);
        Config.Theme = theme;
        TfrmJob* job = openDownloaded({"M3A=24.0"});
        QScrollBar* bar = job->findChild<QPlainTextEdit*>("memNotes")->verticalScrollBar();
        const QImage image = bar->grab().toImage();
        // Inside the up-arrow button, inside its frame.
        const int side = bar->width();
        int darkest = 255, lightest = 0;
        for (int y = 3; y < side - 3; ++y)
            for (int x = 3; x < side - 3; ++x) {
                const int grey = qGray(image.pixel(x, y));
                darkest = std::min(darkest, grey);
                lightest = std::max(lightest, grey);
            }
        // The grey levels run from 0 to 255, and the arrow must span at least 120 of them.
        QVERIFY2(lightest - darkest >= 120, qPrintable(QString("arrow contrast %1 (%2..%3)")
                                                           .arg(lightest - darkest)
                                                           .arg(darkest)
                                                           .arg(lightest)));
    }

    void failedSaveKeepsTheWindowAndItsEdits() {
        QFETCH(bool, throughCloseQuestion);
        // The job directory points into a folder that does not exist, so every save fails with the
        // system's file error.
        auto* job = new TfrmJob(m_main.get());
        job->JobData.SetJobRecordText(recordText(
            kWeighable + QStringList{"JOBFILE=JOB1.VLA", "JOBDIR=" + m_env->path("missing/x")}));
        job->show();
        QPointer<TfrmJob> window = job;
        QTest::keyClicks(field(job, "edtJobCode"), "Typed");
        // Through the close question the environment records two task dialogs, the question and
        // then the error; through Ctrl+S it records the error alone.
        if (throughCloseQuestion) {
            m_env->dialogs.taskAnswers = {kFirstButtonResult};
            QTest::keyClick(job, Qt::Key_Escape);
        } else {
            QTest::keyClick(job, Qt::Key_S, Qt::ControlModifier);
        }
        flushDeletes();

        const auto tasks = m_env->dialogs.tasks();
        QCOMPARE(tasks.size(), size_t(throughCloseQuestion ? 2 : 1));
        const TaskDialogRequest& error = tasks.back().task;
        QCOMPARE(error.mainIcon, TaskIcon::Error);
        QVERIFY2(QString::fromStdString(error.instruction).contains("No such file or directory"),
                 error.instruction.c_str());
        // After the failed save the window stays open and visible with the typed text, and still
        // counts as changed, so nothing is lost.
        QVERIFY(!window.isNull());
        QVERIFY(job->isVisible());
        QCOMPARE(field(job, "edtJobCode")->text(), QString("Typed"));
        QVERIFY(job->DataChanged);
    }

    void freshJobNeverReplacesAFileSavedMeanwhile() {
        // Two fresh test jobs plan the same file name, ending in 0001.VLA, before either is saved.
        m_main->CreateTestJob();
        m_main->CreateTestJob();
        const auto jobs = m_main->findChildren<TfrmJob*>();
        QCOMPARE(jobs.size(), 2);
        const QString planned = cell(jobs[0], "lblJobFile");
        QCOMPARE(cell(jobs[1], "lblJobFile"), planned);
        QVERIFY(planned.endsWith("0001.VLA"));
        // chopped(8) removes "0001.VLA", which is 8 characters, so the next name keeps the same
        // prefix and ends in 0002.VLA.
        const QString next = planned.chopped(8) + "0002.VLA";
        const QString folder = m_env->path("JOBS") + "/";

        QVERIFY(jobs[0]->btnSaveClick());
        const QStringList first = fileLines(folder + planned);
        QVERIFY(!first.isEmpty());
        QTest::keyClicks(field(jobs[1], "edtJobCode"), "second");
        // The second save finds the planned file already taken and moves to the next number,
        // leaving the first job's file as it was.
        QVERIFY(jobs[1]->btnSaveClick());
        QCOMPARE(cell(jobs[1], "lblJobFile"), next);
        QCOMPARE(fileLines(folder + planned), first);
        QVERIFY(fileLines(folder + next).contains("JOBCODE=second"));

        // Saving again writes over its own file, not a third one.
        QTest::keyClicks(field(jobs[1], "edtJobCode"), "!");
        QVERIFY(jobs[1]->btnSaveClick());
        QVERIFY(fileLines(folder + next).contains("JOBCODE=second!"));
        // Only the two job files exist in the folder after the second job saves twice.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    }

    // One row answers the print dialog with a PDF output file; the other cancels it.
    void printPutsTheEditsInTheReport_data() {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("printer chosen") << true;
        QTest::newRow("dialog cancelled") << false;
    }
    void printPutsTheEditsInTheReport() {
        QFETCH(bool, chosen);
        TfrmJob* job = openDownloaded(kWeighable);
        QTest::keyClicks(field(job, "edtJobCode"), "J-PRINTED");
        QTest::keyClicks(field(job, "edtFinalWt"), "1.25");
        QTest::keyClicks(field(job, "edtInitialWt"), "1");
        const QString pdf = m_env->path("report.pdf");
        PrintRequest answer;
        answer.outputFile = pdf.toStdString();
        // A null answer makes the print dialog behave as cancelled.
        m_env->dialogs.printAnswers = {chosen ? std::optional(answer) : std::nullopt};
        job->btnPrint->click();

        QCOMPARE(QFile::exists(pdf), chosen);
        // Printing copies the typed fields into the job data, so the report shows them, but only
        // when a printer was chosen. It does not save: the job stays changed and no job file
        // appears.
        QCOMPARE(job->JobData.GetJobValue("JOBCODE"), chosen ? "J-PRINTED" : "");
        QVERIFY2(job->DataChanged, "printing is not saving");
        QVERIFY(!QFile::exists(jobFile()));
        if (!chosen)
            return;
        QProcess text;
        // The external pdftotext tool extracts the report's text; -layout keeps the columns in
        // place, and "-" sends the result to standard output.
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains("J-PRINTED"), qPrintable(printed));
        // 10.417 is the gain 0.250 over M3A 24.0, times 1000, so the report holds computed cells
        // as well as typed ones.
        QVERIFY2(printed.contains("10.417"), qPrintable(printed));
        QVERIFY2(printed.contains("1.250"), qPrintable(printed));
    }

    // Text a job file cannot hold is refused where it is typed or pasted, with a box naming
    // the characters in the window's language; nothing is saved as "?".
    void textAJobFileCannotHoldIsRefusedWhereTyped_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("named");
        QTest::addColumn<int>("language");
        QTest::addColumn<QByteArray>("stored");
        // Characters outside Windows-1252 are dropped where they are entered: the CJK characters,
        // the Omega and the emoji. Accented letters and the euro sign stay, and each is stored as
        // one byte of that character set. The expected bytes include the CRLF that ends each
        // record line.
        QTest::newRow("operators, English")
            << "edtOperators" << QString::fromUtf8("北京 Team") << " Team"
            << QString::fromUtf8("\"北\", \"京\"") << int(kLanguageEnglish)
            << QByteArray("OPERATORS= Team\r\n");
        QTest::newRow("site, Spanish, accents kept")
            << "edtSiteName" << QString::fromUtf8("Peña Ωmega €") << QString::fromUtf8("Peña mega €")
            << QString::fromUtf8("\"Ω\"") << int(kLanguageSpanish)
            << QByteArray("SITENAME=Pe\xF1" "a mega \x80\r\n");
        QTest::newRow("notes") << "memNotes" << QString::fromUtf8("ok 🙂 done") << "ok  done"
                               << QString::fromUtf8("\"🙂\"") << int(kLanguageEnglish)
                               << QByteArray("NOTE0=ok  done\r\n");
    }
    void textAJobFileCannotHoldIsRefusedWhereTyped() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, named);
        QFETCH(int, language);
        QFETCH(QByteArray, stored);
        m_main->siLangDispatcher1.SetActiveLanguage(language);
        TfrmJob* job = openDownloaded(kWeighable);
        QWidget* target = job->findChild<QWidget*>(control);
        QVERIFY(target);
        target->setFocus();
        if (control == "memNotes") {
            // The notes receive the whole text at once, as a paste would.
            job->memNotes->insertPlainText(typed); // as a paste puts it in
        } else {
            // Key by key, each with its text, as a keyboard or an input method gives them.
            for (const QChar c : typed)
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toUpper().unicode()),
                                    QString(c), Qt::NoModifier);
        }
        const QString shown = control == "memNotes"
                                  ? job->memNotes->toPlainText()
                                  : job->findChild<QLineEdit*>(control)->text();
        QCOMPARE(shown, kept);
        const auto boxes = m_env->dialogs.tasks();
        QVERIFY(!boxes.empty());
        // Typed key by key, each refused character is named as it comes.
        QString content;
        // Characters typed one by one may each raise their own box, so all the boxes' contents are
        // searched together.
        for (const ShownDialog& box : boxes)
            content += QString::fromStdString(box.task.content);
        for (const QString& character : named.split(", "))
            QVERIFY2(content.contains(character), qPrintable(content));
        // The message must be in the window's language; the phrase naming the character set tells
        // the two apart.
        QVERIFY2(content.contains(language == kLanguageSpanish ? "Windows-1252, que"
                                                               : "Windows-1252 character set"),
                 qPrintable(content));
        QVERIFY(job->btnSaveClick());
        QFile saved(m_env->path("JOB1.VLA"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray file = saved.readAll();
        QVERIFY2(file.contains(stored), file.constData());
        // No question mark anywhere in the file, so no refused character was stored as a
        // replacement.
        QVERIFY(!file.contains('?'));
        m_main->siLangDispatcher1.SetActiveLanguage(kLanguageEnglish);
    }

    // The test job with weights typed and saved, then one weight changed and saved: the
    // History view lists its origin, the original entry and one amendment with the old and
    // new value and the login name; the printed report holds the amendments; the file
    // changed with a text editor shows the warning when it is opened, an untouched one not.
    void historyTracesEveryChange() {
        // The account the program runs as, whatever the environment claims.
        qputenv("USER", "QA Manager");
        qputenv("LOGNAME", "QA Manager");
        const passwd* account = getpwuid(geteuid());
        QVERIFY(account);
        QString login = QString::fromUtf8(account->pw_name);
        // The login shown is the account name, followed by the first comma-separated field of the
        // full-name entry in parentheses when that field is non-empty and differs from the name.
        const QString gecos = QString::fromUtf8(account->pw_gecos).section(',', 0, 0);
        if (!gecos.isEmpty() && gecos != login)
            login += " (" + gecos + ")";
        m_main->CreateTestJob();
        TfrmJob* job = m_main->findChildren<TfrmJob*>().back();
        // Both weights typed before the first save each give an Entered row; "12.4" typed over
        // Final Wt before the second save gives one Amended row.
        QTest::keyClicks(field(job, "edtFinalWt"), "12.345");
        QTest::keyClicks(field(job, "edtInitialWt"), "12.300");
        QVERIFY(job->btnSaveClick());
        field(job, "edtFinalWt")->selectAll();
        QTest::keyClicks(field(job, "edtFinalWt"), "12.4");
        QVERIFY(job->btnSaveClick());

        const QStringList rows = historyRows(job);
        // Four rows, in order: Downloaded, Entered Final Wt, Entered Initial Wt, and Amended Final
        // Wt from 12.345 to 12.400. The amended value is stored with three decimals.
        QCOMPARE(rows.size(), 4);
        QVERIFY2(rows[0].contains("|" + login + "|Downloaded|||"), qPrintable(rows[0]));
        QVERIFY2(rows[1].endsWith("|" + login + "|Entered|Final Wt||12.345"), qPrintable(rows[1]));
        QVERIFY2(rows[2].endsWith("|" + login + "|Entered|Initial Wt||12.300"),
                 qPrintable(rows[2]));
        QVERIFY2(rows[3].endsWith("|" + login + "|Amended|Final Wt|12.345|12.400"),
                 qPrintable(rows[3]));
        // Each row starts with an ISO 8601 local time that carries its UTC offset.
        const QRegularExpression isoTime(
            "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d\\|");
        QVERIFY2(isoTime.match(rows[3]).hasMatch(), qPrintable(rows[3]));

        const QString pdf = m_env->path("history.pdf");
        PrintRequest answer;
        answer.outputFile = pdf.toStdString();
        m_env->dialogs.printAnswers = {answer};
        job->btnPrint->click();
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains("Amendments:"), qPrintable(printed));
        // The printed amendment line carries the bare account name, and any one character may
        // stand between the old and new values.
        const QRegularExpression amendment(QRegularExpression::escape(account->pw_name) +
                                           " +Amended +Final Wt: 12.345 . 12.400");
        QVERIFY2(amendment.match(printed).hasMatch(), qPrintable(printed));

        // Test jobs are saved in the JOBS folder under the name shown in lblJobFile.
        const QString saved = m_env->path("JOBS") + "/" + cell(job, "lblJobFile");
        job->close();
        flushDeletes();
        TfrmJob* untouched = openSaved(saved);
        QVERIFY(untouched);
        // A file last written by the program opens with no warning.
        QVERIFY(!untouched->lblChangedOutside->isVisible());
        untouched->close();
        flushDeletes();

        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        QVERIFY(bytes.contains("FINALWT=12.400\r\n"));
        // The bytes are changed directly, as a text editor would, so the program never saw this
        // edit.
        writeFile(saved, bytes.replace("FINALWT=12.400", "FINALWT=13.000"));
        TfrmJob* edited = openSaved(saved);
        QVERIFY(edited);
        QVERIFY(edited->lblChangedOutside->isVisible());
        QCOMPARE(edited->lblChangedOutside->text(),
                 QString("This file was changed outside VRX Link since it was last saved: "
                         "Final Wt"));
        // Readable on the teal panel the window has in the first theme.
        const double contrast =
            StrongestContrast(edited->lblChangedOutside, edited->palette().color(QPalette::Window));
        // The warning text must reach the required contrast against the window's background color.
        QVERIFY2(contrast >= kTextContrast, qPrintable(QString::number(contrast)));
        // Saving accepts the outside change: the warning goes, and History gains a fifth row with
        // an empty user cell naming the field and both values.
        QVERIFY(edited->btnSaveClick());
        QVERIFY(!edited->lblChangedOutside->isVisible());
        const QStringList after = historyRows(edited);
        QCOMPARE(after.size(), 5);
        QVERIFY2(after[4].endsWith("||Changed outside|Final Wt|12.400|13.000"),
                 qPrintable(after[4]));
    }
};

// QTEST_MAIN builds the application and runs every private slot; with a function name as argument
// it runs only that one, which the decimal-comma child process relies on.
QTEST_MAIN(JobWindowTest)
#include "JobWindowTest.moc"
