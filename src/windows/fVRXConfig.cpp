/*
 * Edits the program's settings record Config in a fixed-size dialog with three panels: job file
 * naming, default job values, and system settings (language, data folder, serial port, theme). The
 * constructor builds the widgets, links the language table and fills the port list; controls are
 * loaded from Config on the first show. Every edit sets Changed. Save checks the entries, copies
 * them into Config and writes the settings file, restoring Config if the write fails. Cancel, Esc
 * and the close button ask to save when something changed, and every way out re-applies the stored
 * language and theme, since choosing a language or theme here applies it at once.
 */
#include "fVRXConfig.h"

#include "AccessibleNames.h"
#include "CaptionPanel.h"
#include "DataFolderPath.h"
#include "DialogSeam.h"
#include "IniFile.h"
#include "JobFileName.h"
#include "KeyPreview.h"
#include "LangSetup.h"
#include "MessageBoxes.h"
#include "OneLineFields.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "StrngLib.h"
#include "SystemLocale.h"
#include "Theme.h"
#include "VrxError.h"
#include "uVRXCommon.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace {
// Fixed client size in pixels; buildWindow passes it to setFixedSize, so all three panels must fit
// inside it.
constexpr int kClientWidth = 503;
constexpr int kClientHeight = 463;
// Longest text each line edit takes: 10 for the prefix, 50 for each default value field, 255 for
// the data folder; QLineEdit enforces this while typing and also cuts text set by code.
constexpr int kPrefixLength = 10;
constexpr int kDefaultTextLength = 50;
constexpr int kDirLength = 255;

// Date patterns for the job file name; the chosen text is stored in Config.Base as shown and
// matched back by text, ignoring case, so a stored pattern that is not listed leaves no selection.
const QStringList kBasePatterns = {
    "YYMMDD",  "YYMMDDHHNN",  "YYMMDDHHNNA/P",  "MMDDYY",  "MMDDYYHHNN",  "MMDDYYHHNNA/P",
    "DDMMMYY", "DDMMMYYHHNN", "DDMMMYYHHNNA/P", "MMMYYDD", "MMMYYDDHHNN", "MMMYYDDHHNNA/P"};
// Sequence patterns, stored in Config.Suffix as text in the same way as the date patterns.
const QStringList kSuffixPatterns = {"99", "999", "9999"};
// Item order matters: the list index plus one is passed to SetActiveLanguage, and the index itself
// is stored in Config.Language.
const QStringList kLanguages = {"English", "Espa\u00f1ol"};
// The index in this list is the theme number stored in Config.Theme and passed to SetTheme.
const QStringList kThemes = {"Vela", "Office"};

// The port number of a port entry: "COM" (any case) dropped, blanks trimmed, 0 when the rest
// is not a whole number.
int32_t PortNumberOf(std::string entry) {
    // Example: "com7 " loses its first three letters, leaving " 7", which trims to "7" and gives
    // 7; an entry that is not a COM name and not a number gives 0.
    if (StartsWithText(entry, "COM"))
        entry.erase(0, 3);
    return ParseIniInteger(Trim(entry), 0);
}

// Selects the item equal to text, letter case aside; no selection when there is none.
void selectText(QComboBox* list, const std::string& text) {
    // findText returns -1 when nothing matches, and setCurrentIndex(-1) clears the selection
    // instead of keeping the previous item.
    list->setCurrentIndex(list->findText(FromBytes(text), Qt::MatchFixedString));
}

