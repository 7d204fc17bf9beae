// The device windows on a real X display, with keys typed as a person types them.
#include "DeviceWindowRig.h"
#include "RadioGroup.h"
#include "RealKeys.h"
#include "RunSummaryParser.h"
#include "fVRXConfig.h"
#include "fVRXSetBattery.h"
#include "fVRXSetRun.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

class DeviceWindowsRealKeysTest : public QObject {
    Q_OBJECT
private slots:
    void runSettingsSummaryFromTheRunLengthField() {
        DeviceWindowRig rig({"--fast"});
        TfrmVRXSetRun w(*rig.device, rig.main->siLangDispatcher1, rig.main.get());
        QVERIFY(FocusForReal(&w, w.edtHrs));
        QVERIFY(PressRealKeys({"ctrl+shift+q"}));
        QCOMPARE(rig.env.dialogs.plainMessages().size(), size_t(1));
        QVERIFY(rig.env.dialogs.plainMessages()[0].rfind("Run Settings:", 0) == 0);
        QCOMPARE(w.edtHrs->text(), QString("0"));
        QVERIFY(PressRealKeys({"Escape"}));
        QVERIFY(!w.isVisible());
        QCOMPARE(rig.env.dialogs.shown.size(), size_t(1));
    }

    void batteryWindowByCtrlBChosenByArrowsClosedByEsc() {
        DeviceWindowRig rig({"--fast"});
        QVERIFY(FocusForReal(rig.main.get(), rig.main.get()));
        int chosen = -2;
        bool closed = false;
        QTimer::singleShot(300, [&] {
            auto* w = qobject_cast<TfrmSetBattery*>(QApplication::activeModalWidget());
            if (!w || !FocusForReal(w, w->rgBattery->Button(0)))
                return;
            PressRealKeys({"space", "Down"});
            chosen = w->rgBattery->ItemIndex();
            PressRealKeys({"Escape"});
            closed = !w->isVisible();
        });
        QVERIFY(PressRealKeys({"ctrl+b"}));
        QCOMPARE(chosen, 1);
        QVERIFY(closed);
        QVERIFY(rig.received().isEmpty());
        QVERIFY(rig.env.dialogs.shown.empty());
    }

    // The configured COM7 has no device; an arrow key in the focused port list chooses COM5,
    // and the line beside the list names the simulated unit's link and its terminal.
    void setupPortLineFollowsAChoiceMadeWithTheKeyboard() {
        DeviceWindowRig rig({"--fast"}, "[Settings]\r\nPORT=7\r\n");
        TfrmVRXConfig setup(
            rig.main.get(), rig.main->SetupNeeds(), [&] { return rig.main->ListComPorts(); },
            [&](int port) { return rig.main->Link().DescribeComPort(port); });
        auto* ports = setup.findChild<QComboBox*>("cbPort");
        auto* line = setup.findChild<QLabel*>("lblPortInfo");
        QVERIFY(FocusForReal(&setup, ports));
        QCOMPARE(ports->currentText(), QString("COM7"));
        QCOMPARE(line->text(), QString("/nonexistent/ttyVRX \u2014 not connected"));
        QVERIFY(PressRealKeys({"Up"}));
        QCOMPARE(ports->currentText(), QString("COM5"));
        QVERIFY2(line->text().startsWith(rig.env.path("unit") + " \u2192 /dev/pts/"),
                 qPrintable(line->text()));
        if (const QString file = qEnvironmentVariable("VRXLINK_SCREENSHOT"); !file.isEmpty())
            setup.grab().save(file);
        QVERIFY(rig.received().isEmpty());
    }

    // Set pressed with Space keeps the focus on Set when the exchange is over, so Tab and
    // Space go on from the control that was used.
    void batterySetKeepsTheFocus() {
        DeviceWindowRig rig({"--fast"});
        TfrmSetBattery w(*rig.device, rig.main->siLangDispatcher1, rig.main.get());
        w.rgBattery->Button(2)->click();
        rig.env.dialogs.taskAnswers = {kFirstButtonResult}; // yes, change the type
        QVERIFY(FocusForReal(&w, w.btnSet));
        QVERIFY(PressRealKeys({"space"}));
        QTRY_VERIFY_WITH_TIMEOUT(!w.Busy() && w.lblStatus->isVisible(), 10000);
        QCOMPARE(w.lblStatus->text(), QString("Battery Type Set!"));
        QCOMPARE(QApplication::focusWidget(), w.btnSet);
    }

    // After "Run Set!" the focus is back on Set, so a second Space sends the run settings
    // again; it never reaches "Sync Date/Time", which would set the unit's clock.
    void runSetupSetKeepsTheFocus() {
        DeviceWindowRig rig({"--fast", "--model", "VELA", "--version", "1.3.0"});
        TfrmVRXSetRun w(*rig.device, rig.main->siLangDispatcher1, rig.main.get());
        w.rgUnit->Button(1)->click();
        const auto runsSent = [&] { return rig.received().count("\x01run\r"); };
        QVERIFY(FocusForReal(&w, w.btnSet));
        for (int press = 1; press <= 2; ++press) {
            QVERIFY(PressRealKeys({"space"}));
            QTRY_VERIFY_WITH_TIMEOUT(!w.Busy() && runsSent() == press, 10000);
            QTRY_COMPARE(w.lblStatus->text(), QString("Run Set!"));
            QCOMPARE(QApplication::focusWidget(), w.btnSet);
        }
        QVERIFY(!rig.received().contains("\x01year="));
        QVERIFY(rig.env.dialogs.shown.empty());
    }

    // Space on the focused "Find unit" button asks the mapped port; the unit's port is chosen
    // though the settings name another, and the box names the unit.
    void findUnitByTheSpaceKeyOnTheFocusedButton() {
        DeviceWindowRig rig({"--fast", "--model", "KX250", "--serial", "07070"},
                            "[Settings]\r\nPORT=7\r\n");
        const auto parse = [](const std::vector<std::string>& lines) {
            JobNamingEnv naming;
            naming.FileExists = [](const std::string&) { return false; };
            return ParseRunSummary(lines, Config, naming);
        };
        TfrmVRXConfig setup(
            rig.main.get(), rig.main->SetupNeeds(), [&] { return rig.main->ListComPorts(); }, {},
            [&] { return SearchForUnits(rig.main->Link(), parse); });
        auto* ports = setup.findChild<QComboBox*>("cbPort");
        QVERIFY(FocusForReal(&setup, setup.btnFindUnit));
        QCOMPARE(ports->currentText(), QString("COM7"));
        QVERIFY(PressRealKeys({"space"}));
        QTRY_COMPARE(ports->currentText(), QString("COM5"));
        const auto boxes = rig.env.dialogs.tasks();
        QCOMPARE(boxes.size(), size_t(1));
        QVERIFY2(boxes[0].task.content.find("COM5: KX250, serial number 07070") !=
                     std::string::npos,
                 boxes[0].task.content.c_str());
        QCOMPARE(rig.received(), QByteArray("\x01\r\x01\r\x01summary\r"));
    }
};

QTEST_MAIN(DeviceWindowsRealKeysTest)
#include "DeviceWindowsRealKeysTest.moc"
