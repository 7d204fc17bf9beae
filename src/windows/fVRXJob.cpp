/*
 * Shows one sampling job in its own window and lets the operator edit it: its texts, filter
 * weights and notes. On first show it fills labels, fields and cells from the global JobData
 * record, and it recomputes concentrations whenever a weight changes. It can also save, print or
 * open the job's history. buildWindow creates every control once, and three static key maps tie
 * record keys to member controls, so filling and storing go through the same keys. DataChanged
 * tracks unsaved edits; FromFile and m_savedByThisWindow decide whether the file is read again
 * before a save and whether its change trail is checked. A save merges m_savedRecord, the edited
 * JobData and the file's current record, so changes made outside since the last read are kept.
 */
#include "fVRXJob.h"

#include "AccessibleNames.h"
#include "Concentration.h"
#include "EditStamp.h"
#include "HeldText.h"
#include "JobFile.h"
#include "JobHistory.h"
#include "JobHistoryView.h"
#include "JobReportFill.h"
#include "JobReportPrinter.h"
#include "JobSaveRule.h"
#include "KeyPreview.h"
#include "LangJobWindow.h"
#include "LangTrail.h"
#include "MessageBoxes.h"
#include "NotesEdit.h"
#include "OneLineFields.h"
#include "QtText.h"
#include "StoredNumber.h"
#include "StrngLib.h"
#include "SystemLocale.h"
#include "Theme.h"
#include "VrxError.h"
#include "fVRXLink.h"
#include "uVRXCommon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {
// Design pixel size of the title; fitProgramName starts from it on every language apply, so going
// back to a shorter language regains the full size.
constexpr int kTitlePixels = 24;
constexpr int kTextFieldLength = int(kJobTextLength);
constexpr int kWeightLength = 14;
// Appended to the right-aligned concentration cells so their figures do not touch the box frame.
const QString kCellPad = "  ";

// The window's title: its type shrinks, down to two thirds of the design size, when a
// language's text would not fit the title's width.
class TTitleLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Paints with a local copy of the font, so the label's own font is untouched and each paint
    // fits anew; with a 24 px font, smallest is 24 * 2 / 3 = 16, and the size steps down one pixel
    // while the text is wider than the contents.
    void paintEvent(QPaintEvent*) override {
        QFont fitted = font();
        const int smallest = fitted.pixelSize() * 2 / 3;
        while (fitted.pixelSize() > smallest &&
               QFontMetrics(fitted).horizontalAdvance(text()) > contentsRect().width())
            fitted.setPixelSize(fitted.pixelSize() - 1);
        QPainter painter(this);
        painter.setFont(fitted);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(contentsRect(), int(alignment()), text());
    }
};

} // namespace

// The owning link window supplies this window's needs.
TfrmJob::TfrmJob(TfrmVRXLink* owner) : TfrmJob(owner, owner->JobWindowNeeds()) {}

TfrmJob::TfrmJob(QWidget* parent, const TJobWindowNeeds& needs)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_showHelp(needs.ShowHelp), siLangLinked1(this, MakeJobWindowTable(), *needs.Languages) {
    setObjectName("frmJob");
    // An accepted close deletes the window; a close refused in closeEvent keeps it and its edits.
    setAttribute(Qt::WA_DeleteOnClose);
    // Printing passes these captions on to the printer dialog through the window's own table.
    siLangLinked1.Table().CopyDialogCaptionsFrom(*needs.DialogCaptions);
    buildWindow();
    // A new window counts as holding unsaved, downloaded data until SetFromFile says it came from
    // a file.
    DataChanged = true;
    FromFile = false;
    // Must follow buildWindow: the theme styles m_cells and every line edit, which must already
    // exist.
    ApplyJobTheme();
    if (QScreen* shown = parent ? parent->screen() : screen())
        move(shown->availableGeometry().center() - rect().center());
    // After each language apply, the title is fitted again and the flow check is reworded. The
    // changed-outside warning is rebuilt too, but only once the record has been shown.
    siLangLinked1.AfterApply([this] {
        fitProgramName();
        ShowFlowCheck();
        if (m_filled)
            showChangedOutside();
    });
    siLangLinked1.Link();
    // The key preview sees keys before the focused control; FormKeyDown always returns false, so
    // they still pass on.
    m_keyPreview = new TKeyPreview(this, [this](QKeyEvent* e) { return FormKeyDown(e); });
    KeepFieldsOnOneLine(this);
    const auto refuse = [this](const QString& refused) { textNotHeld(refused); };
    // The identification fields and the notes accept only Windows-1252 text; whatever they refuse
    // is listed by textNotHeld. The weight fields are held by their validator instead.
    for (QLineEdit* field :
         {edtJobCode, edtSiteName, edtStationCode, edtOperators, edtUser1, edtUser2, edtFilterID})
        HoldOnlyCp1252(field, refuse);
    HoldOnlyCp1252(memNotes, refuse);
}

