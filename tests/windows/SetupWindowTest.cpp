/*
 * Tests for the Setup/Configuration window, run against a scratch settings folder that
 * WindowTestEnv provides. SetupFixture writes the settings the test asks for, shows the main
 * window, and opens a Setup window over it with a fixed port list. Tests then type into its
 * controls, leave it by Esc, Cancel or the close box, or save it with Ctrl+S or the save button.
 * Results are read from three places: the global Config, the settings file re-read through
 * IniFile, and the dialogs recorded in env.dialogs, whose answers are queued before the action
 * that shows them. Tests that open Setup through the main window's Ctrl+C command get a modal
 * window, so their checks run in a zero-delay timer queued before the key press and executed
 * inside the modal loop.
 */
#include "CaptionPanel.h"
#include "Cp1252.h"
#include "IniFile.h"
#include "LangControlNames.h"
#include "LangMainWindow.h"
#include "LangSetup.h"
#include "StatusBar.h"
#include "Theme.h"
#include "WindowTestEnv.h"
#include "fVRXConfig.h"
#include "fVRXLink.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {
// The port lister's answer: newline-separated names. COM7 is absent so tests can configure a port
// the system does not offer. COM34 sorts after COM7 by number but before it as text.
const char* const kPorts = "COM1\nCOM3\nCOM34\n";

// Writes the program folder where the text has "<exe>". The code treats ExeDir as ending in a
// separator. "<exe>/" is replaced first so the separator is not doubled, and a bare "<exe>" then
// gets the folder without its last character. With ExeDir "/t/", "<exe>/JOBS" becomes "/t/JOBS"
// and "<exe>" becomes "/t".
QString withProgramFolder(QString text) {
    const QString folder = QString::fromStdString(ExeDir);
    return text.replace("<exe>/", folder).replace("<exe>", folder.chopped(1));
}

// The main window shown on the settings the test wrote, and a Setup window over it.
struct SetupFixture {
    // Declared first so it is destroyed last, after both windows are gone.
    WindowTestEnv env;
    std::unique_ptr<TfrmVRXLink> main;
    // Declared after main so it is destroyed first. The Setup window's parent is main, and
    // deleting main first would also delete this child under the unique_ptr.
    std::unique_ptr<TfrmVRXConfig> setup;

    // With empty settings no file is written, and the environment's defaults apply.
    explicit SetupFixture(const std::string& settings = {}) {
        // "<exe>" in the settings stands for the program folder of this test.
        if (!settings.empty())
            env.writeSettings(withProgramFolder(QString::fromStdString(settings)).toStdString());
        main = std::make_unique<TfrmVRXLink>();
        main->show();
        // The main window must exist before Setup, which takes its SetupNeeds(). The lambda stands
        // in for the system's port list with kPorts.
        setup = std::make_unique<TfrmVRXConfig>(main.get(), main->SetupNeeds(),
                                                [] { return std::string(kPorts); });
        // Shown, not executed modally, so the test keeps control right after construction.
        setup->show();
    }
    template <typename T> T* control(const char* name) const {
        T* found = setup->findChild<T*>(name);
        // A missing control stops the whole run here rather than as a null dereference in a later
        // step.
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // An unreadable or absent settings file reads as an empty string.
    std::string settingsFile() const { return ReadWholeFile(SettingsFilePath()).value_or(""); }
    IniFile savedSettings() const { return IniFile(settingsFile()); }
};

// The three ways a user can leave the window without saving.
enum class Leave { Esc, CancelButton, CloseBox };

void leave(TfrmVRXConfig& w, Leave how) {
    switch (how) {
    case Leave::Esc:
        // Esc goes to a field inside the window, the way it arrives while a user is typing, rather
        // than to the window itself.
        QTest::keyClick(w.findChild<QLineEdit*>("edtSiteName"), Qt::Key_Escape);
        break;
    case Leave::CancelButton:
        // AdvSmoothButton2 is the button these tests use as Cancel.
        QTest::mouseClick(w.findChild<QWidget*>("AdvSmoothButton2"), Qt::LeftButton);
        break;
    case Leave::CloseBox:
        // close() runs the window's close handling, as the title bar's close box does.
        w.close();
        break;
    }
}

void typeInto(QLineEdit* field, const QString& text) {
    // Cleared first so the field holds only the new text.
    field->clear();
    // Qt Test types ASCII keys only; other letters arrive as an input method gives them.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
    // Key clicks go through the same key handling a user's typing does. Non-ASCII text is inserted
    // in one piece instead.
    if (ascii)
        QTest::keyClicks(field, text);
    else
        field->insert(text);
}

} // namespace

