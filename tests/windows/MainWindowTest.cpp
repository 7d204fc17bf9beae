/*
 * Drives the main window through Qt Test: each slot builds a fresh WindowTestEnv, shows a
 * TfrmVRXLink, and checks what its settings file, command-line switches, keys and mouse produce.
 * The env gives a folder for settings and data and records every dialog in env.dialogs, which the
 * tests read back to see what a command asked or reported. Data-driven slots pair a _data table
 * with a body that fetches one row per run. init clears the command-line switches before every
 * slot, so a switch set by one slot never reaches the next.
 */
#include "CmdLineRtns.h"
#include "CommandPanel.h"
#include "IniFile.h"
#include "PanelCaption.h"
#include "ScreenReader.h"
#include "StatusBar.h"
#include "TestFiles.h"
#include "WindowTestEnv.h"
#include "fVRXLink.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
// The named QLabel must exist among the window's children, because findChild returns null when no
// child has that name.
QString labelText(TfrmVRXLink& w, const char* name) {
    return w.findChild<QLabel*>(name)->text();
}

// What a label draws of its own, on white: its text without the background it stands on.
QImage textOnly(QLabel* label) {
    // ARGB32 at the label's own size, so two labels of equal size give images that compare pixel
    // by pixel.
    QImage image(label->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Passing DrawChildren alone leaves out DrawWindowBackground, so the palette's background is
    // not painted; two labels whose backgrounds differ still compare equal when their text pixels
    // match.
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The caller owns the shown window; in each slot it is declared after the env, so it is destroyed
// first and never outlives the env's folder or dialogs.
std::unique_ptr<TfrmVRXLink> showMainWindow() {
    auto w = std::make_unique<TfrmVRXLink>();
    w->show();
    return w;
}
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before every slot and every data row, so switches such as /factory or
    // -DEBUG set by one test never carry over.
    void init() { SetCmdLineArgs({}); }

    // With no settings file, port 0 is shown as "COM 0", panel 2 holds the version, the teal
    // banner is the one shown, and starting alone creates the JOBS folder.
    void startsWithDefaultsWithoutSettingsFile() {
        WindowTestEnv env;
        auto w = showMainWindow();
        auto* status = w->findChild<TStatusBar*>("AdvOfficeStatusBar1");
        QCOMPARE(status->PanelText(0), QString("COM 0"));
        QCOMPARE(status->PanelText(2), QString("1.1.0.3"));
        QCOMPARE(status->toolTip(), QString("Click for About"));
        QVERIFY(QDir(env.path("JOBS")).exists());
        QVERIFY(w->findChild<QWidget*>("imgTealBanner")->isVisible());
        QVERIFY(!w->findChild<QWidget*>("imgBlueBanner")->isVisible());
        QCOMPARE(w->windowTitle(), QString("VRX Link"));
        QCOMPARE(w->size(), QSize(442, 518));
        QVERIFY(labelText(*w, "lblDownload").startsWith("<U><B>Download</B></U><BR>Connect"));
        QVERIFY(labelText(*w, "lblClose").contains("Close and Exit program."));
        // Exactly seven TCommandPanel children, one per command on the window.
        QCOMPARE(w->findChildren<TCommandPanel*>().size(), 7);
    }

    // What a screen reader announces: the command panels' texts without their markup, in
    // the language the window shows at that moment, and the status bar's port.
    void screenReaderReadsThePanelsInTheActiveLanguage() {
        WindowTestEnv env;
        auto w = showMainWindow();
        // Each entry is "objectName=announced text"; a panel's heading and description are split
        // by \n where the label has its line break, and StatusPanel0 carries the port, so it reads
        // the same in both lists.
        const QStringList english = {
            "lblSetup=Setup/Configuration\nDefine data file naming convention, set default data "
            "values, select communications port and language setting.",
            "lblClose=Close\nClose and Exit program.", "StatusPanel0=COM 0"};
        const QStringList spanish = {
            "lblSetup=Disposici\u00f3n/Configuraci\u00f3n\nDefina a la convenci\u00f3n de "
            "nombramiento del fichero de datos, fije los valores de datos del defecto, el puerto "
            "de comunicaciones selecto y el ajuste de la lengua.",
            "lblClose=Cierre\nPrograma del cierre y de la salida.", "StatusPanel0=COM 0"};
        CheckNamesFollowTheLanguage(w.get(), w->siLangDispatcher1, english, spanish);
    }

    // Each row's settings are written before the window is built; the other columns are the
    // expected port panel, whether the blue banner shows, whether Spanish texts show and whether
    // the JOBS folder exists.
    void showStepsFollowTheSettings_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("blueBanner");
        QTest::addColumn<bool>("spanish");
        QTest::addColumn<bool>("jobsFolder");
        // PORT=3 shows as "COM 3"; THEME=1 swaps the teal banner for the blue one.
        QTest::newRow("port and blue theme") << "[Settings]\nPORT=3\nTHEME=1\n"
                                             << "COM 3" << true << false << true;
        QTest::newRow("spanish") << "[Settings]\nLANGUAGE=1\n"
                                 << "COM 0" << false << true << true;
        // Only 0 and 1 are languages, so LANGUAGE=2 leaves every text in English.
        QTest::newRow("language out of range stays english") << "[Settings]\nLANGUAGE=2\n"
                                                             << "COM 0" << false << false << true;
        // A theme number the window does not know keeps the teal banner rather than showing none.
        QTest::newRow("unknown theme keeps teal") << "[Settings]\nTHEME=7\n"
                                                  << "COM 0" << false << false << true;
        // A JOBDIR of only blanks makes the window create no JOBS folder, unlike the rows without
        // JOBDIR.
        QTest::newRow("blank data folder creates nothing") << "[Settings]\nJOBDIR=   \n"
                                                           << "COM 0" << false << false << false;
    }
    void showStepsFollowTheSettings() {
        QFETCH(QString, settings);
        QFETCH(QString, status);
        QFETCH(bool, blueBanner);
        QFETCH(bool, spanish);
        QFETCH(bool, jobsFolder);
        WindowTestEnv env;
        env.writeSettings(settings.toStdString());
        auto w = showMainWindow();
        QCOMPARE(w->findChild<TStatusBar*>("AdvOfficeStatusBar1")->PanelText(0), status);
        QCOMPARE(w->findChild<QWidget*>("imgBlueBanner")->isVisible(), blueBanner);
        // The two banners are exclusive: whichever the theme picks is visible and the other
        // hidden.
        QCOMPARE(w->findChild<QWidget*>("imgTealBanner")->isVisible(), !blueBanner);
        // The Spanish title ends in a blank and is compared exactly as the window sets it.
        QCOMPARE(w->windowTitle(), spanish ? QString("Acoplamiento de VRX ") : QString("VRX Link"));
        QCOMPARE(labelText(*w, "lblHelp").contains("Ayuda y explainations"), spanish);
        QCOMPARE(w->actDownload->text(),
                 spanish ? QString("Transferencia directa") : QString("Download"));
        QCOMPARE(w->findChild<QWidget*>("AdvOfficeStatusBar1")->toolTip(),
                 spanish ? QString("Tecleo para alrededor") : QString("Click for About"));
        QCOMPARE(QDir(env.path("JOBS")).exists(), jobsFolder);
    }

    // The opened name is what the Document request carries; an empty name means the Plain error is
    // expected instead.
    void helpOpensTheFileOfTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("opened");
        QTest::newRow("english") << 0 << "en help.pdf";
        // The quotes in the settings keep the leading blank, so " es.pdf" reaches the request
        // unchanged.
        QTest::newRow("spanish") << 1 << " es.pdf";
        // LANGUAGE=2 selects neither key, so no help file is defined.
        QTest::newRow("out of range") << 2 << "";
    }
    void helpOpensTheFileOfTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, opened);
        WindowTestEnv env;
        env.writeSettings("[Settings]\nLANGUAGE=" + std::to_string(language) +
                          "\n[Help]\nENGLISH=\"en help.pdf\"\nSPANISH=\" es.pdf\"\n");
        // Both files exist, so only the language decides which one is asked for.
        writeFile(env.path("en help.pdf"), "%PDF");
        writeFile(env.path(" es.pdf"), "%PDF");
        auto w = showMainWindow();
        QTest::keyClick(w.get(), Qt::Key_H, Qt::ControlModifier);
        // Every row produces exactly one dialog: either the Document request or the Plain error,
        // never both.
        QCOMPARE(env.dialogs.shown.size(), size_t(1));
        const ShownDialog& d = env.dialogs.shown[0];
        if (opened.isEmpty()) {
            QCOMPARE(d.kind, ShownDialog::Kind::Plain);
            QCOMPARE(d.text, std::string("ERROR: Help File Not Defined!"));
        } else {
            QCOMPARE(d.kind, ShownDialog::Kind::Document);
            QCOMPARE(QString::fromStdString(d.text), opened);
        }
    }

    // A file is checked before the desktop is asked, which only says whether its launcher
    // started; a web address goes to the desktop as it stands.
    void helpThatCannotBeShownShowsAnError_data() {
        // setting is the ENGLISH help value, launcherStarts is what the recorded launcher answers,
        // and shown is whether help opened without an error box.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("launcherStarts");
        QTest::addColumn<bool>("shown");
        QTest::newRow("missing file") << "missing.html" << true << false;
        // A folder is not a file, so it is refused before the desktop is asked.
        QTest::newRow("a folder") << "JOBS" << true << false;
        QTest::newRow("file the launcher cannot show") << "guide.html" << false << false;
        QTest::newRow("file") << "guide.html" << true << true;
        QTest::newRow("web address") << "https://example.org/guide" << true << true;
        QTest::newRow("web address the launcher cannot show")
            << "https://example.org/guide" << false << false;
    }
    void helpThatCannotBeShownShowsAnError() {
        QFETCH(QString, setting);
        QFETCH(bool, launcherStarts);
        QFETCH(bool, shown);
        WindowTestEnv env;
        env.writeSettings("[Help]\nENGLISH=" + setting.toStdString() + "\n");
        // guide.html is written in every row; missing.html never is.
        writeFile(env.path("guide.html"), "<html></html>");
        // Tells the recorded dialogs whether a Document request reports its launcher as started.
        env.dialogs.documentOpens = launcherStarts;
        auto w = showMainWindow();
        w->actHelp->trigger();
        const auto tasks = env.dialogs.tasks();
        // An error task appears only when help could not be shown, and then only one.
        QCOMPARE(tasks.size(), size_t(shown ? 0 : 1));
        if (!shown) {
            QCOMPARE(tasks[0].task.instruction, std::string("Unable To Show Help File!"));
            QCOMPARE(tasks[0].task.mainIcon, TaskIcon::Error);
        }
        // True for a web address or an existing file, the two cases the desktop is asked about;
        // e.g. "guide.html" with a launcher that fails gives one Document request and then the
        // error, while "missing.html" gives the error alone.
        const bool fileChecked = setting.contains("://") || QFileInfo(setting).isFile();
        const auto asked = std::count_if(
            env.dialogs.shown.begin(), env.dialogs.shown.end(),
            [](const ShownDialog& d) { return d.kind == ShownDialog::Kind::Document; });
        QCOMPARE(asked, fileChecked ? 1 : 0);
    }

    // action is the objectName of the one QAction the key must trigger; empty means none may
    // trigger.
    void hotKeysRunTheirCommands_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("action");
        // Modifiers are kept as int to fit the int column and cast back to KeyboardModifiers at
        // the key click.
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("Ctrl+D") << int(Qt::Key_D) << ctrl << "actDownload";
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl << "actOpen";
        // Ctrl+C triggers setup just as Ctrl+S does, not a copy.
        QTest::newRow("Ctrl+C is setup, not copy") << int(Qt::Key_C) << ctrl << "actSetup";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << "actSetup";
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << ctrl << "actRun";
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << ctrl << "actBattery";
        QTest::newRow("Ctrl+Shift+T") << int(Qt::Key_T) << ctrlShift << "actTalk";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << "actClose";
        // Shift does not stop Esc from closing, unlike Ctrl in the next row.
        QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << "actClose";
        // An extra modifier prevents a match: Ctrl+Esc, Ctrl+Shift+D and Ctrl+Alt+D trigger
        // nothing.
        QTest::newRow("Ctrl+Esc does nothing") << int(Qt::Key_Escape) << ctrl << "";
        QTest::newRow("Ctrl+Shift+D does nothing") << int(Qt::Key_D) << ctrlShift << "";
        QTest::newRow("Ctrl+Alt+D does nothing")
            << int(Qt::Key_D) << int(ctrl | Qt::AltModifier) << "";
        // Ctrl+Shift+K calibrates only with /factory, and init has cleared every switch.
        QTest::newRow("Ctrl+Shift+K without FACTORY") << int(Qt::Key_K) << ctrlShift << "";
    }
    void hotKeysRunTheirCommands() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, action);
        WindowTestEnv env;
        auto w = showMainWindow();
        QList<QAction*> actions = w->findChildren<QAction*>();
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        // One spy per action, so a key that triggers the wrong action, or a second one, fails the
        // count below.
        for (QAction* a : actions)
            spies.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
        // Commands whose windows are modal would wait for a person: close them at once.
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        // Sent to a child label rather than to the window itself, so the keys must work while a
        // child has the focus.
        QTest::keyClick(w->findChild<QWidget*>("lblDownload"), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        for (int i = 0; i < actions.size(); ++i)
            QCOMPARE(spies[i]->count(), actions[i]->objectName() == action ? 1 : 0);
        // Only actClose may hide the window.
        QCOMPARE(w->isVisible(), action != "actClose");
        // A key that runs no command must not show any dialog either.
        if (action.isEmpty())
            QVERIFY(env.dialogs.shown.empty());
    }

    void factorySwitchEnablesCalibrate() {
        WindowTestEnv env;
        // The switch is set before the window is built, so the window sees /factory from the
        // start.
        SetCmdLineArgs({"/factory"});
        auto w = showMainWindow();
        QSignalSpy cal(w->actCal, &QAction::triggered);
        QTest::keyClick(w.get(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(cal.count(), 1);
    }

    // Lines are joined with \r; the base list is always shown, a debug switch adds the
    // communications line, and /factory adds Calibrate.
    void hotKeyListFollowsTheSwitches_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("text");
        const QString base = "HELP\rCtrl-Shift-Q - Show Data Received\rCtrl-Shift-J - Create Test "
                             "Job\rCtrl-Shift-T - VRXTalk\rCtrl-L - Job Library";
        QTest::newRow("none") << QStringList{} << base;
        // A switch matches with "-" or "/" and in either case: "-DEBUG" here and "/debug" below
        // both add the same line.
        QTest::newRow("debug") << QStringList{"-DEBUG"}
                               << base + "\rCtrl-Shift-C - Show Communications Info";
        // The switches come as /factory then /debug, yet the debug line comes first: the list
        // keeps its own order.
        QTest::newRow("both") << QStringList{"/factory", "/debug"}
                              << base + "\rCtrl-Shift-C - Show Communications Info"
                                        "\rCtrl-Shift-K - Calibrate";
    }
    void hotKeyListFollowsTheSwitches() {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        WindowTestEnv env;
        // SetCmdLineArgs takes std::string, so each QString is converted.
        std::vector<std::string> argv;
        for (const QString& a : args)
            argv.push_back(a.toStdString());
        SetCmdLineArgs(argv);
        auto w = showMainWindow();
        QTest::keyClick(w.get(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        // Comparing the whole vector requires exactly one plain message, the list.
        QCOMPARE(env.dialogs.plainMessages(), std::vector<std::string>{text.toStdString()});
    }

    void pressingAPanelLooksPressedAndRunsOnRelease() {
        WindowTestEnv env;
        auto w = showMainWindow();
        auto* panel = w->findChild<TCommandPanel*>("pnlOpen");
        QSignalSpy open(w->actOpen, &QAction::triggered);
        // Pressing the label marks the panel pressed but runs nothing until the button is
        // released.
        QTest::mousePress(panel->Label(), Qt::LeftButton);
        QVERIFY(panel->Pressed());
        QCOMPARE(open.count(), 0);
        QTest::mouseRelease(panel->Label(), Qt::LeftButton);
        QVERIFY(!panel->Pressed());
        QCOMPARE(open.count(), 1);
        // A click on the icon is a press and release as well, so the command runs a second time.
        QTest::mouseClick(panel->Icon(), Qt::LeftButton);
        QCOMPARE(open.count(), 2);
    }

    // The panels' captions are laid out once and painted from that layout: each must show
    // exactly what a rich-text label of the same text, font and size shows, in each language.
    void captionsShowWhatARichTextLabelShows() {
        WindowTestEnv env;
        auto w = showMainWindow();
        // The captions change with the language, so each language's layout is checked separately.
        for (int language : {kLanguageEnglish, kLanguageSpanish}) {
            w->siLangDispatcher1.SetActiveLanguage(language);
            for (TCommandPanel* panel : w->findChildren<TCommandPanel*>()) {
                TPanelCaption* caption = panel->Label();
                // The label is given the caption's text format, wrapping, alignment, font, palette
                // and size, so any difference in pixels comes from how the caption lays out or
                // paints its text.
                QLabel label;
                label.setTextFormat(Qt::RichText);
                label.setWordWrap(true);
                label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                label.setFont(caption->font());
                label.setPalette(caption->palette());
                label.setText(caption->text());
                // At the caption's size both wrap at the same width.
                label.resize(caption->size());
                const QString where =
                    QString("%1, language %2").arg(caption->objectName()).arg(language);
                QVERIFY2(textOnly(caption) == textOnly(&label), qPrintable(where));
                // Equal heights for the caption's width keep the panel's layout the same as a
                // label would give.
                QCOMPARE(caption->heightForWidth(caption->width()),
                         label.heightForWidth(caption->width()));
            }
        }
    }

    void closingRemembersThePosition() {
        WindowTestEnv env;
        env.writeSettings("[Help]\nENGLISH=keep.pdf\n");
        {
            auto w = showMainWindow();
            w->move(37, 41);
            w->close();
        }
        // Closing rewrites the settings file; the Help key written before must survive alongside
        // the new MainForm keys.
        const IniFile ini(ReadWholeFile(SettingsFilePath()).value());
        QCOMPARE(ini.ReadString("Help", "ENGLISH", ""), std::string("keep.pdf"));
        QVERIFY(ini.Read("MainForm", "NormalPos").has_value());
        QCOMPARE(ini.ReadInteger("MainForm", "ShowCmd", 0), 1);
        // A new window starts at the point saved by the close above.
        auto again = showMainWindow();
        QCOMPARE(again->pos(), QPoint(37, 41));
    }

    // The saved NormalPos carries PixelsPerInch=1; the window ignores it and keeps the place given
    // by move.
    void positionFromAnotherResolutionIsIgnored() {
        WindowTestEnv env;
        env.writeSettings(
            "[MainForm]\nFlags=0\nShowCmd=1\nNormalPos=5,6,447,524\nPixelsPerInch=1\n");
        // Moved before show, so a restore during show would override the move and fail the check.
        TfrmVRXLink w;
        w.move(100, 120);
        w.show();
        QCOMPARE(w.pos(), QPoint(100, 120));
    }
};

// QTEST_MAIN gives the program a main that builds the QApplication and runs the slots in order.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
