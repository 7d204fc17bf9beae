// The device windows on a real X display, with keys typed as a person types them.
#include "DeviceWindowRig.h"
#include "RadioGroup.h"
#include "RealKeys.h"
#include "fVRXSetBattery.h"
#include "fVRXSetRun.h"

#include <QApplication>
#include <QPointer>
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
};

QTEST_MAIN(DeviceWindowsRealKeysTest)
#include "DeviceWindowsRealKeysTest.moc"
