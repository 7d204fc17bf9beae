// The calibration window: the grid and its editors, the commands against vrxlink-sim on a
// real pseudo-terminal (asserted on the simulator's transcript), parameter set files, the
// busy state, and the main window's Calibrate command that opens it.
#include "CommandHistory.h"
#include "CsvText.h"
#include "DeviceLink.h"
#include "FileRightsAsUser.h"
#include "SafeFile.h"
#include "ScreenReader.h"
#include "SimulatedPort.h"
#include "SystemLocale.h"
#include "TestFiles.h"
#include "WindowTestEnv.h"
#include "fVRXCalibrate.h"
#include "fVRXLink.h"
#include "fVRXTalk.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>

using namespace std::chrono_literals;

namespace {
// Grid columns: column 0 holds the parameter name, then come these three, in the order the header
// test checks.
constexpr int kCurrentCol = 1;
constexpr int kUpdateCol = 2;
constexpr int kNewValueCol = 3;

// The frames the program sends: a query opens with two wake-up frames.
QByteArray query(const char* command) {
    // For example, query("show") gives "\x01\r" twice, then "\x01show\r". The transcript checks
    // compare these exact bytes, so any change to the framing fails every exchange test.
    return QByteArray("\x01\r\x01\r\x01") + command + "\r";
}
QByteArray command(const char* text) {
    // A command is one frame with no wake-up frames; Set Parameters sends these between two show
    // queries.
    return QByteArray("\x01") + text + "\r";
}
// Each fillFromUnit and each refresh adds exactly these bytes to the simulator's transcript.
const QByteArray kShow = query("show");

// The simulated unit's listing, in its order.
const QStringList kUnitNames = {
    "FlowCal",     "PumpOffset",  "PumpSlope", "BPOffset",         "TempOffset", "Tcal",
    "BPcal",       "SPcal",       "iGain",     "ChargerThreshold", "SN",         "Contrast",
    "PumpRuntime", "BatteryType", "MinBatt",   "Batt100",          "ChgTime",    "Mode"};

QString text(const TfrmCalibrate& w, int row, int col) {
    return w.sgData->item(row, col)->text();
}
// Reads the Update cell's check state; tests that also read Rows() check the row model's own
// Update flag.
bool marked(const TfrmCalibrate& w, int row) {
    return w.sgData->item(row, kUpdateCol)->checkState() == Qt::Checked;
}
// Linear search on the name column: gives the first row with that name, or -1 if there is none.
int rowOf(const TfrmCalibrate& w, const QString& name) {
    for (int row = 0; row < w.sgData->rowCount(); ++row)
        if (text(w, row, 0) == name)
            return row;
    return -1;
}

// Opens the New Value cell of the row as a person does, by moving to it, types the keys
// and leaves the cell with Enter. Gives the editor's text as it was before leaving.
QString typeNewValue(TfrmCalibrate& w, int row, const QString& keys, bool clear = true) {
    // Focus first, then column 0, then New Value. The hop through column 0 makes the current cell
    // change even when it already was the New Value cell.
    w.sgData->setFocus();
    w.sgData->setCurrentCell(row, 0);
    w.sgData->setCurrentCell(row, kNewValueCol);
    auto* editor = qobject_cast<QLineEdit*>(
        w.sgData->indexWidget(w.sgData->model()->index(row, kNewValueCol)));
    // A readable sentinel that fails the caller's comparison instead of crashing on a null editor.
    if (!editor)
        return "<no editor>";
    // With clear false the keys are appended to whatever the editor opened with; every caller here
    // uses the default.
    if (clear)
        editor->clear();
    QTest::keyClicks(editor, keys);
    // Taken before Return, so the result shows what the validator let through, apart from what the
    // cell then stores.
    const QString typed = editor->text();
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits once it has handled the key itself.
    QCoreApplication::processEvents();
    return typed;
}

// Text lookup for TDeviceLink that returns each key unchanged, which is why a message box can show
// a key such as dlgInvComM as its instruction.
std::string noText(std::string_view key) {
    return std::string(key);
}

// A calibration window on a link to a simulated unit (COM5), filled from the unit's listing
// as the main window fills it.
struct CalRig {
    // Members are destroyed in reverse order: the window goes before the link it holds by
    // reference, the link before the simulated unit, and env outlives them all.
    WindowTestEnv env;
    std::unique_ptr<SimulatedPort> unit;
    std::unique_ptr<TDeviceLink> link;
    std::unique_ptr<TfrmCalibrate> window;

    // simArgs go to the simulator, and a non-empty reply is handed to SimulatedPort as the listing
    // to answer with, as the duplicated-name test does.
    explicit CalRig(const QStringList& simArgs = {"--fast"}, const QByteArray& reply = {}) {
        unit = std::make_unique<SimulatedPort>(simArgs, reply);
        link = std::make_unique<TDeviceLink>(Config, noText);
        // Sets the link's two timings for tests: the first to kQueryTimeout and the second to 20
        // ms.
        link->SetTimingsForTests(kQueryTimeout, 20ms);
        window = std::make_unique<TfrmCalibrate>(*link);
        window->show();
    }
    // One show query, then each listed line is split at its first '='; for example,
    // "FlowCal=1.025" becomes the row FlowCal / 1.025, and lines without '=' are skipped. A failed
    // QVERIFY returns only from this helper, so the calling test goes on with the failure
    // recorded.
    void fillFromUnit() {
        QVERIFY(link->QueryShow());
        for (const std::string& line : link->ShowValues) {
            const auto eq = line.find('=');
            if (eq != std::string::npos)
                window->AddParamRow(line.substr(0, eq), line.substr(eq + 1));
        }
    }
    QByteArray received() const { return unit->Received(); }
    int row(const QString& name) const { return rowOf(*window, name); }
};

// A window without a unit behind it, for what needs no exchange.
struct FileRig {
    WindowTestEnv env;
    // Declared before window, which is built on it; members are initialised in declaration order.
    TDeviceLink link{Config, noText};
    TfrmCalibrate window{link};

    // The first AddParamRow fills the grid's single empty row, so FlowCal is row 0 and BatteryType
    // row 1, with two rows in all.
    FileRig() {
        window.AddParamRow("FlowCal", "1.000");
        window.AddParamRow("BatteryType", "0");
        window.show();
    }
    QString calData(const QString& name = {}) const {
        return env.path("CalData") + (name.isEmpty() ? "" : "/" + name);
    }
    QByteArray file(const QString& path) const {
        QFile f(path);
        // An absent file gives a text that differs from any expected content, including an empty
        // file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// Keeps the dialogs of one kind in the order they were shown.
std::vector<ShownDialog> ofKind(const ScriptedDialogs& d, ShownDialog::Kind kind) {
    std::vector<ShownDialog> found;
    for (const ShownDialog& shown : d.shown)
        if (shown.kind == kind)
            found.push_back(shown);
    return found;
}
} // namespace

class CalibrateWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        ResetSharedTexts(); // the button captions, as the main window sets them at its start
    }

    void localeIsTheOneTheRunAsksFor() {
        // The suite runs twice: once under C, once under a decimal-comma locale.
        const bool comma = qEnvironmentVariable("LC_ALL").startsWith("de_DE");
        QCOMPARE(LocaleDecimalSeparator(), std::string(comma ? "," : "."));
    }

