// Download, Open Job and the test job, driven through the main window against vrxlink-sim
// on a real pseudo-terminal, at the unit's real speed.
#include "TestFiles.h"
#include "TestSummary.h"
#include "WindowTestEnv.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {
// The reply handed to vrxlink-sim through --reply. It is a run summary with CRLF line ends and
// closes with a line starting with the \x01 byte. Its values feed kSummaryShown and the saved
// record. For example, "Temp 18.1Min 18.2Max 18.1Avg" becomes TEMPMIN=18.1, TEMPMAX=18.2 and
// TEMPAVG=18.1. "Downloaded 2009  21 jan  18:15:54" becomes "2009 21 JAN  18:15:54": the first
// double space is collapsed and the month is upper-cased.
const QByteArray kWeighedSummary = "?\r\n"
                                   "  \r\n"
                                   "VRX VELA Air Sampling System\r\n"
                                   "        Version 1.2.01\r\n"
                                   "        SN 00099\r\n"
                                   "    - Run Summary -\r\n"
                                   "\r\n"
                                   "\r\n"
                                   "Downloaded 2009  21 jan  18:15:54\r\n"
                                   "PUMP 0062:58\r\n"
                                   "M3A   24.0\r\n"
                                   "M3S   23.5\r\n"
                                   "ET 0000:00\r\n"
                                   "Qset  5.00\r\n"
                                   "Temp      18.1Min    18.2Max    18.1Avg\r\n"
                                   "BP        752Min    753Max      753Avg\r\n"
                                   "Flow Avg  4.29\r\n"
                                   "Start 09 21 jan  14:24:18\r\n"
                                   "Stop  09 21 jan  14:24:34 Code:002\r\n"
                                   "\x01\r\n";

// The bytes the unit's transcript must hold after one summary request. Tests compare the whole
// transcript against it, so any extra or repeated request fails them, and two failed downloads
// expect it twice.
const QByteArray kSummaryFrames = "\x01\r\x01\r\x01summary\r";

// Reads a job window control by object name, as a QLabel if one has that name and otherwise as a
// QLineEdit. Every name passed must name one of the two.
QString text(const TfrmJob* job, const char* name) {
    if (auto* label = job->findChild<QLabel*>(name))
        return label->text();
    return job->findChild<QLineEdit*>(name)->text();
}

// The job window's values that come from the unit's summary, by control.
const std::vector<std::pair<const char*, QString>> kSummaryShown = {
    {"lblSysName", "VRX VELA Air Sampling System"},
    {"lblDownloaded", "2009 21 JAN  18:15:54"},
    {"lblVersion", "1.2.01"},
    {"lblSerialNum", "00099"},
    {"lblPumpTime", "0062:58"},
    {"lblQSet", "5.00"},
    {"lblM3A", "24.0"},
    {"lblM3S", "23.5"},
    {"dspBPMax", "753"},
    {"dspBPMin", "752"},
    {"dspBPAvg", "753"},
    {"dspTaMax", "18.2"},
    {"dspTaMin", "18.1"},
    {"dspTaAvg", "18.1"},
    {"dspQMax", "---"},
    {"dspQMin", "---"},
    {"dspQAvg", "4.29"},
    {"dspStartDate", "09-21-JAN"},
    {"dspStartTime", "14:24:18"},
    {"dspStopDate", "09-21-JAN"},
    {"dspStopTime", "14:24:34"},
    {"dspET", "0000:00"},
    {"edtJobCode", "J-17"},
    {"edtSiteName", "North yard"},
};

// Checks each control in kSummaryShown and prints the actual text on a mismatch. The summary has
// only a "Flow Avg" line, so the flow max and min are expected as "---". edtJobCode and
// edtSiteName come from the [Defaults] section that Rig writes, not from the unit.
void expectSummaryShown(const TfrmJob* job) {
    for (const auto& [name, shown] : kSummaryShown)
        QVERIFY2(text(job, name) == shown, qPrintable(QString(name) + ": " + text(job, name)));
}
} // namespace

