// The run setup window against vrxlink-sim on a real pseudo-terminal, with a clock the test
// sets: the checks before Set, the two forms of the start, the flow, the faults of a unit
// that stops answering, and Sync Date/Time.
#include "DeviceWindowRig.h"
#include "RadioGroup.h"
#include "ScreenReader.h"
#include "StatusLine.h"
#include "fVRXSetRun.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {
// The fixed moment every fixture starts at unless a test passes another. Defaults are derived from
// it: the start field opens at 10:05:30, which is 300 s later, and a start of 10:05:00 lies 270 s,
// or four and a half minutes, ahead.
const QDateTime kReading(QDate(2025, 3, 3), QTime(10, 0, 30));
// Every Set that gets past the port begins with two framed summary queries: the first is read for
// the model, the second for the version. Tests expect this prefix ahead of the run commands, or
// alone when Set stops in between.
const QByteArray kModelAndVersion =
    DeviceWindowRig::query("summary") + DeviceWindowRig::query("summary");

// The window over a rig, with the clock at `now` until the test moves it.
struct SetRunFixture {
    // Declared before `w`, so the rig is built first and destroyed last. The window holds
    // `*rig.device` for its whole life.
    DeviceWindowRig rig;
    // The only clock the window sees. Its lambda reads this field on every call, so assigning to
    // `now` moves the window's time with no other step.
    QDateTime now;
    // Held by pointer so the window can be built after `rig` and `now` are set, with its clock
    // lambda bound to this fixture.
    std::unique_ptr<TfrmVRXSetRun> w;

    // The default settings pick PORT=5, the port the rig serves. Tests that pass PORT=0 or PORT=7
    // get the "not configured" and "cannot be opened" paths, and nothing reaches the unit.
    explicit SetRunFixture(const QStringList& simArgs, QDateTime at = kReading,
                           const std::string& settings = "[Settings]\r\nPORT=5\r\n")
        : rig(simArgs, settings), now(std::move(at)) {
        // The lambda captures `this`, so a fixture is only used where it was built, never copied
        // or moved.
        w = std::make_unique<TfrmVRXSetRun>(*rig.device, rig.main->siLangDispatcher1,
                                            rig.main.get(), [this] { return now; });
        // Shown so that visibility checks on the status label, focus checks and key clicks behave
        // as they would for a user.
        w->show();
    }
    // The index follows the order of the group's items: 0 is KX250, 1 is Vela, 2 is Vela XT. The
    // click goes through the button, so the flow field reacts as it does to a mouse.
    void choose(int deviceType) { w->rgUnit->Button(deviceType)->click(); }
    void startAt(const QDateTime& start) { w->edtDateTime->setDateTime(start); }
    // A real mouse click, so Set runs through the button's signal and not as a direct call.
    void set() { QTest::mouseClick(w->btnSet, Qt::LeftButton); }
    // Empty while the label is hidden, so "no status" and "empty status" compare the same way, and
    // stale hidden text is never read.
    QString status() const { return w->lblStatus->isVisible() ? w->lblStatus->text() : QString(); }
    // The task dialogs the rig's environment recorded since the fixture was built, in the order
    // they were shown.
    std::vector<ShownDialog> boxes() const { return rig.env.dialogs.tasks(); }
};

// The framed bytes of the given commands, back to back in list order. This is what the unit should
// have received after the two summary queries.
QByteArray commands(const QList<QByteArray>& list) {
    return DeviceWindowRig::frames(list);
}
} // namespace

