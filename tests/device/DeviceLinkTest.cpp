// The device link over a real pseudo-terminal against vrxlink-sim: reply rules, frames,
// time-outs, every fault of the unit and of the port, and the model and version queries.
#include "DeviceLink.h"
#include "RunSummaryParser.h"
#include "ScriptedDialogs.h"
#include "SimulatedPort.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
// The time-out of the tests that are not about the time-out itself; long enough for a
// summary sent at once, short enough to keep the suite quick.
constexpr auto kShortTimeout = 600ms;
// The pause the tests give the link through SetTimingsForTests; it is short so that exchanges can
// follow each other quickly.
constexpr auto kShortPause = 20ms;
// Slack for a loaded machine when checking that a wait ends by its time-out.
constexpr qint64 kSlackMs = 1500;

// The text lookup handed to the link. Two keys give fixed texts that the tests compare against;
// any other key gives "text of " followed by the key, so a dialog shows which key was asked for.
std::string text(std::string_view key) {
    if (key == "dlgError")
        return "ERROR";
    if (key == "dlgInvComM")
        return "Invalid Com Port!";
    return "text of " + std::string(key);
}

// Each link reads the shared Config and gets the short time-out and pause, unless the test passes
// its own time-out.
std::unique_ptr<TDeviceLink> makeLink(std::chrono::milliseconds timeout = kShortTimeout) {
    auto link = std::make_unique<TDeviceLink>(Config, text);
    link->SetTimingsForTests(timeout, kShortPause);
    return link;
}

// Latin-1 maps each byte to one character, so NUL and 0xFF bytes survive into the list for
// comparison.
QStringList toStrings(const std::vector<std::string>& lines) {
    QStringList strings;
    for (const auto& line : lines)
        strings << QString::fromLatin1(line.data(), qsizetype(line.size()));
    return strings;
}

// Parses a summary with a naming environment in which no file exists, so the job name does not
// depend on what is on disk.
JobRecord parse(const std::vector<std::string>& lines) {
    JobNamingEnv env;
    env.FileExists = [](const std::string&) { return false; };
    return ParseRunSummary(lines, Config, env);
}

// Counts the events processed during a wait, to show the caller stayed responsive, and
// how long the wait took.
class WaitProbe {
public:
    // The 10 ms timer ticks only while events are processed, so a nonzero count shows that the
    // waiting call kept the event loop running.
    WaitProbe() {
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { ++m_ticks; });
        m_ticker.start(10);
        m_clock.start();
    }
    int Ticks() const { return m_ticks; }
    qint64 Elapsed() const { return m_clock.elapsed(); }

private:
    QTimer m_ticker;
    QElapsedTimer m_clock;
    int m_ticks = 0;
};

// Makes the system refuse the device to this process for the scope: as root, which may
// open anything, by running as the unprivileged user "nobody" (real and effective, the
// saved user staying root to come back); otherwise by taking the owner's permissions away.
class Refused {
public:
    // The permissions are saved first so the destructor can put them back. As root, setresuid
    // changes the real and effective ids and keeps root as the saved id, which lets the destructor
    // switch back.
    explicit Refused(const QString& device)
        : m_device(device), m_permissions(QFile::permissions(device)) {
        if (::geteuid() == 0)
            m_becameNobody = ::setresuid(65534, 65534, 0) == 0;
        else
            QFile::setPermissions(m_device, {});
    }
    // If returning to root fails, the rest of the suite would run without root, so the whole run
    // is aborted.
    ~Refused() {
        if (m_becameNobody && ::setresuid(0, 0, 0) != 0)
            qFatal("could not become root again");
        if (!m_becameNobody)
            QFile::setPermissions(m_device, m_permissions);
    }
    Refused(const Refused&) = delete;
    Refused& operator=(const Refused&) = delete;

private:
    QString m_device;
    QFile::Permissions m_permissions;
    // True only when setresuid succeeded; it decides which of the two changes the destructor
    // undoes.
    bool m_becameNobody = false;
};

// Another process that opens the device and holds an exclusive lock on it until the end of
// the scope.
class LockHolder {
public:
    // Two pipes pace the child process. The child reports through ready whether it took the lock,
    // then blocks reading release until the parent closes its end. If a pipe cannot be made, no
    // child is started and Held stays false.
    explicit LockHolder(const QString& device) {
        const QByteArray path = QFile::encodeName(device);
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            // The child opens the device without making it its controlling terminal and asks for a
            // non-blocking exclusive flock, so it does not wait on a lock held by someone else.
            const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);
            const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            char ignored;
            // read returns 0 once the parent closes its end of release, which ends the loop and
            // then the child.
            if (::write(ready[1], &held, 1) == 1)
                while (::read(release[0], &ignored, 1) > 0) {
                }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char held = 0;
        // The lock counts as held only when the child wrote its one byte and that byte is nonzero.
        m_held = ::read(ready[0], &held, 1) == 1 && held;
        ::close(ready[0]);
    }
    // Closing the release pipe lets the child exit, and waitpid reaps it, so the lock is gone when
    // the scope ends.
    ~LockHolder() {
        if (m_release >= 0)
            ::close(m_release);
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Held() const { return m_held; }

private:
    // The child's pid, or -1 when no child was started.
    pid_t m_child = -1;
    // The parent's write end of the release pipe, or -1 when no child was started.
    int m_release = -1;
    bool m_held = false;
};

