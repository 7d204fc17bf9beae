// Every window that talks to the unit against every fault the simulated unit can show: a
// silent unit, a summary without "Version", a listing without its end line, line noise, an
// end line first, a 1,200-character line, a hang-up in mid-reply, a slow unit and the adapter
// pulled out during an exchange. For each window and fault: what the person sees, what the
// unit was sent, that the window kept handling events, that no wait outlasted its time-out,
// and that the same command works once a sound unit is back on the line.
#include "CommandHistory.h"
#include "DeviceWindowRig.h"
#include "RadioGroup.h"
#include "fVRXCalibrate.h"
#include "fVRXJob.h"
#include "fVRXSetBattery.h"
#include "fVRXSetRun.h"
#include "fVRXTalk.h"

#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <functional>

using namespace std::chrono_literals;

namespace {
// Shorter than the program's own, so that the table runs in reasonable time; every wait
// is measured against it. More than three times the slow unit's delay, so that its answer
// stays within it on a busy machine.
constexpr auto kTestQueryTimeout = 2000ms;
// How long a slow unit waits before each answer: past a command's time-out, within a query's.
constexpr int kSlowDelayMs = 600;
// Longest the event loop may go without turning while a command runs, not counting the time
// the machine kept the window's thread waiting for a processor.
constexpr qint64 kLongestStallMs = 400;
// What a measured wait may exceed its time-out by (timer slack), not counting that time
// either.
constexpr qint64 kWaitSlackMs = 400;

const QDateTime kNow(QDate(2025, 3, 3), QTime(10, 0, 30));

// Set Up Run on a sound unit: the model, the version, the run's values and "run".
// (the simulated unit's firmware takes the start-time form).
const QStringList kRunSetSeen = {"status: Run Set!"};
const QStringList kRunSetSent = {
    "summary",    "summary",     "runday=3",        "runmonth=3",         "runyear=2025",
    "runhour=10", "runminute=5", "durationhours=0", "durationminutes=15", "f=10.0",
    "run"};
const QStringList kClockSyncedSeen = {"box: Units Date/Time Synchronized with Computer"};
const QStringList kClockSyncedSent = {"year=2025", "month=03",  "day=03",
                                      "hour=10",   "minute=00", "second=30"};
// The battery window waits this long for the unit before it reads the type back.
constexpr qint64 kBatterySettleMs = 3000;
const QStringList kBatterySetSeen = {"box: Change Battery Type?", "status: Battery Type Set!"};
const QStringList kBatterySetSent = {"summary", "show", "batterytype=2", "show"};
// The calibration window's longest wait: "save" and "restore" wait a second, a query here
// its time-out.
constexpr qint64 kCalibrateLongestWaitMs = std::max<qint64>(1000, kTestQueryTimeout.count());
constexpr int kCurrentColumn = 1;
constexpr int kUpdateColumn = 2;
constexpr int kNewValueColumn = 3;
const QString kSaveAsked = "box: Save Calibration Values.\nAre You Sure?";
const QString kRestoreAsked = "box: Restore Calibration Values to default.\nAre You Sure?";
// A sound unit, after "1.03" was typed as FlowCal's new value.
const QMap<QString, QStringList> kCalibrateSoundSeen = {
    {"actRefresh", {"FlowCal: 1.025, marked"}},
    {"actSet", {"FlowCal: 1.030"}},
    {"actSaveCal", {kSaveAsked, "FlowCal: 1.025, marked"}},
    {"actResetCal", {kRestoreAsked, "FlowCal: 1.025, marked"}}};
const QMap<QString, QStringList> kCalibrateSoundSent = {{"actRefresh", {"show"}},
                                                        {"actSet", {"FlowCal=1.03", "show"}},
                                                        {"actSaveCal", {"save", "show"}},
                                                        {"actResetCal", {"restore", "show"}}};
// How long the terminal is watched after a command at least (silence shows nothing), and
// how long a reply still due may take on a busy machine.
constexpr int kTerminalListenMs = 1500;
constexpr int kTerminalReplyDueMs = 15000;
const QStringList kTerminalSoundSeen = {"replies: 21 lines, the longest 39 characters",
                                        "last: <01>"};

// The frames' commands in the order the unit received them; the empty wake-up frames are
// left out.
QStringList commandsIn(const QByteArray& bytes) {
    QStringList commands;
    qsizetype start = -1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x01')
            start = i + 1;
        else if (bytes[i] == '\r' && start >= 0) {
            if (i > start)
                commands << QString::fromLatin1(bytes.mid(start, i - start));
            start = -1;
        }
    }
    return commands;
}

