// The terminal on a real X display with real key presses in its focused command box: Enter
// sends the command once and never reaches the box; Up brings the sent command back; the
// command sent stays selected, so the next one typed replaces it; Ctrl+B, Ctrl+D and Ctrl+R
// reach the line control from the box.
#include "CommandHistory.h"
#include "DeviceLink.h"
#include "RealKeys.h"
#include "SimulatedPort.h"
#include "WindowTestEnv.h"
#include "fVRXTalk.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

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

    void theNextCommandTypedReplacesTheOneSent() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        TDeviceLink link(Config, [](std::string_view) { return std::string(); });
        CommandHistory history;
        TfrmVRXTalk talk(link, history);
        QVERIFY(FocusForReal(&talk, talk.edtCmd));
        QVERIFY(PressRealKeys({"s", "h", "o", "w", "Return"}));
        QTRY_COMPARE(sim.Received(), QByteArray("\x01show\r"));
        QVERIFY(PressRealKeys({"s", "u", "m", "m", "a", "r", "y", "Return"}));
        QTRY_COMPARE(sim.Received(), QByteArray("\x01show\r\x01summary\r"));
        QCOMPARE(talk.edtCmd->text(), QString("summary"));
        talk.close();
    }

    void lineControlKeysWorkFromTheCommandBox() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        TDeviceLink link(Config, [](std::string_view) { return std::string(); });
        CommandHistory history;
        TfrmVRXTalk talk(link, history);
        QVERIFY(FocusForReal(&talk, talk.edtCmd));
        // A command sent stays selected in the box; the keys are the line's, not the box's.
        QVERIFY(PressRealKeys({"g", "o", "Return"}));
        QTRY_COMPARE(sim.Received(), QByteArray("\x01go\r"));
        QCOMPARE(talk.edtCmd->selectedText(), QString("go"));
        QSignalSpy changes(&link, &TDeviceLink::lineControlChanged);
        QVERIFY(PressRealKeys({"ctrl+b"}, 0));
        QTRY_COMPARE(changes.count(), 2); // the break began and ended
        QVERIFY(!talk.tbBreak->isChecked());
        // A pseudo-terminal has no modem lines: the refusal is shown, the button stays off.
        QVERIFY(PressRealKeys({"ctrl+d"}));
        QVERIFY2(talk.lblLineControl->text().startsWith("DTR could not be set: "),
                 qPrintable(talk.lblLineControl->text()));
        QVERIFY(!talk.tbDtr->isChecked());
        QVERIFY(PressRealKeys({"ctrl+r"}));
        QVERIFY(talk.lblLineControl->text().startsWith("RTS could not be set: "));
        QCOMPARE(talk.edtCmd->text(), QString("go"));
        QCOMPARE(talk.edtCmd->selectedText(), QString("go"));
        QCOMPARE(sim.Received(), QByteArray("\x01go\r"));
        talk.close();
    }
};

QTEST_MAIN(TalkRealKeysTest)
#include "TalkRealKeysTest.moc"