// Said where the text was typed, so that nothing is ever saved as "?".
void TfrmJob::textNotHeld(const QString& refused) {
    QStringList shown;
    // Each refused character becomes one quoted entry. A surrogate pair stays together, so "Ω😀"
    // lists as "Ω", "😀" rather than three pieces. A high surrogate at the very end is taken alone,
    // so mid never reads past the text.
    for (qsizetype i = 0; i < refused.size();) {
        const qsizetype length = refused[i].isHighSurrogate() && i + 1 < refused.size() ? 2 : 1;
        shown << "\"" + refused.mid(i, length) + "\"";
        i += length;
    }
    ShowErrorBox(siLangLinked1.GetTextOrDefault("rsNot1252T"),
                 siLangLinked1.GetTextOrDefault("rsNot1252I"),
                 siLangLinked1.GetTextOrDefault("rsNot1252M") + " " + ToUtf8(shown.join(", ")), "");
}

TfrmJob::~TfrmJob() {
    // A weight field that has the focus says its editing finished while QWidget's destructor
    // takes it down, after this window's own part is gone: its handlers must not run then.
    for (QLineEdit* field : {edtFinalWt, edtInitialWt})
        field->disconnect(this);
}

// Captions are kept in m_captions alongside lblFlowCheck.
QLabel* TfrmJob::addCaption(const char* name, const QString& text, QRect geometry) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setGeometry(geometry);
    m_captions.push_back(label);
    return label;
}

// Cells get a box frame, are always centred vertically and are kept in m_cells, so applyPanelTheme
// colours their border and text.
QLabel* TfrmJob::addCell(const char* name, QRect geometry, Qt::Alignment alignment) {
    auto* cell = new QLabel(this);
    cell->setObjectName(name);
    cell->setGeometry(geometry);
    cell->setAlignment(alignment | Qt::AlignVCenter);
    cell->setFrameShape(QFrame::Box);
    m_cells.push_back(cell);
    return cell;
}

// Every text field, the filter ID included, marks the window changed on any edit through
// edtJobCodeChange.
QLineEdit* TfrmJob::addField(const char* name, QRect geometry, int maxLength) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setGeometry(geometry);
    field->setMaxLength(maxLength);
    connect(field, &QLineEdit::textChanged, this, &TfrmJob::edtJobCodeChange);
    return field;
}

// A weight field recomputes concentrations and marks the window changed on each edit, and it is
// reformatted when editing ends. With a comma locale, the validator's class becomes "[0-9 \-.,]*".
QLineEdit* TfrmJob::addWeightField(const char* name, QRect geometry) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setGeometry(geometry);
    field->setMaxLength(kWeightLength);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Digits, blanks, "-" and the decimal point (also the locale's, when it is another).
    QString allowed = "0-9 \\-.";
    if (QLocale::system().decimalPoint() != ".")
        allowed += QRegularExpression::escape(QLocale::system().decimalPoint());
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[" + allowed + "]*"), field));
    connect(field, &QLineEdit::textChanged, this, &TfrmJob::edtFinalWtChange);
    connect(field, &QLineEdit::editingFinished, this, [this, field] { edtWeightExit(field); });
    return field;
}