// How long the calling thread has been ready to run but kept waiting for a processor, from
// the scheduler's statistics; 0 where the system does not keep them. On a loaded machine a
// pause of the window is mostly this time, which is the machine's doing, not the program's.
qint64 runQueueWaitMs() {
    std::ifstream stats("/proc/thread-self/schedstat");
    unsigned long long onProcessorNs = 0, waitingNs = 0;
    stats >> onProcessorNs >> waitingNs;
    return qint64(waitingNs / 1000000);
}

// Watches the event loop and the link while a command runs: the longest pause between two
// turns of the loop, and the longest the link spent in any one of its waits, each without
// the time the thread waited for a processor.
class Watch {
public:
    explicit Watch(const TDeviceLink& link) : m_link(link) {
        m_ticks.setInterval(10);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { tick(); });
    }
    void run(const std::function<void()>& command) {
        m_queuedAtTick = runQueueWaitMs();
        m_sinceTick.start();
        m_ticks.start();
        command();
        tick();
        m_ticks.stop();
    }
    qint64 longestStallMs() const { return m_longestStall; }
    qint64 longestWaitMs() const { return m_longestWait; }

private:
    void tick() {
        const qint64 queued = runQueueWaitMs();
        m_longestStall =
            std::max(m_longestStall, m_sinceTick.restart() - (queued - m_queuedAtTick));
        m_queuedAtTick = queued;
        if (m_link.ExchangeRunning()) {
            if (!m_waiting.isValid() || m_link.WaitsBegun() != m_wait) {
                m_waiting.start();
                m_queuedAtWait = queued;
                m_wait = m_link.WaitsBegun();
            }
            m_longestWait =
                std::max(m_longestWait, m_waiting.elapsed() - (queued - m_queuedAtWait));
        } else {
            m_waiting.invalidate();
        }
    }

    const TDeviceLink& m_link;
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    QElapsedTimer m_waiting;
    unsigned m_wait = 0;
    qint64 m_queuedAtTick = 0;
    qint64 m_queuedAtWait = 0;
    qint64 m_longestStall = 0;
    qint64 m_longestWait = 0;
};

// The main window and a unit on COM5 that can be replaced by a sound one, as a person puts
// a working unit back on the cable.
class FaultRig {
public:
    explicit FaultRig(const QStringList& faultArgs) {
        startUnit(faultArgs);
        env.writeSettings(
            "[Settings]\r\nPORT=5\r\n[Ports]\r\nCOM5=" + env.path("unit").toStdString() + "\r\n");
        main = std::make_unique<TfrmVRXLink>();
        main->show();
        main->Link().SetTimingsForTests(kTestQueryTimeout, 20ms);
        device.emplace(main->DeviceOperations());
        // Every box is answered with its first button: Yes to a question.
        env.dialogs.taskAnswers.assign(64, kFirstButtonResult);
    }
    ~FaultRig() {
        device.reset();
        main.reset();
        stopUnit();
    }
    FaultRig(const FaultRig&) = delete;
    FaultRig& operator=(const FaultRig&) = delete;

