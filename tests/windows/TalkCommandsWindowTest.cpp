// The command list window: filling, the preset placement, the letter search, sorting, the
// row colours and what Use Command, Close and Esc give back.
#include "ScreenReader.h"
#include "WindowTestEnv.h"
#include "fTalkCmds.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {
// Builds the list with no parent, so the returned pointer alone owns it. The preset and the
// factory flag are set before show(), which is when the tests below expect the cursor to be
// placed.
std::unique_ptr<TfrmTalkCmds> openList(const std::string& preset, bool factory = false) {
    auto list = std::make_unique<TfrmTalkCmds>(nullptr);
    list->SelectedCmd = preset;
    list->FactoryMode = factory;
    list->show();
    return list;
}

// With no current row, item() gives null, so the empty string comes back instead of a crash.
QString currentCommand(const TfrmTalkCmds& list) {
    const QTableWidgetItem* item = list.sgCmds->item(list.sgCmds->currentRow(), 0);
    return item ? item->text() : QString();
}

// Reads one column from top to bottom as the grid shows it now, so after a header click it gives
// the sorted order. Every cell must hold an item.
QStringList column(const TfrmTalkCmds& list, int c) {
    QStringList texts;
    for (int row = 0; row < list.sgCmds->rowCount(); ++row)
        texts << list.sgCmds->item(row, c)->text();
    return texts;
}

// The key goes to the grid itself, which is where the letter search listens.
void typeInGrid(TfrmTalkCmds& list, char c) {
    QTest::keyClick(list.sgCmds, c);
}

// Clicks the middle of one header section, in the header viewport's coordinates. For a first
// column 135 wide at position 0, x is 67 and y is half the header's height.
void clickHeader(TfrmTalkCmds& list, int section) {
    QHeaderView* header = list.sgCmds->horizontalHeader();
    const QPoint middle(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}
} // namespace

class TalkCommandsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void listsTheTableWithItsLook() {
        WindowTestEnv env;
        auto list = openList("");
        QCOMPARE(list->windowTitle(), QString("VRXTalk Commands"));
        QCOMPARE(list->size(), QSize(574, 545));
        QCOMPARE(list->sgCmds->rowCount(), 79);
        QCOMPARE(list->sgCmds->columnCount(), 2);
        QCOMPARE(list->sgCmds->horizontalHeaderItem(0)->text(), QString("Command"));
        QCOMPARE(list->sgCmds->horizontalHeaderItem(1)->text(), QString("Description"));
        // The design width, or wider where the longest command needs it with the fonts at
        // hand; each cell names its whole text in its tooltip too.
        QCOMPARE_GE(list->sgCmds->columnWidth(0), 135);
        for (int row = 0; row < list->sgCmds->rowCount(); ++row)
            for (int c = 0; c < 2; ++c)
                QCOMPARE(list->sgCmds->item(row, c)->toolTip(), list->sgCmds->item(row, c)->text());
        QVERIFY(list->sgCmds->horizontalHeader()->font().bold());
        QCOMPARE(list->sgCmds->font().family(), QString("Tahoma"));
        QCOMPARE(list->sgCmds->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(list->findChild<QPushButton*>("XiButton1")->text(), QString("Use Command"));
        QCOMPARE(list->findChild<QPushButton*>("XiButton2")->text(), QString("Close"));
        QCOMPARE(list->findChild<QLabel*>("HTMLabel1")->text(),
                 QString("To search: press the letter that the command begins with and the "
                         "cursor will move to the next match."));
        const QStringList commands = column(*list, 0);
        const QStringList descriptions = column(*list, 1);
        // Row i must show entry i of CmdTable, both command and description, so filling keeps the
        // table's own order.
        for (size_t i = 0; i < CmdTable.size(); ++i) {
            QCOMPARE(commands[int(i)], QString(CmdTable[i].Cmd));
            QCOMPARE(descriptions[int(i)], QString(CmdTable[i].Desc));
        }
        // The trailing blank of this description is kept, because cell texts are not trimmed.
        QCOMPARE(descriptions[71], QString("Set Run duration Hours "));
        QCOMPARE(list->sgCmds->focusWidget(), list->sgCmds);
    }