// Lays the window out at fixed pixel positions. Object names such as "lblChangedOutside" are the
// names the language table looks captions up by, as showChangedOutside does.
void TfrmJob::buildWindow() {
    setWindowTitle("VRX Download Data");
    setFixedSize(785, 565);
    // The design fonts the language table restores when the window turns English again.
    QFont base("MS Sans Serif");
    base.setPixelSize(11);
    setFont(base);

    // A TTitleLabel, so a long translated title is drawn smaller rather than cut off.
    lblProgramName = new TTitleLabel("VRX Air Samping System", this);
    lblProgramName->setObjectName("lblProgramName");
    QFont title("Arial");
    title.setPixelSize(kTitlePixels);
    title.setBold(true);
    lblProgramName->setFont(title);
    lblProgramName->setGeometry(12, 6, 440, 32);
    QLabel* downloaded = addCaption("Label2", "Downloaded:", {470, 14, 90, 18});
    lblDownloaded = addCaption("lblDownloaded", "", {562, 14, 212, 18});
    AnnounceCellWithCaptions(lblDownloaded, {downloaded});

    lblSysName = new QLabel(this);
    lblSysName->setObjectName("lblSysName");
    QFont bold = base;
    bold.setPixelSize(13);
    bold.setBold(true);
    lblSysName->setFont(bold);
    lblSysName->setGeometry(12, 42, 500, 20);

    // Left block: the unit and its run.
    const char* leftCaptions[][2] = {{"Label4", "Version:"},         {"Label5", "Serial No:"},
                                     {"Label6", "Pump Time:"},       {"Label7", "Q Set (Lpm)"},
                                     {"Label8", "Actual Total M3:"}, {"Label9", "Std. Total M3:"}};
    // Pointers to the member pointers let one loop both create and store each value label; the
    // three arrays run in parallel, so index i is one row, with rows 24 px apart from y 74 to 194.
    QLabel** leftValues[] = {&lblVersion, &lblSerialNum, &lblPumpTime, &lblQSet, &lblM3A, &lblM3S};
    const char* leftNames[] = {"lblVersion", "lblSerialNum", "lblPumpTime",
                               "lblQSet",    "lblM3A",       "lblM3S"};
    for (int i = 0; i < 6; ++i) {
        const int y = 74 + i * 24;
        QLabel* caption = addCaption(leftCaptions[i][0], leftCaptions[i][1], {12, y, 120, 18});
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *leftValues[i] = addCaption(leftNames[i], "", {140, y, 205, 18});
        AnnounceCellWithCaptions(*leftValues[i], {caption});
    }

    // Right block: the job's identification.
    // Captions reach far to the left: the Spanish ones are half as long again.
    QLabel* dataFile = addCaption("Label16", "Data File:", {352, 70, 140, 18});
    dataFile->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblJobFile = addCaption("lblJobFile", "", {500, 70, 275, 18});
    AnnounceCellWithCaptions(lblJobFile, {dataFile});
    const char* rightCaptions[][2] = {{"Label17", "Job Code:"},     {"Label18", "Site Name:"},
                                      {"Label19", "Station Code:"}, {"Label20", "Operators:"},
                                      {"Label21", "User 1:"},       {"Label29", "User 2:"}};
    QLineEdit** rightFields[] = {&edtJobCode,   &edtSiteName, &edtStationCode,
                                 &edtOperators, &edtUser1,    &edtUser2};
    const char* rightNames[] = {"edtJobCode",   "edtSiteName", "edtStationCode",
                                "edtOperators", "edtUser1",    "edtUser2"};
    for (int i = 0; i < 6; ++i) {
        // Rows run from y 94 to 214; each caption sits 1 px lower than its 21 px field to line up
        // with the field's text.
        const int y = 94 + i * 24;
        QLabel* caption =
            addCaption(rightCaptions[i][0], rightCaptions[i][1], {352, y + 1, 140, 18});
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *rightFields[i] = addField(rightNames[i], {500, y, 275, 21}, kTextFieldLength);
        AnnounceWithCaption(caption, *rightFields[i]);
    }

    // Atmospheric block.
    const int top = 252;
    QFont blockFont = bold;
    addCaption("Label31", "Atmospheric Information:", {12, top, 250, 18})->setFont(blockFont);
    const char* heads[][2] = {{"Label40", "Max"}, {"Label41", "Min"}, {"Label42", "Avg"}};
    QLabel* atmosHeads[3];
    // Column heads at x 44, 106 and 168, each 58 px wide, leaving 4 px between the value columns
    // below.
    for (int c = 0; c < 3; ++c) {
        atmosHeads[c] = addCaption(heads[c][0], heads[c][1], {44 + c * 62, top + 24, 58, 16});
        atmosHeads[c]->setAlignment(Qt::AlignCenter);
    }
    const char* rows[][3] = {
        {"Label34", "BP", "Label37"}, {"Label35", "Ta", "Label38"}, {"Label36", "Q", "Label39"}};
    const char* units[] = {"mm of Hg", "°C", "Lpm"};
    // Rows are BP, Ta and Q, and columns are Max, Min and Avg, matching the row captions and the
    // heads.
    QLabel** atmos[3][3] = {{&dspBPMax, &dspBPMin, &dspBPAvg},
                            {&dspTaMax, &dspTaMin, &dspTaAvg},
                            {&dspQMax, &dspQMin, &dspQAvg}};
    const char* atmosNames[3][3] = {{"dspBPMax", "dspBPMin", "dspBPAvg"},
                                    {"dspTaMax", "dspTaMin", "dspTaAvg"},
                                    {"dspQMax", "dspQMin", "dspQAvg"}};
    for (int r = 0; r < 3; ++r) {
        // Rows at y 296, 324 and 352. Each cell is announced with both its row caption and its
        // column head.
        const int y = top + 44 + r * 28;
        QLabel* rowCaption = addCaption(rows[r][0], rows[r][1], {12, y, 30, 22});
        for (int c = 0; c < 3; ++c) {
            *atmos[r][c] = addCell(atmosNames[r][c], {44 + c * 62, y, 58, 22}, Qt::AlignHCenter);
            AnnounceCellWithCaptions(*atmos[r][c], {rowCaption, atmosHeads[c]});
        }
        // Units start at x 232, just right of the third column, which ends at 168 + 58 = 226.
        addCaption(rows[r][2], QString::fromUtf8(units[r]), {232, y, 60, 22});
    }
    lblFlowCheck = new QLabel(this);
    lblFlowCheck->setObjectName("lblFlowCheck");
    // Two lines between the flows and the notes, for the longer Spanish words.
    lblFlowCheck->setGeometry(12, top + 128, 284, 30);
    lblFlowCheck->setWordWrap(true);
    lblFlowCheck->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Listed with the captions, although it is not made by addCaption.
    m_captions.push_back(lblFlowCheck);

    // Timer block.
    const int tx = 300;
    addCaption("Label32", "Timer Information:", {tx, top, 200, 18})->setFont(blockFont);
    // Row captions wide enough for the Spanish "Comienzo".
    const int dateX = tx + 58;
    // The time column starts at 434, 76 px right of the date column, which starts at 358.
    const int timeX = dateX + 76;
    QLabel* date = addCaption("Label56", "Date", {dateX, top + 24, 70, 16});
    QLabel* time = addCaption("Label57", "Time", {timeX, top + 24, 70, 16});
    date->setAlignment(Qt::AlignCenter);
    time->setAlignment(Qt::AlignCenter);
    QLabel* start = addCaption("Label55", "Start", {tx, top + 44, 56, 22});
    dspStartDate = addCell("dspStartDate", {dateX, top + 44, 70, 22}, Qt::AlignHCenter);
    dspStartTime = addCell("dspStartTime", {timeX, top + 44, 70, 22}, Qt::AlignHCenter);
    QLabel* stop = addCaption("Label54", "Stop", {tx, top + 72, 56, 22});
    dspStopDate = addCell("dspStopDate", {dateX, top + 72, 70, 22}, Qt::AlignHCenter);
    dspStopTime = addCell("dspStopTime", {timeX, top + 72, 70, 22}, Qt::AlignHCenter);
    // The elapsed time has a single cell, in the date column.
    QLabel* elapsed = addCaption("Label58", "ET", {tx, top + 100, 56, 22});
    dspET = addCell("dspET", {dateX, top + 100, 70, 22}, Qt::AlignHCenter);
    AnnounceCellWithCaptions(dspStartDate, {start, date});
    AnnounceCellWithCaptions(dspStartTime, {start, time});
    AnnounceCellWithCaptions(dspStopDate, {stop, date});
    AnnounceCellWithCaptions(dspStopTime, {stop, time});
    AnnounceCellWithCaptions(dspET, {elapsed});

    // Concentration block.
    const int cx = 516;
    addCaption("Label33", "Concentration Data:", {cx, top, 259, 18})->setFont(blockFont);
    const char* concCaptions[][2] = {{"Label43", "Filter ID"},    {"Label44", "Final Wt"},
                                     {"Label45", "Initial Wt"},   {"Label46", "Delta Wt"},
                                     {"Label47", "Actual Conc."}, {"Label48", "Std. Conc."}};
    QLabel* conc[6];
    for (int r = 0; r < 6; ++r)
        conc[r] =
            addCaption(concCaptions[r][0], concCaptions[r][1], {cx, top + 22 + r * 24, 84, 21});
    // rowRect(r) moves this template to y = top + 22 + r * 24, so row 0 is at 274 and row 5 at
    // 394, beside the matching caption.
    const QRect valueAt(cx + 88, 0, 110, 21);
    auto rowRect = [&](int r) { return valueAt.translated(0, top + 22 + r * 24); };
    // Only the filter ID and the two weights are editable; delta weight and the two concentrations
    // are computed cells.
    edtFilterID = addField("edtFilterID", rowRect(0), int(kFilterIdLength));
    edtFinalWt = addWeightField("edtFinalWt", rowRect(1));
    edtInitialWt = addWeightField("edtInitialWt", rowRect(2));
    dspDeltaWt = addCell("dspDeltaWt", rowRect(3), Qt::AlignRight);
    dspActConc = addCell("dspActConc", rowRect(4), Qt::AlignRight);
    dspStdConc = addCell("dspStdConc", rowRect(5), Qt::AlignRight);
    AnnounceWithCaption(conc[0], edtFilterID);
    AnnounceWithCaption(conc[1], edtFinalWt);
    AnnounceWithCaption(conc[2], edtInitialWt);
    AnnounceCellWithCaptions(dspDeltaWt, {conc[3]});
    AnnounceCellWithCaptions(dspActConc, {conc[4]});
    AnnounceCellWithCaptions(dspStdConc, {conc[5]});
    const char* concUnits[][2] = {{"Label49", "mg"},
                                  {"Label50", "mg"},
                                  {"Label51", "mg"},
                                  {"Label52", "µg/M³"},
                                  {"Label53", "µg/M³"}};
    // Units label rows 1 to 5 only, as the filter ID has none; each is moved 116 px right, past
    // the 110 px value, and trimmed to 60 px wide.
    for (int r = 0; r < 5; ++r)
        addCaption(concUnits[r][0], QString::fromUtf8(concUnits[r][1]),
                   rowRect(r + 1).translated(116, 0).adjusted(0, 0, -50, 0));

    QLabel* notes = addCaption("Label3", "Notes:", {12, 414, 100, 18});
    memNotes = new TNotesEdit(this);
    AnnounceWithCaption(notes, memNotes);
    memNotes->setObjectName("memNotes");
    memNotes->setGeometry(12, 434, 763, 86);
    memNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of typing a tab into the notes.
    memNotes->setTabChangesFocus(true);

    auto addButton = [this](const char* name, const char* caption, int x) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setGeometry(x, 530, 90, 28);
        return button;
    };
    btnSave = addButton("btnSave", "Save", 395);
    btnPrint = addButton("btnPrint", "Print", 490);
    btnClose = addButton("btnClose", "Close", 585);
    btnHelp = addButton("btnHelp", "Help", 680);
    btnHistory = addButton("btnHistory", "History", 300);
    connect(btnHistory, &QPushButton::clicked, this, &TfrmJob::btnHistoryClick);
    // Hidden until showChangedOutside finds fields that the job's trail does not explain.
    lblChangedOutside =
        new QLabel("This file was changed outside VRX Link since it was last saved", this);
    lblChangedOutside->setObjectName("lblChangedOutside");
    lblChangedOutside->setGeometry(12, 526, 282, 36);
    lblChangedOutside->setWordWrap(true);
    lblChangedOutside->hide();
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnPrint, &QPushButton::clicked, this, &TfrmJob::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmJob::btnCloseClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmJob::btnHelpClick);

    btnSave->setToolTip("Save the dowloaded data to a file.");
    btnPrint->setToolTip("Print the above data.");
    btnHelp->setToolTip("Detailed help and explainations.");
    btnClose->setToolTip("Close window");
    btnHistory->setToolTip("Where the job came from and every change to it.");
    edtFinalWt->setToolTip("Enter the final weight of the filter");
    edtInitialWt->setToolTip("Enter the initial weight of the filter");
    edtFilterID->setToolTip("Enter Filter ID");
    memNotes->setToolTip("Enter any notes here");

    QWidget* tabOrder[] = {edtJobCode, edtSiteName, edtStationCode, edtOperators, edtUser1,
                           edtUser2,   edtFilterID, edtFinalWt,     edtInitialWt, memNotes,
                           btnHistory, btnSave,     btnPrint,       btnHelp,      btnClose};
    // Chains the 15 controls pairwise with 14 calls, so Tab follows the list from the job code to
    // Close.
    for (size_t i = 0; i + 1 < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
}

