// The terminal on a real X display with real key presses in its focused command box: Enter
// sends the command once and never reaches the box; Up brings the sent command back.
#include "CommandHistory.h"
#include "DeviceLink.h"
#include "RealKeys.h"
#include "SimulatedPort.h"
#include "WindowTestEnv.h"
#include "fVRXTalk.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

class TalkRealKeysTest : public QObject {
    Q_OBJECT
private slots:
    void enterSendsOnceAndUpRecalls() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        TDeviceLink link(Config, [](std::string_view) { return std::string(); });
        CommandHistory history;
        TfrmVRXTalk talk(link, history);
        QVERIFY(FocusForReal(&talk, talk.edtCmd));
        QVERIFY(link.IsOpen());

        QVERIFY(PressRealKeys({"shift+g", "o", "Return"}));
        QCOMPARE(talk.edtCmd->text(), QString("Go"));
        QTRY_COMPARE(sim.Received(), QByteArray("\x01go\r"));
        QTRY_COMPARE(talk.ListBox1->count(), 1);
        QCOMPARE(talk.ListBox1->item(0)->text(), QString("Pump on"));

        talk.btnClear->click();
        QVERIFY(talk.edtCmd->hasFocus() || FocusForReal(&talk, talk.edtCmd));
        QVERIFY(PressRealKeys({"Up"}));
        QCOMPARE(talk.edtCmd->text(), QString("Go"));
        QCOMPARE(sim.Received(), QByteArray("\x01go\r"));
        talk.close();
        QVERIFY(!link.IsOpen());
    }
};

QTEST_MAIN(TalkRealKeysTest)
#include "TalkRealKeysTest.moc"
