/*
 * The main window of VRX Link. It builds a fixed-size form with two themed banners, a column of
 * command panels bound to actions, a job library link and a status bar, and it routes each command
 * through the device link it creates. connectCommand, FormKeyDown and closeEvent all check whether
 * the link's exchange is running and refuse to start anything new while it is. Downloads, opened
 * files and the test job are parsed into JobLines, whose text each new job window copies into its
 * own record. On the first show it loads the settings, applies the theme and language, and
 * restores the placement that was saved at close.
 */
#include "fVRXLink.h"

#include "CmdLineRtns.h"
#include "CommandPanel.h"
#include "Cp1252.h"
#include "DialogSeam.h"
#include "EditStamp.h"
#include "HelpFiles.h"
#include "IniFile.h"
#include "JobFile.h"
#include "JobHistory.h"
#include "KeyPreview.h"
#include "LangMainWindow.h"
#include "MakerLines.h"
#include "MessageBoxes.h"
#include "PanelCaption.h"
#include "ParamSet.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "RunSummaryParser.h"
#include "SafeFile.h"
#include "StatusBar.h"
#include "StrngLib.h"
#include "SystemLocale.h"
#include "TestSummary.h"
#include "Theme.h"
#include "VrxError.h"
#include "WindowPlacement.h"
#include "fJobLibrary.h"
#include "fVRXAbout.h"
#include "fVRXCalibrate.h"
#include "fVRXConfig.h"
#include "fVRXJob.h"
#include "fVRXSetBattery.h"
#include "fVRXSetRun.h"
#include "fVRXTalk.h"
#include "uVRXCommon.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <filesystem>

namespace {
// The fixed client size. The banners take the top 85 pixels and the status bar starts with the
// bottom 19, leaving 518 - 85 - 19 = 414 pixels for the command column.
constexpr int kClientWidth = 442;
constexpr int kClientHeight = 518;

// One command panel: its icon, the panel's name, and the language-table key of its label text.
struct CommandSpec {
    TCommandIcon icon;
    const char* name;
    const char* labelKey;
};

// Index i here pairs with actions[i] in buildWindow and with m_panels[i] in setCommandLabels.
// Reordering one list without the others gives panels the wrong labels or actions.
constexpr CommandSpec kCommands[] = {
    {TCommandIcon::Download, "Download", "rsDownloadInfo"},
    {TCommandIcon::Open, "Open", "rsOpenInfo"},
    {TCommandIcon::Setup, "Setup", "rsSetupInfo"},
    {TCommandIcon::Run, "Run", "rsRunInfo"},
    {TCommandIcon::Battery, "Battery", "rsBatteryInfo"},
    {TCommandIcon::Help, "Help", "rsHelpInfo"},
    {TCommandIcon::Close, "Close", "rsCloseInfo"},
};
} // namespace

// The status texts set here are placeholders. The port stays unknown until FormShow reads the
// settings on the first show.
TfrmVRXLink::TfrmVRXLink(QWidget* parent)
    : QWidget(parent), siLang1(this, MakeMainWindowTable(), siLangDispatcher1) {
    setObjectName("frmVRXLink");
    ResetSharedTexts();
    buildWindow();

    AdvOfficeStatusBar1->SetPanelText(0, "COM ?");
    AdvOfficeStatusBar1->SetPanelText(2, kProgramVersion);
    setCommandLabels();

    // The link finds its texts through GetTextOrDefault, so they follow the active language.
    m_link = new TDeviceLink(
        Config, [this](std::string_view key) { return GetTextOrDefault(key); }, this);
    siLangDispatcher1.OnChangeLanguage = [this] { siLangDispatcher1ChangeLanguage(); };
    siLang1.Link();
    // FormKeyDown's result tells the preview whether the key was handled (true) or should pass on.
    m_keyPreview = new TKeyPreview(this, [this](QKeyEvent* e) { return FormKeyDown(e); });
}

// Only direct children that are separate top-level windows are deleted here; ordinary child
// widgets are left to QWidget's destructor. findChildren returns a list built before the loop, so
// deleting a child does not disturb the iteration.
TfrmVRXLink::~TfrmVRXLink() {
    // The job windows are children that link to this window's language dispatcher and use
    // its device link; they go first, while what they link to still exists. Left to the
    // base class, they would be destroyed after this window's members.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow())
            delete child;
}

