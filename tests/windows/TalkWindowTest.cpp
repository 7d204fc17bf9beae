// The terminal window against vrxlink-sim on a real pseudo-terminal: the exact bytes each
// way of sending writes, the reply list, the command list round trip, the port's states
// (none configured, not openable, unplugged and back) and the terminal's extras (sent
// commands on Up and Down, timestamps, copying, saving, the bounded reply list), and its
// service tools: the session log, the raw view and line control.
#include "CommandHistory.h"
#include "DeviceLink.h"
#include "LangMainWindow.h"
#include "ScreenReader.h"
#include "SimulatedPort.h"
#include "TalkSessionLog.h"
#include "WindowTestEnv.h"
#include "fTalkCmds.h"
#include "fVRXLink.h"
#include "fVRXTalk.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {
// A pause in which a frame that should not be written would have reached the simulator.
constexpr int kSettleMs = 300;

// A terminal on the settings of the program folder (Config), with its own link to the unit.
class Terminal {
public:
    // The link reads its texts through the main window's language table. The window is built on
    // this link and this history, and every status text it announces is appended to statuses in
    // order.
    Terminal() {
        link = std::make_unique<TDeviceLink>(
            Config, [this](std::string_view key) { return m_texts.GetTextOrDefault(key); });
        link->SetTimingsForTests(kQueryTimeout, 20ms);
        window = std::make_unique<TfrmVRXTalk>(*link, history);
        QObject::connect(window.get(), &TfrmVRXTalk::portStatusShown,
                         [this](const QString& text) { statuses << text; });
    }
    // Frees the window before the link it was built on, and both before the members. m_texts is
    // declared last, so member order alone would destroy it first while the link's lookup still
    // reads it through this.
    ~Terminal() {
        window.reset();
        link.reset();
    }
    void show() {
        window->show();
        // Waits until the window is on screen, so each test acts on a shown window.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // The reply list's rows from top to bottom, as displayed, including timestamps when they are
    // on.
    QStringList replies() const {
        QStringList lines;
        for (int row = 0; row < window->ListBox1->count(); ++row)
            lines << window->ListBox1->item(row)->text();
        return lines;
    }
    // Key by key, accented letters included (their key codes are their capitals' code points).
    void typeAndEnter(const QString& text) {
        // Cleared first, so the box ends up holding exactly the typed text whatever an earlier
        // step left in it.
        window->edtCmd->clear();
        for (const QChar c : text) {
            // ASCII goes by its own key. Any other letter goes as its capital's key code with the
            // letter as text; for example é (U+00E9) is sent as key 0xC9 with text é.
            if (c.unicode() < 0x80)
                QTest::keyClick(window->edtCmd, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, window->edtCmd, Qt::Key(c.toUpper().unicode()),
                                    QString(c), Qt::NoModifier);
        }
        QTest::keyClick(window->edtCmd, Qt::Key_Return);
    }
    // Lines as the unit would send them, through the terminal's own capture.
    void receive(const std::string& bytes) {
        // Switching the capture on and feeding it bytes gives the terminal a unit's lines without
        // any port, so tests without a simulator use it too.
        window->DataCapture3.Active = true;
        window->DataCapture3.Feed(bytes);
    }

    // Kept outside the window, so a second terminal can be opened on the same history.
    CommandHistory history;
    std::unique_ptr<TDeviceLink> link;
    std::unique_ptr<TfrmVRXTalk> window;
    QStringList statuses;

private:
    TsiLang m_texts = MakeMainWindowTable();
};

// Runs while the command list is open (it is modal), then lets the terminal go on.
void whileCommandListOpen(std::function<void(TfrmTalkCmds&)> act) {
    // The click that opens the list blocks in its modal loop, so the act is queued on a zero timer
    // and runs inside that loop. If the act leaves the list open, it is rejected so that the click
    // returns and the test goes on.
    QTimer::singleShot(0, [act] {
        auto* list = qobject_cast<TfrmTalkCmds*>(QApplication::activeModalWidget());
        QVERIFY(list);
        act(*list);
        if (list->isVisible())
            list->reject();
    });
}

QString currentCommand(const TfrmTalkCmds& list) {
    // Unlike the commands test's helper, this one expects a current row and reads its item
    // directly.
    return list.sgCmds->item(list.sgCmds->currentRow(), 0)->text();
}

// The form a command takes on the line: a 0x01 start byte, the command, then CR. For example,
// frame("go") is 01 67 6F 0D.
QByteArray frame(const QByteArray& command) {
    return "\x01" + command + "\r";
}

// One entry of the session log, split into its fields.
struct LogEntry {
    // The five tab-separated fields in file order: time, port, serial number, direction and text.
    QDateTime when;
    QString port, serial, direction, text;
};

// The session log's files in the program folder, by name, each split into its entries; a
// line that is not a whole entry fails the test.
QMap<QString, QList<LogEntry>> sessionLog() {
    // Keyed by file name; QMap keeps the names sorted.
    QMap<QString, QList<LogEntry>> files;
    const QDir folder(QString::fromStdString(ExeDir) + kTalkLogFolder);
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        // A file that cannot be opened is skipped rather than failed.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // A non-empty file must end in a newline, otherwise its last entry was cut off. An empty
        // file passes.
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            QTest::qFail(qPrintable(name + " ends inside a line"), __FILE__, __LINE__);
        QList<LogEntry>& entries = files[name];
        // Empty parts are skipped, so the final newline adds no entry.
        for (const QString& line : QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split('\t');
            const QDateTime when = QDateTime::fromString(f.value(0), Qt::ISODate);
            // An entry needs exactly five fields and an ISO time to the second with a numeric
            // offset. A time ending in Z or carrying fractions fails here.
            if (f.size() != 5 || !when.isValid() ||
                !QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$)")
                     .match(f[0])
                     .hasMatch())
                QTest::qFail(qPrintable("not an entry: " + line), __FILE__, __LINE__);
            // The entry is kept even after a failure has been recorded, so the checks that follow
            // still see the whole file.
            entries.append({when, f.value(1), f.value(2), f.value(3), f.value(4)});
        }
    }
    return files;
}

QString logFileOf(const QString& serial) {
    // The file name for a serial number today: the number, an underscore, today's date as
    // yyyy-MM-dd, then .txt. Lines logged before the serial is known use "unknown".
    return serial + "_" + QDate::currentDate().toString(Qt::ISODate) + ".txt";
}

QStringList texts(const QList<LogEntry>& entries) {
    // Each entry becomes its direction, a blank and its text, for example "> show" or "< Pump on".
    QStringList out;
    for (const LogEntry& e : entries)
        out << e.direction + " " + e.text;
    return out;
}

