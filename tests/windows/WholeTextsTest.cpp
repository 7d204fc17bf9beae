// Every window in both languages and both themes, as an operator reads it: each label, grid
// cell and status line that shows a text shows all of it (the text's width against the room
// it is drawn in) and none ends in an ellipsis.
#include "LangBattery.h"
#include "StatusLine.h"
#include "TaskDialog.h"
#include "TestFiles.h"
#include "Theme.h"
#include "WindowTestEnv.h"
#include "fTalkCmds.h"
#include "fVRXAbout.h"
#include "fVRXCalibrate.h"
#include "fVRXConfig.h"
#include "fVRXJob.h"
#include "fVRXLink.h"
#include "fVRXSetBattery.h"
#include "fVRXSetRun.h"
#include "fVRXTalk.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Surrounding whitespace is trimmed first, so "Loading... " still counts; both the single ellipsis
// character and three full stops count as an ellipsis.
bool endsInEllipsis(const QString& text) {
    const QString t = text.trimmed();
    return t.endsWith(QChar(0x2026)) || t.endsWith("...");
}

// What the label shows: rich text is laid out by Qt's text engine and left to it; a
// mnemonic "&" is not drawn where the label has a buddy.
QString shownText(const QLabel* label) {
    QString text = label->text();
    // The lookahead removes an "&" only when another character follows that is not "&": "&Port"
    // becomes "Port", "&&Port" becomes "&Port", and a trailing "&" stays.
    if (label->buddy())
        text.remove(QRegularExpression("&(?=[^&])"));
    return text;
}

// Adds one problem per rule a label breaks rather than stopping at the first, so a label can be
// reported both for an ellipsis and for its width. Labels Qt may lay out as rich text are skipped,
// since their drawn width is not the plain string's advance.
void checkLabel(const QLabel* label, const QString& where, QStringList& problems) {
    const QString text = shownText(label);
    if (text.isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return;
    // The prefix from look, the object name and the quoted text, so each problem line names the
    // label it is about.
    const QString name = where + " " + label->objectName() + " \"" + text + "\"";
    if (endsInEllipsis(text))
        problems << name + " ends in an ellipsis";
    // The label's margin is taken off every side of the contents rectangle: 200 px of contents
    // with a margin of 4 leaves 192 px.
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    const QFontMetrics metrics(label->font());
    if (label->wordWrap()) {
        // A wrapped label never runs out sideways, so only the height the text needs at the
        // label's present width is compared; the width check below is not reached.
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            problems << QString("%1 needs %2 px of height, has %3")
                            .arg(name)
                            .arg(needed)
                            .arg(label->height());
        return;
    }
    // Each line of a multi-line text is measured on its own and the widest counts, with the indent
    // added: lines of 120 and 150 px with an indent of 6 need 156 px.
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line) + label->indent());
    if (widest > room.width())
        problems << QString("%1 needs %2 px, has %3").arg(name).arg(widest).arg(room.width());
}

// Every non-empty cell of every column is measured against that column's width, with the margin on
// both sides; the header text is reported with it to identify the column.
void checkGrid(const QTableWidget* grid, const QString& where, QStringList& problems) {
    // Qt keeps this far from a cell's sides when it draws the cell's text.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    for (int column = 0; column < grid->columnCount(); ++column) {
        const QTableWidgetItem* head = grid->horizontalHeaderItem(column);
        for (int row = 0; row < grid->rowCount(); ++row) {
            const QTableWidgetItem* item = grid->item(row, column);
            if (!item || item->text().isEmpty())
                continue;
            // Only an item given a font of its own carries FontRole data; the others are measured
            // in the grid's font.
            const QFont font = item->data(Qt::FontRole).isValid() ? item->font() : grid->font();
            // With a focus-frame margin of 2 the margin is 3, so a text 90 px wide needs 96 px.
            const int needed = QFontMetrics(font).horizontalAdvance(item->text()) + 2 * margin;
            // A cell that fits but ends in an ellipsis is reported too, with the same message.
            if (needed > grid->columnWidth(column) || endsInEllipsis(item->text()))
                problems << QString("%1 %2 row %3 \"%4\" (%5) needs %6 px, has %7")
                                .arg(where, grid->objectName())
                                .arg(row)
                                .arg(item->text(), head ? head->text() : QString())
                                .arg(needed)
                                .arg(grid->columnWidth(column));
        }
    }
}