// A program folder with a main window whose COM5 is a simulated unit.
class Rig {
public:
    // Starts the simulator with its link and transcript under env, waits for its first output and
    // writes the settings. Only then does it create and show the main window, so the window starts
    // with the settings file and the simulated terminal already in place. By default the settings
    // select port 5.
    explicit Rig(const QStringList& simArgs,
                 const std::string& settings = "[Settings]\r\nPORT=5\r\n",
                 const QByteArray& reply = {}) {
        QStringList args{"--link", env.path("unit"), "--transcript", transcriptPath()};
        // A reply file is written only when one is given. Rig({}) therefore leaves the simulator
        // to send its own reply.
        if (!reply.isEmpty()) {
            writeFile(env.path("reply.bin"), reply);
            args << "--reply" << env.path("reply.bin");
        }
        m_sim.start(VRXLINK_SIM, args + simArgs);
        // It prints its terminal's path once the link is in place.
        if (!m_sim.waitForReadyRead(5000))
            QTest::qFail("vrxlink-sim did not start", __FILE__, __LINE__);
        // [Defaults] supplies the job code and site name shown in new job windows. COM7 points to
        // a device path that does not exist, which the "port cannot be opened" row relies on.
        env.writeSettings(settings +
                          "[Defaults]\r\nJOBCODE=J-17\r\nSITENAME=North yard\r\n"
                          "[Ports]\r\nCOM5=" +
                          env.path("unit").toStdString() + "\r\nCOM7=/nonexistent/ttyVRX\r\n");
        main = std::make_unique<TfrmVRXLink>();
        main->show();
        main->Link().SetTimingsForTests(kQueryTimeout, 20ms);
    }
    // The main window is destroyed first, closing it and its link before the simulator goes away.
    // The simulator is asked to terminate and is killed if it has not exited within 3 s.
    ~Rig() {
        main.reset();
        m_sim.terminate();
        if (!m_sim.waitForFinished(3000))
            m_sim.kill();
    }