// A record read from a file starts out unchanged; a downloaded one counts as changed, so closing
// asks whether to save it.
void TfrmJob::SetFromFile(bool fromFile) {
    FromFile = fromFile;
    DataChanged = !fromFile;
}

void TfrmJob::ApplyJobTheme() {
    applyPanelTheme();
    // The warning's red, as dark as the surface under it lets it be read.
    const QColor warning = ReadableOn(QColor(176, 0, 0), palette().color(QPalette::Window));
    lblChangedOutside->setStyleSheet(
        QString("QLabel { color: %1; font-weight: bold; }").arg(warning.name()));
}

void TfrmJob::applyPanelTheme() {
    // With an unknown theme the panel keeps the colours it has; ApplyJobTheme still colours the
    // warning.
    if (!IsKnownTheme(Config.Theme))
        return;
    ApplyPanelColours(this, Config.Theme);
    const QColor text = ThemeColors(Config.Theme).panelText;
    const QString cellStyle =
        QString("QLabel { border: 1px solid %1; color: %1; }").arg(text.name());
    for (QLabel* cell : m_cells)
        cell->setStyleSheet(cellStyle);
    // Text in every line edit is black whatever the theme's panel text colour is.
    QPalette fields = edtJobCode->palette();
    fields.setColor(QPalette::Text, Qt::black);
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->setPalette(fields);
    // The notes' scroll bar keeps the desktop's colours: with the panel's light text its
    // arrows would be drawn almost white on its light buttons.
    QScrollBar* notesBar = memNotes->verticalScrollBar();
    QPalette desktop = QApplication::palette(notesBar);
    for (const auto role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                            QPalette::ButtonText, QPalette::Light, QPalette::Dark})
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            desktop.setBrush(group, role, desktop.brush(group, role)); // marked as its own
    notesBar->setPalette(desktop);
}