// Each action is parented to this window, so Qt deletes it with the window.
QAction* TfrmVRXLink::makeAction(const char* name, const char* caption) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    return action;
}

// A trigger while the device exchange is running does nothing. actLibrary is connected directly
// instead, so the library still opens during an exchange.
void TfrmVRXLink::connectCommand(QAction* action, void (TfrmVRXLink::*command)()) {
    connect(action, &QAction::triggered, this, [this, command] {
        if (!m_link->ExchangeRunning())
            (this->*command)();
    });
}

void TfrmVRXLink::buildWindow() {
    setWindowTitle("VRX Link");
    setFixedSize(kClientWidth, kClientHeight);

    actDownload = makeAction("actDownload", "Download");
    actOpen = makeAction("actOpen", "Open Job");
    actSetup = makeAction("actSetup", "Setup");
    actRun = makeAction("actRun", "Set Up Run");
    actBattery = makeAction("actBattery", "Set Battery");
    actHelp = makeAction("actHelp", "Help");
    actClose = makeAction("actClose", "Close");
    actCal = makeAction("actCal", "Calibrate");
    actTalk = makeAction("actTalk", "Talk");
    actParse = makeAction("actParse", "Parse");
    actLibrary = makeAction("actLibrary", "Job Library (Ctrl+L)");
    connectCommand(actDownload, &TfrmVRXLink::actDownloadExecute);
    connectCommand(actOpen, &TfrmVRXLink::actOpenExecute);
    connectCommand(actParse, &TfrmVRXLink::actParseExecute);
    connectCommand(actSetup, &TfrmVRXLink::actSetupExecute);
    connectCommand(actRun, &TfrmVRXLink::actRunExecute);
    connectCommand(actBattery, &TfrmVRXLink::actBatteryExecute);
    connectCommand(actHelp, &TfrmVRXLink::actHelpExecute);
    connectCommand(actCal, &TfrmVRXLink::actCalExecute);
    connectCommand(actTalk, &TfrmVRXLink::actTalkExecute);
    connectCommand(actClose, &TfrmVRXLink::actCloseExecute);
    connect(actLibrary, &QAction::triggered, this, &TfrmVRXLink::actLibraryExecute);

    const QString subtitle = "PC link for portable air samplers";
    m_tealBanner = new TBanner(kThemeTeal, "VRX Link", subtitle, this);
    m_tealBanner->setObjectName("imgTealBanner");
    m_blueBanner = new TBanner(kThemeBlue, "VRX Link", subtitle, this);
    m_blueBanner->setObjectName("imgBlueBanner");
    // Both banners fill the same rectangle and at most one is visible. Blue stays hidden until
    // ApplyTheme picks it.
    m_tealBanner->setGeometry(0, 0, kClientWidth, 85);
    m_blueBanner->setGeometry(0, 0, kClientWidth, 85);
    m_blueBanner->hide();

    m_commandColumn = new QWidget(this);
    m_commandColumn->setObjectName("pnlCommands");
    m_commandColumn->setGeometry(0, 85, kClientWidth, kClientHeight - 85 - 19);
    auto* column = new QVBoxLayout(m_commandColumn);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    // Kept in the order of kCommands, since the loop below pairs them by index.
    QAction* const actions[] = {actDownload, actOpen, actSetup, actRun,
                                actBattery,  actHelp, actClose};
    for (size_t i = 0; i < std::size(kCommands); ++i) {
        auto* panel = new TCommandPanel(kCommands[i].icon, actions[i], kCommands[i].name);
        m_panels.push_back(panel);
        column->addWidget(panel);
    }
    // The job library is a lab's tool beside the unit's commands: a link under their panels,
    // and Ctrl+L.
    auto* library = new QPushButton(actLibrary->text(), m_commandColumn);
    library->setObjectName("btnJobLibrary");
    library->setFlat(true);
    library->setFont(DesignFont(11));
    library->setCursor(Qt::PointingHandCursor);
    // The button only triggers actLibrary, so a click and Ctrl+L take the same path.
    connect(library, &QPushButton::clicked, actLibrary, &QAction::trigger);
    column->addWidget(library, 0, Qt::AlignRight);
    column->addStretch();

    AdvOfficeStatusBar1 = new TStatusBar(this);
    AdvOfficeStatusBar1->setGeometry(0, kClientHeight - 19, kClientWidth, 19);
    // A maker line on two lines takes its room from the command column's free space.
    connect(AdvOfficeStatusBar1, &TStatusBar::heightChanged, this, [this] {
        // For example, a bar that grows to 38 pixels is moved to y = 480, and the column shrinks
        // to 518 - 85 - 38 = 395 pixels.
        const int bar = AdvOfficeStatusBar1->height();
        AdvOfficeStatusBar1->move(0, kClientHeight - bar);
        m_commandColumn->resize(kClientWidth, kClientHeight - 85 - bar);
    });
    AdvOfficeStatusBar1->setToolTip("Click for About");
    connect(AdvOfficeStatusBar1, &TStatusBar::clicked, this,
            &TfrmVRXLink::AdvOfficeStatusBar1Click);
}

