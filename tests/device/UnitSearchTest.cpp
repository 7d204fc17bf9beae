// Searching the ports for a unit over real pseudo-terminals: two simulated units of different
// models and serial numbers, a silent one and one held by another program, all mapped in the
// settings' [Ports], and one unit that is not mapped and so must hear nothing.
#include "DeviceLink.h"
#include "RunSummaryParser.h"
#include "SimulatedPort.h"
#include "UnitFinder.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
// This time serves both as the link's reply timeout and as the time FindUnits waits on each port.
constexpr auto kProbeTimeout = 500ms;
// These are the exact bytes one summary query puts on the line; each asked unit must receive them
// once and nothing more.
const QByteArray kSummaryFrame("\x01\r\x01\r\x01summary\r");

// FindUnits uses this to turn a unit's summary reply into a record. FileExists always says no, so
// no file on disk changes the record.
JobRecord parse(const std::vector<std::string>& lines) {
    JobNamingEnv env;
    env.FileExists = [](const std::string&) { return false; };
    return ParseRunSummary(lines, Config, env);
}

// Each message key is returned as its own text.
std::string noText(std::string_view key) {
    return std::string(key);
}
} // namespace

class UnitSearchTest : public QObject {
    Q_OBJECT
private slots:
    void findsBothUnitsAndTellsTheOthersApart() {
        SimulatedPort first({"--fast", "--model", "VELAXT", "--serial", "01234"});
        SimulatedPort second({"--fast", "--model", "KX250", "--serial", "05678"});
        SimulatedPort silent({"--fast", "--fault", "silent"});
        SimulatedPort held({"--fast"});
        SimulatedPort unmapped({"--fast"});

        // Another program holds the lock on this unit's terminal.
        const int lockFd = ::open(held.Device().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        QVERIFY(lockFd >= 0);
        QCOMPARE(::flock(lockFd, LOCK_EX | LOCK_NB), 0);

        // A program folder of this test's own, whose settings select no port at all.
        QTemporaryDir folder;
        // The settings file is written into the temporary folder, and PORT=0 selects no port, so
        // only the [Ports] mappings lead to the units.
        ExeDir = folder.path().toStdString() + "/";
        const std::string ports = "COM201=" + first.Link().toStdString() +
                                  "\r\nCOM202=" + second.Link().toStdString() +
                                  "\r\nCOM203=" + silent.Link().toStdString() +
                                  "\r\nCOM204=" + held.Link().toStdString() + "\r\n";
        const std::string settings = "[Settings]\r\nPORT=0\r\n[Ports]\r\n" + ports;
        WriteFileSafely(SettingsFilePath(), settings);
        Config = ReadSettingsFrom(settings);

        // With the real device check, all four mapped links must be among the ports to search.
        const std::vector<int> searched = PortsToSearch(IniFile(settings), SerialDeviceExists);
        for (const int port : {201, 202, 203, 204})
            QVERIFY(std::find(searched.begin(), searched.end(), port) != searched.end());

        TDeviceLink link(Config, noText);
        link.SetTimingsForTests(kProbeTimeout, 20ms);
        // The unmapped unit is never listed here, and the results come back in the order the ports
        // are given.
        const std::vector<TUnitProbe> found =
            FindUnits(link, {201, 202, 203, 204}, parse, kProbeTimeout);
        ::close(lockFd);

        QCOMPARE(found.size(), size_t(4));
        using Outcome = TUnitProbe::Outcome;
        QCOMPARE(found[0].port, 201);
        QCOMPARE(found[0].outcome, Outcome::Answered);
        QCOMPARE(found[0].model, std::string("VELAXT"));
        QCOMPARE(found[0].serialNumber, std::string("01234"));
        QCOMPARE(found[1].port, 202);
        QCOMPARE(found[1].outcome, Outcome::Answered);
        QCOMPARE(found[1].model, std::string("KX250"));
        QCOMPARE(found[1].serialNumber, std::string("05678"));
        QCOMPARE(found[2].outcome, Outcome::NoAnswer);
        QVERIFY(found[2].reason.empty());
        QCOMPARE(found[3].outcome, Outcome::NotOpened);
        QVERIFY2(found[3].reason.find("in use by another program") != std::string::npos,
                 found[3].reason.c_str());
        QVERIFY(found[3].reason.find(held.Link().toStdString()) != std::string::npos);
        // The link is left closed after the search.
        QVERIFY(!link.IsOpen());

        // Each port asked heard the one query and nothing else; the others heard nothing.
        QTRY_COMPARE(first.Received(), kSummaryFrame);
        QTRY_COMPARE(second.Received(), kSummaryFrame);
        QTRY_COMPARE(silent.Received(), kSummaryFrame);
        // The wait gives any late bytes time to reach the held and unmapped units before checking
        // that they got none.
        QTest::qWait(300);
        QCOMPARE(held.Received(), QByteArray());
        QCOMPARE(unmapped.Received(), QByteArray());
    }

    // QueryDevice runs an event loop while it waits on the silent unit, so the timer fires during
    // the exchange. duringQuery starts with one element, so an empty result shows FindUnits ran,
    // returned nothing and sent no second frame.
    void nothingIsAskedWhileAnotherExchangeRuns() {
        SimulatedPort unit({"--fast", "--fault", "silent"});
        TDeviceLink link(Config, noText);
        link.SetTimingsForTests(kProbeTimeout, 20ms);
        std::vector<TUnitProbe> duringQuery{TUnitProbe{}};
        QTimer::singleShot(100ms, &link,
                           [&] { duringQuery = FindUnits(link, {5}, parse, kProbeTimeout); });
        QVERIFY(!link.QueryDevice("summary", true));
        QVERIFY(duringQuery.empty());
        QTRY_COMPARE(unit.Received(), kSummaryFrame);
        QTest::qWait(300);
        QCOMPARE(unit.Received(), kSummaryFrame);
    }
};

// The test runs without a GUI but with an event loop, which the timers and the QTRY waits need.
QTEST_GUILESS_MAIN(UnitSearchTest)
#include "UnitSearchTest.moc"