namespace {
// Which control shows a record key, as members of the window; built once, not per lookup.
template <typename Control>
using ControlsByKey = std::map<std::string, Control * TfrmJob::*, std::less<>>;

// An unknown key gives nullptr, so FillFromRecord moves on to the next map.
template <typename Control>
Control* controlFor(const TfrmJob& window, const ControlsByKey<Control>& controls,
                    const std::string& key) {
    const auto it = controls.find(key);
    return it == controls.end() ? nullptr : window.*(it->second);
}
} // namespace

QLabel* TfrmJob::valueLabelFor(const std::string& key) const {
    // Built on the first call and shared afterwards; keys are upper case, matching the upper-cased
    // keys FillFromRecord passes.
    static const ControlsByKey<QLabel> labels = {
        {"NAME", &TfrmJob::lblSysName},      {"DOWNLOADED", &TfrmJob::lblDownloaded},
        {"VERSION", &TfrmJob::lblVersion},   {"SN", &TfrmJob::lblSerialNum},
        {"PUMPTIME", &TfrmJob::lblPumpTime}, {"QSET", &TfrmJob::lblQSet},
        {"M3A", &TfrmJob::lblM3A},           {"M3S", &TfrmJob::lblM3S},
        {"JOBFILE", &TfrmJob::lblJobFile}};
    return controlFor(*this, labels, key);
}