// Runs at construction and on every language change. The label is cleared first and then set from
// the current table; this relies on m_panels being in kCommands order.
void TfrmVRXLink::setCommandLabels() {
    for (size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i]->Label()->clear();
        m_panels[i]->SetLabelText(FromUtf8(GetTextOrDefault(kCommands[i].labelKey)));
    }
}

// showEvent also fires when the window comes back from minimised, so m_shown limits FormShow to
// the first show.
void TfrmVRXLink::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

// LoadSettings must come before everything that reads Config: theme, job folder, port, language
// and placement. Leftover .log and .trc files are deleted before the settings are read.
void TfrmVRXLink::FormShow() {
    DeleteFilesWithExtension("log");
    DeleteFilesWithExtension("trc");
    LoadSettings();
    ApplyTheme();
    const std::string jobDir = Trim(Config.JobDir);
    // A blank or all-space JobDir makes no folder. Errors are collected in ec and not reported.
    if (!jobDir.empty()) {
        std::error_code ec; // a folder that cannot be made shows up when a job is saved
        std::filesystem::create_directories(
            std::filesystem::absolute(FileSystemPath(Config.JobDir), ec), ec);
    }
    AdvOfficeStatusBar1->SetPanelText(0, QString("COM %1").arg(Config.Port));
    AdvOfficeStatusBar1->SetPanelText(1, FromBytes(MakerStatusLine(Config.Distributor)));
    // A language number outside 1..2 (a hand-edited setting) is refused: texts stay English.
    siLangDispatcher1.SetActiveLanguage(Config.Language + 1);
    // Runs last, after the theme and language are applied.
    restorePlacement();
}

// An unknown theme value leaves everything as it is, so the teal banner built at startup stays
// shown.
void TfrmVRXLink::ApplyTheme() {
    if (!IsKnownTheme(Config.Theme))
        return;
    m_tealBanner->setVisible(Config.Theme == kThemeTeal);
    m_blueBanner->setVisible(Config.Theme == kThemeBlue);
    ApplyPanelColours(m_commandColumn, Config.Theme);
    AdvOfficeStatusBar1->ApplyTheme(Config.Theme);
}

void TfrmVRXLink::siLangDispatcher1ChangeLanguage() {
    ResetSharedTexts();
    setCommandLabels();
}

// Lines are separated by "\r". The DEBUG and FACTORY switches each add the one entry that
// FormKeyDown obeys only under that switch.
std::string TfrmVRXLink::HotKeyList(bool debug, bool factory) {
    std::string text = "HELP\rCtrl-Shift-Q - Show Data Received\rCtrl-Shift-J - Create Test Job\r"
                       "Ctrl-Shift-T - VRXTalk\rCtrl-L - Job Library";
    if (debug)
        text += "\rCtrl-Shift-C - Show Communications Info";
    if (factory)
        text += "\rCtrl-Shift-K - Calibrate";
    return text;
}