void selectIndex(QComboBox* list, int index) {
    // Example: a stored theme of 5 with two themes clears the selection; StoreControls would then
    // store -1 from currentIndex.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

// How often the port list is asked again while the window is open: listing stats a few
// device nodes, so a plug or unplug shows within a moment at no cost.
constexpr std::chrono::milliseconds kPortListRefresh{1500};

std::string selectedText(const QComboBox* list) {
    // No selection gives an empty string, so an unset pattern is stored as empty rather than as
    // whatever text the combo reports.
    return list->currentIndex() < 0 ? std::string() : ToBytes(list->currentText());
}

std::string fieldText(const QLineEdit* field) {
    // Values are stored with surrounding blanks trimmed.
    return Trim(ToBytes(field->text()));
}

QLabel* makeLabel(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* makeField(const char* name, int maxLength, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    // The limit applies to text set by LoadControls as well as to typed text.
    field->setMaxLength(maxLength);
    return field;
}

QComboBox* makeList(const char* name, const QStringList& items, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    // Only listed items can be chosen, so the stored text is always a list item or empty.
    list->setEditable(false);
    return list;
}

QPushButton* makeButton(const char* name, const char* caption, const char* hint, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    // Enter in a field must not press a button of the dialog.
    button->setAutoDefault(false);
    return button;
}

// A small picture of a job file beside the naming fields.
QPixmap jobFilePicture() {
    // A 32 by 36 picture with a transparent background, so the panel colour shows around the page.
    QPixmap picture(32, 36);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    // The page outline cuts the top right corner from (21,2) to (29,10); the two lines after it
    // draw the folded flap.
    const QPointF page[] = {{4, 2}, {21, 2}, {29, 10}, {29, 34}, {4, 34}};
    p.drawPolygon(page, 5);
    p.drawLine(QPointF(21, 2), QPointF(21, 10));
    p.drawLine(QPointF(21, 10), QPointF(29, 10));
    p.setPen(QPen(QColor(0, 128, 128), 2));
    // Three teal lines at y = 16, 22 and 28 stand for text on the page.
    for (int y = 16; y <= 28; y += 6)
        p.drawLine(QPointF(9, y), QPointF(24, y));
    return picture;
}
} // namespace

TfrmVRXConfig::TfrmVRXConfig(QWidget* parent, const TSetupNeeds& needs,
                             std::function<std::string()> listComPorts,
                             std::function<TPortDescription(int port)> describePort,
                             std::function<std::vector<TUnitProbe>()> findUnits)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_needs(needs),
      siLangLinked1(this, MakeSetupTable(), *needs.Languages),
      m_describePort(std::move(describePort)), m_findUnits(std::move(findUnits)) {
    setObjectName("frmVRXConfig");
    // Dialog captions are copied into the table before the window is built and linked.
    siLangLinked1.Table().CopyDialogCaptionsFrom(*needs.DialogCaptions);
    buildWindow();
    // Set before Link, so every language change after linking also re-labels the panel captions
    // and the port description.
    siLangLinked1.Table().OnChangeLanguage = [this] { siLangLinked1ChangeLanguage(); };
    siLangLinked1.Link();
    // Runs after buildWindow because it fills cbPort and enables btnFindUnit, which must exist by
    // then.
    FormCreate(listComPorts);
    // Key presses reach FormKeyDown first; a true result consumes the key.
    m_keyPreview = new TKeyPreview(this, [this](QKeyEvent* e) { return FormKeyDown(e); });
    KeepFieldsOnOneLine(this);
}

TfrmVRXConfig::~TfrmVRXConfig() = default;

void TfrmVRXConfig::buildWindow() {
    setWindowTitle("Setup/Configuration");
    setFixedSize(kClientWidth, kClientHeight);
    setFont(DesignFont(11));

    pnlJobFileName = new TCaptionPanel("pnlJobFileName", this);
    pnlDefaultValues = new TCaptionPanel("pnlDefaultValues", this);
    pnlSystemSettings = new TCaptionPanel("pnlSystemSettings", this);
    for (TCaptionPanel* panel : {pnlJobFileName, pnlDefaultValues, pnlSystemSettings})
        panel->setFont(DesignFont(11));
    buildJobFileNamePanel();
    buildDefaultValuesPanel();
    buildSystemSettingsPanel();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);
    column->addWidget(pnlJobFileName);
    column->addWidget(pnlDefaultValues);
    // Stretch factor 1 gives all spare height to the system settings panel.
    column->addWidget(pnlSystemSettings, 1);

    // Every field edit marks the window changed through this shared handler; text set by
    // LoadControls fires it too, which is why LoadControls clears Changed at its end.
    for (QLineEdit* field : {edtJobFilePrefix, edtJobCode, edtSiteName, edtStationCode,
                             edtOperators, edtUser1, edtUser2, edtDir})
        connect(field, &QLineEdit::textChanged, this, &TfrmVRXConfig::edtJobFilePrefixChange);
    // cbPort is connected here as well, so refreshPortList must block its signals to rebuild the
    // list without marking a change.
    for (QComboBox* list : {cbJobFileBase, cbJobFileSuffix, cbPort})
        connect(list, &QComboBox::currentIndexChanged, this,
                &TfrmVRXConfig::edtJobFilePrefixChange);
    connect(cbPort, &QComboBox::currentIndexChanged, this, &TfrmVRXConfig::cbPortChange);
    // activated fires only on a choice made by the user, not on setCurrentIndex, so loading the
    // controls neither switches language nor repaints the theme.
    connect(cbLang, &QComboBox::activated, this, &TfrmVRXConfig::cbLangChange);
    connect(cbTheme, &QComboBox::activated, this, &TfrmVRXConfig::cbThemeChange);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmVRXConfig::btnBrowseClick);
    connect(btnFindUnit, &QPushButton::clicked, this, &TfrmVRXConfig::btnFindUnitClick);
    connect(AdvSmoothButton1, &QPushButton::clicked, this, &TfrmVRXConfig::btnSaveClick);
    connect(AdvSmoothButton2, &QPushButton::clicked, this, &TfrmVRXConfig::btnCancelClick);
}