// Gives the name of the file's group, its numeric id when that group has no name, or an empty
// string when stat fails.
std::string groupOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    const group* owner = ::getgrgid(info.st_gid);
    return owner ? owner->gr_name : std::to_string(info.st_gid);
}
} // namespace

class DeviceLinkTest : public QObject {
    Q_OBJECT

    ScriptedDialogs m_dialogs;

private slots:
    // Each test starts with a fresh dialog script installed and the shared texts reset, so boxes
    // from one test cannot appear in another.
    void init() {
        m_dialogs = ScriptedDialogs();
        InstallDialogs(&m_dialogs);
        ResetSharedTexts();
    }
    void cleanup() { InstallDialogs(nullptr); }

    void queryKeepsTheLinesFromTheStartLineToTheEndLine_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("timedOut");
        // Lines before the ? line are dropped, and the first line holding a 0x01 byte ends the
        // reply without being kept.
        QTest::newRow("text before the ? line, stop at the 0x01 line")
            << QByteArray("noise\r\n?\r\nA\r\nB\r\nx\x01y\r\nC\r\n") << QStringList{"?", "A", "B"}
            << true << false;
        QTest::newRow("0x01 line before the ? line")
            << QByteArray("\x01\r\n?\r\nA\r\n") << QStringList{} << false << false;
        // An empty line is kept in front of the next line together with its CR LF, so ?, an empty
        // line and X give two lines.
        QTest::newRow("empty line joins the next")
            << QByteArray("?\r\n\r\nX\r\n\x01\r\n") << QStringList{"?", "\r\nX"} << true << false;
        // Without a ? line the query fails. It counts as timed out only when no end line arrives
        // either.
        QTest::newRow("no ? line, no end line")
            << QByteArray("A\r\nB\r\n") << QStringList{} << false << true;
        QTest::newRow("no ? line, then an end line")
            << QByteArray("A\r\n\x01\r\n") << QStringList{} << false << false;
        // A reply with its ? line but no end line still succeeds; the time-out flag is set and the
        // lines received are kept.
        QTest::newRow("no end line")
            << QByteArray("?\r\nA\r\n") << QStringList{"?", "A"} << true << true;
        // The byte array is given an explicit length so that the bytes after the embedded NUL are
        // kept.
        QTest::newRow("NUL and 0xFF inside a line")
            << QByteArray("?\r\nA\0B\xFF\r\n\x01\r\n", 13)
            << QStringList{"?", QString::fromLatin1("A\0B\xFF", 4)} << true << false;
    }
    void queryKeepsTheLinesFromTheStartLineToTheEndLine() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, lines);
        QFETCH(bool, result);
        QFETCH(bool, timedOut);
        // The simulator is given the fixed reply to send back to the query.
        SimulatedPort unit({"--fast"}, reply);
        auto link = makeLink();
        // QueryDevice opens the port, makes the exchange and closes the port again, so the link is
        // closed afterwards.
        QCOMPARE(link->QueryDevice("summary", false), result);
        QCOMPARE(toStrings(link->ReplyLines), lines);
        QCOMPARE(link->ReplyTimedOut, timedOut);
        QVERIFY(!link->IsOpen());
        QVERIFY(m_dialogs.shown.empty());
    }

    void faultyUnitsEndByTheTimeOutAndLeaveTheLinkUsable_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<int>("lineCount");
        // Each row names one of the simulator's faults; lineCount counts the lines kept from the ?
        // line onward.
        QTest::newRow("never answers") << QStringList{"--fault", "silent"} << false << true << 0;
        // The sample summary's 20 lines arrive as 19: its two empty lines come as one.
        QTest::newRow("no end line") << QStringList{"--fault", "no-end"} << true << true << 19;
        QTest::newRow("0x01 line before ?")
            << QStringList{"--fault", "early-end"} << false << false << 0;
        QTest::newRow("NUL and 0xFF bytes")
            << QStringList{"--fault", "garbage"} << true << false << 20;
        QTest::newRow("1,200-character line")
            << QStringList{"--fault", "long-line"} << true << false << 20;
        QTest::newRow("no Version line")
            << QStringList{"--fault", "no-version"} << true << false << 18;
        QTest::newRow("slow, within the time-out")
            << QStringList{"--fault", "slow", "--delay", "150"} << true << false << 19;
        // A delay of 1500 ms is longer than the 600 ms time-out, so nothing arrives in time.
        QTest::newRow("slow, past the time-out")
            << QStringList{"--fault", "slow", "--delay", "1500"} << false << true << 0;
    }
    void faultyUnitsEndByTheTimeOutAndLeaveTheLinkUsable() {
        QFETCH(QStringList, simArgs);
        QFETCH(bool, result);
        QFETCH(bool, timedOut);
        QFETCH(int, lineCount);
        SimulatedPort unit(QStringList{"--fast"} + simArgs);
        auto link = makeLink();
        WaitProbe probe;
        // An event already queued is handled during the wait, however short the reply.
        bool handledWhileWaiting = false;
        // A zero-delay single shot runs at the first event processing, which happens inside
        // QueryDevice's wait, where ExchangeRunning is true.
        QTimer::singleShot(0, [&] { handledWhileWaiting = link->ExchangeRunning(); });
        QCOMPARE(link->QueryDevice("summary", false), result);
        QCOMPARE(link->ReplyTimedOut, timedOut);
        QCOMPARE(int(link->ReplyLines.size()), lineCount);
        // The wait may last the time-out plus the pause, with slack for a loaded machine.
        QVERIFY(probe.Elapsed() < (kShortTimeout + kShortPause).count() + kSlackMs);
        QVERIFY2(handledWhileWaiting, "events were processed while waiting");
        QVERIFY(!link->IsOpen());
        QVERIFY(m_dialogs.shown.empty());
        // After each fault, a plain command on the same link still succeeds.
        QVERIFY2(link->SendDeviceCommand("go", 250, false), "the link works on");
    }

    void garbledLinesAreKeptByteForByte() {
        SimulatedPort unit({"--fast", "--fault", "garbage"});
        auto link = makeLink();
        QVERIFY(link->QueryDevice("summary", false));
        QCOMPARE(link->ReplyLines.at(0), std::string("?"));
        // The second line holds a NUL and a 0xFF byte; it is compared with an explicit length so
        // the NUL is not taken as the end.
        QCOMPARE(link->ReplyLines.at(1), std::string("\x00\xFF", 2));
        QCOMPARE(parse(link->ReplyLines).GetJobValue("VERSION"), std::string("1.2.01"));
    }

    void longLineKeepsItsLast998Characters() {
        SimulatedPort unit({"--fast", "--fault", "long-line"});
        auto link = makeLink();
        QVERIFY(link->QueryDevice("summary", false));
        std::string sent;
        // The simulator's long line is the alphabet repeated over 1200 characters. The link keeps
        // only the last 998, which start at index 202.
        for (int i = 0; i < 1200; ++i)
            sent += char('A' + i % 26);
        QCOMPARE(link->ReplyLines.at(3), sent.substr(1200 - 998));
        // The line after the long one arrives whole, so cutting the long line did not take
        // anything from the next one.
        QCOMPARE(link->ReplyLines.at(4), std::string("        Version 1.2.01"));
    }

    void framesGoOutByteForByte() {
        SimulatedPort unit({"--fast"});
        auto link = makeLink();
        QVERIFY(link->QueryDevice("summary", false));
        QVERIFY(link->SendDeviceCommand("batterytype=3", 250, false));
        // A query sends two empty frames, each 0x01 then CR, before its own frame. A command sends
        // only its own frame.
        QCOMPARE(unit.Received(), QByteArray("\x01\r\x01\r\x01summary\r"
                                             "\x01"
                                             "batterytype=3\r"));
        // The unit answers the command with one line, and that line is all ReplyLines holds
        // afterwards.
        QCOMPARE(link->ReplyLines, std::vector<std::string>{"BatteryType=3"});
    }

    void commandWaitsForTheFirstLineOrTheWholeTime_data() {
        QTest::addColumn<bool>("waitFull");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<bool>("timedOut");
        // Without wait-full the command returns at the first line. With it, the command collects
        // all 20 lines of the summary until its time-out.
        QTest::newRow("returns at the first line") << false << 1 << false;
        QTest::newRow("wait-full collects until the time-out") << true << 20 << true;
    }
    void commandWaitsForTheFirstLineOrTheWholeTime() {
        QFETCH(bool, waitFull);
        QFETCH(int, lineCount);
        QFETCH(bool, timedOut);
        SimulatedPort unit({"--fast"});
        auto link = makeLink();
        QVERIFY(link->SendDeviceCommand("summary", 250, waitFull));
        QCOMPARE(int(link->ReplyLines.size()), lineCount);
        QCOMPARE(link->ReplyLines.front(), std::string("?"));
        QCOMPARE(link->ReplyTimedOut, timedOut);
        QCOMPARE(unit.Received(), QByteArray("\x01summary\r"));
    }

    // The two timed tests: the link's real waits, measured against the numbers themselves.
    void silentUnitFailsTheQueryAfterTheRealThreeSeconds() {
        SimulatedPort unit({"--fault", "silent"});
        // kQueryTimeout is the link's real query time-out, which the bounds below take to be 3000
        // ms.
        auto link = makeLink(kQueryTimeout);
        WaitProbe probe;
        QVERIFY(!link->QueryShow());
        QVERIFY(probe.Elapsed() >= 3000);
        QVERIFY(probe.Elapsed() < 3000 + kShortPause.count() + kSlackMs);
        // The ticks show that the three-second wait processed events instead of blocking.
        QVERIFY(probe.Ticks() > 0);
        QVERIFY(link->ReplyTimedOut);
        QVERIFY(link->ReplyLines.empty());
        QVERIFY(link->ShowValues.empty());
        // A command with no answer still succeeds, because it only has to write to the port.
        QVERIFY2(link->SendDeviceCommand("save", 250, false), "a command only needs the port");
        QVERIFY(link->ReplyLines.empty());
        QVERIFY(m_dialogs.shown.empty());
    }

    // The settle pause is a rule of the link: closing returns at once, and the next exchange
    // opens the port no sooner than 300 ms after the last close, processing events meanwhile.
    void twoExchangesInARowAreTheReal300MillisecondsApart() {
        SimulatedPort unit({"--fast"});
        TDeviceLink link(Config, text);
        QVERIFY(link.StartCom(5, false));
        WaitProbe closing;
        link.StopCom();
        QVERIFY(!link.IsOpen());
        QVERIFY2(closing.Elapsed() < 300, "closing does not wait for the pause");
        WaitProbe reopening;
        QVERIFY(link.StartCom(5, false));
        // Reopening waits out 300 ms from the close just before it, processing events meanwhile.
        QVERIFY(reopening.Elapsed() >= 300);
        QVERIFY(reopening.Elapsed() < 300 + kSlackMs);
        QVERIFY(reopening.Ticks() > 0);
        link.StopCom();

        // An exchange long after the last close opens the port at once.
        QTest::qWait(350);
        // 350 ms after the close the pause is over, so no wait happens and no events are
        // processed.
        WaitProbe late;
        QVERIFY(link.StartCom(5, false));
        QVERIFY(late.Elapsed() < 300);
        QCOMPARE(late.Ticks(), 0);
    }

    // Something run by an event during a wait (a key, a click, a timer) cannot start a second
    // exchange on the same port: every operation refuses at once and the first one ends as
    // if nothing had happened.
    void operationsDuringAnExchangeAreRefused() {
        // The unit answers only after 600 ms, so the timer at 200 ms fires inside GetSummary's
        // wait.
        SimulatedPort unit({"--fault", "slow", "--delay", "600"});
        auto link = makeLink(kQueryTimeout);
        QStringList refused;
        QTimer::singleShot(200, [&] {
            // The checks mean something only inside the exchange, so the callback returns when
            // none is running.
            if (!link->ExchangeRunning())
                return;
            const auto check = [&](const char* name, bool accepted) {
                if (!accepted)
                    refused << name;
            };
            check("QueryDevice", link->QueryDevice("show", false));
            check("QueryShow", link->QueryShow());
            check("SendDeviceCommand", link->SendDeviceCommand("save", 250, false));
            check("StartCom", link->StartCom(5, false));
            QElapsedTimer clock;
            clock.start();
            // WaitMs has to return at once inside an exchange, so a clock reading of 500 ms or
            // more counts as the call being accepted.
            link->WaitMs(500);
            check("WaitMs", clock.elapsed() >= 500);
            JobRecord job;
            std::string model;
            // GetDeviceModel counts as refused only when it returns kQueryBusy.
            check("GetDeviceModel", link->GetDeviceModel(model, job, parse) != kQueryBusy);
            // StopCom has to leave the port open while the exchange runs. The write after it must
            // not reach the unit, as the Received check below shows.
            link->StopCom();
            check("StopCom", !link->IsOpen());
            link->WriteToPort("\x01stop\r");
        });
        QVERIFY(link->GetSummary());
        QCOMPARE(refused, (QStringList{"QueryDevice", "QueryShow", "SendDeviceCommand", "StartCom",
                                       "WaitMs", "GetDeviceModel", "StopCom"}));
        // The whole sample summary (its two empty lines arrive as one).
        QCOMPARE(link->ReplyLines.size(), size_t(19));
        QVERIFY(!link->ReplyTimedOut);
        QVERIFY(!link->ExchangeRunning());
        QCOMPARE(unit.Received(), QByteArray("\x01\r\x01\r\x01summary\r"));
        QVERIFY(m_dialogs.shown.empty());
        // Once the first exchange has ended, the link accepts new ones.
        QVERIFY(link->QueryShow());
    }

    // Half a reply is no reply: the query fails as soon as the line goes, without waiting
    // for its time-out, and keeps the lines that came for a look at what was received.
    void hangUpMidReplyFailsTheQueryAtOnceThenThePortIsGone() {
        SimulatedPort unit({"--fast", "--fault", "hang-up"});
        // With a 3000 ms time-out, a return in under 2000 ms shows that the hang-up, not the
        // time-out, ended the wait.
        auto link = makeLink(std::chrono::milliseconds(3000));
        WaitProbe probe;
        QVERIFY(!link->QueryDevice("summary", false));
        QVERIFY(!link->ReplyTimedOut);
        QVERIFY(probe.Elapsed() < 2000);
        QVERIFY(!link->ReplyLines.empty());
        // Some of the summary's lines arrived before the hang-up, but not all of them.
        QVERIFY(link->ReplyLines.size() < 20);
        QVERIFY(!link->IsOpen());
        QVERIFY(m_dialogs.shown.empty());
        // The line is dead now, like an unplugged adapter: the next exchange cannot open it.
        QTRY_VERIFY(!QFile::exists(unit.Link()));
        QVERIFY(!link->QueryDevice("summary", false));
        QCOMPARE(m_dialogs.tasks().size(), size_t(1));
        QVERIFY(!link->LastComError.empty());
    }

    void sampleSummaryAtTheRealPace() {
        SimulatedPort unit({"--model", "VELAXT", "--version", "2.0.3"});
        // Without --fast the simulator answers at its normal pace, which still has to fit the real
        // query time-out.
        auto link = makeLink(kQueryTimeout);
        JobRecord job;
        std::string version;
        // GetDeviceVersion fills both the version and the job parsed from the summary, which holds
        // the model.
        QCOMPARE(link->GetDeviceVersion(version, job, parse), kQueryOk);
        QCOMPARE(version, std::string("2.0.3"));
        QCOMPARE(job.GetJobValue("MODEL"), std::string("VELAXT"));
        QVERIFY(!link->ReplyTimedOut);
        QVERIFY(link->QueryShow());
        QCOMPARE(link->ShowValues.at(1), std::string("FlowCal=1.025"));
        QVERIFY(m_dialogs.shown.empty());
    }

    void unitKeepsWhatItIsSent_data() {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("line");
        // Each row sends its commands, then queries show or runinfo, and expects exactly one line
        // containing the given text once spaces are removed.
        QTest::newRow("battery type") << QStringList{"batterytype=3"} << "show"
                                      << "BatteryType=3";
        // The simulator stores an out-of-range battery type as 0.
        QTest::newRow("battery type out of range") << QStringList{"batterytype=7"} << "show"
                                                   << "BatteryType=0";
        QTest::newRow("calibration variable, any case") << QStringList{"flowcal=1.1"} << "show"
                                                        << "FlowCal=1.1";
        // The unit keeps decimals to three places, so 1.02 comes back as 1.020.
        QTest::newRow("decimal kept with the unit's decimals")
            << QStringList{"PumpSlope=1.02"} << "show"
            << "PumpSlope=1.020";
        QTest::newRow("decimal comma refused") << QStringList{"PumpSlope=1,02"} << "show"
                                               << "PumpSlope=1.000";
        QTest::newRow("time value") << QStringList{"ChgTime=05:30"} << "show"
                                    << "ChgTime=05:30";
        QTest::newRow("time refused") << QStringList{"ChgTime=5.30"} << "show"
                                      << "ChgTime=04:00";
        QTest::newRow("whole number refused") << QStringList{"Contrast=4.5"} << "show"
                                              << "Contrast=40";
        QTest::newRow("save keeps what was set") << QStringList{"FlowCal=1.1", "save"} << "show"
                                                 << "FlowCal=1.1";
        QTest::newRow("restore brings the defaults back")
            << QStringList{"FlowCal=1.1", "restore"} << "show"
            << "FlowCal=1.025";
        QTest::newRow("run set-up value") << QStringList{"delayminutes=31", "run"} << "runinfo"
                                          << "DelayMinutes=31";
        // Only the year at the start of the clock line is matched; the rest of that line is not
        // compared.
        QTest::newRow("clock field") << QStringList{"year=2031"} << "runinfo"
                                     << "Clock2031-";
    }
    void unitKeepsWhatItIsSent() {
        QFETCH(QStringList, commands);
        QFETCH(QString, query);
        QFETCH(QString, line);
        SimulatedPort unit({"--fast"});
        auto link = makeLink();
        for (const QString& command : commands)
            QVERIFY(link->SendDeviceCommand(command.toStdString(), 250, false));
        QVERIFY(query == "show" ? link->QueryShow() : link->QueryDevice("runinfo", false));
        QStringList lines = toStrings(query == "show" ? link->ShowValues : link->ReplyLines);
        lines.replaceInStrings(" ", "");
        QVERIFY2(lines.filter(line).size() == 1, qPrintable(lines.join('|')));
    }

    void unitRefusesWhatItCannotTake_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("present");
        // Each command is answered with one line even when it is refused, which the loop checks.
        // After a refusal the previous or default value stays.
        QTest::newRow("flow with a point") << QStringList{} << QStringList{"f=16.7"} << "runinfo"
                                           << "F=16.7" << true;
        QTest::newRow("flow with a comma refused")
            << QStringList{} << QStringList{"f=16,7"} << "runinfo"
            << "F=5.0" << true;
        QTest::newRow("run length minutes out of range refused")
            << QStringList{} << QStringList{"durationminutes=60"} << "runinfo"
            << "DurationMinutes=15" << true;
        QTest::newRow("start day not a number refused")
            << QStringList{} << QStringList{"runday=03x"} << "runinfo"
            << "RunDay=0" << true;
        QTest::newRow("battery type given at start")
            << QStringList{"--battery-type", "2"} << QStringList{} << "show"
            << "BatteryType=2" << true;
        // When the simulator has no battery type, neither the command nor the listing produces a
        // BatteryType line.
        QTest::newRow("unit without a battery type")
            << QStringList{"--battery-type", "none"} << QStringList{"batterytype=1"} << "show"
            << "BatteryType" << false;
    }
    void unitRefusesWhatItCannotTake() {
        QFETCH(QStringList, simArgs);
        QFETCH(QStringList, commands);
        QFETCH(QString, query);
        QFETCH(QString, line);
        QFETCH(bool, present);
        SimulatedPort unit(simArgs << "--fast");
        auto link = makeLink();
        for (const QString& command : commands) {
            QVERIFY(link->SendDeviceCommand(command.toStdString(), 250, false));
            QCOMPARE(link->ReplyLines.size(), size_t(1));
        }
        QVERIFY(query == "show" ? link->QueryShow() : link->QueryDevice("runinfo", false));
        QStringList lines = toStrings(query == "show" ? link->ShowValues : link->ReplyLines);
        lines.replaceInStrings(" ", "");
        QVERIFY2(lines.filter(line).size() == (present ? 1 : 0), qPrintable(lines.join('|')));
    }

    void faultSetsInAfterTheGivenCommands() {
        // The silent fault begins after two commands have been answered, so the third gets nothing
        // and the following query fails.
        SimulatedPort unit({"--fast", "--fault", "silent", "--fault-after", "2"});
        auto link = makeLink();
        for (const char* command : {"delayhours=1", "delayminutes=2"}) {
            QVERIFY(link->SendDeviceCommand(command, 250, false));
            QCOMPARE(link->ReplyLines.size(), size_t(1));
        }
        // A command with no answer still returns true; only the empty ReplyLines show the silence.
        QVERIFY(link->SendDeviceCommand("run", 250, false));
        QVERIFY(link->ReplyLines.empty());
        QVERIFY(!link->QueryShow());
    }

    void modelQueryFailures_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("box");
        // Port 0 means no port, and port 9 is mapped to a missing device. Each failure has its own
        // code and box; a version without a model fails with no box at all.
        QTest::newRow("no port configured")
            << QStringList{} << QByteArray() << 0 << kQueryNoPort << "text of dlgNoComM";
        QTest::newRow("port cannot be opened")
            << QStringList{} << QByteArray() << 9 << kQueryPortFailed << "Invalid Com Port!";
        QTest::newRow("unit silent") << QStringList{"--fault", "silent"} << QByteArray() << 5
                                     << kQueryNoReply << "text of dlgNoRespM";
        QTest::newRow("no Version line") << QStringList{"--fault", "no-version"} << QByteArray()
                                         << 5 << kQueryInvalidReply << "text of dlgInvRespM";
        QTest::newRow("version but no model")
            << QStringList{} << QByteArray("?\r\nVersion 1.0\r\n\x01\r\n") << 5
            << kQueryInvalidReply << "";
    }
    void modelQueryFailures() {
        QFETCH(QStringList, simArgs);
        QFETCH(QByteArray, reply);
        QFETCH(int, port);
        QFETCH(int, code);
        QFETCH(QString, box);
        SimulatedPort unit(QStringList{"--fast"} + simArgs, reply);
        // Mapping port 9 to a path that does not exist makes its opening fail.
        unit.MapPort(9, "/nonexistent/tty");
        Config.Port = port;
        auto link = makeLink();
        JobRecord job;
        // The model starts non-empty to show that each failure clears it.
        std::string model = "old";
        QCOMPARE(link->GetDeviceModel(model, job, parse), code);
        QCOMPARE(model, std::string());
        QStringList shown;
        for (const auto& dialog : m_dialogs.tasks())
            shown << QString::fromStdString(dialog.task.instruction);
        QCOMPARE(shown, box.isEmpty() ? QStringList{} : QStringList{box});
        // Only port 5 leads to the simulator, so nothing may have been written for the other
        // ports.
        if (port != 5)
            QVERIFY2(unit.Received().isEmpty(), "no traffic without a usable port");
    }

    void startComKeepsAnOpenPort() {
        SimulatedPort unit({"--fast"});
        auto link = makeLink();
        QVERIFY(link->StartCom(5, false));
        // The spy on the link's QSerialPort child counts closings, which shows that a second
        // StartCom on the same number keeps the port open.
        QSignalSpy closing(link->findChild<QSerialPort*>(), &QIODevice::aboutToClose);
        QVERIFY(link->StartCom(5, false));
        QCOMPARE(closing.count(), 0);
        QVERIFY(link->IsOpen());
        link->StopCom();
        QCOMPARE(closing.count(), 1);
        QVERIFY(!link->IsOpen());
    }

    void startComMovesToAnotherNumber() {
        SimulatedPort other({"--fast"});
        SimulatedPort unit({"--fast"});
        // Port 6 is mapped to the second simulator. Moving there closes port 5 once, and the frame
        // reaches only the other unit.
        unit.MapPort(6, other.Link());
        auto link = makeLink();
        QVERIFY(link->StartCom(5, false));
        QSignalSpy closing(link->findChild<QSerialPort*>(), &QIODevice::aboutToClose);
        QVERIFY(link->StartCom(6, false));
        QCOMPARE(closing.count(), 1);
        QCOMPARE(link->OpenPortNumber(), 6);
        link->WriteToPort("\x01go\r");
        link->StopCom();
        // Closing no longer waits, so the simulator may record the frame a moment later.
        QTRY_COMPARE(other.Received(), QByteArray("\x01go\r"));
        QVERIFY(unit.Received().isEmpty());
    }

    void portsThatCannotBeOpened_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<QString>("reason");
        // Each row maps port 7 to a device that cannot be opened and gives the part of the error
        // expected; port 200 has no mapping at all.
        QTest::newRow("absent device")
            << 7 << "/nonexistent/ttyVRX" << false << "No such file or directory";
        QTest::newRow("a folder, not a device") << 7 << "/" << false << "Is a directory";
        QTest::newRow("number without a device")
            << 200 << "" << false << "Specified device not found (COM200).";
        QTest::newRow("permission denied") << 7 << "unit, refused" << false << "Permission denied";
        QTest::newRow("in use by another process")
            << 7 << "unit, locked" << false << "in use by another program";
        QTest::newRow("quiet: no box")
            << 7 << "/nonexistent/ttyVRX" << true << "No such file or directory";
    }
    void portsThatCannotBeOpened() {
        QFETCH(int, port);
        QFETCH(QString, device);
        QFETCH(bool, quiet);
        QFETCH(QString, reason);
        SimulatedPort unit({"--fast"});
        // Rows whose device starts with "unit" use the simulator's own device, refused or locked
        // for the duration of the query.
        const QString path = device.startsWith("unit") ? unit.Device() : device;
        if (!path.isEmpty())
            unit.MapPort(7, path);
        auto link = makeLink();
        // Opening and closing port 5 first lets the failing query show that the link stays on the
        // last port it opened.
        QVERIFY(link->StartCom(5, false));
        link->StopCom();

        Config.Port = port;
        bool opened = true;
        if (device == "unit, locked") {
            LockHolder holder(path);
            QVERIFY(holder.Held());
            opened = link->QueryDevice("summary", quiet);
        } else if (device == "unit, refused") {
            // The settings stay readable; only the device is refused.
            const auto readable =
                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
            const QString folder = unit.Folder();
            // The simulator's folder is opened to group and others, so its settings can still be
            // read by the user Refused switches to.
            QVERIFY(QFile::setPermissions(folder, QFile::permissions(folder) | readable));
            Refused refused(path);
            opened = link->QueryDevice("summary", quiet);
        } else {
            opened = link->QueryDevice("summary", quiet);
        }

        QVERIFY(!opened);
        // A failed opening leaves OpenPortNumber at 5, the port opened before.
        QCOMPARE(link->OpenPortNumber(), 5);
        const QString error = QString::fromStdString(link->LastComError);
        QVERIFY2(error.contains(reason) && error.contains(path), qPrintable(error));
        // A refused device names its group only when that group may read and write it (a
        // pseudo-terminal's group, tty, may only write); otherwise the message says no group
        // may use it.
        const QString groupHint = QString("group '%1'").arg(groupOf(path).c_str());
        const QString noGroupHint = "allows no group to use it";
        const auto groupReadWrite = QFile::ReadGroup | QFile::WriteGroup;
        // A group may use the device only when it has both read and write. An empty path occurs
        // only for the unmapped number, which is not a refusal, so its value does not matter
        // there.
        const bool groupMay =
            path.isEmpty() || (QFile::permissions(path) & groupReadWrite) == groupReadWrite;
        const bool refusal = device == "unit, refused";
        QCOMPARE(error.contains(groupHint), refusal && groupMay);
        QCOMPARE(error.contains(noGroupHint), refusal && !groupMay);
        const auto tasks = m_dialogs.tasks();
        // Quiet rows show no box; the other rows show one box built from the invalid-port texts.
        QCOMPARE(tasks.size(), size_t(quiet ? 0 : 1));
        if (!quiet) {
            QCOMPARE(tasks[0].task.title, std::string("ERROR"));
            QCOMPARE(tasks[0].task.instruction, std::string("Invalid Com Port!"));
            QCOMPARE(tasks[0].task.content, std::string("text of dlgInvComC"));
            QCOMPARE(tasks[0].task.footer, std::string("text of dlgInvComH"));
        }
        // No port was opened, so nothing reached the unit.
        QVERIFY(unit.Received().isEmpty());
        Config.Port = 5;
        // Setting the port back to 5 shows that the failure left the link usable.
        QVERIFY2(link->QueryDevice("summary", false), "the configured port works on");
    }

    void noPortConfiguredIsSilentAndWritesNothing() {
        SimulatedPort unit({"--fast"});
        // With port 0, StartCom fails even when given a number, the other operations fail or do
        // nothing, and there is no box and no traffic.
        Config.Port = 0;
        auto link = makeLink();
        QVERIFY(!link->StartCom(5, false));
        QVERIFY(!link->QueryDevice("summary", false));
        QVERIFY(!link->SendDeviceCommand("save", 250, false));
        link->WriteToPort("\x01go\r");
        QVERIFY(m_dialogs.shown.empty());
        QVERIFY(unit.Received().isEmpty());
    }

    void anotherWindowSeesTheBytesOnTheOpenPort() {
        SimulatedPort unit({"--fast"});
        auto link = makeLink();
        // LineCapture is fed the raw bytes that the link emits, acting as another window watching
        // the port.
        LineCapture terminal;
        terminal.Active = true;
        std::vector<std::string> lines;
        terminal.OnMessage = [&](const std::string& m) { lines.push_back(m); };
        connect(link.get(), &TDeviceLink::bytesReceived, this, [&](const QByteArray& bytes) {
            terminal.Feed(std::string_view(bytes.constData(), size_t(bytes.size())));
        });
        QVERIFY(link->StartCom(Config.Port, false));
        link->WriteToPort("\x01go\r");
        // The unit answers go with one line, which the capture reports with its CR.
        QTRY_COMPARE(lines, std::vector<std::string>{"Pump on\r"});
        link->StopCom();
        QCOMPARE(unit.Received(), QByteArray("\x01go\r"));
    }

    void aDeviceThatGoesAwayWhileOpenIsReportedOnce() {
        SimulatedPort unit({"--fast", "--fault", "unplug", "--delay", "5000"});
        auto link = makeLink();
        QSignalSpy lost(link.get(), &TDeviceLink::portLost);
        QVERIFY(link->StartCom(Config.Port, false));
        link->WriteToPort("\x01go\r");
        // portLost carries a non-empty reason as its first argument.
        QTRY_COMPARE(lost.count(), 1);
        QVERIFY(!lost.first().first().toString().isEmpty());
        // The dead port keeps failing while it stays open; that is not reported again.
        link->WriteToPort("\x01stop\r");
        QTest::qWait(300);
        QCOMPARE(lost.count(), 1);
        QVERIFY(link->IsOpen());
        link->StopCom();
        QVERIFY(!QFile::exists(unit.Link()));
        QVERIFY(m_dialogs.shown.empty());
    }

    // A port mapped to a stable name (as those under /dev/serial/by-id/) follows the adapter
    // when it comes back on a new device node, as after moving it to another USB socket: the
    // name is resolved at each opening. (The system may give the new terminal the old one's
    // number, so the test does not ask for a different node.)
    void aMappedPortFollowsTheAdapterToItsNewDevice() {
        SimulatedPort unit({"--fast", "--fault", "unplug", "--delay", "300"});
        auto link = makeLink();
        // The first summary sets off the unplug fault: the simulator's link disappears, then comes
        // back pointing at a device node.
        QVERIFY(link->GetSummary());
        QTRY_VERIFY(!QFile::exists(unit.Link()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(unit.Link()), 5000);
        const QString after = QFileInfo(unit.Link()).canonicalFilePath();
        QVERIFY(link->GetSummary());
        // DescribeComPort resolves the mapped name now, so it names the node the link points to
        // after its return.
        QCOMPARE(link->DescribeComPort(Config.Port).device, after.toStdString());
        // Both queries reached the unit, each preceded by its two empty frames.
        QCOMPARE(unit.Received(), QByteArray("\x01\r\x01\r\x01summary\r\x01\r\x01\r\x01summary\r"));
        QVERIFY(m_dialogs.shown.empty());
    }

    // Line control through the port object on a pseudo-terminal: it has no modem lines, so
    // DTR and RTS are refused with the system's reason and their state is not reported; a
    // break it takes, for kBreakLength. None of it counts as a lost port.
    void lineControlReportsWhatThePortDid() {
        SimulatedPort unit({"--fast"});
        auto link = makeLink();
        QSignalSpy changes(link.get(), &TDeviceLink::lineControlChanged);
        QSignalSpy lost(link.get(), &TDeviceLink::portLost);
        // Before the port is open, line control returns the reason as text and changes nothing.
        QCOMPARE(link->SetDtr(true), std::string("the port is not open"));
        QCOMPARE(link->SendBreak(), std::string("the port is not open"));
        QVERIFY(!link->DtrState());
        QVERIFY(link->StartCom(Config.Port, false));
        for (const bool on : {true, false}) {
            const std::string dtr = link->SetDtr(on), rts = link->SetRts(on);
            // Each call returns the system's reason as text, and DTR and RTS give the same reason.
            QVERIFY2(!dtr.empty() && !rts.empty(), (dtr + " / " + rts).c_str());
            QCOMPARE(QString::fromStdString(dtr), QString::fromStdString(rts));
        }
        QVERIFY(!link->DtrState());
        QVERIFY(!link->RtsState());
        // Refused changes emit no lineControlChanged.
        QCOMPARE(changes.count(), 0);

        QElapsedTimer held;
        held.start();
        // An empty string means the break started. lineControlChanged fires once when the break
        // starts and once when it ends, after kBreakLength.
        QCOMPARE(link->SendBreak(), std::string());
        QVERIFY(link->BreakOn());
        QCOMPARE(changes.count(), 1);
        QTRY_VERIFY(!link->BreakOn());
        QVERIFY(held.elapsed() >= kBreakLength.count());
        QCOMPARE(changes.count(), 2);

        link->WriteToPort("\x01go\r");
        QTRY_COMPARE(unit.Received(), QByteArray("\x01go\r"));
        // Closed in the middle of a break, the port lets it go.
        QCOMPARE(link->SendBreak(), std::string());
        link->StopCom();
        QVERIFY(!link->BreakOn());
        QVERIFY(link->StartCom(Config.Port, false));
        QVERIFY(!link->BreakOn());
        QVERIFY(link->QueryDevice("show", false));
        QCOMPARE(lost.count(), 0);
        QVERIFY(m_dialogs.shown.empty());
    }

    void diagnosticLinesGoToTheDeviceCategory() {
        SimulatedPort unit({"--fast"}, QByteArray("?\r\n A \r\n\x01\r\n"));
        // The device category's debug output is enabled only for this test and disabled again at
        // its end.
        QLoggingCategory::setFilterRules("vrxlink.device.debug=true");
        auto link = makeLink();
        // The expected debug messages are ignored in order; the padded A line is logged without
        // its blanks.
        QTest::ignoreMessage(QtDebugMsg, "StartCom(Port 5)");
        QTest::ignoreMessage(QtDebugMsg, "Data1:\"?\"");
        QTest::ignoreMessage(QtDebugMsg, "Data1:\"A\"");
        QTest::ignoreMessage(QtDebugMsg, "Data1:\"\"");
        QVERIFY(link->QueryDevice("summary", false));
        QLoggingCategory::setFilterRules("vrxlink.device.debug=false");
    }
};

// Runs the test class without a GUI but with an event loop, which the waits, timers and signal
// spies need.
QTEST_GUILESS_MAIN(DeviceLinkTest)
#include "DeviceLinkTest.moc"