    // What a screen reader announces: the grid by its name, a command with its column's
    // header, a description with its row's command and its header, also after a sort.
    void screenReaderReadsCellsWithTheirCommandAndHeader() {
        WindowTestEnv env;
        auto list = openList("");
        QCOMPARE(ScreenReaderName(list->sgCmds), QString("Command list"));
        QCOMPARE(ScreenReaderCellName(list->sgCmds, 0, 0), QString("Command: Summary"));
        QCOMPARE(ScreenReaderCellName(list->sgCmds, 0, 1),
                 QString("Summary Description: Display Run report"));
        // Row 13 holds FlowCal=nnn.n, the same row that the flowcal= preset reaches below.
        QCOMPARE(ScreenReaderCellName(list->sgCmds, 13, 1),
                 QString("FlowCal=nnn.n Description: Set Flow Cal value"));
        // After a sort by command, row 0 is A=nnn.n, so a description's name follows the row's
        // command as it stands now, not its place in CmdTable.
        clickHeader(*list, 0);
        QCOMPARE(ScreenReaderCellName(list->sgCmds, 0, 1),
                 QString("A=nnn.n Description: Set A value"));
    }

    void factoryModeListsTheSameRows() {
        WindowTestEnv env;
        // Two lists are open at once, one in each mode; factory mode changes neither which
        // commands are listed nor their order.
        QCOMPARE(column(*openList("", true), 0), column(*openList("", false), 0));
    }

    // A preset matches the start of a command whatever its case, and the first match from the top
    // wins. With no match the cursor stays on row 0.
    void presetPlacesTheCursor_data() {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("command");
        QTest::newRow("none") << "" << 0 << "Summary";
        QTest::newRow("from flowcal=99") << "flowcal=" << 13 << "FlowCal=nnn.n";
        // SPComp= also appears at row 61, as the colour test shows, but the preset stops at the
        // earlier row 53.
        QTest::newRow("SPComp= finds row 54 first") << "SPComp=" << 53 << "SPComp=nnn.n";
        // The blank counts as part of the text to match, and no command begins with it.
        QTest::newRow("leading blank matches nothing") << " Summary" << 0 << "Summary";
        QTest::newRow("longer than every command")
            << "DurationMinutesAndHoursOfTheRun" << 0 << "Summary";
        // Row 78 is the last of the 79 rows, so the view can only show it scrolled to the bottom.
        QTest::newRow("last row") << "second" << 78 << "Second=nn";
    }
    void presetPlacesTheCursor() {
        QFETCH(QString, preset);
        QFETCH(int, row);
        QFETCH(QString, command);
        WindowTestEnv env;
        auto list = openList(preset.toStdString());
        QCOMPARE(list->sgCmds->currentRow(), row);
        QCOMPARE(currentCommand(*list), command);
        // The current row is in sight, in the middle unless an end of the list is nearer.
        const QRect place = list->sgCmds->visualItemRect(list->sgCmds->item(row, 0));
        const QRect view = list->sgCmds->viewport()->rect();
        QVERIFY(view.contains(place));
        const QScrollBar* bar = list->sgCmds->verticalScrollBar();
        // At either end of the scroll range the row cannot be centred, so only the in-sight check
        // applies there.
        const bool atAnEnd = bar->value() == bar->minimum() || bar->value() == bar->maximum();
        if (!atAnEnd)
            QVERIFY2(std::abs(place.center().y() - view.center().y()) <= place.height(),
                     qPrintable(QString("row at %1, middle %2")
                                    .arg(place.center().y())
                                    .arg(view.center().y())));
        // Row 53 is far enough from both ends that this case always exercises the centring check.
        if (row == 53)
            QVERIFY(!atAnEnd);
        if (row == 78)
            QCOMPARE(bar->value(), bar->maximum());
    }