QLineEdit* TfrmJob::fieldFor(const std::string& key) const {
    static const ControlsByKey<QLineEdit> fields = {{"JOBCODE", &TfrmJob::edtJobCode},
                                                    {"SITENAME", &TfrmJob::edtSiteName},
                                                    {"STATIONCODE", &TfrmJob::edtStationCode},
                                                    {"OPERATORS", &TfrmJob::edtOperators},
                                                    {"USER1", &TfrmJob::edtUser1},
                                                    {"USER2", &TfrmJob::edtUser2},
                                                    {"FILTERID", &TfrmJob::edtFilterID}};
    return controlFor(*this, fields, key);
}

QLabel* TfrmJob::cellFor(const std::string& key) const {
    // The flow has only an average key; the max and min flow cells are set to dashes by
    // FillFromRecord instead.
    static const ControlsByKey<QLabel> cells = {
        {"BPMIN", &TfrmJob::dspBPMin},       {"BPMAX", &TfrmJob::dspBPMax},
        {"BPAVG", &TfrmJob::dspBPAvg},       {"TEMPMIN", &TfrmJob::dspTaMin},
        {"TEMPMAX", &TfrmJob::dspTaMax},     {"TEMPAVG", &TfrmJob::dspTaAvg},
        {"FLOWAVG", &TfrmJob::dspQAvg},      {"STARTDATE", &TfrmJob::dspStartDate},
        {"STOPDATE", &TfrmJob::dspStopDate}, {"STARTTIME", &TfrmJob::dspStartTime},
        {"STOPTIME", &TfrmJob::dspStopTime}, {"ET", &TfrmJob::dspET}};
    return controlFor(*this, cells, key);
}

// The record is shown on the first show only, so hiding and showing the window again keeps the
// operator's edits.
void TfrmJob::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_filled)
        return;
    m_filled = true;
    FillFromRecord();
}

void TfrmJob::FillFromRecord() {
    const std::string separator = LocaleDecimalSeparator();
    // A field the record has no line for is empty (a save may bring a record that lost one).
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->clear();
    for (size_t i = 0; i < JobData.Count(); ++i) {
        // Upper-casing lets a key such as "JobCode" find the "JOBCODE" control.
        const std::string key = UpperCase(JobData.KeyAt(i));
        const std::string value = JobData.GetJobValue(key);
        if (QLabel* label = valueLabelFor(key))
            label->setText(FromBytes(value));
        else if (QLineEdit* field = fieldFor(key))
            field->setText(FromBytes(value));
        else if (QLabel* cell = cellFor(key))
            cell->setText(FromBytes(value));
        else if (key == "FINALWT" || key == "INITIALWT") {
            // The weight is read as stored and shown with three decimals in the locale's
            // separator, so "1.5" under a comma locale reads "1,500"; an unreadable value leaves
            // the field empty.
            const auto weight = ReadStoredNumber(value, separator);
            (key == "FINALWT" ? edtFinalWt : edtInitialWt)
                ->setText(weight ? FromBytes(FormatFixed3(*weight, separator)) : QString());
        }
    }
    dspQMax->setText("---");
    dspQMin->setText("---");
    // Runs after the weights are set, since the concentrations depend on them.
    ShowConcentrations();
    ShowFlowCheck();

    QStringList notes;
    for (const std::string& note : JobNotes(JobData))
        notes << FromBytes(note);
    memNotes->SetNotes(notes.join('\n'));
    // Must come after every setText and clear above, because each text change has set DataChanged
    // through the field handlers.
    DataChanged = !FromFile;
    // The base against which the next save tells this window's edits from changes made outside.
    m_savedRecord = JobData;
    showChangedOutside();
}

double TfrmJob::weightOf(const QLineEdit* field) const {
    // An empty or unreadable weight counts as 0.0.
    return ParseLocaleNumber(ToBytes(field->text()), LocaleDecimalSeparator()).value_or(0.0);
}

void TfrmJob::setConcentrationCell(QLabel* cell, const std::string& text) {
    cell->setText(FromBytes(text) + kCellPad);
}

void TfrmJob::ShowConcentrations() {
    const TConcentrations c =
        ComputeConcentrations(JobData, weightOf(edtFinalWt), weightOf(edtInitialWt),
                              LocaleDecimalSeparator(), MissingM3S::ShowNA);
    setConcentrationCell(dspDeltaWt, c.DeltaWt);
    setConcentrationCell(dspActConc, c.ActConc);
    setConcentrationCell(dspStdConc, c.StdConc);
    // Without an M3S line, no value has been written to this label, so it reads "N/A".
    if (JobData.FindJobKey("M3S") < 0)
        lblM3S->setText("N/A");
}