// Returns true for a key it handled. While an exchange runs, Escape and every Ctrl combination are
// reported as handled and do nothing, so they reach no other handler; all other keys pass on.
bool TfrmVRXLink::FormKeyDown(QKeyEvent* event) {
    const int key = event->key();
    // While the unit is being talked to, every command key is swallowed: a command then
    // could replace the reply lines under the running exchange or start a second one.
    if (m_link->ExchangeRunning())
        return key == Qt::Key_Escape || (event->modifiers() & Qt::ControlModifier);
    // Ctrl+Escape passes on unhandled. Escape alone, or with modifiers that IsCtrlOnly rejects,
    // closes the window through actClose.
    if (key == Qt::Key_Escape) {
        if (IsCtrlOnly(event))
            return false;
        actClose->trigger();
        return true;
    }
    if (IsCtrlOnly(event)) {
        switch (key) {
        case Qt::Key_D:
            actDownload->trigger();
            return true;
        case Qt::Key_O:
            actOpen->trigger();
            return true;
        // Ctrl+C and Ctrl+S both open Setup.
        case Qt::Key_C:
        case Qt::Key_S:
            actSetup->trigger();
            return true;
        case Qt::Key_R:
            actRun->trigger();
            return true;
        case Qt::Key_B:
            actBattery->trigger();
            return true;
        case Qt::Key_H:
            actHelp->trigger();
            return true;
        case Qt::Key_L:
            actLibrary->trigger();
            return true;
        default:
            return false;
        }
    }
    if (IsCtrlShiftOnly(event)) {
        switch (key) {
        case Qt::Key_H:
            Dialogs().ShowPlainMessage(
                HotKeyList(IsCmdLineSwitch("DEBUG"), IsCmdLineSwitch("FACTORY")));
            return true;
        case Qt::Key_T:
            actTalk->trigger();
            return true;
        case Qt::Key_J:
            CreateTestJob();
            return true;
        // The reply lines are joined with "\n" and converted from CP1252 to UTF-8 for display.
        case Qt::Key_Q: {
            std::string lines;
            for (const std::string& line : m_link->ReplyLines)
                lines += line + "\n";
            Dialogs().ShowPlainMessage(Cp1252ToUtf8(lines));
            return true;
        }
        // The key counts as handled even without DEBUG, so it does nothing else; Ctrl+Shift+K
        // below is treated the same way without FACTORY.
        case Qt::Key_C:
            // Under DEBUG: the reason the port last failed to open.
            if (IsCmdLineSwitch("DEBUG"))
                Dialogs().ShowPlainMessage(Cp1252ToUtf8(m_link->LastComError));
            return true;
        case Qt::Key_K:
            if (IsCmdLineSwitch("FACTORY"))
                actCal->trigger();
            return true;
        default:
            return false;
        }
    }
    return false;
}

// HelpFileTarget chooses the file for the configured language. An empty result means no help file
// is set.
void TfrmVRXLink::actHelpExecute() {
    const std::string target =
        HelpFileTarget(Config.Language, Config.HelpEnglish, Config.HelpSpanish, ExecutableDir);
    if (target.empty()) {
        Dialogs().ShowPlainMessage("ERROR: Help File Not Defined!");
        return;
    }
    // A missing file is reported at once; an opener that cannot show the page reports when
    // it exits, while the window goes on working.
    const bool isAddress = target.find("://") != std::string::npos;
    const auto unableToShow = [] { ShowExceptionBox("Unable To Show Help File!"); };
    if (!isAddress && !IsReadableFile(target))
        unableToShow();
    else
        Dialogs().OpenDocument(target, unableToShow);
}

void TfrmVRXLink::actCloseExecute() {
    close();
}

// The About dialog is modal and is built from AboutNeeds, which shares this window's language
// dispatcher and table.
void TfrmVRXLink::AdvOfficeStatusBar1Click() {
    TfrmAbout about(this, AboutNeeds());
    about.exec();
}

namespace {
// The one parser handed to the link's operations, so that summaries read during those operations
// are parsed the same way as actParseExecute parses them.
JobRecord parseSummary(const std::vector<std::string>& lines) {
    return ParseRunSummary(lines, Config, SystemNamingEnv());
}
} // namespace

// The dialog may change Config, so the port panel and theme are refreshed after it closes.
// SetupNeeds also lets it apply the theme while open.
void TfrmVRXLink::actSetupExecute() {
    TfrmVRXConfig setup(
        this, SetupNeeds(), [this] { return ListComPorts(); },
        [this](int port) { return m_link->DescribeComPort(port); },
        [this] { return SearchForUnits(*m_link, parseSummary); });
    setup.exec();
    AdvOfficeStatusBar1->SetPanelText(0, QString("COM %1").arg(Config.Port));
    ApplyTheme();
}