    // From Reset, each r moves to the next row below that starts with r or R, and past the last
    // such row it wraps to the first one from the top. The walk passes the R rows after Reset,
    // then Reset itself, then r again. An upper-case R then acts like r.
    void letterSearchWalksTheRRowsAndWraps() {
        WindowTestEnv env;
        auto list = openList("Reset");
        QCOMPARE(currentCommand(*list), QString("Reset"));
        const QStringList walk = {"r",           "RunInfo",   "Run",        "RunYear=nn",
                                  "RunMonth=nn", "RunDay=nn", "RunHour=nn", "RunMinute=nn",
                                  "Reset",       "r"};
        for (const QString& expected : walk) {
            typeInGrid(*list, 'r');
            QCOMPARE(currentCommand(*list), expected);
        }
        typeInGrid(*list, 'R');
        QCOMPARE(currentCommand(*list), QString("RunInfo"));
    }

    // Each key must leave the cursor where it is. For n, the only match is NoLimits, which is the
    // current row itself.
    void otherCharactersDoNothing_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("digit") << int(Qt::Key_5);
        QTest::newRow("full stop") << int(Qt::Key_Period);
        QTest::newRow("equals") << int(Qt::Key_Equal);
        QTest::newRow("blank") << int(Qt::Key_Space);
        QTest::newRow("no command begins with x") << int(Qt::Key_X);
        QTest::newRow("the only command with n") << int(Qt::Key_N);
    }
    void otherCharactersDoNothing() {
        QFETCH(int, key);
        WindowTestEnv env;
        auto list = openList("NoLimits");
        const int before = list->sgCmds->currentRow();
        QTest::keyClick(list->sgCmds, Qt::Key(key), Qt::NoModifier);
        QCOMPARE(list->sgCmds->currentRow(), before);
        // None of these keys closes the window.
        QVERIFY(list->isVisible());
    }

    void rowsAreColouredByWhetherTheyTakeAValue() {
        WindowTestEnv env;
        auto list = openList("");
        const QColor yellow(255, 255, 179);
        const QColor blue(204, 230, 255);
        for (int row = 0; row < list->sgCmds->rowCount(); ++row) {
            // Both cells of a row share one background: yellow where the command contains '=',
            // blue elsewhere.
            const bool takesValue = list->sgCmds->item(row, 0)->text().contains('=');
            for (int c = 0; c < 2; ++c)
                QCOMPARE(list->sgCmds->item(row, c)->background().color(),
                         takesValue ? yellow : blue);
        }
        // The colour lookup by row index agrees with the cells.
        QCOMPARE(list->sgCmdsGetCellColor(61), yellow); // "SPComp=" ends in "="
        QCOMPARE(list->sgCmdsGetCellColor(0), blue);
    }

    // A command that takes a value comes back cut after its '=' with CmdNeedsValue set. A command
    // without '=' comes back whole.
    void useCommandHandsBackTheRow_data() {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("row"); // chosen with the mouse; -1: where the preset put it
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("needsValue");
        QTest::newRow("BatteryType by button") << "Battery" << -1 << "button"
                                               << "BatteryType=" << true;
        QTest::newRow("Summary by Enter") << "" << -1 << "enter"
                                          << "Summary" << false;
        QTest::newRow("PumpRuntime by double-click") << "PumpR" << -1 << "double-click"
                                                     << "PumpRuntime=" << true;
        // Row 61 is picked over the preset's row 53, and Enter on the keypad arrives with
        // KeypadModifier.
        QTest::newRow("SPComp= by keypad Enter") << "SPComp=" << 61 << "keypad"
                                                 << "SPComp=" << true;
    }
    void useCommandHandsBackTheRow() {
        QFETCH(QString, preset);
        QFETCH(int, row);
        QFETCH(QString, how);
        QFETCH(QString, selected);
        QFETCH(bool, needsValue);
        WindowTestEnv env;
        auto list = openList(preset.toStdString());
        if (row >= 0)
            list->sgCmds->setCurrentCell(row, 0);
        if (how == "button") {
            list->XiButton1->click();
        } else if (how == "enter") {
            QTest::keyClick(list->sgCmds, Qt::Key_Return);
        } else if (how == "keypad") {
            QTest::keyClick(list->sgCmds, Qt::Key_Enter, Qt::KeypadModifier);
        } else {
            // The description cell is double-clicked, so a double-click on the second column also
            // accepts the row.
            const QRect cell =
                list->sgCmds->visualItemRect(list->sgCmds->item(list->sgCmds->currentRow(), 1));
            // A person's double-click: a click, then the second press as a double-click.
            QTest::mouseClick(list->sgCmds->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list->sgCmds->viewport(), Qt::LeftButton, {}, cell.center());
        }
        // Every way ends the dialog as accepted and hidden, with the chosen command in
        // SelectedCmd.
        QCOMPARE(list->result(), int(QDialog::Accepted));
        QVERIFY(!list->isVisible());
        QCOMPARE(QString::fromStdString(list->SelectedCmd), selected);
        QCOMPARE(list->CmdNeedsValue, needsValue);
    }

    void closeAndEscGiveCancel_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Close button") << false;
        QTest::newRow("Esc") << true;
    }
    void closeAndEscGiveCancel() {
        QFETCH(bool, byEsc);
        WindowTestEnv env;
        auto list = openList("Go");
        // Esc goes to the grid, which holds the focus, and still ends the dialog; both ways give
        // Rejected.
        if (byEsc)
            QTest::keyClick(list->sgCmds, Qt::Key_Escape);
        else
            list->XiButton2->click();
        QVERIFY(!list->isVisible());
        QCOMPARE(list->result(), int(QDialog::Rejected));
    }

    void headerClickSortsIgnoringCaseAndSearchFollowsTheNewOrder() {
        WindowTestEnv env;
        auto list = openList("Reset");
        clickHeader(*list, 0);
        const QStringList commands = column(*list, 0);
        QCOMPARE(commands.first(), QString("A=nnn.n"));
        // The lower-case d sorts among the D commands, between ChgTime=nnn and Day=nn. A
        // case-sensitive order would put it after every capital.
        QVERIFY(commands.indexOf("d") < commands.indexOf("Day=nn"));
        QVERIFY(commands.indexOf("d") > commands.indexOf("ChgTime=nnn"));
        for (int i = 1; i < commands.size(); ++i)
            QVERIFY(commands[i - 1].compare(commands[i], Qt::CaseInsensitive) <= 0);
        // The cursor stays on its command and the colours stay with their rows.
        QCOMPARE(currentCommand(*list), QString("Reset"));
        const int reset = commands.indexOf("Reset");
        // Reset takes no value, so its moved row keeps the blue it had before the sort.
        QCOMPARE(list->sgCmds->item(reset, 1)->background().color(), QColor(204, 230, 255));
        // In the sorted order the next R row after Reset is "Run".
        typeInGrid(*list, 'r');
        QCOMPARE(currentCommand(*list), QString("Run"));

        // The Description header sorts its own column the same way.
        clickHeader(*list, 1);
        const QStringList descriptions = column(*list, 1);
        for (int i = 1; i < descriptions.size(); ++i)
            QVERIFY(descriptions[i - 1].compare(descriptions[i], Qt::CaseInsensitive) <= 0);
    }
};

// Makes the application and runs each private slot, feeding it the rows of its _data slot.
QTEST_MAIN(TalkCommandsWindowTest)
#include "TalkCommandsWindowTest.moc"