    // What the simulated unit received, as recorded in its transcript file. A missing or
    // unreadable file reads as empty, which the rows that never reach the unit expect.
    QByteArray received() const {
        QFile file(transcriptPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Job windows are found as children of the main window; the tests index them as the first and
    // second windows opened.
    QList<TfrmJob*> jobs() const { return main->findChildren<TfrmJob*>(); }
    void pressCtrlD() { QTest::keyClick(main.get(), Qt::Key_D, Qt::ControlModifier); }

    WindowTestEnv env;
    std::unique_ptr<TfrmVRXLink> main;

private:
    QString transcriptPath() const { return env.path("transcript.bin"); }
    QProcess m_sim;
};

class DownloadTest : public QObject {
    Q_OBJECT
private slots:
    void downloadWeighSaveAndOpenAgain() {
        Rig rig({}, "[Settings]\r\nPORT=5\r\n", kWeighedSummary);
        rig.pressCtrlD();
        // Ctrl+D has sent exactly one summary request, and the download shows no dialog.
        QCOMPARE(rig.received(), kSummaryFrames);
        QVERIFY(rig.env.dialogs.shown.empty());
        QCOMPARE(rig.jobs().size(), 1);
        TfrmJob* job = rig.jobs()[0];
        QVERIFY(job->isVisible());
        expectSummaryShown(job);
        // Before any weights are entered, the weight difference and concentration show 0.000
        // followed by two spaces.
        QCOMPARE(text(job, "dspDeltaWt"), QString("0.000  "));
        QCOMPARE(text(job, "dspActConc"), QString("0.000  "));

        QTest::keyClicks(job->edtFinalWt, "1.250");
        QTest::keyClicks(job->edtInitialWt, "1.000");
        // Traced: 1.250 − 1.000 = 0.250. Then 0.250 / 24.0 (M3A) × 1000 = 10.417 and 0.250 / 23.5
        // (M3S) × 1000 = 10.638.
        QCOMPARE(text(job, "dspDeltaWt"), QString("0.250  "));
        QCOMPARE(text(job, "dspActConc"), QString("10.417  "));
        QCOMPARE(text(job, "dspStdConc"), QString("10.638  "));

        // Saving shows no dialog and clears DataChanged. lblJobFile holds the file name relative
        // to the JOBS/ folder under env.
        job->btnSave->click();
        QVERIFY(rig.env.dialogs.shown.empty());
        QVERIFY(!job->DataChanged);
        const QString saved = rig.env.path("JOBS/") + text(job, "lblJobFile");
        QVERIFY(saved.endsWith(".VLA"));
        // The job's history (where it came from, who entered the values) aside, the file is
        // the record's lines.
        const QRegularExpression history("^(ORIGIN[A-Z]+|AMENDMENT|RECORDSHA256)=");
        QVERIFY(fileLines(saved).filter(history).filter("ORIGINPORT=COM5").size() == 1);
        QStringList recordLines = fileLines(saved);
        recordLines.removeIf([&](const QString& line) { return history.match(line).hasMatch(); });
        // The expected lines are summary fields in the order shown below. MODEL=VELA matches the
        // word in the system name, and CODE=002 comes from the Stop line's "Code:". The default
        // job code and site name follow, then the final and initial weights.
        QCOMPARE(recordLines, (QStringList{"NAME=VRX VELA Air Sampling System",
                                           "MODEL=VELA",
                                           "VERSION=1.2.01",
                                           "SN=00099",
                                           "DOWNLOADED=2009 21 JAN  18:15:54",
                                           "PUMPTIME=0062:58",
                                           "M3A=24.0",
                                           "M3S=23.5",
                                           "ET=0000:00",
                                           "QSET=5.00",
                                           "TEMPMIN=18.1",
                                           "TEMPMAX=18.2",
                                           "TEMPAVG=18.1",
                                           "BPMIN=752",
                                           "BPMAX=753",
                                           "BPAVG=753",
                                           "FLOWAVG=4.29",
                                           "STARTDATE=09-21-JAN",
                                           "STARTTIME=14:24:18",
                                           "STOPDATE=09-21-JAN",
                                           "STOPTIME=14:24:34",
                                           "CODE=002",
                                           "JOBCODE=J-17",
                                           "SITENAME=North yard",
                                           "FINALWT=1.250",
                                           "INITIALWT=1.000"}));

        // fileAnswers scripts the next file dialog's answer. Ctrl+O therefore opens the saved file
        // in a second window, which shows the stored weights and the same standard concentration
        // without being marked as changed.
        rig.env.dialogs.fileAnswers = {saved.toStdString()};
        QTest::keyClick(rig.main.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(rig.jobs().size(), 2);
        QPointer<TfrmJob> opened = rig.jobs()[1];
        expectSummaryShown(opened);
        QCOMPARE(text(opened, "edtFinalWt"), QString("1.250"));
        QCOMPARE(text(opened, "dspStdConc"), QString("10.638  "));
        QCOMPARE(text(opened, "lblJobFile"), text(job, "lblJobFile"));
        QVERIFY(!opened->DataChanged);
        // Escape closes the opened window through a deferred delete, so posted DeferredDelete
        // events are sent before the QPointer is checked for null. No task dialog was asked,
        // because the window had nothing unsaved.
        QTest::keyClick(opened, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(opened.isNull());
        QVERIFY(rig.env.dialogs.tasks().empty());
    }

    // Each row gives the settings, any simulator fault, the error box's instruction and the start
    // of its content. framesSent is false when no port is configured (PORT=0) or when COM7's
    // missing device cannot be opened, because the unit is never reached.
    void downloadFailuresShowOneBoxAndNoWindow_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("framesSent");
        QTest::newRow("no port configured") << "[Settings]\r\nPORT=0\r\n"
                                            << QStringList{} << "Com Port Not Selected!"
                                            << "A Com Port has not been configured." << false;
        QTest::newRow("port cannot be opened")
            << "[Settings]\r\nPORT=7\r\n"
            << QStringList{} << "Invalid Com Port!"
            << "The Com Port currently configured is not valid." << false;
        QTest::newRow("silent unit")
            << "[Settings]\r\nPORT=5\r\n"
            << QStringList{"--fault", "silent"} << "Device did not respond!"
            << "No respone was received from the device." << true;
        QTest::newRow("reply without Version")
            << "[Settings]\r\nPORT=5\r\n"
            << QStringList{"--fault", "no-version"} << "Invalid Response from Device!"
            << "A response was received but it was invalid." << true;
    }
    void downloadFailuresShowOneBoxAndNoWindow() {
        QFETCH(QString, settings);
        QFETCH(QStringList, simArgs);
        QFETCH(QString, instruction);
        QFETCH(QString, content);
        QFETCH(bool, framesSent);
        Rig rig(simArgs, settings.toStdString());
        bool enabledWhileShown = true;
        // The hook runs while a dialog is shown and records whether the Download action was
        // enabled at that moment. It must be disabled then and enabled again once the box is gone,
        // with no override cursor left.
        rig.env.dialogs.whileShown = [&](const ShownDialog&) {
            enabledWhileShown = rig.main->actDownload->isEnabled();
        };

        // The second press shows that the command is usable again at once.
        for (int press = 1; press <= 2; ++press) {
            rig.pressCtrlD();
            // Task dialogs accumulate across presses, so the count equals the press number and the
            // newest box is last. Content is checked only by its start, so the box may add more
            // text after it.
            const auto tasks = rig.env.dialogs.tasks();
            QCOMPARE(tasks.size(), size_t(press));
            const TaskDialogRequest& box = tasks.back().task;
            QCOMPARE(box.title, std::string("ERROR"));
            QCOMPARE(box.mainIcon, TaskIcon::Error);
            QCOMPARE(QString::fromStdString(box.instruction), instruction);
            QVERIFY2(QString::fromStdString(box.content).startsWith(content), box.content.c_str());
            QCOMPARE(box.footer, std::string("You can configure the Com Port by using the "
                                             "Setup/Configuration function."));
            QVERIFY(!enabledWhileShown);
            QVERIFY(rig.main->actDownload->isEnabled());
            QVERIFY(QApplication::overrideCursor() == nullptr);
        }
        // Two dialogs in total means each press showed only its error box. The transcript holds
        // two requests only in the rows where the port could be opened.
        QCOMPARE(rig.env.dialogs.shown.size(), size_t(2));
        QVERIFY(rig.jobs().isEmpty());
        QCOMPARE(rig.received(), framesSent ? kSummaryFrames + kSummaryFrames : QByteArray());
    }

    void twoDownloadsOpenTwoWindowsWithTheirOwnRecords() {
        // Rig({}) gives no reply file, so the simulator answers with its own reply. The first
        // window is edited and saved before the second download starts.
        Rig rig({});
        rig.pressCtrlD();
        QCOMPARE(rig.jobs().size(), 1);
        TfrmJob* first = rig.jobs()[0];
        QTest::keyClicks(first->edtJobCode, "-first");
        QVERIFY(first->btnSaveClick());
        rig.pressCtrlD();
        QCOMPARE(rig.jobs().size(), 2);
        TfrmJob* second = rig.jobs()[1];
        QVERIFY(second->isVisible());
        QCOMPARE(text(second, "edtJobCode"), QString("J-17"));
        // The second window starts from the default job code, while the first window's record
        // keeps its edit "J-17-first".
        QCOMPARE(first->JobData.GetJobValue("JOBCODE"), std::string("J-17-first"));
        // The second download named its file after the first one's saved file.
        QVERIFY(text(first, "lblJobFile").endsWith("0001.VLA"));
        QVERIFY(text(second, "lblJobFile").endsWith("0002.VLA"));
        // The record's JOBFILE value must match the file name the first window shows. The second
        // window has not been saved yet, so it is still marked as changed.
        QCOMPARE(first->JobData.GetJobValue("JOBFILE"), text(first, "lblJobFile").toStdString());
        QVERIFY(second->DataChanged);
    }

    // A slow unit keeps the Download waiting; every command key and every command panel is
    // used meanwhile. None may run: the download ends with the unit's values, one window, no
    // box, and the unit heard one summary request.
    void commandsDoNothingWhileDownloadWaits() {
        // The simulator replies after a 1200 ms delay, so the timer at 300 ms fires inside the
        // wait that pressCtrlD starts. ranDuringExchange confirms that the exchange was really
        // running then; otherwise the presses below would prove nothing.
        Rig rig({"--fault", "slow", "--delay", "1200"}, "[Settings]\r\nPORT=5\r\n",
                kWeighedSummary);
        bool ranDuringExchange = false;
        QTimer::singleShot(300, rig.main.get(), [&] {
            ranDuringExchange = rig.main->Link().ExchangeRunning();
            const int ctrl = Qt::ControlModifier;
            const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
            const std::pair<int, int> keys[] = {
                {Qt::Key_D, ctrl},      {Qt::Key_O, ctrl},      {Qt::Key_C, ctrl},
                {Qt::Key_S, ctrl},      {Qt::Key_R, ctrl},      {Qt::Key_B, ctrl},
                {Qt::Key_H, ctrl},      {Qt::Key_Escape, 0},    {Qt::Key_H, ctrlShift},
                {Qt::Key_Q, ctrlShift}, {Qt::Key_J, ctrlShift}, {Qt::Key_T, ctrlShift},
                {Qt::Key_C, ctrlShift}, {Qt::Key_K, ctrlShift}};
            // A file answer is queued so that any file dialog that did open would return at once
            // instead of blocking the test.
            rig.env.dialogs.fileAnswers = {rig.env.path("none.VLA").toStdString()};
            for (const auto& [key, modifiers] : keys)
                QTest::keyClick(rig.main.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // Every action is also triggered directly, which covers commands that have no key.
            // Closing the main window is attempted too, and the window must still be visible after
            // the download.
            for (QAction* action : rig.main->findChildren<QAction*>())
                action->trigger();
            rig.main->close();
        });
        rig.pressCtrlD();
        QVERIFY(ranDuringExchange);
        QCOMPARE(rig.received(), kSummaryFrames);
        QVERIFY(rig.env.dialogs.shown.empty());
        QCOMPARE(rig.jobs().size(), 1);
        expectSummaryShown(rig.jobs()[0]);
        QVERIFY(rig.main->isVisible());
    }

    void openJobCancelledChangesNothing() {
        WindowTestEnv env;
        env.writeSettings("[Settings]\r\nJOBDIR=/data/jobs\r\n");
        TfrmVRXLink main;
        main.show();
        // CreateTestJob opens one job window whose reply is kTestSummary. A nullopt file answer
        // stands for a cancelled dialog.
        main.CreateTestJob();
        const std::string before = main.JobLines.JobRecordText();
        env.dialogs.fileAnswers = {std::nullopt};
        main.actOpen->trigger();

        QCOMPARE(env.dialogs.shown.size(), size_t(1));
        const FileDialogRequest& asked = env.dialogs.shown[0].file;
        QCOMPARE(asked.title, std::string("Select Vela Job File To Load"));
        QVERIFY2(asked.filter.starts_with("Vela Job Files (*.VLA)|*.VLA"), asked.filter.c_str());
        // The dialog's starting folder comes from JOBDIR in the settings. After cancelling, there
        // is still one window, and both the record text and the last reply are unchanged.
        QCOMPARE(asked.initialDir, std::string("/data/jobs"));
        QCOMPARE(main.findChildren<TfrmJob*>().size(), 1);
        QCOMPARE(main.JobLines.JobRecordText(), before);
        QCOMPARE(main.ReplyLines(), kTestSummary);
    }

    void openJobReadsTheVlaBesideAnotherFile() {
        WindowTestEnv env;
        TfrmVRXLink main;
        main.show();
        writeFile(env.path("RUN1.TXT"), "NAME=from the text file\r\n");
        writeFile(env.path("RUN1.VLA"), "NAME=from the job file\r\nM3A=24.0\r\n");
        // Picking RUN1.TXT opens RUN1.VLA beside it. The window shows the job file's values and
        // name, and saving writes to the VLA while the text file stays as it was.
        env.dialogs.fileAnswers = {env.path("RUN1.TXT").toStdString()};
        main.actOpen->trigger();

        QCOMPARE(main.findChildren<TfrmJob*>().size(), 1);
        TfrmJob* job = main.findChildren<TfrmJob*>()[0];
        QCOMPARE(text(job, "lblSysName"), QString("from the job file"));
        QCOMPARE(text(job, "lblJobFile"), QString("RUN1.VLA"));
        QTest::keyClicks(job->edtFilterID, "F1");
        QVERIFY(job->btnSaveClick());
        QCOMPARE(fileLines(env.path("RUN1.TXT")), QStringList{"NAME=from the text file"});
        QVERIFY(fileLines(env.path("RUN1.VLA")).contains("FILTERID=F1"));
    }

    void ctrlShiftQShowsTheLastReply() {
        WindowTestEnv env;
        TfrmVRXLink main;
        main.show();
        writeFile(env.path("A.VLA"), "NAME=x\r\n");
        const auto pressCtrlShiftQ = [&] {
            QTest::keyClick(&main, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
        };

        // Ctrl+Shift+J opens the test job window. Ctrl+Shift+Q then shows that job's reply as one
        // plain message: its lines are joined with "\n", each line including the last ends with
        // "\n", and there are no "\r" characters.
        QTest::keyClick(&main, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(main.findChildren<TfrmJob*>().size(), 1);
        pressCtrlShiftQ();
        std::string sample;
        for (const char* line : {"?",
                                 "  ",
                                 "VRX TEST Air Sampling System",
                                 "        Version 1.2.01",
                                 "        SN 00099",
                                 "    - Run Summary -",
                                 "",
                                 "",
                                 "Downloaded 2009  21 jan  18:15:54",
                                 "PUMP 0062:58",
                                 "TS   0.001",
                                 "M3A   0.001",
                                 "M3S   0.002",
                                 "ET 0000:00",
                                 "Qset  5.00",
                                 "Temp      18.1Min    18.1Max    18.1Avg",
                                 "BP        753Min    753Max      753Avg",
                                 "Flow Avg  4.29",
                                 "Start 09 21 jan  14:24:18",
                                 "Stop  09 21 jan  14:24:34 Code:002"})
            sample += std::string(line) + "\n";
        QCOMPARE(env.dialogs.plainMessages(), std::vector<std::string>{sample});

        // A job opened from a file has no unit reply behind it, so pressing Ctrl+Shift+Q after
        // opening A.VLA shows an empty message.
        env.dialogs.fileAnswers = {env.path("A.VLA").toStdString()};
        main.actOpen->trigger();
        QCOMPARE(main.findChildren<TfrmJob*>().size(), 2);
        pressCtrlShiftQ();
        QCOMPARE(env.dialogs.plainMessages().back(), std::string());
    }
};

QTEST_MAIN(DownloadTest)
#include "DownloadTest.moc"