// Registers Leave with Qt's meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(Leave)

class SetupWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheSettingsInItsControls() {
        // Every stored value is set so each control can be checked against it.
        SetupFixture f("[Job File]\nPREFIX=RUN\nBASE=ddmmmyy\nSUFFIX=999\n[Defaults]\n"
                       "SITENAME=North Gate\n[Settings]\nLANGUAGE=0\nPORT=3\nTHEME=1\n");
        QCOMPARE(f.setup->windowTitle(), QString("Setup/Configuration"));
        QCOMPARE(f.setup->size(), QSize(503, 463));
        QCOMPARE(f.control<QLineEdit>("edtJobFilePrefix")->text(), QString("RUN"));
        // The lower-case stored pattern selects the upper-case list entry.
        QCOMPARE(f.control<QComboBox>("cbJobFileBase")->currentText(), QString("DDMMMYY"));
        QCOMPARE(f.control<QComboBox>("cbJobFileSuffix")->currentText(), QString("999"));
        QCOMPARE(f.control<QLineEdit>("edtSiteName")->text(), QString("North Gate"));
        QCOMPARE(f.control<QComboBox>("cbLang")->currentText(), QString("English"));
        // No JOBDIR is stored, so the default folder shows relative to the program folder.
        QCOMPARE(f.control<QLineEdit>("edtDir")->text(), QString("JOBS"));
        QCOMPARE(f.control<QComboBox>("cbPort")->currentText(), QString("COM3"));
        QCOMPARE(f.control<QComboBox>("cbTheme")->currentText(), QString("Office"));
        QCOMPARE(f.control<QComboBox>("cbJobFileBase")->count(), 12);
        QCOMPARE(f.control<QLineEdit>("edtJobFilePrefix")->maxLength(), 10);
        QCOMPARE(f.control<QLineEdit>("edtUser2")->maxLength(), 50);
        QCOMPARE(f.control<QLineEdit>("edtDir")->maxLength(), 255);
        QCOMPARE(f.control<TCaptionPanel>("pnlJobFileName")->Caption(), QString("  JOB FILE NAME"));
        QCOMPARE(f.control<TCaptionPanel>("pnlSystemSettings")->Caption(),
                 QString("  SYSTEM SETTINGS"));
        QCOMPARE(f.control<QWidget>("AdvSmoothButton1")->toolTip(),
                 QString("Save configuration changes and close."));
        // Filling the controls from the settings does not count as an edit.
        QVERIFY(!f.setup->Changed);
        // Every control named in the Setup language table exists, so each translated caption has a
        // target.
        for (const std::string& name : TableControlNames(MakeSetupTable()))
            QVERIFY2(f.setup->findChild<QObject*>(QString::fromStdString(name)), name.c_str());
    }

    void leavingWithoutEditsAsksNothingAndWritesNothing_data() {
        QTest::addColumn<Leave>("how");
        QTest::newRow("Esc") << Leave::Esc;
        QTest::newRow("Cancel") << Leave::CancelButton;
        QTest::newRow("close box") << Leave::CloseBox;
    }
    void leavingWithoutEditsAsksNothingAndWritesNothing() {
        QFETCH(Leave, how);
        // CRLF line ends and a key with blanks around it make any rewrite of the file show up in
        // the byte comparison at the end.
        const std::string settings = "[Settings]\r\nPORT=3\r\n[Odd]\r\nkey = spaced \r\n";
        SetupFixture f(settings);
        // A copy of the live settings, compared whole after leaving, so no field may change.
        const TConfigRecord before = Config;
        leave(*f.setup, how);
        QVERIFY(!f.setup->isVisible());
        // No question is shown because nothing was edited.
        QVERIFY(f.env.dialogs.shown.empty());
        QCOMPARE(f.settingsFile(), settings);
        QVERIFY(Config == before);
    }

    void leavingWithEditsAsksWhetherToSave_data() {
        QTest::addColumn<Leave>("how");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        // Three ways of leaving times three answers gives nine rows. The first button is Yes, the
        // next is No, and kDialogCancel is the question dismissed.
        for (const auto& [name, how] :
             {std::pair{"Esc", Leave::Esc}, std::pair{"Cancel", Leave::CancelButton},
              std::pair{"close box", Leave::CloseBox}}) {
            QTest::addRow("%s, Yes", name) << how << kFirstButtonResult << true;
            QTest::addRow("%s, No", name) << how << kFirstButtonResult + 1 << false;
            QTest::addRow("%s, dismissed", name) << how << kDialogCancel << false;
        }
    }
    void leavingWithEditsAsksWhetherToSave() {
        QFETCH(Leave, how);
        QFETCH(int, answer);
        QFETCH(bool, saved);
        SetupFixture f;
        // Blanks on both sides are typed so the saved value shows the trimming.
        typeInto(f.control<QLineEdit>("edtSiteName"), "  River Site ");
        QVERIFY(f.setup->Changed);
        // Queued before leaving because the question is shown during leave().
        f.env.dialogs.taskAnswers = {answer};
        leave(*f.setup, how);

        const auto tasks = f.env.dialogs.tasks();
        QCOMPARE(tasks.size(), size_t(1));
        const TaskDialogRequest& q = tasks[0].task;
        QCOMPARE(q.title, std::string("Setup/Configuration Changed"));
        QCOMPARE(q.mainIcon, TaskIcon::Question);
        QCOMPARE(q.instruction, std::string("Save Changes?"));
        QCOMPARE(q.content, std::string("The Setup/Configuration settings have changed.\n"
                                        "If you want to save the changes you made click Yes.\n"
                                        "To close without saving your changes click No."));
        QCOMPARE(q.buttons, (std::vector<std::string>{"Yes", "No"}));
        QCOMPARE(q.footer, std::string());

        QVERIFY(!f.setup->isVisible());
        // The fixture wrote no settings, so an unsaved site name stays empty.
        QCOMPARE(Config.SiteName, std::string(saved ? "River Site" : ""));
        // The "absent" default tells a missing key apart from an empty one.
        QCOMPARE(f.savedSettings().ReadString("Defaults", "SITENAME", "absent"),
                 std::string(saved ? "River Site" : "absent"));
    }

    // Setup takes only what it needs: a language tried switches the dispatcher it was given,
    // and leaving takes the stored language back and has the opener coloured again.
    void opensWithItsNeedsAloneAndGivesTheLanguageBack() {
        WindowTestEnv env;
        // A bare widget as opener shows that Setup depends only on the needs it is handed, not on
        // the main window.
        QWidget opener;
        TsiLangDispatcher languages;
        const TsiLang captions = MakeMainWindowTable();
        int themed = 0;
        // The third need is the recolour callback. Counting its calls shows whether leaving asked
        // the opener to re-theme.
        TfrmVRXConfig setup(&opener, TSetupNeeds{&languages, &captions, [&themed] { ++themed; }},
                            [] { return std::string(kPorts); });
        setup.show();
        // One step down in the language list moves from English to Spanish, and the dispatcher
        // switches at once.
        QTest::keyClick(setup.findChild<QComboBox*>("cbLang"), Qt::Key_Down);
        QCOMPARE(languages.ActiveLanguage(), kLanguageSpanish);
        env.dialogs.taskAnswers = {kFirstButtonResult + 1}; // do not save
        QTest::mouseClick(setup.findChild<QWidget*>("AdvSmoothButton2"), Qt::LeftButton);
        // Cancelling without saving puts the stored language back in the dispatcher.
        QCOMPARE(languages.ActiveLanguage(), kLanguageEnglish);
        QVERIFY(themed > 0);
        QCOMPARE(setup.parentWidget(), &opener);
    }

    void themeChangeThenCancelAndNoKeepsTheOldTheme() {
        SetupFixture f;
        auto* theme = f.control<QComboBox>("cbTheme");
        // One step down in the theme list previews the next theme in the Setup window only.
        QTest::keyClick(theme, Qt::Key_Down);
        QCOMPARE(theme->currentText(), QString("Office"));
        const QColor panel =
            f.control<QWidget>("pnlDefaultValues")->palette().color(QPalette::Window);
        QCOMPARE(panel, ThemeColors(kThemeBlue).panel);
        // The main window keeps its old banner while Setup previews.
        QVERIFY2(f.main->findChild<QWidget*>("imgTealBanner")->isVisible(),
                 "only the Setup window previews a theme");

        f.env.dialogs.taskAnswers = {kFirstButtonResult + 1};
        QTest::mouseClick(f.control<QWidget>("AdvSmoothButton2"), Qt::LeftButton);
        QCOMPARE(f.env.dialogs.tasks().size(), size_t(1));
        // Answering No keeps theme 0, the main window's teal banner, and no settings file at all,
        // since the fixture wrote none.
        QCOMPARE(Config.Theme, 0);
        QVERIFY(f.main->findChild<QWidget*>("imgTealBanner")->isVisible());
        QVERIFY(!f.main->findChild<QWidget*>("imgBlueBanner")->isVisible());
        QVERIFY(!QFile::exists(QString::fromStdString(SettingsFilePath())));
    }

    void saveStoresTheControls_data() {
        QTest::addColumn<QString>("settings");
        // An empty port leaves the list as the fixture opened it. With no stored port nothing is
        // selected, and 0 is stored.
        QTest::addColumn<QString>("port"); // chosen in the list; empty: left as opened
        QTest::addColumn<QString>("dir");
        QTest::addColumn<int>("storedPort");
        QTest::addColumn<QString>("storedDir");
        QTest::newRow("no port selected stores 0, JOBS its full path")
            << ""
            << ""
            << "JOBS" << 0 << "<exe>/JOBS";
        QTest::newRow("COM3 stores 3") << ""
                                       << "COM3"
                                       << "JOBS" << 3 << "<exe>/JOBS";
        QTest::newRow("two-digit port") << ""
                                        << "COM34"
                                        << "JOBS" << 34 << "<exe>/JOBS";
        QTest::newRow("trailing separator dropped") << ""
                                                    << ""
                                                    << "data/jobs/" << 0 << "<exe>/data/jobs";
        QTest::newRow("blanks around the folder trimmed") << ""
                                                          << ""
                                                          << "  data  " << 0 << "<exe>/data";
        QTest::newRow("dot steps resolved") << ""
                                            << ""
                                            << "./a/../b/." << 0 << "<exe>/b";
        QTest::newRow("empty box stores the program folder") << ""
                                                             << ""
                                                             << "" << 0 << "<exe>";
        QTest::newRow("full path kept, separator dropped")
            << ""
            << ""
            << "<exe>/sub/../outside/" << 0 << "<exe>/outside";
        // PORT=7 is not in kPorts, yet it is listed, can be chosen and is stored.
        QTest::newRow("configured port missing from the list is kept")
            << "[Settings]\nPORT=7\n"
            << "COM7"
            << "JOBS" << 7 << "<exe>/JOBS";
    }
    void saveStoresTheControls() {
        QFETCH(QString, settings);
        QFETCH(QString, port);
        QFETCH(QString, dir);
        QFETCH(int, storedPort);
        QFETCH(QString, storedDir);
        SetupFixture f(settings.toStdString());
        auto* ports = f.control<QComboBox>("cbPort");
        if (!port.isEmpty())
            ports->setCurrentIndex(ports->findText(port));
        // Substituted before typing, so full-path rows get the real program folder.
        typeInto(f.control<QLineEdit>("edtDir"), withProgramFolder(dir));
        QTest::keyClick(f.setup.get(), Qt::Key_S, Qt::ControlModifier);

        // cleanPath makes the expectation match the normalised path the save stores. For example,
        // "<exe>/sub/../outside/" is expected as the folder followed by "/outside".
        const QString expectedDir = QDir::cleanPath(withProgramFolder(storedDir));
        QCOMPARE(Config.Port, storedPort);
        QCOMPARE(QString::fromStdString(Config.JobDir), expectedDir);
        // Saving creates the data folder when it does not exist.
        QVERIFY(QDir(expectedDir).exists());
        QCOMPARE(f.savedSettings().ReadInteger("Settings", "PORT", -1), storedPort);
        QCOMPARE(QString::fromStdString(f.savedSettings().ReadString("Settings", "JOBDIR", "")),
                 expectedDir);
    }

    void portListKeepsNumberOrderWhenTheConfiguredPortIsMissing() {
        SetupFixture f("[Settings]\nPORT=7\n");
        auto* ports = f.control<QComboBox>("cbPort");
        QStringList items;
        for (int i = 0; i < ports->count(); ++i)
            items << ports->itemText(i);
        // COM7 goes in by number between COM3 and COM34, where text order would put it last.
        QCOMPARE(items, (QStringList{"COM1", "COM3", "COM7", "COM34"}));
        // Inserting the missing configured port is not an edit.
        QVERIFY(!f.setup->Changed);
    }

    void ctrlSSavesEveryFieldTrimmedAndCloses() {
        SetupFixture f("[Job File]\nBASE=NOT A PATTERN\n");
        // A stored pattern that matches no entry leaves the list with nothing selected.
        QCOMPARE(f.control<QComboBox>("cbJobFileBase")->currentIndex(), -1);
        typeInto(f.control<QLineEdit>("edtJobFilePrefix"), " AB ");
        typeInto(f.control<QLineEdit>("edtJobCode"), "J-1 ");
        // Ctrl+S is then sent to this field, so the shortcut works with focus inside a field.
        f.control<QLineEdit>("edtUser2")->setText(QString::fromUtf8("Pe\u00f1a"));
        QTest::keyClick(f.control<QLineEdit>("edtUser2"), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!f.setup->isVisible());
        QVERIFY(f.env.dialogs.shown.empty());
        const IniFile ini = f.savedSettings();
        QCOMPARE(ini.ReadString("Job File", "PREFIX", ""), std::string("AB"));
        // Nothing selected is stored as an empty pattern, not as an absent key.
        QCOMPARE(ini.ReadString("Job File", "BASE", "absent"), std::string(""));
        // No suffix was stored, so the list's default entry is saved.
        QCOMPARE(ini.ReadString("Job File", "SUFFIX", ""), std::string("9999"));
        QCOMPARE(ini.ReadString("Defaults", "JOBCODE", ""), std::string("J-1"));
        // The literal is split after \xf1 so that the "a" is not read as another hex digit of the
        // escape.
        QCOMPARE(ini.ReadString("Defaults", "USER2", ""), std::string("Pe\xf1"
                                                                      "a"));
        QCOMPARE(ini.ReadInteger("Settings", "THEME", -1), 0);
        QCOMPARE(ini.ReadInteger("Settings", "LANGUAGE", -1), 0);
    }

    void saveKeepsPortsSectionAndUnknownKeys() {
        // A [Ports] mapping, an unknown key and a [Help] section must all survive a save that
        // rewrites the file.
        const std::string settings = "[Ports]\r\nCOM7=/dev/serial/by-id/usb-x\r\n[Settings]\r\n"
                                     "FOO=bar\r\nPORT=1\r\n[Help]\r\nENGLISH=help.pdf\r\n";
        SetupFixture f(settings);
        typeInto(f.control<QLineEdit>("edtOperators"), "Ann");
        // AdvSmoothButton1 is the save button, whose tooltip is checked in the first test.
        QTest::mouseClick(f.control<QWidget>("AdvSmoothButton1"), Qt::LeftButton);
        const IniFile ini = f.savedSettings();
        QCOMPARE(ini.ReadString("Ports", "COM7", ""), std::string("/dev/serial/by-id/usb-x"));
        QCOMPARE(ini.ReadString("Settings", "FOO", ""), std::string("bar"));
        QCOMPARE(ini.ReadString("Help", "ENGLISH", ""), std::string("help.pdf"));
        QCOMPARE(ini.ReadString("Defaults", "OPERATORS", ""), std::string("Ann"));
        QCOMPARE(ini.ReadInteger("Settings", "PORT", 0), 1);
    }

    void ctrlHDoesNothing() {
        SetupFixture f;
        auto* site = f.control<QLineEdit>("edtSiteName");
        typeInto(site, "abc");
        // Ctrl+H neither deletes a character nor triggers anything else.
        QTest::keyClick(site, Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(site->text(), QString("abc"));
        QVERIFY(f.setup->isVisible());
        QVERIFY(f.env.dialogs.shown.empty());
    }

    void ctrlEscDoesNotLeave() {
        SetupFixture f;
        // Only a plain Esc leaves; Ctrl+Esc keeps the window open.
        QTest::keyClick(f.control<QLineEdit>("edtSiteName"), Qt::Key_Escape, Qt::ControlModifier);
        QVERIFY(f.setup->isVisible());
    }

    void failedSaveShowsTheErrorAndStaysOpen() {
        SetupFixture f;
        // A folder at the settings file's path makes writing the file fail.
        QVERIFY(QDir().mkdir(QString::fromStdString(SettingsFilePath())));
        typeInto(f.control<QLineEdit>("edtSiteName"), "x");
        QTest::keyClick(f.setup.get(), Qt::Key_S, Qt::ControlModifier);
        const auto tasks = f.env.dialogs.tasks();
        QCOMPARE(tasks.size(), size_t(1));
        QCOMPARE(tasks[0].task.mainIcon, TaskIcon::Error);
        QVERIFY(QString::fromStdString(tasks[0].task.instruction).startsWith("Unable to write to"));
        QVERIFY(f.setup->isVisible());
        // The edit still counts as unsaved, so leaving will ask again.
        QVERIFY(f.setup->Changed);
    }

    // "No" after a failed save leaves nothing of the edits in the live settings.
    void failedSaveThenLeavingWithoutSavingKeepsTheOldSettings() {
        SetupFixture f("[Defaults]\nSITENAME=Old yard\n[Settings]\nPORT=3\n");
        // The fixture wrote a file, so it is removed before the folder takes its path.
        QVERIFY(QFile::remove(QString::fromStdString(SettingsFilePath())));
        QVERIFY(QDir().mkdir(QString::fromStdString(SettingsFilePath())));
        typeInto(f.control<QLineEdit>("edtSiteName"), "New yard");
        QTest::keyClick(f.setup.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.env.dialogs.tasks().size(), size_t(1));
        f.env.dialogs.taskAnswers = {101}; // No: leave without saving
        leave(*f.setup, Leave::CancelButton);
        QVERIFY(!f.setup->isVisible());
        // The failed save did not carry the new site name or any other edit into Config.
        QCOMPARE(Config.SiteName, std::string("Old yard"));
        QCOMPARE(Config.Port, 3);
    }

    // Text pasted with a line break keeps its first line, so the settings file and job
    // records never get a line of it.
    void pastedLineBreaksAreCutInOneLineFields() {
        SetupFixture f;
        auto* site = f.control<QLineEdit>("edtSiteName");
        site->clear();
        site->setFocus();
        // The pasted text has CRLF breaks and lines that would read as a section and a key if they
        // reached the file.
        QGuiApplication::clipboard()->setText("North\r\n[Settings]\r\nPORT=9");
        QTest::keyClick(site, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(site->text(), QString("North"));
        QTest::keyClick(f.setup.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.savedSettings().ReadString("Defaults", "SITENAME", "?"), std::string("North"));
        // Save writes a port key anyway, so only the value 9 would show a leak from the paste.
        QVERIFY(f.settingsFile().find("PORT=9") == std::string::npos);
    }

    // Settings hold Windows-1252; the folder on disk has the UTF-8 name, once.
    void aDataFolderWithAccentsIsOneFolder() {
        SetupFixture f;
        typeInto(f.control<QLineEdit>("edtDir"), QString::fromUtf8("Datos año"));
        QTest::keyClick(f.setup.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(f.env.dialogs.shown.empty());
        // The stored path is the full folder in Windows-1252 bytes, while the folder on disk has
        // the UTF-8 name.
        QCOMPARE(f.savedSettings().ReadString("Settings", "JOBDIR", ""),
                 Utf8ToCp1252(ExeDir + "Datos año"));
        QVERIFY(QDir(f.env.path(QString::fromUtf8("Datos año"))).exists());
        // The next start makes no second folder from the stored bytes ("JOBS" is the one the
        // first start made for the default setting).
        f.setup.reset();
        f.main.reset();
        // A new main window reads the stored bytes and must find the existing folder rather than
        // make another.
        f.main = std::make_unique<TfrmVRXLink>();
        f.main->show();
        QCOMPARE(QDir(f.env.folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{QString::fromUtf8("Datos año"), "JOBS"}));
    }

    void namesWindows1252CannotHoldAreRefused_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("browsed");
        QTest::addColumn<QString>("instruction");
        // Folder names and prefixes with letters outside Windows-1252 are refused when typed or
        // browsed. A prefix with a slash is refused too.
        QTest::newRow("folder typed") << "edtDir" << QString::fromUtf8("Данные") << ""
                                      << "Folder Name Not Allowed";
        QTest::newRow("folder browsed")
            << ""
            << "" << QString::fromUtf8("/tmp/Данные") << "Folder Name Not Allowed";
        QTest::newRow("prefix") << "edtJobFilePrefix" << QString::fromUtf8("Ж") << ""
                                << "Job File Name Not Allowed";
        QTest::newRow("prefix with a slash") << "edtJobFilePrefix"
                                             << "a/b"
                                             << ""
                                             << "Job File Name Not Allowed";
    }
    void namesWindows1252CannotHoldAreRefused() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, browsed);
        QFETCH(QString, instruction);
        SetupFixture f("[Job File]\nPREFIX=JOB\n[Settings]\nJOBDIR=JOBS\n");
        if (!control.isEmpty()) {
            // The typed row is saved with Ctrl+S, and the refusal keeps the window open.
            typeInto(f.control<QLineEdit>(control.toLatin1()), typed);
            QTest::keyClick(f.setup.get(), Qt::Key_S, Qt::ControlModifier);
            QVERIFY(f.setup->isVisible());
        } else {
            // The folder dialog answers with the refused path, and the box keeps its old value.
            f.env.dialogs.folderAnswers = {browsed.toStdString()};
            QTest::mouseClick(f.control<QWidget>("btnBrowse"), Qt::LeftButton);
            QCOMPARE(f.control<QLineEdit>("edtDir")->text(), QString("JOBS"));
        }
        const auto tasks = f.env.dialogs.tasks();
        QCOMPARE(tasks.size(), size_t(1));
        QCOMPARE(QString::fromStdString(tasks[0].task.instruction), instruction);
        QCOMPARE(tasks[0].task.mainIcon, TaskIcon::Error);
        // Nothing of the refused entry reaches the file or the live settings.
        QCOMPARE(f.savedSettings().ReadString("Job File", "PREFIX", ""), std::string("JOB"));
        QCOMPARE(f.savedSettings().ReadString("Settings", "JOBDIR", ""), std::string("JOBS"));
        QCOMPARE(Config.Prefix, std::string("JOB"));
    }

    void anAccentedPrefixIsAllowed() {
        SetupFixture f;
        typeInto(f.control<QLineEdit>("edtJobFilePrefix"), QString::fromUtf8("Año"));
        QTest::keyClick(f.setup.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(f.env.dialogs.shown.empty());
        // The accented letter fits in Windows-1252, so it is stored as its single byte.
        QCOMPARE(f.savedSettings().ReadString("Job File", "PREFIX", ""), std::string("A\xF1o"));
    }

    void browseShowsTheChosenFolder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("chosen"); // empty: the dialog is cancelled
        QTest::addColumn<QString>("shown");
        // Columns: box text before browsing, the folder the dialog should open at, the folder
        // chosen, and the box text after.
        QTest::newRow("inside the program folder shows relative") << "JOBS"
                                                                  << "<exe>/JOBS"
                                                                  << "<exe>/data/2024"
                                                                  << "data/2024";
        QTest::newRow("elsewhere shows the full path") << ""
                                                       << ""
                                                       << "/srv/vrx-jobs"
                                                       << "/srv/vrx-jobs";
        // Sharing the program folder's text as a prefix does not make a path lie inside it.
        QTest::newRow("a name that only starts like the program folder is elsewhere")
            << ""
            << ""
            << "<exe>-old/x"
            << "<exe>-old/x";
        // The dialog opens at the resolved folder of the trimmed, normalised box text, yet
        // cancelling leaves the typed text as it was.
        QTest::newRow("cancelled leaves the box") << " up/../JOBS "
                                                  << "<exe>/JOBS"
                                                  << ""
                                                  << " up/../JOBS ";
    }
    void browseShowsTheChosenFolder() {
        QFETCH(QString, typed);
        QFETCH(QString, start);
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        SetupFixture f;
        auto* dir = f.control<QLineEdit>("edtDir");
        dir->setText(typed);
        // Reset after filling the box so the last check sees only what browsing changed.
        f.setup->Changed = false;
        // No answer queued means the folder dialog is cancelled.
        if (!chosen.isEmpty())
            f.env.dialogs.folderAnswers.push_back(withProgramFolder(chosen).toStdString());
        QTest::mouseClick(f.control<QWidget>("btnBrowse"), Qt::LeftButton);

        QCOMPARE(f.env.dialogs.shown.size(), size_t(1));
        const ShownDialog& d = f.env.dialogs.shown[0];
        QCOMPARE(d.kind, ShownDialog::Kind::Folder);
        QCOMPARE(d.text, std::string("Select location to save data files"));
        QCOMPARE(QString::fromStdString(d.file.initialDir), withProgramFolder(start));
        QCOMPARE(dir->text(), withProgramFolder(shown));
        // Only a chosen folder marks the window as edited.
        QCOMPARE(f.setup->Changed, !chosen.isEmpty());
    }

    void storedDataFolderShowsRelativeToTheProgramFolder_data() {
        QTest::addColumn<QString>("jobDir");
        QTest::addColumn<QString>("shown");
        QTest::newRow("inside") << "<exe>/JOBS"
                                << "JOBS";
        // The program folder itself shows as ".", and a relative setting shows unchanged.
        QTest::newRow("the program folder itself") << "<exe>"
                                                   << ".";
        QTest::newRow("elsewhere with .. steps") << "<exe>/../other/jobs"
                                                 << "../other/jobs";
        QTest::newRow("relative unchanged") << "../jobs"
                                            << "../jobs";
    }
    void storedDataFolderShowsRelativeToTheProgramFolder() {
        QFETCH(QString, jobDir);
        QFETCH(QString, shown);
        SetupFixture f("[Settings]\nJOBDIR=" + jobDir.toStdString() + "\n");
        QCOMPARE(f.control<QLineEdit>("edtDir")->text(), shown);
    }

    void setupCommandShowsThePortAndTheThemeAfterwards() {
        WindowTestEnv env;
        env.writeSettings("[Settings]\nPORT=5\n");
        TfrmVRXLink main;
        main.show();
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* setup = qobject_cast<TfrmVRXConfig*>(QApplication::activeModalWidget());
            // Any other modal window is closed so the key press below returns instead of waiting
            // forever.
            opened = setup != nullptr;
            if (!setup) {
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            QTest::keyClick(setup->findChild<QComboBox*>("cbTheme"), Qt::Key_Down);
            // Ctrl+S saves the theme and ends the modal Setup window, which lets keyClick below
            // return.
            QTest::keyClick(setup, Qt::Key_S, Qt::ControlModifier);
        });
        QTest::keyClick(&main, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(opened);
        // After saving, the main window's status bar shows the port, and the banner follows the
        // saved theme.
        QCOMPARE(main.findChild<TStatusBar*>("AdvOfficeStatusBar1")->PanelText(0),
                 QString("COM 5"));
        QVERIFY(main.findChild<QWidget*>("imgBlueBanner")->isVisible());
        QCOMPARE(Config.Theme, 1);
        // The Setup window no longer exists as a child of the main window.
        QVERIFY(main.findChild<TfrmVRXConfig*>() == nullptr);
    }

    // The port list names each port's adapter where the system knows it, and follows an
    // adapter plugged in or pulled out while the window is open, keeping the chosen port.
    void portListNamesAdaptersAndFollowsPlugging() {
        WindowTestEnv env;
        env.writeSettings("[Settings]\r\nPORT=33\r\n");
        TfrmVRXLink main;
        main.show();
        std::string present = "COM1\nCOM33\n";
        // Port n maps to /dev/ttyUSB(n-33). COM33 gets a product and a serial, COM34 only a
        // product, and COM1 neither, so it is listed by name alone.
        const auto describe = [](int port) {
            TPortDescription d;
            d.path = "/dev/ttyUSB" + std::to_string(port - 33);
            d.exists = true;
            if (port == 33)
                d = {d.path, "", "FT232R USB UART", "A601X3Z1", {}, true};
            if (port == 34)
                d = {d.path, "", "CP2102 USB to UART Bridge Controller", "", {}, true};
            return d;
        };
        TfrmVRXConfig setup(
            &main, main.SetupNeeds(), [&present] { return present; }, describe);
        setup.show();
        auto* list = setup.findChild<QComboBox*>("cbPort");
        const auto items = [list] {
            QStringList texts;
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
            return texts;
        };
        // An entry reads "COMn — product (serial)". The serial in parentheses is left out when
        // empty.
        QCOMPARE(items(), QStringList({"COM1", "COM33 \u2014 FT232R USB UART (A601X3Z1)"}));
        QCOMPARE(list->currentIndex(), 1);

        present = "COM1\nCOM33\nCOM34\n";
        // QTRY_COMPARE keeps processing events until the window has re-read the port list and
        // found the new adapter.
        QTRY_COMPARE(list->count(), 3);
        QCOMPARE(items()[2], QString("COM34 \u2014 CP2102 USB to UART Bridge Controller"));
        // A new adapter appearing does not move the selection.
        QCOMPARE(list->currentIndex(), 1);

        // The chosen adapter pulled out: its port stays chosen, named only.
        present = "COM1\nCOM34\n";
        // The pulled-out COM33 stays in the list because it is chosen, but without its adapter
        // name.
        QTRY_COMPARE(items(), QStringList({"COM1", "COM33",
                                           "COM34 \u2014 CP2102 USB to UART Bridge Controller"}));
        QCOMPARE(list->currentIndex(), 1);
        // Plugging and pulling are not edits, and storing the controls still gives port 33.
        QVERIFY(!setup.Changed);
        setup.StoreControls();
        QCOMPARE(Config.Port, 33);
    }
};

QTEST_MAIN(SetupWindowTest)
#include "SetupWindowTest.moc"