// A push button's caption against the room the style leaves for it inside the button.
void checkButton(const QPushButton* button, const QString& where, QStringList& problems) {
    // The mnemonic "&" is removed by the same rule as for labels, so "&Save" is measured as
    // "Save".
    const QString text = QString(button->text()).remove(QRegularExpression("&(?=[^&])"));
    if (text.isEmpty())
        return;
    // The option takes its state, font and size from this button, so the style computes the
    // contents rectangle for this very button; its text keeps the "&".
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, button->fontMetrics().horizontalAdvance(line));
    if (widest > room.width())
        problems << QString("%1 %2 \"%3\" needs %4 px, has %5")
                        .arg(where, button->objectName(), text)
                        .arg(widest)
                        .arg(room.width());
}

// Every text the window shows that carries a value or a caption.
QStringList cutTexts(const QWidget* window, const QString& where) {
    // isVisibleTo(window) keeps only widgets that show while the window does, so hidden pages and
    // widgets are not measured; findChildren searches all descendants.
    QStringList problems;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisibleTo(window))
            checkLabel(label, where, problems);
    for (const QTableWidget* grid : window->findChildren<QTableWidget*>())
        if (grid->isVisibleTo(window))
            checkGrid(grid, where, problems);
    for (const QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isVisibleTo(window))
            checkButton(button, where, problems);
    return problems;
}

// One job record as KEY=VALUE lines, passed through recordText to the job window so every field
// shows a value to be measured.
const QStringList kLongJob = {"NAME=VRX TEST Air Sampling System",
                              "VERSION=1.2.01",
                              "SN=00099",
                              "DOWNLOADED=2009 21 JAN  18:15:54",
                              "PUMPTIME=0062:58",
                              "M3A=0.001",
                              "M3S=0.002",
                              "QSET=5.00",
                              "TEMPMIN=-12.5",
                              "TEMPMAX=18.2",
                              "TEMPAVG=18.1",
                              "BPMIN=752",
                              "BPMAX=1013.25",
                              "BPAVG=753",
                              "FLOWAVG=4.29",
                              "STARTDATE=09-21-JAN",
                              "STARTTIME=14:24:18",
                              "STOPDATE=09-21-JAN",
                              "STOPTIME=14:24:34",
                              "ET=0000:00",
                              "JOBCODE=J-17",
                              "FILTERID=QM2026-09",
                              "FINALWT=1.250",
                              "INITIALWT=1.000",
                              "JOBFILE=JOB0901210001.VLA"};

// The texts the battery window's status line shows.
const char* const kBatteryStatuses[] = {"rsPW-EstComm", "rsNoPort",   "rsInvPort",    "rsNoResp",
                                        "rsInvResp",    "rsNoChgReq", "rsPW-Setting", "rsPW-Verify",
                                        "rsSet",        "rsErrNotSet"};
} // namespace

// Every data row builds a fresh environment and main window in open and drops both in cleanup, so
// no window, setting or language carries over from one row to the next.
class WholeTextsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> m_env;
    // cleanup resets this before m_env, the reverse of the order in which open creates them.
    std::unique_ptr<TfrmVRXLink> m_main;

    // The settings are written before the main window exists, and the QCOMPARE checks that the
    // theme in them was the one taken up.
    void open(int language, int theme) {
        m_env = std::make_unique<WindowTestEnv>();
        // The main window reads the theme from the settings file when it is first shown.
        m_env->writeSettings("[Settings]\r\nTHEME=" + std::to_string(theme) + "\r\n");
        m_main = std::make_unique<TfrmVRXLink>();
        m_main->show();
        QCOMPARE(Config.Theme, theme);
        // The language is switched after the window is shown, and every window opened afterwards
        // takes its texts from this dispatcher.
        m_main->siLangDispatcher1.SetActiveLanguage(language);
    }
    // The window's cut texts; a picture of it too, in the folder WHOLE_TEXTS_SHOT_DIR names.
    QStringList look(QWidget* window, const QString& name) const {
        // Layouts asked for by a new text settle first, as on the screen.
        QCoreApplication::processEvents();
        // Pictures are saved only when the variable names a folder; runs of spaces and commas in
        // the whole path become "-", so "battery rsNoPort" in "english, teal" is saved as
        // battery-rsNoPort-english-teal.png.
        const QString shots = qEnvironmentVariable("WHOLE_TEXTS_SHOT_DIR");
        if (!shots.isEmpty())
            window->grab().save(QString("%1/%2-%3.png")
                                    .arg(shots, name, QTest::currentDataTag())
                                    .replace(QRegularExpression("[ ,]+"), "-"));
        // Each problem begins, for instance, with "battery rsNoPort (english, teal):", naming the
        // window and the data row.
        return cutTexts(window, QString("%1 (%2):").arg(name, QTest::currentDataTag()));
    }