// Each private slot is one test. Qt Test runs a slot's `_data` companion first and calls the slot
// once per row.
class SetRunWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The start defaults to five minutes after the clock, 10:00:30 + 300 s = 10:05:30. Opening the
    // window sends nothing to the unit.
    void opensWithItsDefaults() {
        SetRunFixture f({"--fast"});
        QCOMPARE(f.w->windowTitle(), QString("Set Run"));
        QCOMPARE(f.w->edtHrs->value(), 0);
        QCOMPARE(f.w->edtMins->value(), 15);
        QCOMPARE(f.w->edtDateTime->dateTime(), kReading.addSecs(300));
        QCOMPARE(f.w->rgUnit->ItemIndex(), -1);
        QCOMPARE(f.w->rgUnit->Items(), (QStringList{"KX250", "Vela", "Vela XT"}));
        QVERIFY(!f.w->edtFlow->isEnabled());
        QCOMPARE(f.w->edtFlow->minimum(), 5.0);
        QCOMPARE(f.w->edtFlow->maximum(), 20.0);
        QVERIFY(!f.w->lblStatus->isVisible());
        // The clock label shows the date as day/month/year and the time as hours and minutes. The
        // 30 seconds of the reading are dropped, not rounded.
        QCOMPARE(f.w->lblDateTime->text(), QString(" 03/03/2025        10:00"));
        QCOMPARE(f.w->btnSet->toolTip(), QString("Send the run settings to the device"));
        QVERIFY(f.w->Timer1.isActive());
        QCOMPARE(f.w->Timer1.interval(), 1000);
        QVERIFY(f.rig.received().isEmpty());
    }

    // What a screen reader announces: each field with its captions, the clock with its
    // caption and the time it shows, in the language the window shows at that moment.
    void screenReaderNamesFollowTheCaptions() {
        // Each entry pairs an object name with the name a screen reader gets, first in English and
        // then in Spanish. The clock's entry carries the time shown at that moment.
        SetRunFixture f({"--fast"});
        const QStringList english = {"edtDateTime=Start Date/Time", "edtHrs=Run Length Hrs",
                                     "edtMins=Run Length Mins", "edtFlow=Flow Rate",
                                     "lblDateTime=Current Date/Time: 03/03/2025        10:00"};
        const QStringList spanish = {
            "edtDateTime=Fecha de Inicio/Tiempo", "edtHrs=Funcione con la Duraci\u00f3n Horas",
            "edtMins=Funcione con la Duraci\u00f3n Minutos", "edtFlow=R\u00e9gimen",
            "lblDateTime=Fecha actual/hora: 03/03/2025        10:00"};
        CheckNamesFollowTheLanguage(f.w.get(), f.rig.main->siLangDispatcher1, english, spanish);
    }

    void clockLabelFollowsTheClock() {
        // Only `now` changes, and nothing else is triggered. The label catches up on the next tick
        // of the one-second timer, which is why the check retries instead of comparing once.
        SetRunFixture f({"--fast"});
        f.now = QDateTime(QDate(2031, 12, 24), QTime(7, 9, 59));
        // 07:09:59 shows as 07:09: the minutes are cut, not rounded up.
        QTRY_COMPARE(f.w->lblDateTime->text(), QString(" 24/12/2031        07:09"));
    }

    // Each type sets its flow and range: KX250 gets 16.67 in 5–20, editable; Vela gets 10.0 in
    // 2–15, editable; Vela XT gets a fixed 5.0, disabled.
    void deviceTypesSetTheFlowField() {
        SetRunFixture f({"--fast"});
        f.choose(0);
        QCOMPARE(f.w->edtFlow->value(), 16.67);
        QVERIFY(f.w->edtFlow->isEnabled());
        f.choose(1);
        QCOMPARE(f.w->edtFlow->value(), 10.0);
        QCOMPARE(f.w->edtFlow->minimum(), 2.0);
        QCOMPARE(f.w->edtFlow->maximum(), 15.0);
        QVERIFY(f.w->edtFlow->isEnabled());
        f.choose(2);
        QCOMPARE(f.w->edtFlow->value(), 5.0);
        QCOMPARE(f.w->edtFlow->minimum(), 2.0);
        QCOMPARE(f.w->edtFlow->maximum(), 15.0);
        QVERIFY(!f.w->edtFlow->isEnabled());
        // Back to the KX250: its flow lies above the Vela's range, and is kept whole.
        f.choose(0);
        QCOMPARE(f.w->edtFlow->value(), 16.67);
        QCOMPARE(f.w->edtFlow->maximum(), 20.0);
    }

    // One step is 0.01: 10.00 goes up to 10.01, then down twice to 9.99. At the 15.0 maximum
    // another Up leaves the value there, with no wrap to the minimum.
    void flowSpinnerMovesByOneHundredthWithinTheRange() {
        SetRunFixture f({"--fast"});
        f.choose(1);
        QTest::keyClick(f.w->edtFlow, Qt::Key_Up);
        QCOMPARE(f.w->edtFlow->value(), 10.01);
        QTest::keyClick(f.w->edtFlow, Qt::Key_Down);
        QTest::keyClick(f.w->edtFlow, Qt::Key_Down);
        QCOMPARE(f.w->edtFlow->value(), 9.99);
        f.w->edtFlow->setValue(15.0);
        QTest::keyClick(f.w->edtFlow, Qt::Key_Up);
        QCOMPARE(f.w->edtFlow->value(), 15.0);
    }

    // 23:59:50 on 31 Dec makes Midnight land on 00:00 of the next day and year. 24 Hours replaces
    // whatever length was typed, 3 h 40 min here, with 24 h 0 min.
    void midnightAndTwentyFourHours() {
        SetRunFixture f({"--fast"}, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 50)));
        QTest::mouseClick(f.w->btnMidnight, Qt::LeftButton);
        QCOMPARE(f.w->edtDateTime->dateTime(), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        f.w->edtHrs->setValue(3);
        f.w->edtMins->setValue(40);
        QTest::mouseClick(f.w->btn24Hours, Qt::LeftButton);
        QCOMPARE(f.w->edtHrs->value(), 24);
        QCOMPARE(f.w->edtMins->value(), 0);
    }

    // Ctrl+Shift+Q shows the kept run settings as a plain message. Before any Set all of them are
    // zero, and the flow is printed with one decimal.
    void settingsSummaryNeedsExactlyCtrlAndShift() {
        SetRunFixture f({"--fast"});
        QTest::keyClick(f.w->edtHrs, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.rig.env.dialogs.plainMessages(),
                 (std::vector<std::string>{"Run Settings:\n Delay Hrs=0\n Delay Mins=0\n"
                                           " Duration Hrs=0\n Duration Mins=0\n"
                                           " Flow Rate=0.0"}));
        // Ctrl+Shift+Alt and Ctrl alone both show nothing: the count stays at the one message from
        // the exact combination.
        QTest::keyClick(f.w->edtHrs, Qt::Key_Q,
                        Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        QTest::keyClick(f.w->edtHrs, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(f.rig.env.dialogs.shown.size(), size_t(1));
    }

    // Set with no device type chosen is refused before the port is touched: an error box, no
    // status, and no bytes sent.
    void setWithoutDeviceTypeSendsNothing() {
        SetRunFixture f({"--fast"});
        f.set();
        const auto shown = f.boxes();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].task.title, std::string("ERROR"));
        QCOMPARE(shown[0].task.mainIcon, TaskIcon::Error);
        QCOMPARE(shown[0].task.instruction, std::string("Device Type Not Selected!"));
        QCOMPARE(shown[0].task.content,
                 std::string("A Device Type must be selected to be able to set up a Run."));
        QCOMPARE(shown[0].task.footer, std::string());
        // Focus may land on the group itself or on one of its radio buttons, and either counts as
        // the group.
        QVERIFY(f.w->focusWidget() == f.w->rgUnit || f.w->rgUnit->isAncestorOf(f.w->focusWidget()));
        QVERIFY(!f.w->lblStatus->isVisible());
        QVERIFY(f.rig.received().isEmpty());
    }

    // The start must be at least 60 s after the clock. 59 s is refused, exactly 60 s is taken, and
    // a start in the past is refused.
    void startMustLieAMinuteAhead_data() {
        QTest::addColumn<int>("secondsAhead");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("59 s") << 59 << false;
        QTest::newRow("60 s") << 60 << true;
        QTest::newRow("in the past") << -3600 << false;
    }
    void startMustLieAMinuteAhead() {
        QFETCH(int, secondsAhead);
        QFETCH(bool, accepted);
        // The start lies on a whole minute, as the field shows it.
        const QDateTime start(QDate(2025, 3, 3), QTime(10, 1));
        SetRunFixture f({"--fast", "--model", "VELA", "--version", "1.3.0"},
                        start.addSecs(-secondsAhead));
        f.choose(1);
        f.startAt(start);
        f.set();
        if (accepted) {
            QVERIFY(f.boxes().empty());
            QCOMPARE(f.status(), QString("Run Set!"));
            // Only the start of the traffic is checked here. Which commands follow is pinned in
            // setSendsTheCommandsOfTheFirmwaresForm.
            QVERIFY(f.rig.received().startsWith(kModelAndVersion));
            return;
        }
        QCOMPARE(f.boxes().size(), size_t(1));
        QCOMPARE(f.boxes()[0].task.instruction, std::string("Bad Date/Time Selected!"));
        QCOMPARE(f.boxes()[0].task.content,
                 std::string("The Start Date/Time Must Be Greater Than the Current Date/Time!"));
        // A refused start puts focus on the date field, so the user can correct it.
        QCOMPARE(f.w->focusWidget(), f.w->edtDateTime);
        QVERIFY(f.rig.received().isEmpty());
    }

    // Model and version decide the form. These rows send KX250 6.2.0 and Vela 1.3.0/1.4.0 as a
    // delay, and KX250 7.0.0 and Vela 1.2.01 as a start time.
    void setSendsTheCommandsOfTheFirmwaresForm_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QByteArray>("sent");
        const QDateTime fiveAfter(QDate(2025, 3, 3), QTime(10, 5, 0));
        // 10:05:00 is 4 min 30 s after the 10:00:30 clock, and it goes as delayminutes=5.
        QTest::newRow("Vela 1.3.0, delay of four and a half minutes")
            << QStringList{"--model", "VELA", "--version", "1.3.0"} << 1 << fiveAfter
            << commands({"delayhours=0", "delayminutes=5", "durationhours=0", "durationminutes=15",
                         "f=10.0", "run"});
        // The start is 25 h 30 min 30 s ahead, and it goes as delayhours=25 and delayminutes=31.
        // Hours are not capped at 24.
        QTest::newRow("Vela XT 1.4.0, a day and more ahead")
            << QStringList{"--model", "VELAXT", "--version", "1.4.0"} << 2
            << kReading.addSecs(25 * 3600 + 30 * 60 + 30)
            << commands({"delayhours=25", "delayminutes=31", "durationhours=0",
                         "durationminutes=15", "f=5.0", "run"});
        // The unit reports VELAREF, which the Vela XT choice accepts, and it gets the fixed 5.0
        // flow.
        QTest::newRow("Vela REF 1.4.0 as Vela XT")
            << QStringList{"--model", "VELAREF", "--version", "1.4.0"} << 2 << fiveAfter
            << commands({"delayhours=0", "delayminutes=5", "durationhours=0", "durationminutes=15",
                         "f=5.0", "run"});
        // The KX250's 16.67 goes with one decimal, as f=16.7.
        QTest::newRow("KX250 6.2.0, delay")
            << QStringList{"--model", "KX250", "--version", "6.2.0"} << 0 << fiveAfter
            << commands({"delayhours=0", "delayminutes=5", "durationhours=0", "durationminutes=15",
                         "f=16.7", "run"});
        // The start-time form sends day, month and hour without leading zeros (runday=3,
        // runhour=18), unlike Sync, which pads them.
        QTest::newRow("KX250 7.0.0, start time (minor below 2)")
            << QStringList{"--model", "KX250", "--version", "7.0.0"} << 0
            << QDateTime(QDate(2025, 3, 3), QTime(18, 7))
            << commands({"runday=3", "runmonth=3", "runyear=2025", "runhour=18", "runminute=7",
                         "durationhours=0", "durationminutes=15", "f=16.7", "run"});
        QTest::newRow("Vela 1.2.01, start time on another day")
            << QStringList{"--model", "VELA", "--version", "1.2.01"} << 1
            << QDateTime(QDate(2025, 4, 9), QTime(8, 7))
            << commands({"runday=9", "runmonth=4", "runyear=2025", "runhour=8", "runminute=7",
                         "durationhours=0", "durationminutes=15", "f=10.0", "run"});
    }
    // After a successful Set, the buttons and panel are enabled again, the window is no longer
    // busy, and the status shows the done colour.
    void setSendsTheCommandsOfTheFirmwaresForm() {
        QFETCH(QStringList, simArgs);
        QFETCH(int, deviceType);
        QFETCH(QDateTime, start);
        QFETCH(QByteArray, sent);
        // `<<` appends to the fetched copy of the list, so each row's model and version arguments
        // come first.
        SetRunFixture f(simArgs << "--fast");
        f.choose(deviceType);
        f.startAt(start);
        f.set();
        QVERIFY(f.boxes().empty());
        QCOMPARE(f.rig.received(), kModelAndVersion + sent);
        QCOMPARE(f.status(), QString("Run Set!"));
        QCOMPARE(StatusColour(f.w->lblStatus), kStatusDone);
        QVERIFY(f.w->btnSet->isEnabled());
        QVERIFY(f.w->btnClose->isEnabled());
        QVERIFY(f.w->AdvPanel1->isEnabled());
        QVERIFY(!f.w->Busy());
        // The unit keeps the run it was sent.
        const QStringList info = f.rig.listing("runinfo");
        QVERIFY2(info.contains("Runset"), qPrintable(info.join('|')));
    }

    // Set keeps what it sent: the delay worked out from the start (25 h 31 min), the typed length,
    // and the flow. The summary and the unit's listing both show these values.
    void keptValuesFeedTheSummaryAndTheUnit() {
        SetRunFixture f({"--fast", "--model", "VELA", "--version", "1.3.0"});
        f.choose(1);
        // 12.34 is kept and sent with one decimal, so both the summary and the listing read 12.3.
        f.w->edtFlow->setValue(12.34);
        // 999 hours goes through unchanged into the command, the summary and the listing.
        f.w->edtHrs->setValue(999);
        f.w->edtMins->setValue(59);
        f.startAt(kReading.addSecs(25 * 3600 + 30 * 60 + 30));
        f.set();
        QCOMPARE(f.status(), QString("Run Set!"));
        QTest::keyClick(f.w.get(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.rig.env.dialogs.plainMessages(),
                 (std::vector<std::string>{"Run Settings:\n Delay Hrs=25\n Delay Mins=31\n"
                                           " Duration Hrs=999\n Duration Mins=59\n"
                                           " Flow Rate=12.3"}));
        const QStringList info = f.rig.listing("runinfo");
        for (const char* line : {"DelayHours=25", "DelayMinutes=31", "DurationHours=999",
                                 "DurationMinutes=59", "F=12.3"})
            QVERIFY2(info.contains(line), qPrintable(line + (" in " + info.join('|'))));
    }

    void flowGoesWithAPointUnderADecimalCommaLocale() {
        // A German default makes the spin box use a decimal comma. The command must still carry a
        // point.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        SetRunFixture f({"--fast", "--model", "KX250", "--version", "6.2.0"});
        f.choose(0);
        f.startAt(kReading.addSecs(270));
        f.set();
        // The default is put back right after Set, before any check, so a failing check cannot
        // leave later tests under the German locale.
        QLocale::setDefault(QLocale::c());
        // The spin box was built while German was the default, and it still shows a comma.
        QCOMPARE(f.w->edtFlow->text(), QString("16,67"));
        QVERIFY(f.rig.received().contains(DeviceWindowRig::frame("f=16.7")));
        QVERIFY(!f.rig.received().contains("16,"));
        QCOMPARE(f.status(), QString("Run Set!"));
        QVERIFY(f.rig.listing("runinfo").contains("F=16.7"));
    }

    // A failed version query does not stop Set. It shows its box, then falls back to the
    // start-time form and reports success. Compare modelQueryFailuresShowTheirStatus, where the
    // same fault on the first query ends Set.
    void failedVersionQueryGivesTheStartTimeForm() {
        // The unit answers the model query, then leaves the Version line out of its summary.
        SetRunFixture f({"--fast", "--model", "VELA", "--version", "1.3.0", "--fault", "no-version",
                         "--fault-after", "1"});
        f.choose(1);
        f.startAt(QDateTime(QDate(2025, 3, 3), QTime(10, 5)));
        f.set();
        QCOMPARE(f.boxes().size(), size_t(1));
        QCOMPARE(f.boxes()[0].task.instruction, std::string("Invalid Response from Device!"));
        QCOMPARE(f.rig.received(),
                 kModelAndVersion + commands({"runday=3", "runmonth=3", "runyear=2025",
                                              "runhour=10", "runminute=5", "durationhours=0",
                                              "durationminutes=15", "f=10.0", "run"}));
        QCOMPARE(f.status(), QString("Run Set!"));
    }

    // The unit fails the version query, so a box appears in the middle of Set. The hook runs while
    // that box is up, with Set still in progress.
    void windowIsBusyWhileSetRuns() {
        SetRunFixture f({"--fast", "--model", "VELA", "--version", "1.3.0", "--fault", "no-version",
                         "--fault-after", "1"});
        f.choose(1);
        f.startAt(QDateTime(QDate(2025, 3, 3), QTime(10, 5)));
        bool disabled = false;
        bool stayedOpen = false;
        // Called while each box is shown. Here it checks that the controls are disabled, then
        // tries every way to interrupt or restart Set.
        f.rig.env.dialogs.whileShown = [&](const ShownDialog&) {
            disabled = !f.w->btnSet->isEnabled() && !f.w->btnClose->isEnabled() &&
                       !f.w->AdvPanel1->isEnabled();
            // Neither Set again, nor Esc, nor the close box interrupts it.
            f.w->btnSetClick();
            QTest::keyClick(f.w.get(), Qt::Key_Escape);
            f.w->close();
            stayedOpen = f.w->isVisible();
        };
        f.set();
        QVERIFY(disabled);
        QVERIFY(stayedOpen);
        QCOMPARE(f.boxes().size(), size_t(1));
        // Two summaries mean a single Set ran: the nested Set click started no second model query.
        QCOMPARE(f.rig.received().count("summary"), 2);
        // The run command's frame appears exactly once.
        QCOMPARE(f.rig.received().count("\x01run\r"), 1);
        QVERIFY(f.w->btnSet->isEnabled());
    }

    // The message names the Vela XT choice VELAREF, and it quotes the model exactly as the unit
    // reported it.
    void modelMismatch_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<QString>("content");
        QTest::newRow("Vela XT chosen, VELA found")
            << "VELA" << 2
            << "A VELAREF device was selected but a VELA device was found connected!";
        QTest::newRow("KX250 chosen, VELAXT found")
            << "VELAXT" << 0
            << "A KX250 device was selected but a VELAXT device was found connected!";
        QTest::newRow("Vela chosen, KX250 found")
            << "KX250" << 1 << "A VELA device was selected but a KX250 device was found connected!";
    }
    void modelMismatch() {
        QFETCH(QString, model);
        QFETCH(int, deviceType);
        QFETCH(QString, content);
        // Only the model is given, so the check happens on the first summary.
        SetRunFixture f({"--fast", "--model", model});
        f.choose(deviceType);
        f.set();
        const auto shown = f.boxes();
        QCOMPARE(shown.size(), size_t(1));
        const TaskDialogRequest& box = shown[0].task;
        QCOMPARE(box.title, std::string("ERROR"));
        QCOMPARE(box.instruction, std::string("Unable to Continue!"));
        QCOMPARE(QString::fromStdString(box.content), content);
        QCOMPARE(box.footer,
                 std::string("The Device Type selected must match the type of device connected."));
        QVERIFY(f.w->lblStatus->isHidden());
        // A mismatch stops Set after the first summary query: no version query and no run commands
        // follow.
        QCOMPARE(f.rig.received(), DeviceWindowRig::query("summary"));
        QVERIFY(f.w->btnSet->isEnabled());
        QVERIFY(f.w->AdvPanel1->isEnabled());
        // The summary still shows a zero delay, so values are kept only once the model check has
        // passed.
        QTest::keyClick(f.w.get(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(f.rig.env.dialogs.plainMessages().back().find("Delay Mins=0") != std::string::npos,
                 "a refused Set keeps nothing");
    }

    // A failure before or during the model query ends Set. The status and the box say which
    // failure, in the failed colour, and the controls come back enabled.
    void modelQueryFailuresShowTheirStatus_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("traffic");
        // PORT=0 counts as no port, and PORT=7 is a port the rig cannot open. Neither sends a
        // byte.
        QTest::newRow("no port configured") << QStringList{"--fast"} << "[Settings]\r\nPORT=0\r\n"
                                            << "Com Port not configured!"
                                            << "Com Port Not Selected!" << false;
        QTest::newRow("port cannot be opened")
            << QStringList{"--fast"} << "[Settings]\r\nPORT=7\r\n"
            << "Invalid Com Port! Check configuration!"
            << "Invalid Com Port!" << false;
        // The summary goes out but gets no answer.
        QTest::newRow("silent unit")
            << QStringList{"--fast", "--fault", "silent"} << "[Settings]\r\nPORT=5\r\n"
            << "No Response! Check cable connections!"
            << "Device did not respond!" << true;
        // Without --fault-after the fault hits the first summary, so the model query itself fails.
        // Here Set stops, unlike failedVersionQueryGivesTheStartTimeForm.
        QTest::newRow("summary without Version")
            << QStringList{"--fast", "--fault", "no-version"} << "[Settings]\r\nPORT=5\r\n"
            << "Invalid Response! Check cable connections!"
            << "Invalid Response from Device!" << true;
    }
    void modelQueryFailuresShowTheirStatus() {
        QFETCH(QStringList, simArgs);
        QFETCH(QString, settings);
        QFETCH(QString, status);
        QFETCH(QString, box);
        QFETCH(bool, traffic);
        SetRunFixture f(simArgs, kReading, settings.toStdString());
        f.choose(1);
        f.set();
        QCOMPARE(f.status(), status);
        QCOMPARE(StatusColour(f.w->lblStatus), kStatusFailed);
        QCOMPARE(f.boxes().size(), size_t(1));
        QCOMPARE(QString::fromStdString(f.boxes()[0].task.instruction), box);
        QCOMPARE(f.rig.received(), traffic ? DeviceWindowRig::query("summary") : QByteArray());
        QVERIFY(f.w->btnSet->isEnabled());
        QVERIFY(f.w->btnClose->isEnabled());
        QVERIFY(f.w->AdvPanel1->isEnabled());
    }

    // A unit that stops answering part-way must not get "run", and Set must not claim success.
    void unitThatStopsAnsweringEndsSetThere_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("boxes");
        // After 2 answers (the two summaries), delayhours=0 goes out and gets no reply. Set stops
        // with only a status and no box.
        QTest::newRow("silent from the first command")
            << QStringList{"--fault", "silent", "--fault-after", "2"} << commands({"delayhours=0"})
            << "No Response! Check cable connections!" << 0;
        // 6 = 2 summaries + 4 run commands answered. f=10.0 is sent and never answered.
        QTest::newRow("silent before the flow")
            << QStringList{"--fault", "silent", "--fault-after", "6"}
            << commands({"delayhours=0", "delayminutes=5", "durationhours=0", "durationminutes=15",
                         "f=10.0"})
            << "No Response! Check cable connections!" << 0;
        // 4 = 2 summaries + delayhours + delayminutes. The unit hangs up partway through answering
        // durationhours=0.
        QTest::newRow("hangs up in the middle of an answer")
            << QStringList{"--fault", "hang-up", "--fault-after", "4"}
            << commands({"delayhours=0", "delayminutes=5", "durationhours=0"})
            << "No Response! Check cable connections!" << 0;
        // The unit hangs up while it sends the version: half a summary is no answer, and Set
        // stops there instead of sending commands into a line that is gone.
        QTest::newRow("hangs up during the version")
            << QStringList{"--fault", "hang-up", "--fault-after", "1"} << QByteArray()
            << "No Response! Check cable connections!" << 1;
    }
    // Every row uses a Vela on firmware 1.3.0, so the delay form is expected up to the point of
    // the fault.
    void unitThatStopsAnsweringEndsSetThere() {
        QFETCH(QStringList, simArgs);
        QFETCH(QByteArray, sent);
        QFETCH(QString, status);
        QFETCH(int, boxes);
        SetRunFixture f(simArgs << "--fast"
                                << "--model"
                                << "VELA"
                                << "--version"
                                << "1.3.0");
        f.choose(1);
        f.startAt(QDateTime(QDate(2025, 3, 3), QTime(10, 5)));
        f.set();
        QCOMPARE(f.rig.received(), kModelAndVersion + sent);
        // Whatever the fault, the run command never goes out.
        QVERIFY(!f.rig.received().contains("\x01run\r"));
        QCOMPARE(f.status(), status);
        QCOMPARE(StatusColour(f.w->lblStatus), kStatusFailed);
        QCOMPARE(int(f.boxes().size()), boxes);
        if (boxes > 0)
            QCOMPARE(f.boxes()[0].task.instruction, std::string("Device did not respond!"));
        QVERIFY(f.w->btnSet->isEnabled());
        QVERIFY(f.w->AdvPanel1->isEnabled());
    }

    // Sync sends the clock's own time with each field in two digits and the year in four: 9:05:03
    // on 7 March goes as month=03, day=07, hour=09, minute=05, second=03.
    void syncSendsTheClockInTwoDigits() {
        SetRunFixture f({"--fast"}, QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3)));
        QTest::mouseClick(f.w->btnSync, Qt::LeftButton);
        QCOMPARE(f.rig.received(), commands({"year=2025", "month=03", "day=07", "hour=09",
                                             "minute=05", "second=03"}));
        const auto shown = f.boxes();
        QCOMPARE(shown.size(), size_t(1));
        const TaskDialogRequest& box = shown[0].task;
        QCOMPARE(box.title, std::string("Sync Date/Time"));
        QCOMPARE(box.mainIcon, TaskIcon::Information);
        QCOMPARE(box.instruction, std::string("Units Date/Time Synchronized with Computer"));
        QCOMPARE(box.content, std::string());
        QCOMPARE(box.footer, std::string());
        // The busy cursor set for the exchange is gone once Sync returns.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(!f.w->lblStatus->isVisible());
        // The unit's clock now runs from the time it was sent.
        QVERIFY(f.rig.listing("runinfo").filter("Clock2025-03-0709:05:").size() == 1);
    }

    // Any failure shows an error box, never the success box. The busy cursor and the busy state
    // are cleared.
    void syncFailuresAreNotReportedAsSuccess_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("no port configured") << QStringList{"--fast"} << "[Settings]\r\nPORT=0\r\n"
                                            << "Com Port Not Selected!" << QByteArray();
        QTest::newRow("port cannot be opened")
            << QStringList{"--fast"} << "[Settings]\r\nPORT=7\r\n"
            << "Invalid Com Port!" << QByteArray();
        QTest::newRow("silent unit")
            << QStringList{"--fast", "--fault", "silent"} << "[Settings]\r\nPORT=5\r\n"
            << "Device did not respond!" << commands({"year=2025"});
        // After 3 answers (year, month, day), hour=09 goes out unanswered, and minute and second
        // are never sent.
        QTest::newRow("unit falls silent after the day")
            << QStringList{"--fast", "--fault", "silent", "--fault-after", "3"}
            << "[Settings]\r\nPORT=5\r\n"
            << "Device did not respond!"
            << commands({"year=2025", "month=03", "day=07", "hour=09"});
    }
    void syncFailuresAreNotReportedAsSuccess() {
        QFETCH(QStringList, simArgs);
        QFETCH(QString, settings);
        QFETCH(QString, box);
        QFETCH(QByteArray, sent);
        SetRunFixture f(simArgs, QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3)),
                        settings.toStdString());
        QTest::mouseClick(f.w->btnSync, Qt::LeftButton);
        QCOMPARE(f.boxes().size(), size_t(1));
        QCOMPARE(f.boxes()[0].task.title, std::string("ERROR"));
        QCOMPARE(QString::fromStdString(f.boxes()[0].task.instruction), box);
        QCOMPARE(f.rig.received(), sent);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(!f.w->Busy());
    }

    // The key press runs the window in a modal loop. The zero-delay timer can fire only inside
    // that loop, because the test processes no events otherwise. So `wasModal` is set only if the
    // window really ran modally.
    void mainWindowOpensItModallyWithCtrlR() {
        DeviceWindowRig rig({"--fast"});
        bool wasModal = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TfrmVRXSetRun*>(QApplication::activeModalWidget());
            wasModal = w != nullptr && w->isModal();
            if (w)
                QTest::mouseClick(w->btnClose, Qt::LeftButton);
        });
        QTest::keyClick(rig.main.get(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(wasModal);
        // No set-run window is left as a child of the main window after it is closed.
        QVERIFY(rig.main->findChildren<TfrmVRXSetRun*>().isEmpty());
        // The panel's action opens a fresh one each time.
        QTimer::singleShot(0, [&] {
            if (auto* w = qobject_cast<TfrmVRXSetRun*>(QApplication::activeModalWidget())) {
                wasModal = w->rgUnit->ItemIndex() == -1;
                w->close();
            }
        });
        // `wasModal` is reused here to mean "a fresh window with no device type chosen" was seen.
        wasModal = false;
        rig.main->actRun->trigger();
        QVERIFY(wasModal);
    }

    void spanishTexts() {
        // LANGUAGE=1 makes the window come up in Spanish.
        DeviceWindowRig rig({"--fast"}, "[Settings]\r\nPORT=5\r\nLANGUAGE=1\r\n");
        // Built without a clock argument, so the window uses its own clock. Nothing checked here
        // depends on the time.
        TfrmVRXSetRun w(*rig.device, rig.main->siLangDispatcher1, rig.main.get());
        QCOMPARE(w.windowTitle(), QString("Fije el Funcionamiento"));
        QCOMPARE(w.btnSync->text(), QString("Sinc actual/hora"));
        QCOMPARE(w.rgUnit->title(), QString(" Tipo de Dispositivo "));
        QCOMPARE(w.findChild<QLabel*>("Label3")->text(), QString("R\u00e9gimen"));
        QCOMPARE(w.btnSet->toolTip(),
                 QString("Env\u00ede los ajustes del funcionamiento al dispositivo"));
        // A direct call with no device type chosen, which shows that the refusal box is in Spanish
        // too.
        w.btnSetClick();
        QCOMPARE(rig.env.dialogs.tasks().at(0).task.instruction,
                 std::string("\u00a1Tipo de dispositivo no seleccionado!"));
    }
};

// Builds the QApplication and runs the test slots. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(SetRunWindowTest)
#include "SetRunWindowTest.moc"