// Every exit restores the wait cursor exactly once; a failed QueryShow returns before the dialog
// is built.
void TfrmVRXLink::actCalExecute() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!QueryShow()) {
        QApplication::restoreOverrideCursor();
        return;
    }
    TfrmCalibrate calibrate(*m_link, this);
    const std::vector<std::string>& listing = m_link->ShowValues;
    // The model is known from the job last downloaded from this unit, if any.
    if (JobLines.GetJobValue("SN") == FirstValueOf(listing, "SN"))
        calibrate.UnitModel = JobLines.GetJobValue("MODEL");
    // Each line of the listing becomes a row with its name and the value FirstValueOf finds for
    // that name.
    for (const std::string& line : listing) {
        const std::string name = SplitNameValue(line).Name;
        calibrate.AddParamRow(name, FirstValueOf(listing, name));
    }
    QApplication::restoreOverrideCursor();
    calibrate.exec();
}

void TfrmVRXLink::actTalkExecute() {
    // m_talkHistory is a member, so it carries over from one Talk dialog to the next.
    TfrmVRXTalk talk(*m_link, m_talkHistory, this);
    talk.exec();
}

void TfrmVRXLink::actParseExecute() {
    // Replaces JobLines wholesale with the parse of the link's last reply lines.
    JobLines = ParseRunSummary(m_link->ReplyLines, Config, SystemNamingEnv());
}

// The link gets JobLines and the shared parser along with the output argument; the int result is
// whatever the link returns.
int TfrmVRXLink::GetDeviceModel(std::string& model) {
    return m_link->GetDeviceModel(model, JobLines, parseSummary);
}

int TfrmVRXLink::GetDeviceVersion(std::string& version) {
    return m_link->GetDeviceVersion(version, JobLines, parseSummary);
}

// Bundles the link, JobLines and the parser for the Run and Battery dialogs.
TDeviceOperations TfrmVRXLink::DeviceOperations() {
    return TDeviceOperations(*m_link, JobLines, parseSummary);
}

void TfrmVRXLink::actRunExecute() {
    TDeviceOperations device = DeviceOperations();
    TfrmVRXSetRun setRun(device, siLangDispatcher1, this);
    setRun.exec();
}

void TfrmVRXLink::actBatteryExecute() {
    TDeviceOperations device = DeviceOperations();
    TfrmSetBattery setBattery(device, siLangDispatcher1, this);
    setBattery.exec();
}

TJobWindowNeeds TfrmVRXLink::JobWindowNeeds() {
    // The help callback runs this window's actHelpExecute, so job windows show the same help file.
    return {&siLangDispatcher1, &LanguageTable(), [this] { actHelpExecute(); }};
}

TAboutNeeds TfrmVRXLink::AboutNeeds() {
    return {&siLangDispatcher1, &LanguageTable()};
}

TSetupNeeds TfrmVRXLink::SetupNeeds() {
    return {&siLangDispatcher1, &LanguageTable(), [this] { ApplyTheme(); }};
}

// The library window is made once and reused. Later calls only show and raise it, so its folder,
// tolerance and separator are the values read at the first opening.
void TfrmVRXLink::actLibraryExecute() {
    if (!m_library) {
        TLibraryContext context;
        // JobDir is trimmed, converted from CP1252 to UTF-8, resolved against the current
        // directory and cleaned.
        context.DataFolder = QDir::cleanPath(
            QDir::current().absoluteFilePath(FromUtf8(Cp1252ToUtf8(Trim(Config.JobDir)))));
        context.TolerancePercent = Config.FlowTolerance;
        context.Separator = LocaleDecimalSeparator();
        m_library = new TfrmJobLibrary(this, context, JobWindowNeeds());
    }
    m_library->show();
    m_library->raise();
    m_library->activateWindow();
}

// The window is given JobLines' text for its own record, so a later download or open does not
// change windows already open.
TfrmJob* TfrmVRXLink::openJobWindow(bool fromFile) {
    auto* job = new TfrmJob(this);
    job->JobData.SetJobRecordText(JobLines.JobRecordText());
    if (fromFile)
        job->SetFromFile(true);
    job->show();
    return job;
}