    // A sound unit at the same place; what the faulty one received is forgotten.
    void replaceUnit() {
        stopUnit();
        startUnit({});
        env.dialogs.shown.clear();
    }
    QStringList received() const {
        QFile file(env.path("transcript.bin"));
        return commandsIn(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    QStringList boxes() const {
        QStringList instructions;
        for (const ShownDialog& shown : env.dialogs.tasks())
            instructions << "box: " + QString::fromStdString(shown.task.instruction);
        return instructions;
    }
    TDeviceLink& link() { return main->Link(); }

    WindowTestEnv env;
    std::unique_ptr<TfrmVRXLink> main;
    std::optional<TDeviceOperations> device;

private:
    void startUnit(const QStringList& faultArgs) {
        m_sim = std::make_unique<QProcess>();
        m_sim->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_sim->start(VRXLINK_SIM, QStringList{"--link", env.path("unit"), "--transcript",
                                              env.path("transcript.bin"), "--fast", "--delay",
                                              QString::number(kSlowDelayMs)} +
                                      faultArgs);
        if (!m_sim->waitForReadyRead(5000))
            QTest::qFail("vrxlink-sim did not start", __FILE__, __LINE__);
    }
    void stopUnit() {
        m_sim->terminate();
        if (!m_sim->waitForFinished(3000))
            m_sim->kill();
    }

    std::unique_ptr<QProcess> m_sim;
};

// The terminal's reply list in short: how many lines, the longest, and the last one with
// its control and non-ASCII bytes spelt out.
QStringList replySummary(const TfrmVRXTalk& w) {
    qsizetype longest = 0;
    for (int row = 0; row < w.ListBox1->count(); ++row)
        longest = std::max(longest, w.ListBox1->item(row)->text().size());
    QString last;
    if (w.ListBox1->count() > 0)
        for (const QChar c : w.ListBox1->item(w.ListBox1->count() - 1)->text())
            last += c.unicode() >= 0x20 && c.unicode() < 0x7F
                        ? QString(c)
                        : QString("<%1>").arg(int(c.unicode()), 2, 16, QChar('0'));
    return {QString("replies: %1 lines, the longest %2 characters")
                .arg(w.ListBox1->count())
                .arg(longest),
            "last: " + last};
}

QString statusOf(const QLabel* status) {
    return status->isVisible() ? "status: " + status->text() : QString();
}

// The simulator's options for a fault. An adapter pulled out stays away for the rest of
// the command, as a person would not put it back in a hurry.
QStringList faultArgs(const char* fault) {
    QStringList args{"--fault", fault};
    if (QByteArray(fault) == "unplug")
        args << "--delay"
             << "5000";
    return args;
}

// The columns every window's table shares.
void faultColumns() {
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<QStringList>("sent");
}

void row(const char* fault, const QStringList& seen, const QStringList& sent) {
    QTest::newRow(fault) << faultArgs(fault) << seen << sent;
}

const QStringList kModelNotAnswered = {"box: Device did not respond!",
                                       "status: No Response! Check cable connections!"};

// The rows of a window that asks for the unit's model first: a summary that does not come,
// or comes without its version, ends the command there with one box and the status line;
// the faults that leave the summary readable let the command through.
void modelFirstRows(const QStringList& soundSeen, const QStringList& soundSent) {
    row("silent", kModelNotAnswered, {"summary"});
    row("no-version",
        {"box: Invalid Response from Device!",
         "status: Invalid Response! Check cable connections!"},
        {"summary"});
    row("no-end", soundSeen, soundSent);
    row("garbage", soundSeen, soundSent);
    row("early-end", kModelNotAnswered, {"summary"});
    row("long-line", soundSeen, soundSent);
    row("hang-up", kModelNotAnswered, {"summary"}); // half a summary is no answer
}

QStringList withoutEmpty(QStringList lines) {
    lines.removeAll(QString());
    return lines;
}
} // namespace

class DeviceFaultsTest : public QObject {
    Q_OBJECT