    void gridToolbarAndMenuAtCreation() {
        WindowTestEnv env;
        TDeviceLink link(Config, noText);
        TfrmCalibrate w(link);
        QCOMPARE(w.windowTitle(), "Calibrate");
        QCOMPARE(w.sgData->columnCount(), 4);
        // A new grid holds one empty row.
        QCOMPARE(w.sgData->rowCount(), 1);
        QStringList headers;
        for (int col = 0; col < 4; ++col)
            headers << w.sgData->horizontalHeaderItem(col)->text();
        QCOMPARE(headers, (QStringList{"Parameter", "Current Value", "Update", "New Value"}));
        for (int col = 0; col < 3; ++col)
            QCOMPARE(w.sgData->columnWidth(col), (std::array{120, 120, 62})[size_t(col)]);
        QVERIFY(w.sgData->horizontalHeader()->stretchLastSection());
        QCOMPARE(w.sgData->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(w.sgData->horizontalHeader()->font().bold());
        QCOMPARE(w.sgData->font().family(), "Tahoma");

        QStringList toolbar;
        for (QAction* a : w.AdvToolBar1->actions())
            toolbar << a->text();
        QCOMPARE(toolbar,
                 (QStringList{"Refresh", "Load Param Set", "Save Param Set", "Save Current Params",
                              "Update All", "Update None", "Set Parameters"}));
        QCOMPARE(w.AdvToolBar1->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        // Every command in sight, none behind the toolbar's overflow.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (QAction* a : w.AdvToolBar1->actions())
            QVERIFY2(w.AdvToolBar1->widgetForAction(a)->isVisible(), qPrintable(a->text()));

        QStringList menu;
        for (QAction* a : w.PopupMenu1->actions())
            menu << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(menu, (QStringList{"Refresh", "Set Parameters", "Save Unit Cal Values",
                                    "Reset Unit Cal Values", "-", "Update All", "Update None", "-",
                                    "Load Param Set", "Save Param Set", "Save Current Params"}));
        // The menu's second entry is the same QAction as actSet, so enabling, disabling and
        // triggering are shared.
        QCOMPARE(w.PopupMenu1->actions().at(1), w.actSet);

        // Creating the window creates the CalData folder, and both save and load start there.
        QVERIFY(QFileInfo(env.path("CalData")).isDir());
        QCOMPARE(QString::fromStdString(w.SaveDir), env.path("CalData"));
        QCOMPARE(QString::fromStdString(w.LoadDir), env.path("CalData"));
        QVERIFY2(!w.sgDataCanEditCell(0, kNewValueCol), "the empty row belongs to no name");
    }

    // What a screen reader announces in the grid: each cell with its parameter's name, its
    // column's header and the value it shows; the editor of a New Value cell with the same
    // captions, and the cell the new value it was given.
    void screenReaderReadsCellsWithTheirRowAndColumn() {
        FileRig rig;
        TfrmCalibrate& w = rig.window;
        const auto cells = [&w] {
            return QStringList{ScreenReaderCellName(w.sgData, 0, 0),
                               ScreenReaderCellName(w.sgData, 0, kCurrentCol),
                               ScreenReaderCellName(w.sgData, 0, kNewValueCol),
                               ScreenReaderCellName(w.sgData, 1, kUpdateCol),
                               ScreenReaderCellName(w.sgData, 1, kCurrentCol)};
        };
        QCOMPARE(ScreenReaderName(w.sgData), QString("Calibration variables"));
        // The first three names are for FlowCal's row and the last two for BatteryType's; the
        // header and the value follow the parameter name.
        QCOMPARE(cells(), (QStringList{"Parameter: FlowCal", "FlowCal Current Value: 1.000",
                                       "FlowCal New Value", "BatteryType Update",
                                       "BatteryType Current Value: 0"}));
        w.sgData->setFocus();
        w.sgData->setCurrentCell(0, kNewValueCol);
        auto* editor = qobject_cast<QLineEdit*>(
            w.sgData->indexWidget(w.sgData->model()->index(0, kNewValueCol)));
        QVERIFY(editor);
        QCOMPARE(ScreenReaderName(editor), QString("FlowCal New Value"));
        QTest::keyClicks(editor, "1.025");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Once committed, the cell's name also carries the value it was given.
        QCOMPARE(cells().at(2), QString("FlowCal New Value: 1.025"));
    }

    void addParamRowFillsTheEmptyRowFirst() {
        WindowTestEnv env;
        TDeviceLink link(Config, noText);
        TfrmCalibrate w(link);
        // A name of only spaces is not added, so the grid keeps its single empty row; the next
        // name fills that row and the one after appends.
        w.AddParamRow("   ", "1");
        QCOMPARE(w.sgData->rowCount(), 1);
        w.AddParamRow("FlowCal", "1.000");
        w.AddParamRow("ChgTime", "12:30");
        QCOMPARE(w.sgData->rowCount(), 2);
        QCOMPARE(text(w, 0, 0), "FlowCal");
        QCOMPARE(text(w, 1, kCurrentCol), "12:30");
        QVERIFY(!marked(w, 0));
        // Name and current value are bold while the new value is not, and only the New Value cell
        // is editable.
        QVERIFY(w.sgData->item(0, 0)->font().bold());
        QVERIFY(w.sgData->item(0, kCurrentCol)->font().bold());
        QVERIFY(!w.sgData->item(0, kNewValueCol)->font().bold());
        QVERIFY(w.sgData->item(0, kNewValueCol)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(w.sgData->item(0, kCurrentCol)->flags() & Qt::ItemIsEditable));
    }

    void editingComparesWithTheCurrentValue_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("editor");
        // Editor types are carried as ints so the data table can hold them.
        const int decimal = int(TValueEditor::Decimal);
        const int text = int(TValueEditor::Text);
        const int whole = int(TValueEditor::WholeNumber);
        // In these rows a decimal current value is compared as a number: 1 and 1,000 both equal
        // 1.000, so they stay unmarked, and 1.01 differs. The decimal editor drops letters, so the
        // keys "1a.0x1" leave "1.01".
        QTest::newRow("1.000 vs 1") << "1.000"
                                    << "1"
                                    << "1" << false << decimal;
        QTest::newRow("1.000 vs 1.01") << "1.000"
                                       << "1.01"
                                       << "1.01" << true << decimal;
        QTest::newRow("1.000 vs 1,000") << "1.000"
                                        << "1,000"
                                        << "1,000" << false << decimal;
        QTest::newRow("letters refused by the decimal editor") << "1.000"
                                                               << "1a.0x1"
                                                               << "1.01" << true << decimal;
        // Text values are compared as exact strings, so a change of letter case alone marks the
        // row.
        QTest::newRow("12:30 vs 12:31, text editor") << "12:30"
                                                     << "12:31"
                                                     << "12:31" << true << text;
        QTest::newRow("12:30 vs 12:30") << "12:30"
                                        << "12:30"
                                        << "12:30" << false << text;
        QTest::newRow("ABC vs abc") << "ABC"
                                    << "abc"
                                    << "abc" << true << text;
        // The whole-number editor refuses the separator, so the keys "6.5" leave "65"; a leading
        // minus is accepted.
        QTest::newRow("whole number, separator refused") << "600"
                                                         << "6.5"
                                                         << "65" << true << whole;
        QTest::newRow("whole number, sign") << "600"
                                            << "-600"
                                            << "-600" << true << whole;
    }
    void editingComparesWithTheCurrentValue() {
        QFETCH(QString, current);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(bool, marked);
        QFETCH(int, editor);
        FileRig rig;
        rig.window.AddParamRow("P", current.toStdString());
        // FileRig's two rows are rows 0 and 1, so the row just appended is row 2.
        const int row = 2;
        // In these rows the editor type follows the current value: "1.000" gets decimal, "12:30"
        // and "ABC" text, and "600" whole number.
        QCOMPARE(int(rig.window.sgDataGetEditorType(row)), editor);
        QCOMPARE(typeNewValue(rig.window, row, keys), shown);
        QCOMPARE(text(rig.window, row, kNewValueCol), shown);
        QCOMPARE(::marked(rig.window, row), marked);
        const TCellColors colors = rig.window.sgDataGetCellColor(row, kUpdateCol);
        // A marked Update cell is red with white text; an unmarked one is white with black text.
        QCOMPARE(colors.background, marked ? QColor(255, 0, 0) : QColor(Qt::white));
        QCOMPARE(colors.text, marked ? QColor(Qt::white) : QColor(Qt::black));
    }

    void erasingANewValueUnmarksTheRow() {
        FileRig rig;
        QCOMPARE(typeNewValue(rig.window, 0, "1.5"), "1.5");
        QVERIFY(marked(rig.window, 0));
        // Clearing the new value and typing nothing removes the mark the earlier value set.
        typeNewValue(rig.window, 0, "");
        QCOMPARE(text(rig.window, 0, kNewValueCol), "");
        QVERIFY(!marked(rig.window, 0));
    }

    void clickingTheUpdateCellTogglesIt() {
        FileRig rig;
        QTableWidget* grid = rig.window.sgData;
        // The click goes to the centre of the cell's rectangle in viewport coordinates; each click
        // toggles the mark, and Space on the current cell toggles it as well.
        const QRect cell = grid->visualRect(grid->model()->index(1, kUpdateCol));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(marked(rig.window, 1));
        QVERIFY(rig.window.Rows().Rows()[1].Update);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!marked(rig.window, 1));
        grid->setCurrentCell(1, kUpdateCol);
        QTest::keyClick(grid, Qt::Key_Space);
        QVERIFY(rig.window.Rows().Rows()[1].Update);
    }

