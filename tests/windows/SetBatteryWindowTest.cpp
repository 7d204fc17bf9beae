// The battery type window against vrxlink-sim on a real pseudo-terminal: the lead-acid rule,
// the question before a change, the command, the read-back, and a choice that changes while
// Set works.
#include "DeviceWindowRig.h"
#include "RadioGroup.h"
#include "ScreenReader.h"
#include "StatusLine.h"
#include "Theme.h"
#include "fVRXSetBattery.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
// Each expected byte stream below is built from these queries as the rig frames them: the model
// query comes first, then a show to read the current type.
const QByteArray kModel = DeviceWindowRig::query("summary");
const QByteArray kShow = DeviceWindowRig::query("show");
// The scripted answer for Yes is the first button's result and No the second's.
constexpr int kYes = kFirstButtonResult;
constexpr int kNo = kFirstButtonResult + 1;

// rig comes before w, so members are destroyed in reverse order and the battery window goes before
// the device and main window it uses.
struct BatteryFixture {
    DeviceWindowRig rig;
    std::unique_ptr<TfrmSetBattery> w;

    // The default settings name PORT=5, the port the rig's simulator answers on; the failure table
    // uses 0 and 7 for the other cases.
    explicit BatteryFixture(const QStringList& simArgs,
                            const std::string& settings = "[Settings]\r\nPORT=5\r\n")
        : rig(simArgs, settings) {
        // The window talks to the rig's device and follows the main window's language dispatcher,
        // so a language change on the main window reaches it.
        w = std::make_unique<TfrmSetBattery>(*rig.device, rig.main->siLangDispatcher1,
                                             rig.main.get());
        w->show();
    }
    // The button index equals the number at the start of its item, e.g. 1 is Lead Acid.
    void choose(int type) { w->rgBattery->Button(type)->click(); }
    void set() { QTest::mouseClick(w->btnSet, Qt::LeftButton); }
    // An empty string when the label is hidden, so rows that expect no status compare with
    // QString().
    QString status() const { return w->lblStatus->isVisible() ? w->lblStatus->text() : QString(); }
    // Only task dialogs are returned; the window's boxes are all task dialogs.
    std::vector<ShownDialog> boxes() const { return rig.env.dialogs.tasks(); }
    // The simulator's own listing of what the unit holds, e.g. "BatteryType=3" after a change,
    // independent of what the window reports.
    QStringList show() { return rig.listing("show"); }
};

// The bytes the window sends for a command, framed as the rig expects.
QByteArray command(const QByteArray& text) {
    return DeviceWindowRig::frame(text);
}
} // namespace

class SetBatteryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsTexts() {
        BatteryFixture f({"--fast"});
        QCOMPARE(f.w->windowTitle(), QString("Set Battery Type"));
        QCOMPARE(f.w->rgBattery->title(), QString(" Battery Type "));
        QCOMPARE(f.w->rgBattery->Items(),
                 (QStringList{"0 - Lithium Ion", "1 - Lead Acid - KX250 or REF VELA ONLY!",
                              "2 - NiMH", "3 - Alkaline"}));
        // Nothing is chosen when the window opens.
        QCOMPARE(f.w->rgBattery->ItemIndex(), -1);
        QVERIFY(f.w->HTMLabel1->text().contains(
            "WARNING: Setting the wrong battery type may damage your VRX device!"));
        // The warning is styled red on white in the label's markup.
        QVERIFY(f.w->HTMLabel1->text().contains("color:#ff0000; background-color:#ffffff"));
        QVERIFY(!f.w->lblStatus->isVisible());
        QCOMPARE(f.w->btnSet->toolTip(), QString("Set the units battery type"));
        QCOMPARE(f.w->btnClose->toolTip(), QString("Close window"));
    }

    // An unknown theme number falls back to teal, as the main window does.
    void themeColoursThePanel_data() {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<QColor>("text");
        QTest::newRow("teal") << 0 << ThemeColors(kThemeTeal).panel << QColor(Qt::white);
        QTest::newRow("Office blue") << 1 << ThemeColors(kThemeBlue).panel << QColor(Qt::black);
        QTest::newRow("unknown keeps teal")
            << 5 << ThemeColors(kThemeTeal).panel << QColor(Qt::white);
    }
    void themeColoursThePanel() {
        QFETCH(int, theme);
        QFETCH(QColor, panel);
        QFETCH(QColor, text);
        BatteryFixture f({"--fast"},
                         "[Settings]\r\nPORT=5\r\nTHEME=" + std::to_string(theme) + "\r\n");
        QCOMPARE(f.w->AdvPanel1->palette().color(QPalette::Window), panel);
        QCOMPARE(f.w->HTMLabel1->palette().color(QPalette::WindowText), text);
        QCOMPARE(f.w->rgBattery->Button(0)->palette().color(QPalette::WindowText), text);
    }

    // Without a choice the window refuses before it talks to the unit: nothing is received and no
    // status shows.
    void nothingSelectedTalksToNoUnit() {
        BatteryFixture f({"--fast"});
        f.set();
        const auto shown = f.boxes();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].task.title, std::string("ERROR"));
        QCOMPARE(shown[0].task.instruction, std::string("Battery Type Not Selected!"));
        QCOMPARE(
            shown[0].task.content,
            std::string("A Battery Type must be selected\nbefore clicking on the Set button."));
        QCOMPARE(shown[0].task.footer, std::string("NOTE: The Lead Acid battery type\ncan only be "
                                                   "selected for KX250 or Vela REF devices."));
        QVERIFY(f.rig.received().isEmpty());
        QVERIFY(!f.w->lblStatus->isVisible());
    }

    // The model is queried first, so the refusal depends on the unit's answer: only the summary
    // goes out, and the unit keeps type 0, which the simulator lists when no --battery-type is
    // given.
    void leadAcidRefusedForVela() {
        BatteryFixture f({"--fast", "--model", "VELA"});
        f.choose(1);
        f.set();
        const auto shown = f.boxes();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].task.instruction, std::string("Unable to continue!"));
        QCOMPARE(shown[0].task.content,
                 std::string("You can not select a LEAD ACID battery type\nfor a VELA device!"));
        QCOMPARE(shown[0].task.footer, std::string("NOTE: The Lead Acid battery type\ncan only be "
                                                   "selected for KX250 or Vela REF devices."));
        QCOMPARE(f.rig.received(), kModel);
        QVERIFY(f.w->lblStatus->isHidden());
        QVERIFY(f.w->btnSet->isEnabled());
        QVERIFY(f.w->btnClose->isEnabled());
        // Read from the simulator: the refused type never reached the unit.
        QVERIFY(f.show().contains("BatteryType=0"));
    }

    // Lead acid passes for these three models, unlike plain VELA above.
    void leadAcidAllowedForTheModelsThatSupportIt_data() {
        QTest::addColumn<QString>("model");
        QTest::newRow("VELAXT") << "VELAXT";
        QTest::newRow("VELAREF") << "VELAREF";
        QTest::newRow("KX250") << "KX250";
    }
    void leadAcidAllowedForTheModelsThatSupportIt() {
        QFETCH(QString, model);
        BatteryFixture f({"--fast", "--model", model, "--battery-type", "0"});
        f.rig.env.dialogs.taskAnswers = {kYes};
        f.choose(1);
        f.set();
        QCOMPARE(f.boxes().size(), size_t(1));
        QCOMPARE(f.boxes()[0].task.content,
                 std::string("You are changing the battery from Lithium Ion to Lead Acid.\n"
                             "Are You Sure?"));
        // Model query, read of the current type, the command, then a second show to read the type
        // back.
        QCOMPARE(f.rig.received(), kModel + kShow + command("batterytype=1") + kShow);
        QCOMPARE(f.status(), QString("Battery Type Set!"));
        // The read-back matched, so the status takes the done colour.
        QCOMPARE(StatusColour(f.w->lblStatus), kStatusDone);
    }

    // When the unit already holds the chosen type nothing is asked and no command is sent; the
    // status uses the working colour.
    void sameTypeNeedsNoChange() {
        BatteryFixture f({"--fast", "--battery-type", "2"});
        f.choose(2);
        f.set();
        QVERIFY(f.boxes().empty());
        QCOMPARE(f.rig.received(), kModel + kShow);
        QCOMPARE(f.status(), QString("No Change Required!"));
        QCOMPARE(StatusColour(f.w->lblStatus), kStatusWorking);
        QVERIFY(f.w->btnSet->isEnabled());
    }

    void blanksAroundTheValueAreNoChange() {
        // The unit lists " 1 "; with the blanks trimmed it is 1, the chosen type, so no change is
        // sent.
        BatteryFixture f({"--fast", "--model", "KX250", "--battery-type", " 1 "});
        f.choose(1);
        f.set();
        QVERIFY(f.boxes().empty());
        QCOMPARE(f.status(), QString("No Change Required!"));
        QCOMPARE(f.rig.received(), kModel + kShow);
    }

    // sent is what follows the model query and first show; status is empty when the label stays
    // hidden.
    void changeIsAskedFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("status");
        QTest::newRow("Yes") << kYes << command("batterytype=3") + kShow << "Battery Type Set!";
        QTest::newRow("No") << kNo << QByteArray() << QString();
        // Closing the question counts as No: nothing is sent and no status shows.
        QTest::newRow("closed without an answer") << kDialogCancel << QByteArray() << QString();
    }
    void changeIsAskedFirst() {
        QFETCH(int, answer);
        QFETCH(QByteArray, sent);
        QFETCH(QString, status);
        BatteryFixture f({"--fast", "--battery-type", "0"});
        f.rig.env.dialogs.taskAnswers = {answer};
        f.choose(3);
        f.set();
        const auto shown = f.boxes();
        QCOMPARE(shown.size(), size_t(1));
        const TaskDialogRequest& q = shown[0].task;
        QCOMPARE(q.title, std::string("Change?"));
        QCOMPARE(q.mainIcon, TaskIcon::Question);
        QCOMPARE(q.instruction, std::string("Change Battery Type?"));
        // The question names both types by their item names, from the unit's current type to the
        // chosen one.
        QCOMPARE(q.content, std::string("You are changing the battery from Lithium Ion to "
                                        "Alkaline.\nAre You Sure?"));
        QCOMPARE(
            q.footer,
            std::string("WARNING: Setting the wrong battery type may damage your VRX device!"));
        QCOMPARE(q.buttons, (std::vector<std::string>{"Yes", "No"}));
        QCOMPARE(f.rig.received(), kModel + kShow + sent);
        QCOMPARE(f.status(), status);
        QVERIFY(f.w->btnSet->isEnabled());
        // The simulator holds type 3 only when Yes was answered; otherwise it keeps 0.
        QVERIFY(f.show().contains(answer == kYes ? "BatteryType=3" : "BatteryType=0"));
    }

    // A type number with no item is named by its number, here "unknown type 7".
    void typeOutsideTheNamesIsAskedAboutByNumber() {
        BatteryFixture f({"--fast", "--battery-type", "7"});
        f.rig.env.dialogs.taskAnswers = {kNo};
        f.choose(2);
        f.set();
        QCOMPARE(f.boxes().at(0).task.content,
                 std::string("You are changing the battery from unknown type 7 to NiMH.\n"
                             "Are You Sure?"));
        QCOMPARE(f.rig.received(), kModel + kShow);
    }

    // A unit whose listing has no battery type is sent the choice at once; the read-back still
    // finds none, so the status reports failure.
    void unitWithoutBatteryTypeIsSentTheTypeWithoutAQuestion() {
        BatteryFixture f({"--fast", "--battery-type", "none"});
        f.choose(2);
        f.set();
        QVERIFY(f.boxes().empty());
        QCOMPARE(f.rig.received(), kModel + kShow + command("batterytype=2") + kShow);
        QCOMPARE(f.status(), QString("ERROR: Battery Type did not set!"));
        QCOMPARE(StatusColour(f.w->lblStatus), kStatusFailed);
    }

    // Its type unknown because it stopped answering, not because it has none: no change
    // goes out unasked.
    void unitFallingSilentAfterTheModelIsSentNoChange() {
        // The simulator answers one request, the summary, then falls silent: the show gets no
        // answer, so no command follows and the status reports no response.
        BatteryFixture f({"--fast", "--fault", "silent", "--fault-after", "1"});
        f.choose(3);
        f.set();
        QVERIFY(f.boxes().empty());
        QCOMPARE(f.rig.received(), kModel + kShow);
        QCOMPARE(f.status(), QString("No Response! Check cable connections!"));
        QCOMPARE(StatusColour(f.w->lblStatus), kStatusFailed);
    }

    // After the change the unit stops answering: the read-back cannot confirm it.
    void unitFallingSilentAfterTheChangeCannotConfirm() {
        // Three answers are given: summary, show and the command; the fourth, the read-back show,
        // goes unanswered, so the change cannot be confirmed.
        BatteryFixture f(
            {"--fast", "--battery-type", "0", "--fault", "silent", "--fault-after", "3"});
        f.rig.env.dialogs.taskAnswers = {kYes};
        f.choose(3);
        f.set();
        QCOMPARE(f.rig.received(), kModel + kShow + command("batterytype=3") + kShow);
        QCOMPARE(f.status(), QString("ERROR: Battery Type did not set!"));
    }

    // The list is held still while Set works, so that the entry shown beside "Battery Type
    // Set!" is the one sent and verified: clicks on other entries meanwhile change nothing.
    void listHeldStillWhileSetWorks() {
        BatteryFixture f({"--fast", "--model", "VELA", "--battery-type", "0"});
        f.choose(3);
        bool listHeld = false;
        f.rig.env.dialogs.taskAnswers = {kYes};
        f.rig.env.dialogs.whileShown = [&](const ShownDialog&) {
            // Both the list and Set must be disabled while the question is open.
            listHeld = !f.w->rgBattery->isEnabled() && !f.w->btnSet->isEnabled();
            // Lead acid, which a VELA must never get, while the question is open ...
            f.choose(1);
            // ... and NiMH during the wait before the read-back.
            QTimer::singleShot(500, f.w.get(), [&] { f.choose(2); });
        };
        f.set();
        QVERIFY(listHeld);
        // The question was built from the choice made before Set, Alkaline.
        QCOMPARE(f.rig.env.dialogs.tasks().at(0).task.content,
                 std::string("You are changing the battery from Lithium Ion to Alkaline.\n"
                             "Are You Sure?"));
        QCOMPARE(f.rig.received(), kModel + kShow + command("batterytype=3") + kShow);
        QCOMPARE(f.status(), QString("Battery Type Set!"));
        // The clicks during the question and the wait did not move the choice; once Set finishes
        // the list is enabled again.
        QCOMPARE(f.w->rgBattery->ItemIndex(), 3);
        QVERIFY(f.w->rgBattery->isEnabled());
        QVERIFY(f.show().contains("BatteryType=3"));
    }

    void windowStaysWhileSetWorks() {
        BatteryFixture f({"--fast", "--battery-type", "0"});
        f.choose(2);
        bool stayed = false;
        f.rig.env.dialogs.taskAnswers = {kYes};
        // While the question is open a second Set, Esc and a close are all tried; the window must
        // stay shown and busy through them.
        f.rig.env.dialogs.whileShown = [&](const ShownDialog&) {
            f.w->btnSetClick();
            QTest::keyClick(f.w.get(), Qt::Key_Escape);
            f.w->close();
            stayed = f.w->isVisible() && f.w->Busy();
        };
        f.set();
        QVERIFY(stayed);
        // A second Set would have sent a second model query; only one went out.
        QCOMPARE(f.rig.received().count("summary"), 1);
        QCOMPARE(f.status(), QString("Battery Type Set!"));
        QVERIFY(!f.w->Busy());
    }

    // Each row fails before the current type is read: no port, a port that cannot be opened, a
    // silent unit, and a summary without Version.
    void modelQueryFailuresShowTheirStatus_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("status");
        QTest::newRow("no port configured") << QStringList{"--fast"} << "[Settings]\r\nPORT=0\r\n"
                                            << "Com Port not configured!";
        QTest::newRow("port cannot be opened")
            << QStringList{"--fast"} << "[Settings]\r\nPORT=7\r\n"
            << "Invalid Com Port! Check configuration!";
        QTest::newRow("silent unit")
            << QStringList{"--fast", "--fault", "silent"} << "[Settings]\r\nPORT=5\r\n"
            << "No Response! Check cable connections!";
        QTest::newRow("summary without Version")
            << QStringList{"--fast", "--fault", "no-version"} << "[Settings]\r\nPORT=5\r\n"
            << "Invalid Response! Check cable connections!";
    }
    void modelQueryFailuresShowTheirStatus() {
        QFETCH(QStringList, simArgs);
        QFETCH(QString, settings);
        QFETCH(QString, status);
        BatteryFixture f(simArgs, settings.toStdString());
        f.choose(0);
        f.set();
        QCOMPARE(f.status(), status);
        QCOMPARE(StatusColour(f.w->lblStatus), kStatusFailed);
        // Each failure also shows one box beside the status.
        QCOMPARE(f.boxes().size(), size_t(1));
        QVERIFY(!f.rig.received().contains("show"));
        // Both buttons are enabled again after the failure, so Set can be tried once more.
        QVERIFY(f.w->btnSet->isEnabled());
        QVERIFY(f.w->btnClose->isEnabled());
    }

    void languageSwitchReplacesTheItemsAndKeepsTheChoice() {
        BatteryFixture f({"--fast", "--battery-type", "2"});
        f.choose(2);
        // Switching languages replaces the item texts, while the chosen index stays at 2.
        f.rig.main->siLangDispatcher1.SetActiveLanguage(kLanguageSpanish);
        QCOMPARE(f.w->windowTitle(), QString("Fije el Tipo de la Bater\u00eda"));
        QCOMPARE(
            f.w->rgBattery->Items(),
            (QStringList{"0 - Ion del litio ", "1 - \u00a1De plomo - KX250 o REF VELA SOLAMENTE! ",
                         "2 - NiMH ", "3 - Alcalino"}));
        QCOMPARE(f.w->rgBattery->ItemIndex(), 2);
        QVERIFY(f.w->HTMLabel1->text().contains("ADVERTENCIA"));
        QCOMPARE(f.w->btnSet->text(), QString("Sistema"));
        // Called directly rather than by a mouse click; with type 2 already on the unit the
        // no-change status appears in Spanish.
        f.w->btnSetClick();
        QCOMPARE(f.status(), QString("Sin cambios requeridos!"));
        f.rig.main->siLangDispatcher1.SetActiveLanguage(kLanguageEnglish);
        QCOMPARE(f.w->rgBattery->Items().at(2), QString("2 - NiMH"));
        QCOMPARE(f.w->rgBattery->ItemIndex(), 2);
        QVERIFY(f.w->HTMLabel1->text().contains("WARNING"));
    }

    // What a screen reader announces: the battery list by its caption and the explanation
    // by its text without markup, in the language the window shows at that moment.
    void screenReaderNamesFollowTheLanguage() {
        BatteryFixture f({"--fast"});
        const QStringList english = {
            "rgBattery= Battery Type ",
            "HTMLabel1=Use this function to set the type of battery used by your VRX device.\n\n"
            "WARNING: Setting the wrong battery type may damage your VRX device! "};
        const QStringList spanish = {
            "rgBattery=Tipo de la Bater\u00eda",
            "HTMLabel1=Utilice esta funci\u00f3n para fijar el tipo de bater\u00eda utilizado "
            "por su dispositivo de VRX. \n\nADVERTENCIA: \u00a1La determinaci\u00f3n del tipo "
            "incorrecto de la bater\u00eda\npuede da\u00f1ar su dispositivo de VRX! "};
        CheckNamesFollowTheLanguage(f.w.get(), f.rig.main->siLangDispatcher1, english, spanish);
    }

    // Ctrl+B on the main window opens the battery window modally with nothing chosen.
    void mainWindowOpensItModallyWithCtrlB() {
        // No fixture here: the main window must build the battery window itself.
        DeviceWindowRig rig({"--fast"});
        bool wasModal = false;
        // The zero timer fires inside the modal window's own loop, inspects it and closes it with
        // its Close button so the key click returns.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TfrmSetBattery*>(QApplication::activeModalWidget());
            wasModal = w != nullptr && w->isModal() && w->rgBattery->ItemIndex() == -1;
            if (w)
                QTest::mouseClick(w->btnClose, Qt::LeftButton);
        });
        QTest::keyClick(rig.main.get(), Qt::Key_B, Qt::ControlModifier);
        QVERIFY(wasModal);
        // After Close no battery window remains among the main window's children.
        QVERIFY(rig.main->findChildren<TfrmSetBattery*>().isEmpty());
    }
};

// QTEST_MAIN gives the program a main that builds the QApplication and runs the slots in order.
QTEST_MAIN(SetBatteryWindowTest)
#include "SetBatteryWindowTest.moc"