    // Runs a command under the watch and checks what every row checks.
    void runWatched(FaultRig& rig, qint64 longestDesignedWaitMs,
                    const std::function<void()>& command) {
        Watch watch(rig.link());
        watch.run(command);
        QVERIFY2(
            watch.longestStallMs() <= kLongestStallMs,
            qPrintable(QString("the window stood still for %1 ms").arg(watch.longestStallMs())));
        QVERIFY2(watch.longestWaitMs() <= longestDesignedWaitMs + kWaitSlackMs,
                 qPrintable(QString("one wait lasted %1 ms").arg(watch.longestWaitMs())));
        QVERIFY(!rig.link().ExchangeRunning());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

private slots:
    void download_data() {
        faultColumns();
        const QStringList noAnswer = {"box: Device did not respond!"};
        const QStringList opened = {"job window: 1.2.01"};
        const QStringList summary = {"summary"};
        row("silent", noAnswer, summary);
        row("no-version", {"box: Invalid Response from Device!"}, summary);
        row("no-end", opened, summary); // every line came; the time-out ends the reply
        row("garbage", opened, summary);
        row("early-end", noAnswer, summary);
        row("long-line", opened, summary);
        row("hang-up", noAnswer, summary); // half a summary opens no job
        row("slow", opened, summary);
        row("unplug", opened, summary); // pulled out once the reply was in
    }
    void download() {
        QFETCH(QStringList, fault);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, sent);
        FaultRig rig(fault);
        const auto ctrlD = [&] { QTest::keyClick(rig.main.get(), Qt::Key_D, Qt::ControlModifier); };
        const auto shown = [&] {
            QStringList lines = rig.boxes();
            for (const TfrmJob* job : rig.main->findChildren<TfrmJob*>())
                lines << "job window: " + job->findChild<QLabel*>("lblVersion")->text();
            return lines;
        };
        runWatched(rig, kTestQueryTimeout.count(), ctrlD);
        QCOMPARE(shown(), seen);
        QCOMPARE(rig.received(), sent);

        const qsizetype windowsBefore = rig.main->findChildren<TfrmJob*>().size();
        rig.replaceUnit();
        runWatched(rig, kTestQueryTimeout.count(), ctrlD);
        QCOMPARE(rig.boxes(), QStringList());
        QCOMPARE(rig.main->findChildren<TfrmJob*>().size(), windowsBefore + 1);
        QCOMPARE(rig.received(), QStringList{"summary"});
    }

    void setUpRun_data() {
        faultColumns();
        modelFirstRows(kRunSetSeen, kRunSetSent);
        // Queries wait long enough for it; the first command does not, and "run" never goes.
        row("slow", {"status: No Response! Check cable connections!"},
            {"summary", "summary", "runday=3"});
        // Gone after the model: the version query was written into the dying line.
        row("unplug", kModelNotAnswered, {"summary"});
    }
    void setUpRun() {
        QFETCH(QStringList, fault);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, sent);
        FaultRig rig(fault);
        TfrmVRXSetRun w(*rig.device, rig.main->siLangDispatcher1, rig.main.get(),
                        [] { return kNow; });
        w.show();
        w.rgUnit->Button(1)->click();
        w.edtDateTime->setDateTime(kNow.addSecs(300));
        const auto set = [&] { QTest::mouseClick(w.btnSet, Qt::LeftButton); };
        runWatched(rig, kTestQueryTimeout.count(), set);
        QCOMPARE(withoutEmpty(rig.boxes() << statusOf(w.lblStatus)), seen);
        QCOMPARE(rig.received(), sent);
        QVERIFY(!w.Busy());

        rig.replaceUnit();
        runWatched(rig, kTestQueryTimeout.count(), set);
        QCOMPARE(withoutEmpty(rig.boxes() << statusOf(w.lblStatus)), kRunSetSeen);
        QCOMPARE(rig.received(), kRunSetSent);
    }

    void syncClock_data() {
        faultColumns();
        const QStringList noAnswer = {"box: Device did not respond!"};
        row("silent", noAnswer, {"year=2025"});
        for (const char* fault : {"no-version", "no-end", "garbage", "early-end", "long-line"})
            row(fault, kClockSyncedSeen, kClockSyncedSent); // they touch listings only
        row("hang-up", noAnswer, {"year=2025"});
        row("slow", noAnswer, {"year=2025"});
        row("unplug", noAnswer, {"year=2025"});
    }
    void syncClock() {
        QFETCH(QStringList, fault);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, sent);
        FaultRig rig(fault);
        TfrmVRXSetRun w(*rig.device, rig.main->siLangDispatcher1, rig.main.get(),
                        [] { return kNow; });
        w.show();
        const auto sync = [&] { QTest::mouseClick(w.btnSync, Qt::LeftButton); };
        runWatched(rig, kTestQueryTimeout.count(), sync);
        QCOMPARE(withoutEmpty(rig.boxes() << statusOf(w.lblStatus)), seen);
        QCOMPARE(rig.received(), sent);