private slots:
    // Runs after each data row, including one that failed.
    void cleanup() {
        m_main.reset();
        m_env.reset();
    }

    // Four rows: each language in each theme.
    void everyWindowShowsItsTextsWhole_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("theme");
        for (int language : {kLanguageEnglish, kLanguageSpanish})
            for (int theme : {kThemeTeal, kThemeBlue})
                QTest::addRow("%s, %s", language == kLanguageEnglish ? "english" : "spanish",
                              theme == kThemeTeal ? "teal" : "blue")
                    << language << theme;
    }
    void everyWindowShowsItsTextsWhole() {
        QFETCH(int, language);
        QFETCH(int, theme);
        open(language, theme);
        // Problems are collected across all windows and judged once at the end, so one run lists
        // every cut text.
        QStringList problems = look(m_main.get(), "main window");

        // Made on the heap with the main window as parent, so closing it leaves it to be deleted
        // with the main window in cleanup.
        auto* job = new TfrmJob(m_main.get());
        job->JobData.SetJobRecordText(recordText(kLongJob));
        job->show();
        problems << look(job, "job window");
        job->close();

        // The last argument supplies the port name; a fixed "COM1" gives the setup window the same
        // text in every row.
        TfrmVRXConfig setup(m_main.get(), m_main->SetupNeeds(), [] { return std::string("COM1"); });
        setup.show();
        problems << look(&setup, "setup");
        setup.hide();

        TDeviceOperations device = m_main->DeviceOperations();
        TfrmSetBattery battery(device, m_main->siLangDispatcher1, m_main.get());
        battery.show();
        // The battery table is put in the test's language, and each status is shown and measured
        // on its own, since the status line shows one at a time.
        TsiLang batteryTexts = MakeBatteryTable();
        batteryTexts.SetLanguage(language);
        for (const char* key : kBatteryStatuses) {
            ShowStatusLine(battery.lblStatus,
                           QString::fromStdString(batteryTexts.GetTextOrDefault(key)),
                           kStatusWorking);
            problems << look(&battery, QString("battery %1").arg(key));
        }
        battery.hide();

        TfrmVRXSetRun runSetup(device, m_main->siLangDispatcher1, m_main.get());
        runSetup.show();
        problems << look(&runSetup, "run setup");
        runSetup.hide();

        CommandHistory history;
        TfrmVRXTalk terminal(m_main->Link(), history, m_main.get());
        terminal.show();
        problems << look(&terminal, "terminal");
        terminal.hide();

        // The calibration grid with the unit's longest names, read from a parameter set.
        TfrmCalibrate calibration(m_main->Link(), m_main.get());
        calibration.show();
        // A parameter set with two entries is written, and the queued file answer hands its path
        // to the file dialog so actLoad reads it with nobody at the keyboard.
        const QString set = m_env->path("long.VPS");
        QFile file(set);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ChargerThreshold=600\r\nFlowCalibrationOffset=0.0125\r\n");
        file.close();
        m_env->dialogs.fileAnswers = {set.toStdString()};
        calibration.actLoad->trigger();
        // At least two rows show the file was read before the grid is measured.
        QVERIFY(calibration.sgData->rowCount() >= 2);
        problems << look(&calibration, "calibration");
        calibration.hide();

        TfrmTalkCmds commands(m_main.get());
        commands.show();
        problems << look(&commands, "command list");
        commands.hide();

        TfrmAbout about(m_main.get(), m_main->AboutNeeds());
        about.show();
        problems << look(&about, "about");
        about.hide();

        // A message box with a title, an instruction, a content line and three buttons, measured
        // like any other window.
        TaskDialogRequest request;
        request.title = "VRX Link";
        request.mainIcon = TaskIcon::Warning;
        request.instruction = "Job data has changed!";
        request.content = "The job data has been changed and not saved.";
        request.buttons = {"Save", "Discard", "Cancel"};
        TTaskDialog box(request, m_main.get());
        box.show();
        problems << look(&box, "message box");
        box.hide();

        // A single failure whose message lists every problem found, one per line.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
};

// Supplies main, which creates the application and runs every test slot with each of its data
// rows.
QTEST_MAIN(WholeTextsTest)
#include "WholeTextsTest.moc"