// The action is disabled for the whole download and re-enabled on every path. A failed StartCom
// shows no box here. The box texts are looked up by prefix plus a letter, so "dlgNoCom" reads
// "dlgNoComM", "dlgNoComC" and "dlgNoComH".
void TfrmVRXLink::actDownloadExecute() {
    actDownload->setEnabled(false);
    const auto showBox = [this](const std::string& prefix) {
        ShowErrorBox(GetTextOrDefault("dlgError"), GetTextOrDefault(prefix + "M"),
                     GetTextOrDefault(prefix + "C"), GetTextOrDefault(prefix + "H"));
    };
    if (Config.Port == 0) {
        showBox("dlgNoCom");
    } else if (StartCom(Config.Port, false)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Each branch restores the cursor before showing its box or window.
        if (!GetSummary()) {
            QApplication::restoreOverrideCursor();
            showBox("dlgNoResp");
        } else {
            actParseExecute();
            const int port = m_link->OpenPortNumber();
            // The origin, with the open port's number and path, is added before the version check,
            // so it is in JobLines even when the response is refused.
            AddJobOrigin(JobLines,
                         DownloadOrigin("COM" + std::to_string(port), m_link->OpenPortPath()));
            QApplication::restoreOverrideCursor();
            // A summary without a VERSION key counts as an invalid response, and no job window
            // opens.
            if (JobLines.FindJobKey("VERSION") < 0)
                showBox("dlgInvResp");
            else
                openJobWindow(false);
        }
    }
    actDownload->setEnabled(true);
}

void TfrmVRXLink::actOpenExecute() {
    FileDialogRequest request;
    request.title = siLang1.Table().Text(TLangKind::OtherString, "siOpenDialog1.Title");
    request.filter = siLang1.Table().Text(TLangKind::OtherString, "siOpenDialog1.Filter");
    request.defaultExt = "VLA";
    request.initialDir = Cp1252ToUtf8(Config.JobDir);
    request.captions = siLang1.Table().DialogCaptions();
    const auto chosen = Dialogs().OpenFileName(request);
    // A cancelled dialog leaves JobLines as it was.
    if (!chosen)
        return;
    // Cleared before the read, so a failed read leaves JobLines empty rather than holding the
    // previous job.
    JobLines.Clear();
    m_link->ReplyLines.clear();
    const std::string path = JobFileToRead(*chosen);
    try {
        JobLines = ReadJobFile(path);
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
        return;
    }
    // The path read is given to the window so that its save writes back to the same file.
    openJobWindow(true)->SetReadFrom(path);
}

// Feeds a built-in summary through the same parse as a download, with an origin that has an empty
// port and path.
void TfrmVRXLink::CreateTestJob() {
    m_link->ReplyLines = kTestSummary;
    actParseExecute();
    AddJobOrigin(JobLines, DownloadOrigin({}, {}));
    openJobWindow(false);
}

void TfrmVRXLink::restorePlacement() {
    // A missing settings file reads as empty text, which yields no placement.
    const auto placement =
        ReadWindowPlacement(IniFile(ReadWholeFile(SettingsFilePath()).value_or("")));
    // A placement saved at another DPI is ignored; for example, one saved at 96 while the screen
    // now reports 144. Only the position and the minimised or maximised state are restored, since
    // the size is fixed.
    if (!placement || placement->PixelsPerInch != logicalDpiY())
        return;
    move(placement->Left, placement->Top);
    if (placement->Minimised())
        showMinimized();
    else if (placement->Maximised())
        showMaximized();
}

void TfrmVRXLink::savePlacement() {
    TWindowPlacement p;
    // 2 = minimised, 3 = maximised, 1 = normal.
    p.ShowCmd = isMinimized() ? 2 : isMaximized() ? 3 : 1;
    // When minimised or maximised, the normal geometry is stored so that the next start places the
    // window at its restored position.
    const QRect frame = isMinimized() || isMaximized() ? normalGeometry() : frameGeometry();
    p.Left = frame.left();
    p.Top = frame.top();
    p.Right = frame.left() + frame.width();
    p.Bottom = frame.top() + frame.height();
    p.PixelsPerInch = logicalDpiY();
    const QColor colour = palette().color(QPalette::Window);
    // Packed with red in the low byte; for example, (255, 128, 0) gives 255 + 128·256 = 33023.
    p.Color = colour.red() | (colour.green() << 8) | (colour.blue() << 16);
    try {
        SaveWindowPlacement(SettingsFilePath(), p);
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
    }
}

void TfrmVRXLink::closeEvent(QCloseEvent* event) {
    // The running exchange ends within its time-out; closing under it would lose its result.
    if (m_link->ExchangeRunning()) {
        event->ignore();
        return;
    }
    // The placement is saved only when the close is accepted.
    savePlacement();
    event->accept();
}