QStringList rawRows(const TfrmVRXTalk& w) {
    // The raw view's rows from top to bottom, read whether or not that view is shown.
    QStringList rows;
    for (int row = 0; row < w.ListBoxRaw->count(); ++row)
        rows << w.ListBoxRaw->item(row)->text();
    return rows;
}
} // namespace

class TalkWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensThePortOnShowAndClosesItHoweverItCloses_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close";
        QTest::newRow("destroyed while open") << "destroy";
    }
    // The port opens when the window is shown, not when it is built, and closes whether the window
    // is closed or destroyed.
    void opensThePortOnShowAndClosesItHoweverItCloses() {
        QFETCH(QString, how);
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Terminal t;
        QVERIFY(!t.link->IsOpen());
        t.show();
        QVERIFY(t.link->IsOpen());
        // The one status names COM5 together with the simulator's link path.
        QCOMPARE(t.statuses, QStringList{"COM5 (" + sim.Link() + "): open"});
        QCOMPARE(t.window->findChild<QLabel*>("lblPortStatus")->text(), t.statuses.last());
        // Esc is no way out: the terminal stays open.
        QTest::keyClick(t.window->edtCmd, Qt::Key_Escape);
        QVERIFY(t.window->isVisible());
        if (how == "close")
            t.window->close();
        else
            t.window.reset();
        // Either way the link ends closed, and no dialog was shown.
        QVERIFY(!t.link->IsOpen());
        QVERIFY(env.dialogs.shown.empty());
    }

    // The queued check runs inside the terminal's modal loop that the key starts. It reads whether
    // the main window's port is open while the terminal is up, then closes the terminal.
    void ctrlShiftTOpensTheTerminalModallyOnTheMainWindowsPort() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        TfrmVRXLink main;
        main.show();
        QPointer<TfrmVRXTalk> seen;
        bool portOpen = false;
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<TfrmVRXTalk*>(QApplication::activeModalWidget());
            portOpen = main.Link().IsOpen();
            if (seen)
                seen->close();
        });
        QTest::keyClick(&main, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(portOpen);
        // The QPointer going null shows that the terminal was deleted when it closed, and the port
        // closed with it.
        QVERIFY(seen.isNull()); // freed once closed
        QVERIFY(!main.Link().IsOpen());
    }

    // With an empty box, Send still writes a frame: 0x01 then CR, with nothing between them.
    void anEmptyBoxWritesTheBareFrameAndEmptiesTheList() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Terminal t;
        t.show();
        t.window->tbRun->click();
        QTRY_COMPARE(t.replies(), QStringList{"Pump on"});
        t.window->btnSend->click();
        // The list empties at once on Send, before any reply could arrive.
        QVERIFY(t.replies().isEmpty());
        QTRY_COMPARE(sim.Received(), frame("go") + QByteArray("\x01\x0D"));
        // Focus goes back to the command box after the button took it.
        QCOMPARE(t.window->focusWidget(), t.window->edtCmd);
    }

    // Enter writes the box lower-cased but leaves the box as typed, and a second Enter writes the
    // same frame again.
    void enterSendsTheBoxLowerCasedAndKeepsIt() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Terminal t;
        t.show();
        t.typeAndEnter("FlowCal=12.5");
        QCOMPARE(t.window->edtCmd->text(), QString("FlowCal=12.5"));
        QTRY_COMPARE(sim.Received(), frame("flowcal=12.5"));
        // The unit answers with the value as it keeps it, in its own number of decimals.
        QTRY_COMPARE(t.replies(), QStringList{"FlowCal=12.500"});
        QTest::keyClick(t.window->edtCmd, Qt::Key_Return);
        QCOMPARE(t.window->edtCmd->text(), QString("FlowCal=12.5"));
        QTRY_COMPARE(sim.Received(), frame("flowcal=12.5") + frame("flowcal=12.5"));
        // The list was emptied before the second command: one answer, not two.
        QTRY_COMPARE(t.replies(), QStringList{"FlowCal=12.500"});
    }

    void onlyTheLettersAToZAreLowerCased() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Terminal t;
        t.show();
        // Only A to Z are lowered. É and Ü go out as their own bytes 0xC9 and 0xDC, and é as 0xE9,
        // so accented capitals keep their case on the line.
        const QString typed = QString::fromUtf8("Ab9.,;:-+/ \u00c9t\u00e9 \u00dc=1");
        t.typeAndEnter(typed);
        QCOMPARE(t.window->edtCmd->text(), typed);
        QTRY_COMPARE(sim.Received(), frame("ab9.,;:-+/ \xC9t\xE9 \xDC=1"));
    }

    // A paste may carry what a person cannot see. The box sends exactly what it shows: a
    // line break ends the pasted text as in every one-line field; a control character or
    // a character the unit's code page lacks sends nothing and says why.
    void pastedTextSendsWhatTheBoxShowsOrNothing_data() {
        // Each row gives the clipboard text, what the box shows after the paste, the bytes
        // written, and the word the refusal must contain (empty when the command is sent).
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("why");
        // The box keeps only the first line of the paste and sends it; restore never reaches the
        // line.
        QTest::newRow("line feed ends the paste") << "FlowCal=1.8\nrestore"
                                                  << "FlowCal=1.8" << frame("flowcal=1.8") << "";
        QTest::newRow("carriage return ends the paste")
            << "FlowCal=1.8\rrestore"
            << "FlowCal=1.8" << frame("flowcal=1.8") << "";
        // The 0x01 start byte inside a command is shown in the box but refused as a control
        // character.
        QTest::newRow("frame start byte refused")
            << QString("FlowCal=1.8  \x01restore") << QString("FlowCal=1.8  \x01restore")
            << QByteArray() << "control character";
        QTest::newRow("tab refused") << "Flow\tCal"
                                     << "Flow\tCal" << QByteArray() << "control character";
        QTest::newRow("C1 control refused")
            << QString::fromUtf8("Flow\u0090Cal") << QString::fromUtf8("Flow\u0090Cal")
            << QByteArray() << "control character";
        // Ω has no Windows-1252 byte, so the refusal names the code page.
        QTest::newRow("character outside Windows-1252 refused")
            << QString::fromUtf8("Name=\u03a9") << QString::fromUtf8("Name=\u03a9") << QByteArray()
            << "Windows-1252";
        // In Windows-1252, € is 0x80 and ñ is 0xF1. Neither is A to Z, so neither is lowered.
        QTest::newRow("Windows-1252 letters sent as shown")
            << QString::fromUtf8("Name=\u20ac\u00f1") << QString::fromUtf8("Name=\u20ac\u00f1")
            << frame("name=\x80\xF1") << "";
    }
    void pastedTextSendsWhatTheBoxShowsOrNothing() {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(QByteArray, sent);
        QFETCH(QString, why);
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Terminal t;
        t.show();
        // An answer already in the list shows that a refused command leaves the list alone.
        t.receive("earlier answer\r\n");
        QApplication::clipboard()->setText(pasted);
        t.window->edtCmd->setFocus();
        // Pasted with Ctrl+V, so the box's own handling of line breaks applies.
        QTest::keyClick(t.window->edtCmd, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(t.window->edtCmd->text(), shown);
        QTest::keyClick(t.window->edtCmd, Qt::Key_Return);
        // An accepted paste: the frame arrives and no task box was shown.
        if (why.isEmpty()) {
            QTRY_COMPARE(sim.Received(), sent);
            QVERIFY(env.dialogs.tasks().empty());
            return;
        }
        // A refusal: exactly one task box, headed "Nothing was sent!", whose content names the
        // reason.
        QCOMPARE(env.dialogs.tasks().size(), size_t(1));
        QCOMPARE(env.dialogs.tasks()[0].task.instruction, std::string("Nothing was sent!"));
        QVERIFY2(QString::fromStdString(env.dialogs.tasks()[0].task.content).contains(why),
                 env.dialogs.tasks()[0].task.content.c_str());
        // Nothing may arrive within the settle pause.
        QTest::qWait(kSettleMs);
        QCOMPARE(sim.Received(), QByteArray());
        // The last answer stays, and the box keeps the text for the person to mend.
        QCOMPARE(t.replies(), QStringList{"earlier answer"});
        QCOMPARE(t.window->edtCmd->text(), shown);
        QCOMPARE(t.window->focusWidget(), t.window->edtCmd);
    }

    // A reply wider than the window is shown whole: the list scrolls sideways to its end.
    void aWideReplyCanBeScrolledToItsEnd() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Terminal t;
        t.show();
        // Three hundred W's followed by END, 303 characters in all.
        const QString wide = QString(300, 'W') + "END";
        t.receive("short\r\n" + wide.toStdString() + "\r\n");
        QTRY_COMPARE(t.replies().size(), 2);
        QListWidget* list = t.window->ListBox1;
        // With eliding on, the end would be replaced by an ellipsis instead of being reachable by
        // scrolling.
        QCOMPARE(list->textElideMode(), Qt::ElideNone);
        // Lets the list lay out the new rows, so the scroll range is up to date.
        QApplication::processEvents();
        QScrollBar* bar = list->horizontalScrollBar();
        const int textWidth = list->fontMetrics().horizontalAdvance(wide);
        // The scroll range plus the visible width must cover the whole text width.
        QVERIFY2(bar->maximum() + list->viewport()->width() >= textWidth,
                 qPrintable(QString("range %1 + %2 < %3")
                                .arg(bar->maximum())
                                .arg(list->viewport()->width())
                                .arg(textWidth)));
        bar->setValue(bar->maximum());
        const QRect last = list->visualItemRect(list->item(1));
        // Scrolled fully right, the wide row's right edge lies within the viewport, allowing one
        // average character of slack.
        QVERIFY(last.right() <= list->viewport()->width() + list->fontMetrics().averageCharWidth());
    }

    void toolbarButtonsEmptyTheListAndSendTheirCommand_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("firstReply");
        // Each row gives the button's object name, its caption exactly as shown, the command it
        // writes, and the simulator's first reply.
        QTest::newRow("Summary") << "tbSummary"
                                 << "Summary" << QByteArray("summary") << "?";
        QTest::newRow("Show") << "tbShow"
                              << "Show Calbration" << QByteArray("show") << "?";
        QTest::newRow("Save") << "tbSave"
                              << "Save Calibration " << QByteArray("save") << "Calibration saved";
        QTest::newRow("Reset") << "tbReset"
                               << "Reset Calibration" << QByteArray("reset")
                               << "Calibration restored";
        QTest::newRow("Start Pump") << "tbRun"
                                    << "Start Pump" << QByteArray("go") << "Pump on";
        QTest::newRow("Stop Pump") << "tbStop"
                                   << "Stop Pump" << QByteArray("stop") << "Pump off";
    }
    // A toolbar button empties the list at once and writes its own command, leaving whatever is
    // typed in the box untouched.
    void toolbarButtonsEmptyTheListAndSendTheirCommand() {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QByteArray, command);
        QFETCH(QString, firstReply);
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Terminal t;
        t.show();
        t.window->ListBox1->addItem("an older reply");
        t.window->edtCmd->setText("Typed=1");
        auto* tool = t.window->findChild<QToolButton*>(button);
        QVERIFY(tool);
        QCOMPARE(tool->text(), caption);
        tool->click();
        QVERIFY(t.replies().isEmpty());
        QTRY_COMPARE(sim.Received(), frame(command));
        QTRY_VERIFY(!t.replies().isEmpty());
        QCOMPARE(t.replies().first(), firstReply);
        QCOMPARE(t.window->edtCmd->text(), QString("Typed=1"));
    }

    // The three groups of commands, then line control in a group of its own.
    void toolbarHasThreeGroupsOfCommandsThenLineControl() {
        WindowTestEnv env;
        Terminal t;
        QStringList order;
        // Separators are recorded as "|", and buttons by the object name of their widget.
        for (QAction* action : t.window->ToolBar1->actions()) {
            if (action->isSeparator())
                order << "|";
            else
                order << t.window->ToolBar1->widgetForAction(action)->objectName();
        }
        QCOMPARE(order, (QStringList{"tbSummary", "|", "tbShow", "tbSave", "tbReset", "|", "tbRun",
                                     "tbStop", "|", "tbBreak", "tbDtr", "tbRts"}));
        QCOMPARE(t.window->windowTitle(), QString("VRX Talk"));
        QCOMPARE(t.window->btnSend->text(), QString("Send"));
        QCOMPARE(t.window->btnClear->text(), QString("Clear"));
        QCOMPARE(t.window->XiButton1->text(), QString("Commands"));
    }

    // Clear empties only the box, and a double-click on the list empties only the list. Replies
    // come through the capture, so no simulator is needed.
    void clearEmptiesTheBoxAndDoubleClickTheList() {
        WindowTestEnv env;
        Terminal t;
        t.show();
        t.receive("first\r\nsecond\r\n");
        t.window->edtCmd->setText("show");
        t.window->btnClear->click();
        QCOMPARE(t.window->edtCmd->text(), QString());
        QCOMPARE(t.replies(), (QStringList{"first", "second"}));
        t.window->edtCmd->setText("show");
        QTest::mouseDClick(t.window->ListBox1->viewport(), Qt::LeftButton);
        QVERIFY(t.replies().isEmpty());
        QCOMPARE(t.window->edtCmd->text(), QString("show"));
    }

    void repliesShowEachLineWithoutItsLineEndAndUntrimmed() {
        WindowTestEnv env;
        Terminal t;
        t.show();
        // Each CRLF ends a line, and blanks inside and around a line stay. The last line has a CR
        // but no LF yet, so it is held back.
        t.receive("  Temp      18.1Min  \r\n\r\n\r\nPUMP 0062:58\r");
        QCOMPARE(t.replies(), (QStringList{"  Temp      18.1Min  ", "", ""}));
        // The empty lines come with the line after them, each as a line of its own.
        t.receive("\n\r\nDownloaded\r\n\xE9t\xE9\r\n");
        // The held line appears once its LF arrives, and the bytes E9 74 E9 show as été.
        QCOMPARE(t.replies(), (QStringList{"  Temp      18.1Min  ", "", "", "PUMP 0062:58", "",
                                           "Downloaded", QString::fromUtf8("\u00e9t\u00e9")}));
    }

    void aLongLineShowsItsEndAsTheCaptureKeepsIt() {
        WindowTestEnv env;
        // The long-line fault makes the simulator send a line of 1200 letters cycling from A to Z.
        SimulatedPort sim({"--fast", "--fault", "long-line"});
        Terminal t;
        t.show();
        t.window->tbSummary->click();
        QString sent;
        for (int i = 0; i < 1200; ++i)
            sent += QChar('A' + i % 26);
        // The capture keeps 999 characters of a line, its CR among them; the terminal drops
        // the CR and shows the line's last 998 characters.
        QTRY_VERIFY(t.replies().size() > 4);
        // sent.right(998) starts at index 202, which is the letter 'A' + 202 % 26, U.
        QCOMPARE(t.replies()[3], sent.right(998));
    }

    // The list opens centred on the terminal, on Summary when the box is empty. Enter picks
    // Summary, and since it takes no value it is written at once and the older reply is cleared.
    void chosenCommandWithoutValueIsSentAtOnce() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Terminal t;
        t.show();
        t.window->ListBox1->addItem("an older reply");
        const QPoint terminalCentre = t.window->geometry().center();
        // Queued before the click, because the click blocks until the modal list closes.
        whileCommandListOpen([terminalCentre](TfrmTalkCmds& list) {
            QVERIFY((list.geometry().center() - terminalCentre).manhattanLength() <= 2);
            QCOMPARE(currentCommand(list), QString("Summary"));
            QTest::keyClick(list.sgCmds, Qt::Key_Return);
        });
        t.window->XiButton1->click();
        QCOMPARE(t.window->edtCmd->text(), QString("Summary"));
        QTRY_COMPARE(sim.Received(), frame("summary"));
        QTRY_VERIFY(t.replies().contains("    - Run Summary -"));
        QVERIFY(!t.replies().contains("an older reply"));
    }

    // The box's text up to and including the '=' becomes the list's preset. The chosen command
    // comes back as FlowCal= with the cursor at its end, position 8, and nothing is written until
    // a value is typed and Enter is pressed.
    void chosenCommandWithValueWaitsForIt() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Terminal t;
        t.show();
        // Waits until the terminal is active, so the later focus check reads the terminal's own
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
        t.window->edtCmd->setText("flowcal=99");
        whileCommandListOpen([](TfrmTalkCmds& list) {
            QCOMPARE(list.SelectedCmd, std::string("flowcal="));
            QCOMPARE(currentCommand(list), QString("FlowCal=nnn.n"));
            list.XiButton1->click();
        });
        t.window->XiButton1->click();
        QCOMPARE(t.window->edtCmd->text(), QString("FlowCal="));
        QCOMPARE(t.window->edtCmd->cursorPosition(), 8);
        QVERIFY(!t.window->edtCmd->hasSelectedText());
        QCOMPARE(t.window->focusWidget(), t.window->edtCmd);
        QTest::keyClicks(t.window->edtCmd, "2.5");
        QTest::keyClick(t.window->edtCmd, Qt::Key_Return);
        // Nothing went out before the value was typed.
        QTRY_COMPARE(sim.Received(), frame("flowcal=2.5"));
    }

    void cancellingTheListKeepsTheBox_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Close button") << false;
        QTest::newRow("Esc") << true;
    }
    // Cancelling by Close or by Esc leaves BatteryType=7 in the box and writes nothing. Esc ends
    // the list, not the terminal.
    void cancellingTheListKeepsTheBox() {
        QFETCH(bool, byEsc);
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Terminal t;
        t.show();
        t.window->edtCmd->setText("BatteryType=7");
        whileCommandListOpen([byEsc](TfrmTalkCmds& list) {
            // The box's BatteryType= part places the list on BatteryType=n.
            QCOMPARE(currentCommand(list), QString("BatteryType=n"));
            if (byEsc)
                QTest::keyClick(list.sgCmds, Qt::Key_Escape);
            else
                list.XiButton2->click();
        });
        t.window->XiButton1->click();
        QCOMPARE(t.window->edtCmd->text(), QString("BatteryType=7"));
        QTest::qWait(kSettleMs);
        QCOMPARE(sim.Received(), QByteArray());
        QVERIFY(t.window->isVisible());
    }

    // What a screen reader announces: the command box and the reply list by their names,
    // the status line and each reply line by their texts. The terminal is English in both
    // languages, and so are its names.
    void screenReaderNamesTheBoxTheRepliesAndTheStatus() {
        WindowTestEnv env;
        // Port 0 means none is configured, so the status line carries the no-port text expected
        // below.
        Config.Port = 0;
        Terminal t;
        t.show();
        t.receive("Downloaded\r\n");
        const QStringList expected = {
            "edtCmd=Command", "ListBox1=Replies",
            "lblPortStatus=No port configured: choose one in Setup/Configuration."};
        QCOMPARE(ScreenReaderNames(t.window.get(), expected), expected);
        QCOMPARE(ScreenReaderCellName(t.window->ListBox1, 0, 0), QString("Downloaded"));
    }

    // With no port, a typed command and a toolbar button still empty the list but write nothing,
    // and no box is shown.
    void noPortConfiguredShowsNoBoxAndWritesNothing() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Config.Port = 0;
        Terminal t;
        t.show();
        QVERIFY(!t.link->IsOpen());
        QCOMPARE(t.statuses, QStringList{"No port configured: choose one in Setup/Configuration."});
        t.window->ListBox1->addItem("an older reply");
        t.typeAndEnter("show");
        t.window->tbSummary->click();
        QVERIFY(t.replies().isEmpty());
        QTest::qWait(kSettleMs);
        QCOMPARE(sim.Received(), QByteArray());
        QVERIFY(env.dialogs.shown.empty());
    }

    void aPortThatCannotBeOpenedIsReportedOnce() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        // COM7 is mapped to a path that does not exist, so opening it fails.
        sim.MapPort(7, "/nonexistent/ttyVRX");
        Config.Port = 7;
        Terminal t;
        t.show();
        const auto boxes = env.dialogs.tasks();
        // Exactly one error box, shown on show().
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(boxes[0].task.mainIcon, TaskIcon::Error);
        QCOMPARE(t.statuses.size(), 1);
        QVERIFY2(t.statuses[0].startsWith(
                     "COM7 (/nonexistent/ttyVRX): could not be opened: Can't open specified "
                     "device /nonexistent/ttyVRX"),
                 qPrintable(t.statuses[0]));
        // Sending afterwards neither closes the terminal nor shows the error a second time.
        t.typeAndEnter("go");
        QVERIFY(t.window->isVisible());
        QCOMPARE(env.dialogs.tasks().size(), size_t(1));
    }

    void anUnpluggedAdapterIsReportedOnceAndReopened() {
        WindowTestEnv env;
        // The simulator's unplug fault takes the device away during the test and brings it back
        // later.
        SimulatedPort sim({"--fast", "--fault", "unplug", "--delay", "1500"});
        Terminal t;
        t.show();
        const QString open = "COM5 (" + sim.Link() + "): open";
        t.window->tbRun->click();
        QTRY_COMPARE(t.replies(), QStringList{"Pump on"});
        const QString unplugged =
            "COM5 (" + sim.Link() + "): unplugged; it reopens when the device comes back";
        QTRY_COMPARE(t.statuses, (QStringList{open, unplugged}));
        QVERIFY(!t.link->IsOpen());
        // Typed while the device is away: nothing to write to, nothing reported.
        t.typeAndEnter("stop");
        // Waits up to 10 s for the reopening to be announced.
        QTRY_COMPARE_WITH_TIMEOUT(t.statuses, (QStringList{open, unplugged, open}), 10000);
        t.typeAndEnter("show");
        QTRY_VERIFY(t.replies().contains("FlowCal = 1.025"));
        // The stop typed while unplugged was never written: only go and show arrived.
        QCOMPARE(sim.Received(), frame("go") + frame("show"));
        QVERIFY(env.dialogs.shown.empty());
        t.window->close();
        QVERIFY(!t.link->IsOpen());
    }

    // Up walks back through the commands typed in this run, newest first, and stops at the oldest.
    // Down walks forward, and past the newest it brings back what the box held before the walk
    // began.
    void upAndDownWalkTheCommandsSentInThisRun() {
        WindowTestEnv env;
        Terminal t;
        t.show();
        t.typeAndEnter("FlowCal=12.5");
        t.typeAndEnter("show");
        t.window->tbSummary->click(); // the toolbar's commands are not typed ones
        t.window->edtCmd->setText("Pump");
        const auto press = [&](Qt::Key key) {
            QTest::keyClick(t.window->edtCmd, key);
            return t.window->edtCmd->text();
        };
        QCOMPARE(press(Qt::Key_Up), QString("show"));
        // The recalled command leaves the cursor at its end; show has 4 letters.
        QCOMPARE(t.window->edtCmd->cursorPosition(), 4);
        QCOMPARE(press(Qt::Key_Up), QString("FlowCal=12.5"));
        QCOMPARE(press(Qt::Key_Up), QString("FlowCal=12.5"));
        QCOMPARE(press(Qt::Key_Down), QString("show"));
        // Past the newest command the box returns to Pump, the text it held before the first Up.
        QCOMPARE(press(Qt::Key_Down), QString("Pump"));
        QCOMPARE(press(Qt::Key_Down), QString("Pump"));

        // A terminal opened again later in the run has them too.
        t.window->close();
        // The history lives in the test's CommandHistory rather than in the window, so a new
        // terminal built on it recalls show first.
        TfrmVRXTalk again(*t.link, t.history);
        again.show();
        QTest::keyClick(again.edtCmd, Qt::Key_Up);
        QCOMPARE(again.edtCmd->text(), QString("show"));
    }

    // Switching timestamps on stamps the line already listed as well as the new one, and switching
    // them off shows both bare again.
    void timestampsAreOffByDefaultAndToggleEveryLine() {
        WindowTestEnv env;
        Terminal t;
        t.show();
        auto* timestamps = t.window->findChild<QCheckBox*>("chkTimestamps");
        QVERIFY(!timestamps->isChecked());
        t.receive("Pump on\r\n");
        timestamps->click();
        t.receive("Pump off\r\n");
        // A stamp is hh:mm:ss.mmm followed by two blanks.
        const QRegularExpression stamped(R"(^\d\d:\d\d:\d\d\.\d\d\d  Pump o(n|ff)$)");
        QCOMPARE(t.replies().size(), 2);
        for (const QString& line : t.replies())
            QVERIFY2(stamped.match(line).hasMatch(), qPrintable(line));
        timestamps->click();
        QCOMPARE(t.replies(), (QStringList{"Pump on", "Pump off"}));
    }

    // Copying with nothing selected leaves the clipboard as it was. Otherwise the selected lines
    // are copied in list order, not in the order they were selected, each ending in a newline.
    void ctrlCCopiesTheSelectedLinesInOrder() {
        WindowTestEnv env;
        Terminal t;
        t.show();
        t.receive("one\r\ntwo\r\nthree\r\n");
        QApplication::clipboard()->setText("before");
        QTest::keyClick(t.window->ListBox1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("before")); // nothing selected
        t.window->ListBox1->item(2)->setSelected(true);
        t.window->ListBox1->item(0)->setSelected(true);
        QTest::keyClick(t.window->ListBox1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("one\nthree\n"));
        // Ctrl+A selects every line before the copy.
        QTest::keyClick(t.window->ListBox1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(t.window->ListBox1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("one\ntwo\nthree\n"));
    }

    void savedRepliesAreTheUnitsBytes_data() {
        QTest::addColumn<bool>("stamped");
        QTest::newRow("as received") << false;
        QTest::newRow("with timestamps") << true;
    }
    // The save writes the unit's bytes, with CRLF line ends and 0xE9 kept as a byte. With
    // timestamps, each line gets its stamp and two blanks, so the empty line becomes a stamp and
    // two blanks and the indented line shows four blanks.
    void savedRepliesAreTheUnitsBytes() {
        QFETCH(bool, stamped);
        WindowTestEnv env;
        Terminal t;
        t.show();
        t.receive("  Temp 18.1\r\n\xE9t\xE9\r\n\r\nEnd\r\n");
        t.window->chkTimestamps->setChecked(stamped);
        const QString path = env.path("replies.txt");
        // The scripted dialogs answer the save box with this path.
        env.dialogs.fileAnswers = {path.toStdString()};
        t.window->btnSaveReplies->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        if (!stamped) {
            QCOMPARE(saved, QByteArray("  Temp 18.1\r\n\xE9t\xE9\r\n\r\nEnd\r\n"));
        } else {
            const QRegularExpression lines(
                QString::fromLatin1("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d    Temp 18.1\r\n"
                                    "\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  \xE9t\xE9\r\n"
                                    "\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  \r\n"
                                    "\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  End\r\n$"));
            // Latin-1 maps each byte to one character, so the byte 0xE9 matches é in the pattern.
            QVERIFY2(lines.match(QString::fromLatin1(saved)).hasMatch(), saved.constData());
        }
        QCOMPARE(env.dialogs.shown.size(), size_t(1));
        QCOMPARE(env.dialogs.shown[0].kind, ShownDialog::Kind::SaveFile);
    }

    void aFailedSaveIsReported() {
        WindowTestEnv env;
        Terminal t;
        t.show();
        t.receive("Pump on\r\n");
        // A folder that does not exist makes the write fail, and the single box names the file.
        env.dialogs.fileAnswers = {env.path("missing/folder/replies.txt").toStdString()};
        t.window->btnSaveReplies->click();
        const auto boxes = env.dialogs.tasks();
        QCOMPARE(boxes.size(), size_t(1));
        QVERIFY(QString::fromStdString(boxes[0].task.instruction).contains("replies.txt"));
    }

    // The list follows its newest line while scrolled to the bottom; scrolled up, new lines leave
    // the view where it is.
    void theListFollowsNewLinesUnlessScrolledUp() {
        WindowTestEnv env;
        Terminal t;
        t.show();
        std::string lines;
        for (int i = 0; i < 200; ++i)
            lines += "reading " + std::to_string(i) + "\r\n";
        t.receive(lines);
        QScrollBar* bar = t.window->ListBox1->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
        bar->setValue(0);
        t.receive(lines);
        // Four follow delays give any pending follow time to run before the check that none did.
        QTest::qWait(int(kFollowDelay.count()) * 4);
        QCOMPARE(t.window->ListBox1->count(), 400);
        QCOMPARE(bar->value(), 0);
        bar->setValue(bar->maximum());
        t.receive("newest\r\n");
        // Row 400, the 401st, must be in view once the newest line arrives.
        QTRY_VERIFY(bar->value() == bar->maximum() &&
                    t.window->ListBox1->visualItemRect(t.window->ListBox1->item(400))
                        .intersects(t.window->ListBox1->viewport()->rect()));
    }

    // Past kMaxReplyLines the oldest lines go first. With five extra lines, #0 to #4 are dropped,
    // #5 is on top and #kMaxReplyLines+4 is at the bottom.
    void theReplyListKeepsItsNewestLines() {
        WindowTestEnv env;
        Terminal t;
        t.show();
        std::string stream;
        for (int i = 0; i < kMaxReplyLines + 5; ++i)
            stream += "Flow 4.29 Temp 18.1 BP 753 #" + std::to_string(i) + "\r\n";
        t.receive(stream);
        QCOMPARE(t.window->ListBox1->count(), kMaxReplyLines);
        QCOMPARE(t.replies().first(), QString("Flow 4.29 Temp 18.1 BP 753 #5"));
        QCOMPARE(t.replies().last(),
                 QString("Flow 4.29 Temp 18.1 BP 753 #%1").arg(kMaxReplyLines + 4));
    }

    // ---- Service tools: selection after Send, session log, raw view, line control ----

    // The command stays in the box after Send, selected: typing replaces it, Enter repeats it.
    void afterSendTheCommandIsSelected() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Terminal t;
        t.show();
        // After Enter the whole command is selected, so typing summary replaces show, and Enter
        // alone writes summary again.
        QTest::keyClicks(t.window->edtCmd, "show");
        QTest::keyClick(t.window->edtCmd, Qt::Key_Return);
        QCOMPARE(t.window->edtCmd->text(), QString("show"));
        QCOMPARE(t.window->edtCmd->selectedText(), QString("show"));
        QTest::keyClicks(t.window->edtCmd, "summary");
        QTest::keyClick(t.window->edtCmd, Qt::Key_Return);
        QCOMPARE(t.window->edtCmd->selectedText(), QString("summary"));
        QTest::keyClick(t.window->edtCmd, Qt::Key_Return);
        QTRY_COMPARE(sim.Received(), frame("show") + frame("summary") + frame("summary"));
        // A command refused is left for mending, not selected.
        t.window->edtCmd->setText("Flow\tCal");
        QTest::keyClick(t.window->edtCmd, Qt::Key_Return);
        QVERIFY(!t.window->edtCmd->hasSelectedText());
    }

    void theSessionLogKeepsCommandsRepliesTimesAndTheSerialNumber() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast", "--serial", "A-4711"});
        // One second of slack on either side, since logged times carry whole seconds.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        Terminal t;
        t.show();
        // A reply is over when its last line is a lone 0x01.
        const auto replyEnded = [&] {
            return !t.replies().isEmpty() && t.replies().last() == QString("\x01");
        };
        t.typeAndEnter("Show");
        QTRY_VERIFY(replyEnded());
        const QStringList listing = t.replies();
        t.window->tbSummary->click();
        QTRY_VERIFY(t.replies().contains("Stop  09 21 jan  14:24:34 Code:002") && replyEnded());
        const QStringList summary = t.replies();
        // The log writes the end line's 0x01 as \x01.
        const auto logged = [](QString line) { return "< " + line.replace("\x01", "\\x01"); };
        t.window->close();
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        // QMap sorts the names, and the serial's A sorts before the u of unknown.
        const auto files = sessionLog();
        // Before the unit has told its serial number, its lines go to "unknown".
        const QString unknown = logFileOf("unknown"), unit = logFileOf("A-4711");
        QCOMPARE(files.keys(), (QStringList{unit, unknown}));
        QStringList expected{"> show"};
        // Lines before "SN = A-4711" went to unknown. From that line on, the serial's file takes
        // them, including the whole summary that follows.
        const qsizetype snAt = listing.indexOf("SN = A-4711");
        QVERIFY(snAt > 0);
        for (qsizetype i = 0; i < snAt; ++i)
            expected << logged(listing[i]);
        QCOMPARE(texts(files[unknown]), expected);
        expected.clear();
        for (qsizetype i = snAt; i < listing.size(); ++i)
            expected << logged(listing[i]);
        expected << "> summary";
        for (const QString& line : summary)
            expected << logged(line);
        QCOMPARE(texts(files[unit]), expected);
        // Every entry lies within the test's span of time and names COM5.
        for (const auto& entries : files) {
            for (const LogEntry& e : entries) {
                QVERIFY2(e.when >= before && e.when <= after, qPrintable(e.when.toString()));
                QCOMPARE(e.port, QString("COM5"));
            }
        }
        // The serial field is empty in the unknown file and holds the serial number in the unit's
        // file.
        for (const LogEntry& e : files[unknown])
            QCOMPARE(e.serial, QString());
        for (const LogEntry& e : files[unit])
            QCOMPARE(e.serial, QString("A-4711"));
        // The tooltip of the log folder button names the current log file.
        QVERIFY(t.window->btnOpenLogFolder->toolTip().endsWith(unit));
        QVERIFY(env.dialogs.shown.empty());
    }

    // Once the device is unplugged its serial is forgotten, so go and its reply after the
    // reopening land in unknown again. The stop typed without a port appears in no file.
    void anUnpluggedUnitIsForgottenAndNothingUnsentIsLogged() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast", "--fault", "unplug", "--delay", "1500"});
        Terminal t;
        t.show();
        t.typeAndEnter("show");
        QTRY_VERIFY(t.replies().contains("SN = 00099"));
        QTRY_COMPARE(t.window->PortState(), TTalkPortState::Unplugged);
        t.typeAndEnter("stop"); // no port: never reaches a unit, never logged
        QTRY_COMPARE_WITH_TIMEOUT(t.window->PortState(), TTalkPortState::Open, 10000);
        t.typeAndEnter("go");
        QTRY_VERIFY(t.replies().contains("Pump on"));
        t.window->close();
        const auto files = sessionLog();
        const QStringList unknown = texts(files[logFileOf("unknown")]);
        QCOMPARE(unknown.first(), QString("> show"));
        // After the unplugging the unit on the line is not known to be the same one.
        QCOMPARE(unknown.mid(unknown.size() - 2), (QStringList{"> go", "< Pump on"}));
        QVERIFY(texts(files[logFileOf("00099")]).contains("< SN = 00099"));
        for (const auto& entries : files)
            QVERIFY(!texts(entries).contains("> stop"));
    }

    void theSessionLogCanBeTurnedOff() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        // Settings are written with TALKLOG=0 and loaded again, so Config.TalkLog is off before
        // the terminal is built.
        env.writeSettings("[Settings]\r\nPORT=5\r\nTALKLOG=0\r\n[Ports]\r\nCOM5=" +
                          sim.Link().toStdString() + "\r\n");
        LoadSettings();
        QVERIFY(!Config.TalkLog);
        Terminal t;
        t.show();
        t.typeAndEnter("show");
        QTRY_VERIFY(t.replies().contains("SN = 00099"));
        t.window->close();
        // With logging off, the folder is never created and no log file is named.
        QVERIFY(!QDir(QString::fromStdString(ExeDir) + kTalkLogFolder).exists());
        QCOMPARE(t.window->SessionLogFile(), std::string());
    }

    void aLogThatCannotBeWrittenIsReportedOnce() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        // A file takes the log folder's path, so the folder cannot be made.
        WriteFileSafely(ExeDir + kTalkLogFolder, "in the way");
        Terminal t;
        t.show();
        t.typeAndEnter("show");
        QTRY_VERIFY(t.replies().contains("SN = 00099"));
        t.typeAndEnter("go");
        QTRY_COMPARE(t.replies(), QStringList{"Pump on"});
        const auto boxes = env.dialogs.tasks();
        // Two commands but one box: the failure is reported once, with the system's reason in its
        // content.
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(boxes[0].task.instruction, std::string("The session log could not be written!"));
        QVERIFY2(QString::fromStdString(boxes[0].task.content).contains("Not a directory"),
                 boxes[0].task.content.c_str());
        QVERIFY(t.window->btnOpenLogFolder->toolTip().startsWith("Session log not written"));
    }

    // Killed in the middle of a long reply, the program leaves whole lines: every entry up to
    // the kill, none cut short.
    void aKillDuringALongReplyLeavesWholeLines() {
        WindowTestEnv env;
        // The reply is a ? line, 400 numbered readings, then the lone 0x01 end line.
        QByteArray reply = "?\r\n";
        constexpr int kLines = 400;
        for (int i = 0; i < kLines; ++i)
            reply += "Reading " + QByteArray::number(i).rightJustified(4, '0') +
                     " Flow 4.29 Temp 18.1 BP 753\r\n";
        reply += "\x01\r\n";
        SimulatedPort sim({}, reply); // at the unit's own 9600 baud: about 20 s
        QProcess terminal;
        terminal.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The helper runs without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        terminal.setProcessEnvironment(environment);
        // The helper opens a terminal on ExeDir's settings and sends summary.
        terminal.start(TALK_LOG_HELPER, {QString::fromStdString(ExeDir), "summary"});
        QVERIFY(terminal.waitForStarted());
        const QString log =
            QString::fromStdString(ExeDir) + kTalkLogFolder + "/" + logFileOf("unknown");
        // Counts newline bytes in the log, with an absent file counting as 0.
        const auto logged = [&] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
        };
        // Waits for at least 60 logged lines, then kills the helper long before the 400 readings
        // end.
        QTRY_VERIFY_WITH_TIMEOUT(logged() >= 60, 20000);
        terminal.kill();
        QVERIFY(terminal.waitForFinished(5000));
        const QStringList entries = texts(sessionLog()[logFileOf("unknown")]);
        // Fewer than kLines entries shows that the kill came in the middle of the reply.
        QVERIFY2(entries.size() >= 60 && entries.size() < kLines, qPrintable(entries.join('|')));
        QCOMPARE(entries[0], QString("> summary"));
        QCOMPARE(entries[1], QString("< ?"));
        // entries[i] is reading i-2, zero-padded to four digits, so entries[2] is Reading 0000. A
        // cut or missing line fails here.
        for (qsizetype i = 2; i < entries.size(); ++i)
            QCOMPARE(entries[i], "< Reading " + QString::number(i - 2).rightJustified(4, '0') +
                                     " Flow 4.29 Temp 18.1 BP 753");
    }

    // A raw row is the direction, two blanks, up to 16 bytes in hex padded to 47 columns, two
    // blanks, then the bytes as text with · for bytes not shown. For go, 01 67 6F 0D takes 11
    // columns, so 36 blanks follow.
    void theRawViewShowsTheBytesEachWay() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Terminal t;
        t.show();
        auto* raw = t.window->findChild<QCheckBox*>("chkRaw");
        QVERIFY(raw && !raw->isChecked());
        QVERIFY(t.window->ListBox1->isVisible());
        QVERIFY(!t.window->ListBoxRaw->isVisible());
        t.window->tbRun->click();
        QTRY_COMPARE(t.replies(), QStringList{"Pump on"});
        QTRY_COMPARE(rawRows(*t.window),
                     (QStringList{">  01 67 6F 0D" + QString(36, ' ') + "  \u00b7go\u00b7",
                                  "<  50 75 6D 70 20 6F 6E 0D 0A" + QString(21, ' ') +
                                      "  Pump on\u00b7\u00b7"}));
        raw->click();
        QVERIFY(!t.window->ListBox1->isVisible());
        QVERIFY(t.window->ListBoxRaw->isVisible());
        // Copying takes the rows of the view shown.
        t.window->ListBoxRaw->selectAll();
        QTest::keyClick(t.window->ListBoxRaw, Qt::Key_C, Qt::ControlModifier);
        // The copy joins the raw rows with newlines and ends with one.
        QCOMPARE(QApplication::clipboard()->text(), rawRows(*t.window).join('\n') + '\n');
        // Each command empties both views, as it empties the reply list.
        t.window->tbStop->click();
        // Stop empties both views, leaving only its own frame and its reply.
        QTRY_COMPARE(rawRows(*t.window).size(), 2);
        QVERIFY(rawRows(*t.window)[0].startsWith(">  01 73 74 6F 70 0D "));
        QVERIFY(rawRows(*t.window)[1].startsWith("<  50 75 6D 70 20 6F 66 66 0D 0A "));
        // Back on the reply list, which holds only Pump off.
        raw->click();
        QVERIFY(t.window->ListBox1->isVisible());
        QCOMPARE(t.replies(), QStringList{"Pump off"});
    }

    void theRawViewShowsWhatTheReplyListCannot() {
        WindowTestEnv env;
        // The garbage fault makes the simulator send bytes the reply list cannot show, such as FF
        // and 00.
        SimulatedPort sim({"--fast", "--fault", "garbage"});
        Terminal t;
        t.show();
        t.window->chkRaw->click();
        t.window->tbShow->click();
        QTRY_VERIFY(rawRows(*t.window).size() > 10);
        QTRY_VERIFY(rawRows(*t.window).last().startsWith("<  01 0D 0A "));
        const QStringList rows = rawRows(*t.window);
        QVERIFY2(rows[1].startsWith("<  FF 00 6E 6F 69 73 65 0D 0A "), qPrintable(rows[1]));
        // FF shows as ÿ, while 00, CR and LF each show as ·.
        QVERIFY(rows[1].endsWith(QString::fromUtf8("  \u00ff\u00b7noise\u00b7\u00b7")));
        // A reply line longer than a row continues on the next.
        for (const QString& row : rows)
            QVERIFY2(row.size() <= 3 + 47 + 2 + 16, qPrintable(row));
    }

    // A pseudo-terminal has no modem lines: the port refuses DTR and RTS and the buttons show
    // what it reports, with the reason beside them. A break it takes.
    void lineControlShowsWhatThePortReports_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("DTR by button") << "tbDtr" << QKeySequence() << "DTR could not be set: ";
        QTest::newRow("DTR by Ctrl+D")
            << "tbDtr" << QKeySequence("Ctrl+D") << "DTR could not be set: ";
        QTest::newRow("RTS by button") << "tbRts" << QKeySequence() << "RTS could not be set: ";
        QTest::newRow("RTS by Ctrl+R")
            << "tbRts" << QKeySequence("Ctrl+R") << "RTS could not be set: ";
        QTest::newRow("Break by button") << "tbBreak" << QKeySequence() << "";
        QTest::newRow("Break by Ctrl+B") << "tbBreak" << QKeySequence("Ctrl+B") << "";
    }
    void lineControlShowsWhatThePortReports() {
        QFETCH(QString, button);
        QFETCH(QKeySequence, key);
        QFETCH(QString, refusal);
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        Terminal t;
        t.show();
        auto* tool = t.window->findChild<QToolButton*>(button);
        // Each line button starts enabled, checkable and off, with the reason label hidden.
        QVERIFY(tool && tool->isEnabled() && tool->isCheckable() && !tool->isChecked());
        auto* reason = t.window->findChild<QLabel*>("lblLineControl");
        QVERIFY(!reason->isVisible());
        QSignalSpy changes(t.link.get(), &TDeviceLink::lineControlChanged);
        if (key.isEmpty())
            tool->click();
        else
            QTest::keySequence(t.window.get(), key);
        // A break turns on at once and checks its button, then ends by itself, giving two changes:
        // on and off.
        if (refusal.isEmpty()) {
            QVERIFY(t.link->BreakOn());
            QVERIFY(tool->isChecked());
            QVERIFY(!reason->isVisible());
            QTRY_VERIFY(!t.link->BreakOn());
            QVERIFY(!tool->isChecked());
            QCOMPARE(changes.size(), 2);
        } else {
            // A refusal leaves the button off and signals no change. The label starts with the
            // refusal and goes on with the port's reason, and the tooltip says the port does not
            // report the line.
            QVERIFY(!tool->isChecked());
            QVERIFY(reason->isVisible());
            QVERIFY2(reason->text().startsWith(refusal) && reason->text().size() > refusal.size(),
                     qPrintable(reason->text()));
            QVERIFY(tool->toolTip().contains("does not report"));
            QCOMPARE(changes.size(), 0);
        }
        // The line still works: nothing of this counts as a lost port.
        t.window->tbRun->click();
        QTRY_COMPARE(t.replies(), QStringList{"Pump on"});
        QCOMPARE(t.window->PortState(), TTalkPortState::Open);
        // Only go was written; line control sends no frame.
        QCOMPARE(sim.Received(), frame("go"));
    }

    // None of the toolbar's buttons hides behind the toolbar's extension at the first size.
    void everyToolbarButtonShowsAtTheFirstSize() {
        WindowTestEnv env;
        // With no port, the line buttons are disabled but must still show.
        Config.Port = 0;
        Terminal t;
        t.show();
        for (QAction* action : t.window->ToolBar1->actions())
            if (!action->isSeparator())
                QVERIFY2(t.window->ToolBar1->widgetForAction(action)->isVisible(),
                         qPrintable(action->text()));
    }

    // Without an open port the three line buttons are disabled, and Ctrl+B starts no break.
    void lineControlWaitsForAnOpenPort() {
        WindowTestEnv env;
        Config.Port = 0;
        Terminal t;
        t.show();
        for (const char* name : {"tbBreak", "tbDtr", "tbRts"})
            QVERIFY(!t.window->findChild<QToolButton*>(name)->isEnabled());
        QTest::keySequence(t.window.get(), QKeySequence("Ctrl+B"));
        QVERIFY(!t.link->BreakOn());
    }

    // The folder button shows the log folder as a document even with no port, and the folder
    // exists afterwards.
    void openLogFolderShowsTheFolder() {
        WindowTestEnv env;
        Config.Port = 0;
        Terminal t;
        t.show();
        t.window->btnOpenLogFolder->click();
        QCOMPARE(env.dialogs.shown.size(), size_t(1));
        QCOMPARE(env.dialogs.shown[0].kind, ShownDialog::Kind::Document);
        const QString folder = QString::fromStdString(ExeDir) + kTalkLogFolder;
        QCOMPARE(QString::fromStdString(env.dialogs.shown[0].text), folder);
        QVERIFY(QDir(folder).exists());
    }
};

// Runs each private slot in turn, feeding it the rows of its _data slot.
QTEST_MAIN(TalkWindowTest)
#include "TalkWindowTest.moc"