    void aToolbarClickTakesTheValueStillBeingTyped() {
        FileRig rig;
        rig.window.sgData->setFocus();
        rig.window.sgData->setCurrentCell(0, kNewValueCol);
        auto* editor = qobject_cast<QLineEdit*>(
            rig.window.sgData->indexWidget(rig.window.sgData->model()->index(0, kNewValueCol)));
        QVERIFY(editor);
        QTest::keyClicks(editor, "1.25");
        // The first answer picks marked rows only; the file answer names the set file.
        rig.env.dialogs.taskAnswers = {kFirstButtonResult};
        rig.env.dialogs.fileAnswers = {rig.calData("typed.VPS").toStdString()};
        // The editor is still open, with 1.25 never confirmed by Return; the click must commit it
        // before saving. Only FlowCal, which typing marked, is written.
        QTest::mouseClick(rig.window.AdvToolBar1->widgetForAction(rig.window.actSave),
                          Qt::LeftButton);
        QCOMPARE(rig.file(rig.calData("typed.VPS")), QByteArray("FlowCal=1.25\r\n"));
    }

    // --- against the simulated unit ---

    void setParametersSendsCheckedRowsThenRefreshes_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("decimal point") << "1.02";
        QTest::newRow("decimal comma") << "1,02";
    }
    void setParametersSendsCheckedRowsThenRefreshes() {
        QFETCH(QString, typed);
        CalRig rig;
        rig.fillFromUnit();
        // Every listed name becomes a row, 18 in all.
        QCOMPARE(rig.window->sgData->rowCount(), kUnitNames.size());
        const int flowCal = rig.row("FlowCal");
        const int battery = rig.row("BatteryType");
        typeNewValue(*rig.window, flowCal, typed);
        QVERIFY(marked(*rig.window, flowCal));
        // Checking the box from code also sets the row model's Update flag.
        rig.window->sgData->item(battery, kUpdateCol)->setCheckState(Qt::Checked);
        QVERIFY(rig.window->Rows().Rows()[size_t(battery)].Update);

        // trigger returns only once the whole exchange has ended, so the transcript below is
        // complete.
        rig.window->actSet->trigger();

        // Only FlowCal is sent: BatteryType is checked but has an empty new value. The comma form
        // "1,02" goes out as "1.02", the same bytes as the point form.
        QCOMPARE(rig.received(), kShow + command("FlowCal=1.02") + kShow);
        QVERIFY(rig.env.dialogs.shown.empty());
        // The unit keeps its own number of decimals; 1.020 and 1.02 are the same number.
        QCOMPARE(text(*rig.window, flowCal, kCurrentCol), "1.020");
        QVERIFY2(!marked(*rig.window, flowCal), "the unit now holds the value");
        QVERIFY2(!marked(*rig.window, battery), "no new value to send");
        QCOMPARE(text(*rig.window, flowCal, kNewValueCol), typed); // never cleared
    }

    // Each value set goes into the unit's calibration log with the value the unit listed
    // before, the value sent and the value it listed afterwards; the History view shows the
    // log newest first.
    void setParametersLogsEachValueSent() {
        // The account the program runs as, whatever the environment claims.
        qputenv("USER", "cal-tech");
        // The log must record the effective user's account from the password database; USER was
        // set to another name just above, so a log that read the environment would fail.
        const std::string login = getpwuid(geteuid())->pw_name;
        CalRig rig;
        rig.fillFromUnit();
        // Set directly; it fills the log's Model column.
        rig.window->UnitModel = "VELA";
        typeNewValue(*rig.window, rig.row("FlowCal"), "1.02");
        typeNewValue(*rig.window, rig.row("PumpSlope"), "1.1");
        rig.window->actSet->trigger();
        QCOMPARE(rig.received(),
                 kShow + command("FlowCal=1.02") + command("PumpSlope=1.1") + kShow);
        QVERIFY2(rig.env.dialogs.shown.empty(),
                 rig.env.dialogs.shown.empty() ? ""
                                               : rig.env.dialogs.shown[0].task.content.c_str());

        // The program folder is the simulated port's, which holds its settings.
        const StrictCsv log =
            ReadCsvStrictly(ReadWholeFile(ExeDir + "CalData/00099.csv").value_or(""));
        QVERIFY2(log.Error.empty(), log.Error.c_str());
        QCOMPARE(log.Rows.size(), size_t(3));
        QCOMPARE(log.Rows[0], (std::vector<std::string>{"Time", "Login", "Model", "Serial",
                                                        "Parameter", "Before", "Sent", "After"}));
        const std::vector<std::vector<std::string>> changes = {
            {login, "VELA", "00099", "FlowCal", "1.025", "1.02", "1.020"},
            {login, "VELA", "00099", "PumpSlope", "1.000", "1.1", "1.100"}};
        // Only the shape of the time is checked, since its value changes between runs: date, T,
        // time with seconds, then a numeric offset.
        const QRegularExpression isoTime(
            "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$");
        for (size_t i = 0; i < changes.size(); ++i) {
            const std::vector<std::string>& row = log.Rows[i + 1];
            QVERIFY2(isoTime.match(QString::fromStdString(row[0])).hasMatch(), row[0].c_str());
            QCOMPARE(std::vector<std::string>(row.begin() + 1, row.end()), changes[i]);
        }

        rig.window->actHistory->trigger();
        auto* list = rig.window->CalHistoryView()->findChild<QTreeWidget*>("lvCalHistory");
        // PumpSlope was sent second and shows first. Column 4 is Parameter, the same position as
        // in the CSV rows.
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(4), QString("PumpSlope"));
        QCOMPARE(list->topLevelItem(1)->text(4), QString("FlowCal"));
    }

    // A restore is logged with each value it changed; a declined one logs nothing.
    void restoreLogsTheValuesItChanged() {
        CalRig rig;
        rig.fillFromUnit();
        typeNewValue(*rig.window, rig.row("FlowCal"), "1.1");
        rig.window->actSet->trigger();
        const std::string logPath = ExeDir + "CalData/00099.csv";
        const size_t afterSet = ReadCsvStrictly(ReadWholeFile(logPath).value_or("")).Rows.size();
        QCOMPARE(afterSet, size_t(2));
        // The second button declines; a declined restore sends nothing and leaves the row count as
        // it was.
        rig.env.dialogs.taskAnswers = {kFirstButtonResult + 1};
        rig.window->actResetCal->trigger();
        QCOMPARE(ReadCsvStrictly(ReadWholeFile(logPath).value_or("")).Rows.size(), afterSet);

        rig.env.dialogs.taskAnswers = {kFirstButtonResult};
        rig.window->actResetCal->trigger();
        const StrictCsv log = ReadCsvStrictly(ReadWholeFile(logPath).value_or(""));
        QVERIFY2(log.Error.empty(), log.Error.c_str());
        QCOMPARE(log.Rows.size(), size_t(3));
        // The restore row has Before 1.100 from the earlier set, Sent "restore", and After 1.025,
        // the value the unit lists once restored.
        QCOMPARE(std::vector<std::string>(log.Rows[2].begin() + 4, log.Rows[2].end()),
                 (std::vector<std::string>{"FlowCal", "1.100", "restore", "1.025"}));
    }

    void setParametersWithNothingCheckedSaysSoAndSendsNothing() {
        CalRig rig;
        rig.fillFromUnit();
        rig.window->actSet->trigger();
        // Only the fill's show query reaches the unit; one error box explains why.
        QCOMPARE(rig.received(), kShow);
        QCOMPARE(rig.env.dialogs.shown.size(), size_t(1));
        const TaskDialogRequest& box = rig.env.dialogs.shown[0].task;
        QCOMPARE(box.title, "Error");
        QCOMPARE(box.mainIcon, TaskIcon::Error);
        QCOMPARE(box.instruction, "There is nothing to set!");
        QCOMPARE(box.content, "No parameters were checked off to be set");
        QCOMPARE(box.footer, "");
    }

    void setParametersWithOnlyEmptyValuesSendsNothingButRefreshes() {
        CalRig rig;
        rig.fillFromUnit();
        // Update All marks every row, but all new values are empty, so no set command is sent. The
        // refresh still runs and leaves every row unmarked.
        rig.window->actAll->trigger();
        rig.window->actSet->trigger();
        QCOMPARE(rig.received(), kShow + kShow);
        QVERIFY(rig.env.dialogs.shown.empty());
        for (int row = 0; row < rig.window->sgData->rowCount(); ++row)
            QVERIFY(!marked(*rig.window, row));
    }

    void aValueWithAControlCharacterIsNotSent() {
        CalRig rig;
        rig.fillFromUnit();
        const QString file = QString::fromStdString(rig.window->LoadDir) + "/hand.VPS";
        // The literal is split after \x01 because a hex escape takes every following hex digit, so
        // "\x015" would be read as a single character.
        writeFile(file, "FlowCal=1.1\x01"
                        "5\r\nPumpSlope=1.5\r\n");
        rig.env.dialogs.fileAnswers = {file.toStdString()};
        rig.window->actLoad->trigger();
        rig.window->actSet->trigger();
        QCOMPARE(rig.received(), kShow); // nothing sent, not even the clean row
        QCOMPARE(rig.env.dialogs.shown.back().task.content,
                 "The new value of FlowCal holds a character that cannot be sent to the unit.");
    }

    void aValueTheUnitRefusesStaysMarked() {
        CalRig rig;
        rig.fillFromUnit();
        const QString file = QString::fromStdString(rig.window->LoadDir) + "/refused.VPS";
        writeFile(file, "Contrast=4.5\r\nSN=00100\r\n");
        rig.env.dialogs.fileAnswers = {file.toStdString()};
        rig.window->actLoad->trigger();
        rig.window->actSet->trigger();
        // Sent in grid order, SN before Contrast, not in the order the file gives them.
        QCOMPARE(rig.received(), kShow + command("SN=00100") + command("Contrast=4.5") + kShow);
        // The unit kept 40 for Contrast, so that row stays marked; SN was accepted and its row is
        // unmarked.
        QCOMPARE(text(*rig.window, rig.row("Contrast"), kCurrentCol), "40");
        QVERIFY(marked(*rig.window, rig.row("Contrast")));
        QCOMPARE(text(*rig.window, rig.row("SN"), kCurrentCol), "00100");
        QVERIFY(!marked(*rig.window, rig.row("SN")));
    }

    void unitCommandsAskFirst_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("flowCal");
        const QByteArray set = command("FlowCal=1.1");
        // The first button is Yes, the next is No, and kDialogCancel is the box closed. Only Yes
        // sends the command and a refresh; sent always starts with the set command issued directly
        // below.
        QTest::newRow("save, Yes")
            << "actSaveCal" << kFirstButtonResult << set + command("save") + kShow << "1.100";
        QTest::newRow("save, No") << "actSaveCal" << kFirstButtonResult + 1 << set << "";
        QTest::newRow("save, closed") << "actSaveCal" << kDialogCancel << set << "";
        QTest::newRow("restore, Yes")
            << "actResetCal" << kFirstButtonResult << set + command("restore") + kShow << "1.025";
        QTest::newRow("restore, No") << "actResetCal" << kFirstButtonResult + 1 << set << "";
    }
    void unitCommandsAskFirst() {
        QFETCH(QString, action);
        QFETCH(int, answer);
        QFETCH(QByteArray, sent);
        QFETCH(QString, flowCal);
        CalRig rig;
        // A "?" current value shows whether a refresh happened: after save it becomes 1.100, after
        // restore 1.025, and otherwise it stays "?".
        rig.window->AddParamRow("FlowCal", "?");
        // Sent through the link directly, with no fill first, so the transcript starts with this
        // command and not with a show query.
        QVERIFY(rig.link->SendDeviceCommand("FlowCal=1.1", 250, false));
        rig.env.dialogs.taskAnswers = {answer};
        rig.window->findChild<QAction*>(action)->trigger();
        QCOMPARE(rig.received(), sent);
        QCOMPARE(rig.env.dialogs.shown.size(), size_t(1));
        const TaskDialogRequest& box = rig.env.dialogs.shown[0].task;
        QCOMPARE(box.mainIcon, TaskIcon::Question);
        QCOMPARE(box.buttons, (std::vector<std::string>{"Yes", "No"}));
        QCOMPARE(box.footer, "");
        if (action == "actSaveCal") {
            QCOMPARE(box.title, "Save");
            QCOMPARE(box.instruction, "Save Calibration Values.\nAre You Sure?");
            QCOMPARE(box.content,
                     "This will save the calibration values loaded into the unit in memory.");
        } else {
            QCOMPARE(box.title, "Restore");
            QCOMPARE(box.instruction, "Restore Calibration Values to default.\nAre You Sure?");
            QCOMPARE(box.content,
                     "This will reset the calibration values to their default values.");
        }
        QCOMPARE(text(*rig.window, 0, kCurrentCol), flowCal.isEmpty() ? "?" : flowCal);
    }

    void updateAllThenRefreshUnmarksWhatTheUnitHolds() {
        CalRig rig;
        rig.fillFromUnit();
        rig.window->AddParamRow("Retired", "3");
        const int flowCal = rig.row("FlowCal");
        const int slope = rig.row("PumpSlope");
        typeNewValue(*rig.window, flowCal, "1.025");
        typeNewValue(*rig.window, slope, "1.5");
        rig.window->actAll->trigger();
        rig.window->actRefresh->trigger();
        // Update All marks rows but sends nothing; only the refresh query goes out.
        QCOMPARE(rig.received(), kShow + kShow);
        for (int row = 0; row < rig.window->sgData->rowCount(); ++row) {
            // After the refresh, FlowCal's typed 1.025 equals the listed value and becomes
            // unmarked, while PumpSlope's 1.5 differs and stays marked. Rows with empty new values
            // are unmarked. Retired, which the unit does not list, keeps its mark and its current
            // value.
            const bool expected = row == slope || text(*rig.window, row, 0) == "Retired";
            QVERIFY2(marked(*rig.window, row) == expected, qPrintable(text(*rig.window, row, 0)));
        }
        QCOMPARE(text(*rig.window, rig.row("Retired"), kCurrentCol), "3");
    }

    void refreshAppendsANameTheUnitStartsListing() {
        CalRig rig;
        // One row only; the refresh updates it and appends every other listed name in listing
        // order.
        rig.window->AddParamRow("FlowCal", "0.9");
        rig.window->actRefresh->trigger();
        QCOMPARE(rig.window->sgData->rowCount(), kUnitNames.size());
        QCOMPARE(text(*rig.window, 0, kCurrentCol), "1.025");
        const int chgTime = rig.row("ChgTime");
        QCOMPARE(text(*rig.window, chgTime, kCurrentCol), "04:00");
        QCOMPARE(text(*rig.window, chgTime, kNewValueCol), "");
        QVERIFY(!marked(*rig.window, chgTime));
        // A value such as 04:00 gets the text editor.
        QCOMPARE(int(rig.window->sgDataGetEditorType(chgTime)), int(TValueEditor::Text));
    }

    void aNameListedTwiceFillsBothRowsWithItsFirstValue() {
        // The scripted listing names FlowCal twice, so a grid filled from it holds both rows plus
        // Mode, and a refresh adds none.
        CalRig rig({"--fast"}, "?\r\nFlowCal = 1.000\r\nFlowCal = 2.000\r\nMode = 0\r\n\x01\r\n");
        rig.fillFromUnit();
        QCOMPARE(rig.window->sgData->rowCount(), 3);
        rig.window->actRefresh->trigger();
        QCOMPARE(rig.window->sgData->rowCount(), 3);
        QCOMPARE(text(*rig.window, 0, kCurrentCol), "1.000");
        QCOMPARE(text(*rig.window, 1, kCurrentCol), "1.000");
    }

    void refreshOfASilentUnitLeavesTheGrid() {
        // The silent fault plus a 200 ms query time-out keeps the failed refresh short. The grid,
        // the typed value and its mark must all survive, and the window must end up usable.
        CalRig rig({"--fast", "--fault", "silent"});
        rig.link->SetTimingsForTests(200ms, 20ms);
        rig.window->AddParamRow("FlowCal", "1.000");
        typeNewValue(*rig.window, 0, "2");
        rig.window->actRefresh->trigger();
        QCOMPARE(rig.received(), kShow);
        QCOMPARE(text(*rig.window, 0, kCurrentCol), "1.000");
        QCOMPARE(text(*rig.window, 0, kNewValueCol), "2");
        QVERIFY(marked(*rig.window, 0));
        QVERIFY(!rig.window->Busy());
        QVERIFY(rig.window->actRefresh->isEnabled());
    }

    void noSecondExchangeStartsWhileOneRuns() {
        // A slow unit: each answer comes after the command's time-out, so the window waits.
        CalRig rig({"--fast", "--fault", "slow", "--delay", "150"});
        rig.window->AddParamRow("FlowCal", "1.000");
        rig.window->AddParamRow("PumpSlope", "1.000");
        typeNewValue(*rig.window, 0, "1.02");
        typeNewValue(*rig.window, 1, "1.03");
        // looked counts the timer ticks seen while the window is busy; refused stays true only if
        // every check on every such tick passes.
        int looked = 0;
        bool refused = true;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (!rig.window->Busy())
                return;
            ++looked;
            // Every QAction whose object name starts with act must be disabled while busy, and the
            // New Value cell must refuse editing.
            for (QAction* a : rig.window->findChildren<QAction*>(QRegularExpression("^act")))
                refused = refused && !a->isEnabled();
            refused = refused && !rig.window->sgDataCanEditCell(0, kNewValueCol);
            // Everything a person could reach meanwhile, once each: nothing may start.
            if (looked == 1) {
                // On the first busy tick every way in is tried: direct calls to the handlers,
                // closing the window, and Space on an Update cell. None may start anything, so row
                // 0's Update flag must still be set afterwards.
                rig.window->actRefreshExecute();
                rig.window->actSetExecute();
                rig.window->actAllExecute();
                rig.window->close();
                rig.window->sgData->setCurrentCell(0, kUpdateCol);
                QTest::keyClick(rig.window->sgData, Qt::Key_Space);
                refused = refused && rig.window->Rows().Rows()[0].Update;
            }
        });
        probe.start(20);
        rig.window->actSet->trigger();
        probe.stop();
        // More than one tick shows that the event loop kept running during the exchange.
        QVERIFY2(looked > 1, "the window kept handling events");
        QVERIFY(refused);
        // No fill ran before, so the transcript holds just the two commands and the refresh; the
        // calls made on the first tick added nothing.
        QCOMPARE(rig.received(), command("FlowCal=1.02") + command("PumpSlope=1.03") + kShow);
        QVERIFY2(rig.window->isVisible(), "closing waits for the exchange");
        QVERIFY(!rig.window->Busy());
        QVERIFY(rig.window->actSet->isEnabled());
        QVERIFY(rig.env.dialogs.shown.empty());
    }

    void anExchangeOfTheLinkHoldsTheWindowsCommandsToo() {
        CalRig rig({"--fast", "--fault", "slow", "--delay", "150"});
        rig.window->AddParamRow("FlowCal", "1.000");
        typeNewValue(*rig.window, 0, "1.02");
        bool busy = false;
        // 50 ms into the link's own slow show query, the window must report busy and refuse
        // editing, and its handlers must send nothing.
        QTimer::singleShot(50, [&] {
            busy = rig.window->Busy() && !rig.window->sgDataCanEditCell(0, kNewValueCol);
            rig.window->actSetExecute();
            rig.window->actRefreshExecute();
        });
        QVERIFY(rig.link->QueryShow()); // an exchange the window did not start
        QVERIFY(busy);
        QCOMPARE(rig.received(), kShow);
    }

    void noPortSendsNothingAndShowsNoCascade() {
        FileRig rig;
        // The settings map COM9 to a device that does not exist, and Port 9 selects it.
        rig.env.writeSettings("[Ports]\r\nCOM9=/nonexistent/ttyVRX\r\n");
        Config.Port = 9;
        typeNewValue(rig.window, 0, "1.02");
        typeNewValue(rig.window, 1, "2");
        rig.window.actSet->trigger();
        // Two marked rows, but one failure on the port must stop the whole set with a single
        // message. The instruction is the bare key, because noText returns keys.
        QCOMPARE(rig.env.dialogs.shown.size(), size_t(1)); // one box for the port, not three
        QCOMPARE(rig.env.dialogs.shown[0].task.instruction, "dlgInvComM");
    }

    // --- parameter set files ---

    void saveCurrentParamsThenLoadLeavesEveryRowUnmarked() {
        FileRig rig;
        // Two answers in turn: the first names the save, the second the load.
        rig.env.dialogs.fileAnswers = {rig.calData("unit.VPS").toStdString(),
                                       rig.calData("unit.VPS").toStdString()};
        // Save Current Params writes every row's current value and asks no marked-only question.
        rig.window.actCurrent->trigger();
        const auto saves = ofKind(rig.env.dialogs, ShownDialog::Kind::SaveFile);
        QCOMPARE(saves.size(), size_t(1));
        QCOMPARE(saves[0].file.title, "Save Parameter Set");
        QCOMPARE(saves[0].file.filter, "VRX Parameter Set (*.VPS)|*.VPS");
        QCOMPARE(saves[0].file.defaultExt, "VPS");
        QCOMPARE(QString::fromStdString(saves[0].file.initialDir), rig.calData());
        QCOMPARE(rig.file(rig.calData("unit.VPS")),
                 QByteArray("FlowCal=1.000\r\nBatteryType=0\r\n"));

        typeNewValue(rig.window, 1, "3");
        rig.window.actLoad->trigger();
        const auto opens = ofKind(rig.env.dialogs, ShownDialog::Kind::OpenFile);
        QCOMPARE(opens.size(), size_t(1));
        QCOMPARE(opens[0].file.title, "Load Parameter Set");
        QCOMPARE(opens[0].file.filter, "VRX Parameter Set (*.VPS)|*.VPS");
        QCOMPARE(QString::fromStdString(opens[0].file.initialDir), rig.calData());
        for (int row = 0; row < 2; ++row) {
            QVERIFY(!marked(rig.window, row));
            // The load fills each new value from the file, replacing the typed "3"; every value
            // then equals its current value, so no row is marked.
            QCOMPARE(text(rig.window, row, kNewValueCol), text(rig.window, row, kCurrentCol));
        }
    }

    void saveParamSetAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("markFlowCal");
        QTest::addColumn<QByteArray>("bytes");
        // Yes, or the question closed, writes marked rows only, each with its new value even when
        // empty. No writes every row: here the marked FlowCal with its empty new value and the
        // unmarked BatteryType with its current 0.
        QTest::newRow("marked only, nothing marked: empty file")
            << kFirstButtonResult << false << QByteArray("");
        QTest::newRow("marked only, empty new value ends in =")
            << kFirstButtonResult << true << QByteArray("FlowCal=\r\n");
        QTest::newRow("question closed counts as marked only")
            << kDialogCancel << true << QByteArray("FlowCal=\r\n");
        QTest::newRow("all rows") << kFirstButtonResult + 1 << true
                                  << QByteArray("FlowCal=\r\nBatteryType=0\r\n");
    }
    void saveParamSetAsksFirst() {
        QFETCH(int, answer);
        QFETCH(bool, markFlowCal);
        QFETCH(QByteArray, bytes);
        FileRig rig;
        rig.window.sgData->item(0, kUpdateCol)
            ->setCheckState(markFlowCal ? Qt::Checked : Qt::Unchecked);
        rig.env.dialogs.taskAnswers = {answer};
        rig.env.dialogs.fileAnswers = {rig.calData("set.VPS").toStdString()};
        rig.window.actSave->trigger();
        // Exactly two dialogs, in order: the question, then the save file dialog.
        QCOMPARE(rig.env.dialogs.shown.size(), size_t(2));
        QCOMPARE(rig.env.dialogs.shown[0].task.instruction,
                 "Save only Parameters Marked for Update?");
        QCOMPARE(rig.env.dialogs.shown[0].task.buttons, (std::vector<std::string>{"Yes", "No"}));
        QVERIFY(rig.env.dialogs.shown[1].kind == ShownDialog::Kind::SaveFile);
        QCOMPARE(rig.file(rig.calData("set.VPS")), bytes);
    }

    void cancellingTheSaveDialogWritesNothing() {
        FileRig rig;
        // The question is answered but no file name is scripted, so neither save writes anything
        // to CalData.
        rig.env.dialogs.taskAnswers = {kFirstButtonResult};
        rig.window.actSave->trigger();
        rig.window.actCurrent->trigger();
        QCOMPARE(QDir(rig.calData()).entryList(QDir::Files), QStringList{});
    }

    void theExtensionBecomesVpsForSavingAndLoading() {
        FileRig rig;
        const QString other = rig.env.path("other");
        QDir().mkpath(other);
        // A .txt name is saved as .VPS in the chosen folder, no .txt file appears, and SaveDir
        // follows that folder.
        rig.env.dialogs.fileAnswers = {(other + "/set.txt").toStdString()};
        rig.window.actCurrent->trigger();
        QCOMPARE(rig.file(other + "/set.VPS"), QByteArray("FlowCal=1.000\r\nBatteryType=0\r\n"));
        QVERIFY(!QFile::exists(other + "/set.txt"));
        QCOMPARE(QString::fromStdString(rig.window.SaveDir), other);

        writeFile(other + "/old.VPS", "FlowCal=1.5\r\n");
        // On load, a .txt name also reads the .VPS file; no task box means no error was shown.
        rig.env.dialogs.fileAnswers = {(other + "/old.txt").toStdString()};
        rig.window.actLoad->trigger();
        QCOMPARE(text(rig.window, 0, kNewValueCol), "1.5");
        QCOMPARE(QString::fromStdString(rig.window.LoadDir), other);
        QVERIFY(ofKind(rig.env.dialogs, ShownDialog::Kind::Task).empty());
    }

    void aFileOfTheReplacedNameIsNotOverwrittenUnasked() {
        FileRig rig;
        writeFile(rig.calData("set.VPS"), "KEEP=1\r\n");
        rig.env.dialogs.fileAnswers = {rig.calData("set.txt").toStdString(),
                                       rig.calData("set.txt").toStdString()};
        // Answers are taken in order: No to the first replace question keeps the old file, and Yes
        // on the second attempt overwrites it.
        rig.env.dialogs.taskAnswers = {kFirstButtonResult + 1, kFirstButtonResult};
        rig.window.actCurrent->trigger();
        QCOMPARE(rig.env.dialogs.shown.back().task.instruction,
                 "set.VPS already exists.\nDo you want to replace it?");
        QCOMPARE(rig.file(rig.calData("set.VPS")), QByteArray("KEEP=1\r\n"));
        rig.window.actCurrent->trigger();
        QCOMPARE(rig.file(rig.calData("set.VPS")),
                 QByteArray("FlowCal=1.000\r\nBatteryType=0\r\n"));
    }

    void loadFillsNamesWhateverTheirCase() {
        FileRig rig;
        // A lower-case name in the file fills the existing FlowCal row and adds no row.
        writeFile(rig.calData("case.VPS"), "flowcal=2.0\r\n");
        rig.env.dialogs.fileAnswers = {rig.calData("case.VPS").toStdString()};
        rig.window.actLoad->trigger();
        QCOMPARE(text(rig.window, 0, kNewValueCol), "2.0");
        QVERIFY(marked(rig.window, 0));
        QCOMPARE(rig.window.sgData->rowCount(), 2);
    }

    void loadAppendsANameTheUnitDoesNotListAsAFileValue() {
        FileRig rig;
        // A name the grid lacks is appended with the file's value as its current value, an empty
        // new value and no mark.
        writeFile(rig.calData("extra.VPS"), "Mystery=42\r\n");
        rig.env.dialogs.fileAnswers = {rig.calData("extra.VPS").toStdString()};
        QVERIFY(rig.window.lblFileValues->isHidden());
        rig.window.actLoad->trigger();
        QCOMPARE(rig.window.sgData->rowCount(), 3);
        QCOMPARE(text(rig.window, 2, 0), "Mystery");
        QCOMPARE(text(rig.window, 2, kCurrentCol), "42");
        QCOMPARE(text(rig.window, 2, kNewValueCol), "");
        QVERIFY(!marked(rig.window, 2));
        // Told apart from the unit's values: italics, amber, a tip and a line below the grid.
        QVERIFY(rig.window.sgData->item(2, kCurrentCol)->font().italic());
        QVERIFY(!rig.window.sgData->item(0, kCurrentCol)->font().italic());
        QVERIFY(rig.window.sgDataGetCellColor(2, kCurrentCol).background !=
                rig.window.sgDataGetCellColor(0, kCurrentCol).background);
        QVERIFY(rig.window.sgData->item(2, kCurrentCol)->toolTip().contains("Not listed"));
        QVERIFY(!rig.window.lblFileValues->isHidden());
    }

    void aFailedLoadKeepsTheTypedValues() {
        FileRig rig;
        typeNewValue(rig.window, 0, "1.5");
        rig.env.dialogs.fileAnswers = {rig.calData("missing.VPS").toStdString()};
        rig.window.actLoad->trigger();
        QCOMPARE(text(rig.window, 0, kNewValueCol), "1.5");
        QVERIFY(marked(rig.window, 0));
        const auto boxes = ofKind(rig.env.dialogs, ShownDialog::Kind::Task);
        QCOMPARE(boxes.size(), size_t(1));
        // The message is the path followed by the system's text for the error, here the one for a
        // missing file.
        QCOMPARE(QString::fromStdString(boxes[0].task.instruction),
                 "Unable to open " + rig.calData("missing.VPS") + ": " +
                     QString::fromStdString(SystemErrorText(ENOENT)));
    }

    void aFailedSaveKeepsTheOldFileAndSaysWhy() {
        FileRig rig;
        // Each added line, such as "Name0=123456789" with CR LF, takes 17 bytes, so 20 of them
        // pass the 100-byte limit well before the end.
        for (int i = 0; i < 20; ++i)
            rig.window.AddParamRow("Name" + std::to_string(i), "123456789");
        writeFile(rig.calData("big.VPS"), "OLD=1\r\n");
        rig.env.dialogs.fileAnswers = {rig.calData("big.VPS").toStdString()};
        // A file size limit makes the write fail halfway, whatever rights the test has.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        rlimit small = before;
        small.rlim_cur = 100;
        // Only the soft limit is lowered. It is put back right after the save so the rest of the
        // run can write again.
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        rig.window.actCurrent->trigger();
        ::setrlimit(RLIMIT_FSIZE, &before);
        // The failed save must leave the earlier file exactly as it was, with one message saying
        // why.
        QCOMPARE(rig.file(rig.calData("big.VPS")), QByteArray("OLD=1\r\n"));
        const auto boxes = ofKind(rig.env.dialogs, ShownDialog::Kind::Task);
        QCOMPARE(boxes.size(), size_t(1));
        QVERIFY(QString::fromStdString(boxes[0].task.instruction)
                    .startsWith("Unable to save " + rig.calData("big.VPS") + ": "));
    }

    void escDoesNotCloseTheWindow() {
        FileRig rig;
        // Escape on the grid must not close the window; close() does.
        QTest::keyClick(rig.window.sgData, Qt::Key_Escape);
        QVERIFY(rig.window.isVisible());
        rig.window.close();
        QVERIFY(!rig.window.isVisible());
    }

    // --- the main window's Calibrate command ---

    void calibrateOpensTheWindowWithTheUnitsListing() {
        WindowTestEnv env;
        SimulatedPort unit({"--fast"});
        auto main = std::make_unique<TfrmVRXLink>();
        main->show();
        main->Link().SetTimingsForTests(kQueryTimeout, 20ms);
        QStringList names;
        QString chgTime;
        bool cursorRestored = false;
        // Looks at the window once it is shown modally, then closes it as a person would.
        QTimer watch;
        // actCal runs the calibration window modally, so trigger returns only once it closes. This
        // 10 ms timer reads the window from inside that modal loop and then closes it.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* cal = qobject_cast<TfrmCalibrate*>(QApplication::activeModalWidget())) {
                for (int row = 0; row < cal->sgData->rowCount(); ++row)
                    names << text(*cal, row, 0);
                chgTime = text(*cal, rowOf(*cal, "ChgTime"), kCurrentCol);
                // Any busy cursor must already be gone by the time the window shows.
                cursorRestored = QApplication::overrideCursor() == nullptr;
                cal->close();
            }
        });
        watch.start(10);
        main->actCal->trigger();
        watch.stop();
        QVERIFY(cursorRestored);
        QCOMPARE(names, kUnitNames);
        QCOMPARE(chgTime, "04:00");
        // One show query only: the window opens with the listing the main window fetched.
        QCOMPARE(unit.Received(), kShow);
        QVERIFY2(main->findChildren<TfrmCalibrate*>().isEmpty(), "destroyed on close");
        QVERIFY(main->actCal->isEnabled());
    }

    void calibrateWithASilentUnitOpensNothing() {
        WindowTestEnv env;
        // Without --fast the silent unit is never answered; the 200 ms time-out below keeps the
        // wait short.
        SimulatedPort unit({"--fault", "silent"});
        auto main = std::make_unique<TfrmVRXLink>();
        main->show();
        main->Link().SetTimingsForTests(200ms, 20ms);
        bool opened = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        watch.start(10);
        main->actCal->trigger();
        watch.stop();
        // Nothing modal may open, no message is shown, and the cursor is back to normal.
        QVERIFY(!opened);
        QVERIFY(env.dialogs.shown.empty());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // The moment the unit holds the new value, its row is on disk already: a program killed
    // then (power, a crash) leaves the row with the value before and the value sent.
    void aValueOnItsWayToTheUnitHasItsRowOnDisk() {
        CalRig rig({"--fast", "--fault", "slow", "--delay", "150"});
        rig.fillFromUnit();
        typeNewValue(*rig.window, rig.row("FlowCal"), "1.02");
        const std::string logPath = ExeDir + "CalData/00099.csv";
        std::vector<std::vector<std::string>> seen;
        QTimer probe;
        // Every 5 ms the probe checks the transcript; the first time it contains the set command,
        // it reads the log as it is at that moment.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (seen.empty() && rig.received().contains(command("FlowCal=1.02")))
                seen = ReadCsvStrictly(ReadWholeFile(logPath).value_or("")).Rows;
        });
        probe.start(5);
        rig.window->actSet->trigger();
        probe.stop();
        // The header plus one row whose After is still empty.
        QCOMPARE(seen.size(), size_t(2));
        QCOMPARE(std::vector<std::string>(seen[1].begin() + 4, seen[1].end()),
                 (std::vector<std::string>{"FlowCal", "1.025", "1.02", ""}));
        // Completed with the unit's value once it listed it again.
        const StrictCsv log = ReadCsvStrictly(ReadWholeFile(logPath).value_or(""));
        // The same row is completed in place rather than a second row being added.
        QCOMPARE(log.Rows.size(), size_t(2));
        QCOMPARE(std::vector<std::string>(log.Rows[1].begin() + 4, log.Rows[1].end()),
                 (std::vector<std::string>{"FlowCal", "1.025", "1.02", "1.020"}));
    }

    // The program killed (SIGKILL) the moment the unit has received a new value, before it
    // could list it again: the log on disk already holds the value's row, with the value
    // before and the value sent. The program is this test run again, with the slot below.
    void killedBetweenSendingAndLogging() {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child runs this same test program, limited to the slot named in the arguments; the
        // variable lets that slot run instead of skipping.
        environment.insert("VRXLINK_TEST_KILL_CHILD", "1");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {"setParametersUntilKilled"});
        QVERIFY(child.waitForReadyRead(20000));
        QString folder, sim;
        // Reads the child's lines until both FOLDER and SIM are known, waiting up to 20 s for more
        // output each time none is buffered.
        while (folder.isEmpty() || sim.isEmpty()) {
            const QString line = QString::fromUtf8(child.readLine()).trimmed();
            if (line.startsWith("FOLDER="))
                folder = line.mid(7);
            else if (line.startsWith("SIM="))
                sim = line.mid(4);
            else if (!child.canReadLine() && !child.waitForReadyRead(20000))
                QFAIL("the program did not say where it works");
        }
        // The killed child cannot stop its simulator, so the guard ends it by process id and
        // removes the child's folder, whatever the outcome.
        const auto cleanUp = qScopeGuard([&] {
            if (const qint64 pid = sim.toLongLong(); pid > 0)
                ::kill(pid_t(pid), SIGTERM);
            QDir(folder).removeRecursively();
        });
        QFile transcript(folder + "/transcript.bin");
        QElapsedTimer waited;
        waited.start();
        // Polled every millisecond, for up to 20 s, until the simulator's transcript holds the
        // value.
        while (!(transcript.open(QIODevice::ReadOnly) &&
                 transcript.readAll().contains("FlowCal=1.02"))) {
            transcript.close();
            QVERIFY2(waited.elapsed() < 20000, "the value never reached the unit");
            QTest::qSleep(1);
        }
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(5000));
        // A process ended by a signal counts as a crash exit.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const StrictCsv log = ReadCsvStrictly(
            ReadWholeFile((folder + "/CalData/00099.csv").toStdString()).value_or(""));
        QVERIFY2(log.Error.empty(), log.Error.c_str());
        QCOMPARE(log.Rows.size(), size_t(2));
        QCOMPARE(std::vector<std::string>(log.Rows[1].begin() + 4, log.Rows[1].end()),
                 (std::vector<std::string>{"FlowCal", "1.025", "1.02", ""}));
    }
    // The program killed above: sets a value on a slow unit, after saying where it works.
    void setParametersUntilKilled() {
        if (qEnvironmentVariableIsEmpty("VRXLINK_TEST_KILL_CHILD"))
            QSKIP("run by killedBetweenSendingAndLogging as a program of its own");
        // Allocated and never deleted, so no destructor runs before the kill.
        auto* rig = new CalRig({"--fast", "--fault", "slow", "--delay", "150"}); // never ended
        rig->fillFromUnit();
        typeNewValue(*rig->window, rig->row("FlowCal"), "1.02");
        // ExeDir ends with a separator, which substr drops. The flush lets the parent read both
        // lines before the blocking trigger starts.
        std::printf("FOLDER=%s\nSIM=%lld\n", ExeDir.substr(0, ExeDir.size() - 1).c_str(),
                    static_cast<long long>(rig->unit->ProcessId()));
        std::fflush(stdout);
        rig->window->actSet->trigger();
        // qWait keeps events flowing so the exchange runs until the parent's kill.
        QTest::qWait(60000); // killed long before
    }

    // A log that is there but cannot be read is never replaced by one holding only the new
    // row: the value is not sent and the person is told why.
    void anUnreadableLogStopsTheChangeAndStaysWhole_data() {
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("a folder where the log is") << true;
        QTest::newRow("another account's log, mode 0600") << false;
    }
    void anUnreadableLogStopsTheChangeAndStaysWhole() {
        QFETCH(bool, folderInItsPlace);
        CalRig rig;
        rig.fillFromUnit();
        const QString logPath = QString::fromStdString(ExeDir + "CalData/00099.csv");
        // The path in the local 8-bit encoding, for the POSIX calls below.
        const QByteArray encodedLog = QFile::encodeName(logPath);
        QDir().mkpath(QString::fromStdString(ExeDir + "CalData"));
        const QByteArray kept = "Time,Login,Model,Serial,Parameter,Before,Sent,After\r\n"
                                "2026-01-01T00:00:00+00:00,x,VELA,00099,FlowCal,1,2,2\r\n";
        if (folderInItsPlace) {
            // A directory at the log's path makes the log unreadable as a file.
            QVERIFY(QDir().mkpath(logPath));
        } else {
            writeFile(logPath, kept);
            // The superuser can give the log away; an ordinary account makes its own unreadable.
            const bool givenAway = ::chown(encodedLog.constData(), 65534, 65534) == 0;
            QCOMPARE(::chmod(encodedLog.constData(), givenAway ? 0600 : 0), 0);
        }
        {
            // Every check that needs the log unreadable runs inside this block, while asUser
            // exists.
            const TFileRightsAsUser asUser;
            QVERIFY2(!QFile(logPath).open(QIODevice::ReadOnly), "the log can still be read");
            typeNewValue(*rig.window, rig.row("FlowCal"), "1.02");
            // The transcript is taken before the set so the check below proves no bytes went out.
            const QByteArray before = rig.received();
            rig.window->actSet->trigger();
            QCOMPARE(rig.received(), before);
            // One task box only, with "calibration log" in its content or instruction.
            QCOMPARE(rig.env.dialogs.tasks().size(), size_t(1));
            QVERIFY2(QString::fromStdString(rig.env.dialogs.tasks()[0].task.content +
                                            rig.env.dialogs.tasks()[0].task.instruction)
                         .contains("calibration log"),
                     rig.env.dialogs.tasks()[0].task.content.c_str());
            // A restore is held the same way.
            rig.env.dialogs.taskAnswers = {kFirstButtonResult};
            const QByteArray beforeRestore = rig.received();
            rig.window->actResetCal->trigger();
            QCOMPARE(rig.received(), beforeRestore);
        }
        // The log must be left as it was: the folder still a folder, or the file's bytes unchanged
        // once it is readable again.
        if (folderInItsPlace) {
            QVERIFY(QFileInfo(logPath).isDir());
        } else {
            QCOMPARE(::chmod(encodedLog.constData(), 0600), 0);
            QFile file(logPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), kept);
        }
    }

    // Commands typed in the terminal that change the calibration are logged before they go
    // out, as the calibration window logs its own, and completed with the value the unit
    // answers; other commands are not logged.
    void terminalCalibrationCommandsAreLogged_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("row"); // Parameter, Before, Sent, After; empty: no row
        // Sent keeps the letter case as typed. A refused value leaves After empty, restore and
        // reset have no Parameter or Before, and summary and show write no row at all.
        QTest::newRow("a calibration value")
            << "FlowCal=1.02" << QStringList{"FlowCal", "1.025", "1.02", "1.020"};
        QTest::newRow("any letter case")
            << "flowcal=1.03" << QStringList{"flowcal", "1.025", "1.03", "1.030"};
        QTest::newRow("a value the unit refuses")
            << "FlowCal=abc" << QStringList{"FlowCal", "1.025", "abc", ""};
        QTest::newRow("restore") << "restore" << QStringList{"", "", "restore", ""};
        QTest::newRow("reset") << "Reset" << QStringList{"", "", "Reset", ""};
        QTest::newRow("the summary is no change") << "summary" << QStringList{};
        QTest::newRow("show is no change") << "show" << QStringList{};
    }
    void terminalCalibrationCommandsAreLogged() {
        QFETCH(QString, typed);
        QFETCH(QStringList, row);
        CalRig rig;
        // The listing fetched first is where the Before value 1.025 comes from.
        QVERIFY(rig.link->QueryShow());
        CommandHistory history;
        TfrmVRXTalk talk(*rig.link, history);
        talk.show();
        QVERIFY(QTest::qWaitForWindowExposed(&talk));
        talk.edtCmd->setText(typed);
        talk.btnSend->click();
        // The sent bytes hold the command in lower case whatever was typed, while the log keeps
        // the typed form.
        QTRY_VERIFY(rig.received().contains(typed.toLower().toLatin1() + "\r"));
        // The unit's answer shown is the end of the exchange the log waits for.
        QTRY_VERIFY(talk.ListBox1->count() > 0);
        const StrictCsv log =
            ReadCsvStrictly(ReadWholeFile(ExeDir + "CalData/00099.csv").value_or(""));
        if (row.isEmpty()) {
            QCOMPARE(log.Rows.size(), size_t(0));
            return;
        }
        QCOMPARE(log.Rows.size(), size_t(2));
        QStringList logged;
        for (size_t c = 4; c < log.Rows[1].size(); ++c)
            logged << QString::fromStdString(log.Rows[1][c]);
        QCOMPARE(logged, row);
        // Column 3 is the unit's serial.
        QCOMPARE(QString::fromStdString(log.Rows[1][3]), QString("00099"));
    }

    void theTerminalsResetButtonIsLogged() {
        CalRig rig;
        QVERIFY(rig.link->QueryShow());
        CommandHistory history;
        TfrmVRXTalk talk(*rig.link, history);
        talk.show();
        QVERIFY(QTest::qWaitForWindowExposed(&talk));
        auto* reset = talk.findChild<QToolButton*>("tbReset");
        QVERIFY(reset);
        reset->click();
        // The tool button sends "reset", and the log records it in the Sent column.
        QTRY_VERIFY(rig.received().contains("reset\r"));
        const StrictCsv log =
            ReadCsvStrictly(ReadWholeFile(ExeDir + "CalData/00099.csv").value_or(""));
        QCOMPARE(log.Rows.size(), size_t(2));
        QCOMPARE(log.Rows[1][6], std::string("reset"));
    }
};

// QTEST_MAIN supplies main() with a QApplication. The moc include is needed for the Q_OBJECT class
// declared in this .cpp.
QTEST_MAIN(CalibrateWindowTest)
#include "CalibrateWindowTest.moc"