void TfrmVRXConfig::buildJobFileNamePanel() {
    QWidget* panel = pnlJobFileName;
    auto* picture = new QLabel(panel);
    picture->setObjectName("imgJobFile");
    picture->setPixmap(jobFilePicture());
    edtJobFilePrefix = makeField("edtJobFilePrefix", kPrefixLength, panel);
    cbJobFileBase = makeList("cbJobFileBase", kBasePatterns, panel);
    cbJobFileSuffix = makeList("cbJobFileSuffix", kSuffixPatterns, panel);
    QLabel* extension = makeLabel("Label4", ".VLA", panel);
    extension->setFont(DesignFont(13, true));

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 6, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    // The picture spans rows 0 and 1 of column 0; captions go in row 0 and their fields in row 1
    // below them, in columns 1 to 3.
    grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignCenter);
    const struct {
        const char* name;
        const char* caption;
        QWidget* field;
    } heads[] = {{"Label2", "Name", edtJobFilePrefix},
                 {"Label5", "Date", cbJobFileBase},
                 {"Label3", "Sequence", cbJobFileSuffix}};
    for (int i = 0; i < 3; ++i) {
        QLabel* head = makeLabel(heads[i].name, heads[i].caption, panel);
        AnnounceWithCaption(head, heads[i].field);
        grid->addWidget(head, 0, i + 1);
    }
    grid->addWidget(edtJobFilePrefix, 1, 1);
    grid->addWidget(cbJobFileBase, 1, 2);
    grid->addWidget(cbJobFileSuffix, 1, 3);
    grid->addWidget(extension, 1, 4);
    // Spare width is shared 3:4:2 among name, date and sequence.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 4);
    grid->setColumnStretch(3, 2);
}