// The title keeps its design size where it fits; a longer translation is set smaller.
void TfrmJob::fitProgramName() {
    // Steps down from 24 px to the largest size whose text fits, down to 1 px; paintEvent then
    // starts from that fitted size.
    QFont font = lblProgramName->font();
    font.setPixelSize(kTitlePixels);
    while (font.pixelSize() > 1 && QFontMetrics(font).horizontalAdvance(lblProgramName->text()) >
                                       lblProgramName->contentsRect().width())
        font.setPixelSize(font.pixelSize() - 1);
    lblProgramName->setFont(font);
}

void TfrmJob::ShowFlowCheck() {
    // The captions are taken from the table on each call, so a language change rewords the check.
    const QString text = FlowCheckText(JobData, Config.FlowTolerance, QLocale::system(),
                                       FromUtf8(siLangLinked1.GetTextOrDefault("rsFlowVsSet")),
                                       FromUtf8(siLangLinked1.GetTextOrDefault("rsFlowOutside")));
    lblFlowCheck->setText(text);
    // Read as the value cells are: what it shows, or its caption while it shows nothing.
    lblFlowCheck->setAccessibleName(
        text.isEmpty() ? FromUtf8(siLangLinked1.GetTextOrDefault("rsFlowVsSet")).trimmed() : text);
    lblFlowCheck->setAccessibleDescription(text);
}

void TfrmJob::edtFinalWtChange() {
    ShowConcentrations();
    // Marks the change after recomputing, since the weights are kept only in the fields until a
    // save or print.
    DataChanged = true;
}

// A weight is shown with three decimals, as the file stores it, once the operator leaves the
// field ("1.25" becomes "1.250"); text that is no number stays as typed.
void TfrmJob::edtWeightExit(QLineEdit* field) {
    const std::string separator = LocaleDecimalSeparator();
    // "1,25" under a comma locale becomes "1,250"; parsing and formatting use the same locale
    // separator.
    const auto weight = ParseLocaleNumber(ToBytes(field->text()), separator);
    if (weight)
        field->setText(FromBytes(FormatFixed3(*weight, separator)));
}

void TfrmJob::edtJobCodeChange() {
    DataChanged = true;
}

// Writes the fields, weights and notes back into JobData. StoreJobEntries may ask only for keys
// that fieldFor knows, because the getter uses its result without a check.
void TfrmJob::StoreEditsInRecord() {
    StoreJobEntries(
        JobData,
        {[this](std::string_view key) { return ToBytes(fieldFor(std::string(key))->text()); },
         ToBytes(edtFinalWt->text()), ToBytes(edtInitialWt->text())},
        LocaleDecimalSeparator());
    // Deletes from the end, so the indices not yet visited stay valid; all NOTE lines go and are
    // written anew from the notes.
    for (size_t i = JobData.Count(); i-- > 0;)
        if (JobData.KeyAt(i).starts_with("NOTE"))
            JobData.Delete(i);
    const QString notes = memNotes->toPlainText();
    if (notes.isEmpty())
        return;
    // "a\nb\n" splits into "a", "b" and "", and the empty last part is dropped, giving NOTE0=a and
    // NOTE1=b. Empty notes write no NOTE lines at all.
    QStringList lines = notes.split('\n');
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast(); // a final line break ends the last line, it adds none

    for (qsizetype n = 0; n < lines.size(); ++n)
        JobData.Append("NOTE" + std::to_string(n) + "=" + ToBytes(lines[n]));
}

std::optional<JobRecord> TfrmJob::readFileAgain(const std::string& path) const {
    // A downloaded record that was never saved has no file of its own to read.
    if (!(FromFile || m_savedByThisWindow))
        return std::nullopt;
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored))
        return std::nullopt; // moved or deleted meanwhile: written anew
    return JobRecordOfFile(ReadJobFileBytes(path), path);
}

bool TfrmJob::btnSaveClick() {
    StoreEditsInRecord();
    // A record read from a file is saved back to that file; otherwise the path is built from the
    // record.
    const std::string path = m_readFrom.empty() ? JobFilePath(JobData) : m_readFrom;
    TJobSave save;
    try {
        // Read again just before writing, so that no change made since this window read the
        // file is written over.
        const std::optional<JobRecord> onDisk = readFileAgain(path);
        // The merge gets the file's time stamp only when the file was read again.
        save = MergeJobSave(m_savedRecord, JobData, onDisk, CurrentEditStamp(),
                            onDisk ? FileTimeStamp(path) : std::string());
        const JobSaveResult saved =
            SaveJobRecord(save.Record, FromFile || m_savedByThisWindow, m_readFrom);
        lblJobFile->setText(FromBytes(saved.FileName));
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
        return false;
    }
    JobData = save.Record;
    m_savedByThisWindow = true;
    // Outside changes were merged in, so the fields are refilled; this also refreshes
    // m_savedRecord and DataChanged before they are set below.
    if (!save.ChangedOutside.empty())
        FillFromRecord(); // the window shows what the file holds now
    m_savedRecord = JobData;
    showChangedOutside();
    if (m_historyView)
        m_historyView->Fill(JobData);
    DataChanged = false;
    emit Saved(QString::fromStdString(m_readFrom.empty() ? JobFilePath(JobData) : m_readFrom));
    // Names each field whose outside change was kept, by its caption in the current language.
    if (!save.ChangedOutside.empty()) {
        QStringList fields;
        for (const std::string& field : save.ChangedOutside)
            fields << fieldCaption(field);
        ShowInfoBox(siLangLinked1.GetTextOrDefault("rsOutsideT"),
                    siLangLinked1.GetTextOrDefault("rsOutsideQ"),
                    siLangLinked1.GetTextOrDefault("rsOutsideM") + " " + ToUtf8(fields.join(", ")),
                    siLangLinked1.GetTextOrDefault("rsOutsideF"));
    }
    return true;
}