        rig.replaceUnit();
        runWatched(rig, kTestQueryTimeout.count(), sync);
        QCOMPARE(rig.boxes(), kClockSyncedSeen);
        QCOMPARE(rig.received(), kClockSyncedSent);
    }

    void setBattery_data() {
        faultColumns();
        modelFirstRows(kBatterySetSeen, kBatterySetSent);
        row("slow", kBatterySetSeen, kBatterySetSent);
        // Gone after the model: the type is unknown, so no change goes out unasked.
        row("unplug", {"status: No Response! Check cable connections!"}, {"summary"});
    }
    void setBattery() {
        QFETCH(QStringList, fault);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, sent);
        FaultRig rig(fault);
        TfrmSetBattery w(*rig.device, rig.main->siLangDispatcher1, rig.main.get());
        w.show();
        w.rgBattery->Button(2)->click();
        const auto set = [&] { QTest::mouseClick(w.btnSet, Qt::LeftButton); };
        runWatched(rig, kBatterySettleMs, set);
        QCOMPARE(withoutEmpty(rig.boxes() << statusOf(w.lblStatus)), seen);
        QCOMPARE(rig.received(), sent);
        QVERIFY(!w.Busy());

        rig.replaceUnit();
        runWatched(rig, kBatterySettleMs, set);
        QCOMPARE(withoutEmpty(rig.boxes() << statusOf(w.lblStatus)), kBatterySetSeen);
        QCOMPARE(rig.received(), kBatterySetSent);
    }

    void calibrate_data() {
        QTest::addColumn<QString>("command");
        faultColumns();
        // "1.02" is typed as FlowCal's new value first; the grid showed 1.000. A listing that
        // does not come is reported and leaves the grid as it was: the row stays marked, with
        // the old value.
        const QStringList noListing = {"box: Device did not respond!", "FlowCal: 1.000, marked"};
        const QStringList refreshed = {"FlowCal: 1.025, marked"};
        const QStringList taken = {"FlowCal: 1.020"};
        const QStringList portGone = {"box: Invalid Com Port!", "FlowCal: 1.000, marked"};
        const struct {
            const char* fault;
            QStringList refresh, set, afterUnitCommand;
        } outcomes[] = {
            {"silent", noListing, noListing, noListing},
            {"no-version", refreshed, taken, refreshed},
            {"no-end", refreshed, taken, refreshed},
            {"garbage", refreshed, taken, refreshed},
            {"early-end", noListing, noListing, noListing},
            {"long-line", refreshed, taken, refreshed},
            {"hang-up", noListing, portGone, portGone},
            {"slow", refreshed, taken, refreshed},
            {"unplug", refreshed, noListing, noListing},
        };
        for (const auto& o : outcomes) {
            const QString fault = o.fault;
            const bool lineKept = fault != "hang-up" && fault != "unplug";
            const auto then = [&](const char* command) {
                return lineKept ? QStringList{command, "show"} : QStringList{command};
            };
            QTest::addRow("Refresh, %s", o.fault)
                << "actRefresh" << faultArgs(o.fault) << o.refresh << QStringList{"show"};
            QTest::addRow("Set Parameters, %s", o.fault)
                << "actSet" << faultArgs(o.fault) << o.set << then("FlowCal=1.02");
            QTest::addRow("Save Unit Cal Values, %s", o.fault)
                << "actSaveCal" << faultArgs(o.fault)
                << (QStringList{kSaveAsked} + o.afterUnitCommand) << then("save");
            QTest::addRow("Reset Unit Cal Values, %s", o.fault)
                << "actResetCal" << faultArgs(o.fault)
                << (QStringList{kRestoreAsked} + o.afterUnitCommand) << then("restore");
        }
    }
    void calibrate() {
        QFETCH(QString, command);
        QFETCH(QStringList, fault);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, sent);
        FaultRig rig(fault);
        TfrmCalibrate w(rig.link(), rig.main.get());
        w.AddParamRow("FlowCal", "1.000");
        w.show();
        const auto newValue = [&](const char* value) {
            w.sgData->item(0, kNewValueColumn)->setText(value);
            w.UpdateRowCheck(0);
        };
        const auto flowCal = [&] {
            const bool marked = w.sgData->item(0, kUpdateColumn)->checkState() == Qt::Checked;
            return "FlowCal: " + w.sgData->item(0, kCurrentColumn)->text() +
                   (marked ? ", marked" : "");
        };
        QAction* action = w.findChild<QAction*>(command);
        newValue("1.02");
        runWatched(rig, kCalibrateLongestWaitMs, [&] { action->trigger(); });
        QCOMPARE(rig.boxes() << flowCal(), seen);
        QCOMPARE(rig.received(), sent);
        QVERIFY(!w.Busy());

        rig.replaceUnit();
        newValue("1.03");
        runWatched(rig, kCalibrateLongestWaitMs, [&] { action->trigger(); });
        QCOMPARE(rig.boxes() << flowCal(), kCalibrateSoundSeen.value(command));
        QCOMPARE(rig.received(), kCalibrateSoundSent.value(command));
    }

    void terminal_data() {
        faultColumns();
        const QString open = "status: COM5 (<unit>): open";
        const QString unplugged =
            "status: COM5 (<unit>): unplugged; it reopens when the device comes back";
        const QStringList summary = {"summary"};
        // The terminal shows what the unit sends, as it comes; silence shows nothing.
        row("silent", {open, "replies: 0 lines, the longest 0 characters", "last: "}, summary);
        row("no-version", {open, "replies: 20 lines, the longest 39 characters", "last: <01>"},
            summary);
        row("no-end",
            {open, "replies: 20 lines, the longest 39 characters",
             "last: Stop  09 21 jan  14:24:34 Code:002"},
            summary);
        row("garbage", {open, "replies: 22 lines, the longest 39 characters", "last: <01>"},
            summary);
        row("early-end", {open, "replies: 22 lines, the longest 39 characters", "last: <01>"},
            summary);
        // The 1,200-character line shows its last 998 characters, as the capture keeps them.
        row("long-line", {open, "replies: 22 lines, the longest 998 characters", "last: <01>"},
            summary);
        row("hang-up",
            {open, unplugged, "replies: 12 lines, the longest 33 characters", "last: M3A   0.001"},
            summary);
        row("slow", {open, "replies: 21 lines, the longest 39 characters", "last: <01>"}, summary);
        row("unplug",
            {open, unplugged, "replies: 21 lines, the longest 39 characters", "last: <01>"},
            summary);
    }
    void terminal() {
        QFETCH(QStringList, fault);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, sent);
        FaultRig rig(fault);
        CommandHistory history;
        TfrmVRXTalk w(rig.link(), history, rig.main.get());
        QStringList statuses;
        QObject::connect(&w, &TfrmVRXTalk::portStatusShown, [&](QString text) {
            statuses << "status: " + text.replace(rig.env.path("unit"), "<unit>");
        });
        w.show();
        const auto summary = [&] {
            w.tbSummary->click();
            QTest::qWait(kTerminalListenMs);
        };
        runWatched(rig, 0, summary);
        QTRY_COMPARE_WITH_TIMEOUT(rig.boxes() + statuses + replySummary(w), seen,
                                  kTerminalReplyDueMs);
        QCOMPARE(rig.received(), sent);

        // The terminal notices the old line go and opens the new one by itself.
        statuses.clear();
        rig.replaceUnit();
        QTRY_VERIFY_WITH_TIMEOUT(!statuses.isEmpty() && statuses.last().endsWith("): open"), 5000);
        QVERIFY(rig.link().IsOpen());
        runWatched(rig, 0, summary);
        QTRY_COMPARE_WITH_TIMEOUT(replySummary(w), kTerminalSoundSeen, kTerminalReplyDueMs);
        QCOMPARE(rig.received(), QStringList{"summary"});
    }
};

QTEST_MAIN(DeviceFaultsTest)
#include "DeviceFaultsTest.moc"