void TfrmVRXConfig::buildDefaultValuesPanel() {
    QWidget* panel = pnlDefaultValues;
    struct Row {
        const char* label;
        const char* caption;
        const char* field;
        QLineEdit** control;
    };
    const Row rows[] = {{"Label17", "Job Code:", "edtJobCode", &edtJobCode},
                        {"Label18", "Site Name:", "edtSiteName", &edtSiteName},
                        {"Label19", "Station Code:", "edtStationCode", &edtStationCode},
                        {"Label20", "Operators:", "edtOperators", &edtOperators},
                        {"Label21", "User 1:", "edtUser1", &edtUser1},
                        {"Label29", "User 2:", "edtUser2", &edtUser2}};
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 6, 10, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Two columns of three, read down the left column first.
    for (int i = 0; i < 6; ++i) {
        *rows[i].control = makeField(rows[i].field, kDefaultTextLength, panel);
        // Example: i = 4 (User 1) gives row 1 and column 2, so its caption is in column 2 and its
        // field in column 3.
        const int row = i % 3;
        const int column = (i / 3) * 2;
        QLabel* caption = makeLabel(rows[i].label, rows[i].caption, panel);
        AnnounceWithCaption(caption, *rows[i].control);
        grid->addWidget(caption, row, column, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(*rows[i].control, row, column + 1);
    }
    // Only the field columns 1 and 3 stretch; the caption columns keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void TfrmVRXConfig::buildSystemSettingsPanel() {
    QWidget* panel = pnlSystemSettings;
    cbLang = makeList("cbLang", kLanguages, panel);
    edtDir = makeField("edtDir", kDirLength, panel);
    btnBrowse = makeButton("btnBrowse", "Browse", "", panel);
    cbPort = makeList("cbPort", {}, panel);
    btnFindUnit = makeButton("btnFindUnit", "Find unit",
                             "Ask each USB serial port whether a unit is connected to it.", panel);
    cbTheme = makeList("cbTheme", kThemes, panel);
    for (QComboBox* list : {cbLang, cbPort, cbTheme})
        list->setMinimumWidth(140);

    AdvSmoothButton1 =
        makeButton("AdvSmoothButton1", "Save", "Save configuration changes and close.", panel);
    AdvSmoothButton2 =
        makeButton("AdvSmoothButton2", "Cancel", "Abandon changes and close.", panel);
    AdvSmoothButton3 = makeButton("AdvSmoothButton3", "Help", "Configuration help.", panel);
    for (QPushButton* button : {AdvSmoothButton1, AdvSmoothButton2, AdvSmoothButton3}) {
        button->setFont(DesignFont(13, true));
        button->setMinimumSize(120, 36);
    }

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 8, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    const auto addRow = [&](int row, const char* name, const char* caption, QWidget* control) {
        QLabel* label = makeLabel(name, caption, panel);
        AnnounceWithCaption(label, control);
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(control, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    };
    addRow(0, "Label1", "Language:", cbLang);
    QLabel* dirCaption = makeLabel("Label6", "Data File Directory:", panel);
    AnnounceWithCaption(dirCaption, edtDir);
    grid->addWidget(dirCaption, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* dirRow = new QHBoxLayout;
    dirRow->setSpacing(4);
    dirRow->addWidget(edtDir, 1);
    dirRow->addWidget(btnBrowse);
    grid->addLayout(dirRow, 1, 1);
    QLabel* portCaption = makeLabel("Label7", "Com Port:", panel);
    AnnounceWithCaption(portCaption, cbPort);
    grid->addWidget(portCaption, 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Under the list, what the chosen port is: its device, adapter and serial number. A line
    // of its own, wrapped, since a stable device name alone is longer than the list is wide.
    lblPortInfo = new QLabel(panel);
    lblPortInfo->setWordWrap(true);
    lblPortInfo->setObjectName("lblPortInfo");
    lblPortInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AnnounceCellWithCaptions(lblPortInfo, {portCaption});
    auto* portRow = new QHBoxLayout;
    portRow->setSpacing(8);
    portRow->addWidget(cbPort);
    portRow->addWidget(btnFindUnit);
    portRow->addStretch();
    grid->addLayout(portRow, 2, 1);
    // Row 3, column 1: directly under the port list and Find unit button.
    grid->addWidget(lblPortInfo, 3, 1);
    addRow(4, "Label8", "Theme:", cbTheme);
    grid->setColumnStretch(1, 1);
    // The empty row 5 takes the spare height, pushing the button row to the bottom of the panel.
    grid->setRowStretch(5, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    buttons->addWidget(AdvSmoothButton1);
    buttons->addWidget(AdvSmoothButton2);
    buttons->addWidget(AdvSmoothButton3);
    buttons->addStretch();
    // The buttons span both columns and are centred by the stretches on either side.
    grid->addLayout(buttons, 6, 0, 1, 2);
}

void TfrmVRXConfig::FormCreate(const std::function<std::string()>& listComPorts) {
    Changed = false;
    // Also sets the panel captions, which SetTheme does even for an unknown theme number.
    SetTheme(Config.Theme);
    m_listComPorts = listComPorts;
    // Without a listing function the list starts empty.
    fillPortList(m_listComPorts ? SplitLines(m_listComPorts()) : std::vector<std::string>{});
    // Find unit is usable only when a probe function was given.
    btnFindUnit->setEnabled(bool(m_findUnits));
    m_portWatch = new QTimer(this);
    m_portWatch->setInterval(kPortListRefresh);
    connect(m_portWatch, &QTimer::timeout, this, &TfrmVRXConfig::refreshPortList);
    // Polling starts only when ports can be listed, since refreshPortList calls the listing
    // function without checking it.
    if (m_listComPorts)
        m_portWatch->start();
}

// Each item shows the port name and, where the system knows it, the adapter behind it and
// its serial number ("COM33 \u2014 FT232R USB UART (A601X3Z1)"); the name is the item's data.
void TfrmVRXConfig::fillPortList(const std::vector<std::string>& names) {
    // Kept so refreshPortList can tell whether a new listing differs from the one shown.
    m_portNames = names;
    cbPort->clear();
    for (const std::string& name : names) {
        QString text = FromBytes(name);
        const int port = PortNumberOf(name);
        // Only names that yield a port number above 0 are described; others show as listed.
        if (m_describePort && port > 0) {
            const TPortDescription d = m_describePort(port);
            if (!d.adapter.empty())
                text += " \u2014 " + FromUtf8(d.adapter);
            if (!d.serialNumber.empty())
                text += " (" + FromUtf8(d.serialNumber) + ")";
        }
        // The display text may carry a description, but the item data holds only the bare name,
        // which is what selectedPort reads and what Config gets.
        cbPort->addItem(text, FromBytes(name));
    }
}

// A new list keeps the port chosen in the window (even when its adapter was pulled out) and
// marks nothing as changed.
void TfrmVRXConfig::refreshPortList() {
    // An unchanged listing returns at once, so the list is not rebuilt every 1.5 seconds.
    std::vector<std::string> names = SplitLines(m_listComPorts());
    if (names == m_portNames)
        return;
    // Taken before the list is cleared, while the old selection still exists.
    const int chosen = PortNumberOf(selectedPort());
    {
        // Blocks currentIndexChanged during the rebuild, so Changed is not set and cbPortChange
        // does not run on a half-built list.
        const QSignalBlocker quiet(cbPort);
        fillPortList(names);
        selectPort(chosen);
    }
    // Run once after the rebuild to refresh the description of whatever port is now selected.
    cbPortChange();
}

std::string TfrmVRXConfig::selectedPort() const {
    // Reads the item data, not the display text, so "COM33 — adapter (serial)" yields "COM33".
    return cbPort->currentIndex() < 0 ? std::string() : ToBytes(cbPort->currentData().toString());
}

void TfrmVRXConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show; the flag loads the controls only the first time, so showing
    // the window again keeps its edits.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TfrmVRXConfig::FormShow() {
    LoadControls();
}

void TfrmVRXConfig::LoadControls() {
    edtJobFilePrefix->setText(FromBytes(Config.Prefix));
    selectText(cbJobFileBase, Config.Base);
    selectText(cbJobFileSuffix, Config.Suffix);
    edtJobCode->setText(FromBytes(Config.JobCode));
    edtSiteName->setText(FromBytes(Config.SiteName));
    edtStationCode->setText(FromBytes(Config.StationCode));
    edtOperators->setText(FromBytes(Config.Operators));
    edtUser1->setText(FromBytes(Config.User1));
    edtUser2->setText(FromBytes(Config.User2));
    selectIndex(cbLang, Config.Language);
    edtDir->setText(DataFolderForDisplay(FromBytes(Config.JobDir), FromUtf8(ExeDir)));
    selectConfiguredPort();
    selectIndex(cbTheme, Config.Theme);
    // Loading fires the change handlers; clearing the flag here leaves a freshly loaded window
    // unchanged.
    Changed = false;
}

void TfrmVRXConfig::selectConfiguredPort() {
    selectPort(Config.Port);
}

void TfrmVRXConfig::selectPort(int port) {
    // Example: port 7 looks for "COM7" in the item data, ignoring case.
    const QString name = QString("COM%1").arg(port);
    int index = cbPort->findData(name, Qt::UserRole, Qt::MatchFixedString);
    // A chosen port whose device is missing just now (an unplugged adapter) stays in the
    // list, so saving other settings does not quietly drop it.
    if (index < 0 && port > 0) {
        index = 0;
        while (index < cbPort->count() &&
               PortNumberOf(ToBytes(cbPort->itemData(index).toString())) < port)
            ++index;
        cbPort->insertItem(index, name, name);
    }
    cbPort->setCurrentIndex(index);
}

void TfrmVRXConfig::StoreControls() {
    // Text fields are trimmed before they are stored.
    Config.Prefix = fieldText(edtJobFilePrefix);
    Config.JobCode = fieldText(edtJobCode);
    Config.SiteName = fieldText(edtSiteName);
    Config.StationCode = fieldText(edtStationCode);
    Config.Operators = fieldText(edtOperators);
    Config.User1 = fieldText(edtUser1);
    Config.User2 = fieldText(edtUser2);
    Config.Base = selectedText(cbJobFileBase);
    Config.Suffix = selectedText(cbJobFileSuffix);
    Config.Language = cbLang->currentIndex();

    EnterProgramFolder(ExeDir);
    const QString folder = ResolveDataFolder(edtDir->text().trimmed(), FromUtf8(ExeDir));
    Config.JobDir = ToBytes(folder);
    QDir().mkpath(folder); // a folder that cannot be made shows up when a job is saved

    // No selection stores port 0.
    Config.Port = cbPort->currentIndex() < 0 ? 0 : PortNumberOf(selectedPort());
    Config.Theme = cbTheme->currentIndex();
}

void TfrmVRXConfig::SetTheme(int theme) {
    setPanelCaptions();
    // An unknown theme number leaves the current colours as they are, though the captions are
    // still set.
    if (!IsKnownTheme(theme))
        return;
    for (TCaptionPanel* panel : {pnlJobFileName, pnlDefaultValues, pnlSystemSettings})
        panel->ApplyTheme(theme);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ThemeColors(theme).panelText);
    setPalette(p);
}

void TfrmVRXConfig::setPanelCaptions() {
    // Two leading spaces indent each caption text from the panel's edge.
    pnlJobFileName->SetCaption("  " + FromUtf8(text("IDS_0")));
    pnlDefaultValues->SetCaption("  " + FromUtf8(text("IDS_1")));
    pnlSystemSettings->SetCaption("  " + FromUtf8(text("IDS_2")));
}

// A language chosen here re-labels the panel captions too, like every other caption.
void TfrmVRXConfig::siLangLinked1ChangeLanguage() {
    setPanelCaptions();
    cbPortChange();
}

// The device is asked afresh at each choice, so an adapter plugged in or a group joined
// meanwhile shows at once.
void TfrmVRXConfig::cbPortChange() {
    // Port 0, from no selection or an entry without a number, clears the description.
    const int port = cbPort->currentIndex() < 0 ? 0 : PortNumberOf(selectedPort());
    if (!m_describePort || port <= 0) {
        lblPortInfo->clear();
        return;
    }
    // The description lines are assembled from translated texts, so the label follows language
    // changes.
    lblPortInfo->setText(FromUtf8(
        PortDescriptionLine(m_describePort(port), {text("rsPortMissing"), text("rsPortSerial"),
                                                   text("rsPortGroup"), text("rsPortNoGroup")})));
    lblPortInfo->setToolTip(lblPortInfo->text());
}

void TfrmVRXConfig::edtJobFilePrefixChange() {
    Changed = true;
}

void TfrmVRXConfig::cbLangChange(int index) {
    // The language switches immediately; leaving the window without saving restores the stored one
    // through applyStoredLanguageAndTheme.
    m_needs.Languages->SetActiveLanguage(index + 1);
    Changed = true;
}

void TfrmVRXConfig::cbThemeChange(int index) {
    // Previews the theme on this window only; the main window's theme is applied on leaving
    // through ApplyTheme.
    SetTheme(index);
    Changed = true;
}

void TfrmVRXConfig::btnBrowseClick() {
    const QString programFolder = FromUtf8(ExeDir);
    const QString typed = edtDir->text().trimmed();
    // An empty field starts the folder dialog with no start folder; otherwise the typed folder is
    // resolved against the program folder first.
    const QString start = typed.isEmpty() ? QString() : ResolveDataFolder(typed, programFolder);
    const auto chosen = Dialogs().SelectFolder(
        siLangLinked1.Table().Text(TLangKind::OtherString, "siBrowseForFolder1.DialogCaption"),
        ToUtf8(start));
    if (!chosen)
        return;
    // A folder name outside code page 1252 is refused and the field keeps its old text.
    if (!FitsCp1252(*chosen)) {
        refuse("rsSUBadFolder");
        return;
    }
    edtDir->setText(ChosenFolderForDisplay(FromUtf8(*chosen), programFolder));
    Changed = true;
}

// Only when the person asks are the ports searched; the button stays disabled meanwhile, so
// a second search cannot start inside the first. A port where a unit answered is chosen in
// the list (the first, when several answered); the box lists what every port gave.
void TfrmVRXConfig::btnFindUnitClick() {
    if (!m_findUnits || !btnFindUnit->isEnabled())
        return;
    btnFindUnit->setEnabled(false);
    // The search runs synchronously, and the button is enabled again as soon as it returns.
    const std::vector<TUnitProbe> probes = m_findUnits();
    btnFindUnit->setEnabled(true);
    const std::string title = text("rsFindT");
    if (probes.empty()) {
        ShowInfoBox(title, text("rsFindNoPortsI"), text("rsFindNoPortsM"), "");
        return;
    }
    const TProbeLineTexts texts{text("rsPortSerial"), text("rsFindNoAnswer"),
                                text("rsFindNotOpened")};
    std::string lines;
    const TUnitProbe* answered = nullptr;
    for (const TUnitProbe& probe : probes) {
        lines += ProbeLine(probe, texts) + "\n";
        // Every probe is listed, but only the first one that answered is chosen.
        if (!answered && probe.outcome == TUnitProbe::Outcome::Answered)
            answered = &probe;
    }
    if (!answered) {
        ShowErrorBox(title, text("rsFindNoneI"), lines + "\n" + text("rsFindCheck"), "");
        return;
    }
    // The list is refreshed first so a port plugged in just now is present; selectPort would
    // otherwise insert it. The selection fires the change signals, so Changed is set and the
    // description updates.
    refreshPortList();
    selectPort(answered->port);
    ShowInfoBox(title, text("rsFindFoundI"), lines + "\n" + text("rsFindChosen"), "");
}

void TfrmVRXConfig::refuse(const std::string& messageKey) {
    // The key names a pair of texts: "rsSUBadFolder" reads "rsSUBadFolderI" for the instruction
    // and "rsSUBadFolderM" for the message.
    ShowErrorBox(ToUtf8(windowTitle()), text((messageKey + "I").c_str()),
                 text((messageKey + "M").c_str()), "");
}

// Names the settings file and job file names cannot hold are refused here, where they enter.
bool TfrmVRXConfig::entriesCanBeStored() {
    if (!FitsCp1252(ToUtf8(edtDir->text()))) {
        refuse("rsSUBadFolder");
        edtDir->setFocus();
        return false;
    }
    const std::string prefix = ToUtf8(edtJobFilePrefix->text());
    const JobNamingEnv naming = SystemNamingEnv();
    // The date pattern is expanded at the current time, so a pattern whose expansion contains '/'
    // is refused just like a prefix containing '/', since either would split the file name.
    const std::string sampleDate = FormatJobDate(selectedText(cbJobFileBase), naming.Now, naming);
    const bool noFileName = prefix.find('/') != std::string::npos ||
                            sampleDate.find('/') != std::string::npos ||
                            prefix.find('\0') != std::string::npos;
    if (!FitsCp1252(prefix) || noFileName) {
        refuse("rsSUBadName");
        edtJobFilePrefix->setFocus();
        return false;
    }
    return true;
}

bool TfrmVRXConfig::storeAndSave() {
    if (!entriesCanBeStored())
        return false;
    // Copy of the live settings, restored if writing the file fails.
    const TConfigRecord stored = Config;
    StoreControls();
    try {
        SaveSettings();
    } catch (const TVrxError& e) {
        // Nothing was written, so the live settings stay as the file has them; the window
        // keeps the edits, so the operator can try again or leave without them.
        Config = stored;
        ShowExceptionBox(e.what());
        return false;
    }
    return true;
}

// True when the window may close: the edits were saved or the operator dropped them.
bool TfrmVRXConfig::askToSaveOnLeaving() {
    const std::string content =
        text("rsSUChgM1") + "\n" + text("rsSUChgM2") + "\n" + text("rsSUChgM3");
    // Any answer other than Yes lets the window close with the edits dropped; StoreControls was
    // never called, so Config is untouched.
    if (AskQuestion(text("rsSUChgT"), text("rsSUChgQ"), content, false, "") != kAnswerYes)
        return true;
    // Yes stores and saves; a refused entry or a failed write returns false and keeps the window
    // open.
    return storeAndSave();
}

// The stored language again (English when the stored number is out of range, as at start)
// and the main window's theme from the settings.
void TfrmVRXConfig::applyStoredLanguageAndTheme() {
    // Example: a stored 1 gives language 2; a stored -1 (no selection) gives 0, which is out of
    // range and falls back to English.
    const int stored = Config.Language + 1;
    m_needs.Languages->SetActiveLanguage(
        stored >= kLanguageEnglish && stored <= kLanguageCount ? stored : kLanguageEnglish);
    if (m_needs.ApplyTheme)
        m_needs.ApplyTheme();
}

void TfrmVRXConfig::btnSaveClick() {
    if (!storeAndSave())
        return;
    // Cleared before close(), so the closeEvent it triggers does not ask again.
    Changed = false;
    applyStoredLanguageAndTheme();
    close();
}

void TfrmVRXConfig::btnCancelClick() {
    // With no changes, Cancel closes without asking.
    if (Changed && !askToSaveOnLeaving())
        return;
    Changed = false;
    applyStoredLanguageAndTheme();
    close();
}

// Reached through closeEvent for every close, including the window's close button and the close()
// calls of Save and Cancel; false keeps the window open.
bool TfrmVRXConfig::FormClose() {
    if (Changed) {
        if (!askToSaveOnLeaving())
            return false;
        Changed = false;
    }
    applyStoredLanguageAndTheme();
    return true;
}

void TfrmVRXConfig::closeEvent(QCloseEvent* event) {
    if (!FormClose()) {
        // Ignoring the event cancels the close.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Ctrl+S saves, Ctrl+H (help) has no action of its own; Esc without Ctrl alone cancels.
bool TfrmVRXConfig::FormKeyDown(QKeyEvent* event) {
    if (IsCtrlOnly(event)) {
        if (event->key() == Qt::Key_S) {
            btnSaveClick();
            return true;
        }
        // Ctrl+H is consumed; any other Ctrl combination passes on to the focused control.
        return event->key() == Qt::Key_H;
    }
    // Esc takes the Cancel path, which may ask whether to save.
    if (event->key() == Qt::Key_Escape) {
        btnCancelClick();
        return true;
    }
    return false;
}