QString TfrmJob::fieldCaption(const std::string& field) const {
    return FromUtf8(TrailFieldCaption(field, siLangLinked1.Table().Language()));
}

// The warning under the form, naming the fields the trail does not explain.
void TfrmJob::showChangedOutside() {
    // The trail is checked only for a record that has a file; a downloaded, unsaved one gets an
    // empty check.
    const TTrailCheck check =
        FromFile || m_savedByThisWindow ? CheckJobTrail(JobData) : TTrailCheck{};
    QString text = FromUtf8(siLangLinked1.Table().Text(TLangKind::Caption, "lblChangedOutside"));
    QStringList fields;
    for (const std::string& field : check.Fields)
        fields << fieldCaption(field);
    // A damaged trail is named as one more entry after the fields.
    if (!check.Damaged.empty())
        fields << FromUtf8(siLangLinked1.GetTextOrDefault("rsHistDamaged"));
    if (!fields.isEmpty())
        text += ": " + fields.join(", ");
    lblChangedOutside->setText(text);
    lblChangedOutside->setToolTip(text);
    lblChangedOutside->setVisible(check.ChangedOutside);
}

void TfrmJob::btnHistoryClick() {
    // Created once, as a child of this window, and refilled from the current record on each click.
    if (!m_historyView)
        m_historyView = new TJobHistoryView(
            this, [this](std::string_view key) { return siLangLinked1.GetTextOrDefault(key); },
            [this](const std::string& field) { return fieldCaption(field); });
    m_historyView->Fill(JobData);
    m_historyView->show();
    m_historyView->raise();
    m_historyView->activateWindow();
    m_historyView->lvHistory->setFocus();
}

void TfrmJob::btnPrintClick() {
    PrintRequest request;
    request.documentName = ToUtf8(windowTitle());
    request.captions = siLangLinked1.Table().DialogCaptions();
    // If no printer is chosen, nothing is stored or printed.
    if (!Dialogs().ChoosePrinter(request))
        return;
    // The edits go into JobData so the report shows them; this does not count as a save, so
    // DataChanged is left as it is.
    StoreEditsInRecord();
    try {
        PrintJobReport(JobData.JobRecordText(), request, siLangLinked1.Table().Language());
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
    }
}

void TfrmJob::btnHelpClick() {
    if (m_showHelp)
        m_showHelp();
}

void TfrmJob::btnCloseClick() {
    close();
}

// Yes closes only if the save succeeds, No drops the edits, and any other answer keeps the window
// open.
bool TfrmJob::FormCloseQuery() {
    if (!DataChanged)
        return true;
    const std::string content = siLangLinked1.GetTextOrDefault("rsJobChgM1") + "\n" +
                                siLangLinked1.GetTextOrDefault("rsJobChgM2") + "\n" +
                                siLangLinked1.GetTextOrDefault("rsJobChgM3") + "\n" +
                                siLangLinked1.GetTextOrDefault("rsJobChgM4");
    switch (AskQuestion(siLangLinked1.GetTextOrDefault("rsJobChgT"),
                        siLangLinked1.GetTextOrDefault("rsJobChgQ"), content, true, "")) {
    case kAnswerYes:
        return btnSaveClick();
    case kAnswerNo:
        return true;
    default:
        return false;
    }
}

void TfrmJob::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

// The window never consumes a key: after its command the key still reaches the focused control.
bool TfrmJob::FormKeyDown(QKeyEvent* event) {
    const int key = event->key();
    // Escape without Ctrl closes; Ctrl alone with S, P or H saves, prints or opens help;
    // Ctrl+Shift+Q shows the raw record text converted from Windows-1252.
    if (key == Qt::Key_Escape && !IsCtrlOnly(event))
        btnCloseClick();
    else if (IsCtrlOnly(event) && key == Qt::Key_S)
        btnSaveClick();
    else if (IsCtrlOnly(event) && key == Qt::Key_P)
        btnPrintClick();
    else if (IsCtrlOnly(event) && key == Qt::Key_H)
        btnHelpClick();
    else if (IsCtrlShiftOnly(event) && key == Qt::Key_Q)
        Dialogs().ShowPlainMessage(Cp1252ToUtf8(JobData.JobRecordText()));
    return false;
}
