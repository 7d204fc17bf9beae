/*
 * Run set-up window for the unit: it shows the computer's clock, ticking every second, and takes a
 * start date and time, a run length, a device type and a flow rate. Set checks the entries, asks
 * the unit for its model and firmware version, then sends the run commands in order through the
 * handed device operations. Sync Date/Time sends the computer's time instead, and Ctrl+Shift+Q
 * shows the settings last built by Set. The m_busy flag makes Set and Sync ignore clicks while an
 * exchange is running.
 */
#include "fVRXSetRun.h"

#include "AccessibleNames.h"
#include "DeviceOperations.h"
#include "DialogSeam.h"
#include "JobFileName.h"
#include "KeyPreview.h"
#include "LangRunSetup.h"
#include "MessageBoxes.h"
#include "QtText.h"
#include "RadioGroup.h"
#include "StatusLine.h"
#include "StrngLib.h"
#include "SystemLocale.h"
#include "Theme.h"
#include "uVRXCommon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

namespace {
// Every run set-up and clock command waits this long for the unit's line.
constexpr int kCommandTimeoutMs = 500;
constexpr std::chrono::milliseconds kClockInterval{1000};
// Pattern for FormatJobDate, not a Qt format string; the runs of spaces set the gap between date
// and time on the clock label.
constexpr const char* kClockPattern = " dd/mm/yyyy        hh:nn";

QLabel* makeLabel(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* makeButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter in a field must not press a button of the dialog.
    button->setAutoDefault(false);
    return button;
}

// Whole-number field from 0 to high; acceleration speeds up stepping while an arrow is held, e.g.
// on the 0 to 999 hours field.
QSpinBox* makeWholeField(const char* name, int high, QWidget* parent) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(name);
    field->setRange(0, high);
    field->setAccelerated(true);
    return field;
}

// Pins the desktop's window colours on a widget, so a coloured panel around it leaves it as
// the desktop draws it.
void keepDesktopColours(QWidget* widget) {
    // QApplication::palette(widget) is the application palette for the widget's class, so it
    // carries none of the colours the panel sets; only Window and WindowText are copied back, in
    // all three colour groups.
    const QPalette desktop = QApplication::palette(widget);
    QPalette p = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto role : {QPalette::Window, QPalette::WindowText})
            p.setBrush(group, role, desktop.brush(group, role));
    widget->setPalette(p);
}

// Whole seconds since the epoch: milliseconds are dropped, so 12:00:00.750 and 12:00:00.000 give
// the same instant.
std::chrono::sys_seconds instantOf(const QDateTime& at) {
    return std::chrono::sys_seconds(std::chrono::seconds(at.toSecsSinceEpoch()));
}

// Takes the fields as the QDateTime holds them, with no time-zone conversion.
TLocalTime localTimeOf(const QDateTime& at) {
    const QDate d = at.date();
    const QTime t = at.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

// The locale's short date with a four-digit year, so the start's century is never in doubt,
// and the time in hours and minutes.
QString startFormat() {
    QString date = QLocale::system().dateFormat(QLocale::ShortFormat);
    // Only widens a two-digit year, e.g. a locale format of "d/M/yy" gives "d/M/yyyy HH:mm"; HH is
    // the 24-hour clock.
    if (!date.contains("yyyy"))
        date.replace("yy", "yyyy");
    return date + " HH:mm";
}
} // namespace

// An empty clock falls back to the system's current date and time; every reading of "now" in this
// window goes through m_clock.
TfrmVRXSetRun::TfrmVRXSetRun(TDeviceOperations& device, TsiLangDispatcher& dispatcher,
                             QWidget* parent, Clock clock)
    : TDeviceDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_device(device),
      m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime)),
      siLang1(this, MakeRunSetupTable(), dispatcher) {
    setObjectName("frmVRXSetRun");
    buildWindow();
    siLang1.Link();
    FormCreate();
    // The key preview is created last and hands each key to FormKeyDown, which returns true only
    // for a key it uses.
    m_keyPreview = new TKeyPreview(this, [this](QKeyEvent* e) { return FormKeyDown(e); });
}

TfrmVRXSetRun::~TfrmVRXSetRun() = default;

void TfrmVRXSetRun::buildWindow() {
    setWindowTitle("Set Run");
    setFont(DesignFont(11));
    AdvPanel1 = addFillingPanel();
    QWidget* panel = AdvPanel1;

    lblDateTime = makeLabel("lblDateTime", "", panel);
    lblDateTime->setTextFormat(Qt::PlainText);
    lblDateTime->setFont(DesignFont(12, true));
    btnSync = makeButton("btnSync", "Sync Date/Time", panel);

    edtDateTime = new QDateTimeEdit(panel);
    edtDateTime->setObjectName("edtDateTime");
    edtDateTime->setDisplayFormat(startFormat());
    edtDateTime->setCalendarPopup(true);
    btnMidnight = makeButton("btnMidnight", "Midnight", panel);

    edtHrs = makeWholeField("edtHrs", 999, panel);
    edtMins = makeWholeField("edtMins", 59, panel);
    btn24Hours = makeButton("btn24Hours", "24 Hours", panel);

    // One entry per device type, so an entry's index is the device type number used by rgUnitClick
    // and btnSetClick.
    QStringList entries;
    for (int i = 0; i < kDeviceTypeCount; ++i)
        entries << DeviceTypeRow(i).Entry;
    rgUnit = new TRadioGroup("rgUnit", " Device Type ", entries, panel);

    edtFlow = new QDoubleSpinBox(panel);
    edtFlow->setObjectName("edtFlow");
    edtFlow->setDecimals(2);
    edtFlow->setSingleStep(0.01);
    edtFlow->setAccelerated(true);
    // The flow field starts with the KX250 range and stays disabled until a device type is chosen.
    edtFlow->setRange(DeviceTypeRow(kDeviceKX250).FlowLow, DeviceTypeRow(kDeviceKX250).FlowHigh);
    edtFlow->setEnabled(false);

    lblStatus = makeLabel("lblStatus", "", panel);
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setFont(DesignFont(12, true));
    lblStatus->setMinimumHeight(24);
    // The hidden status line keeps its room, so showing it later does not resize the fixed-size
    // window.
    QSizePolicy keepPlace = lblStatus->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    lblStatus->setSizePolicy(keepPlace);
    lblStatus->hide();

    btnSet = makeButton("btnSet", "Set", panel);
    btnSet->setToolTip("Send the run settings to the device");
    btnClose = makeButton("btnClose", "Close", panel);
    btnClose->setToolTip("Close window");
    for (QPushButton* button : {btnSet, btnClose}) {
        button->setFont(DesignFont(13, true));
        button->setMinimumSize(100, 32);
    }
    for (QPushButton* button : {btnSync, btnMidnight, btn24Hours})
        button->setMinimumWidth(100);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Each caption goes in column 0, right-aligned beside its field in column 1.
    const auto label = [&](int row, const char* name, const char* caption) {
        QLabel* made = makeLabel(name, caption, panel);
        grid->addWidget(made, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        return made;
    };
    AnnounceCellWithCaptions(lblDateTime, {label(0, "Label6", "Current Date/Time")});
    grid->addWidget(lblDateTime, 0, 1);
    grid->addWidget(btnSync, 0, 2);
    AnnounceWithCaption(label(1, "Label1", "Start Date/Time"), edtDateTime);
    grid->addWidget(edtDateTime, 1, 1);
    grid->addWidget(btnMidnight, 1, 2);
    // Both parts of the run length are read with the row's caption and their unit.
    QLabel* runLength = label(2, "Label2", "Run Length");
    QLabel* hours = makeLabel("Label4", "Hrs", panel);
    QLabel* minutes = makeLabel("Label5", "Mins", panel);
    AnnounceWithCaptions(edtHrs, {runLength, hours});
    AnnounceWithCaptions(edtMins, {runLength, minutes});
    auto* length = new QHBoxLayout;
    length->setSpacing(4);
    length->addWidget(edtHrs);
    length->addWidget(hours);
    length->addSpacing(8);
    length->addWidget(edtMins);
    length->addWidget(minutes);
    length->addStretch();
    grid->addLayout(length, 2, 1);
    grid->addWidget(btn24Hours, 2, 2);
    grid->addWidget(rgUnit, 3, 1);
    AnnounceWithCaption(label(4, "Label3", "Flow Rate"), edtFlow);
    grid->addWidget(edtFlow, 4, 1, Qt::AlignLeft);
    // The status line and the button row span all three columns.
    grid->addWidget(lblStatus, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSet);
    buttons->addSpacing(16);
    buttons->addWidget(btnClose);
    buttons->addStretch();
    grid->addLayout(buttons, 6, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(btnSync, &QPushButton::clicked, this, &TfrmVRXSetRun::btnSyncClick);
    connect(btnMidnight, &QPushButton::clicked, this, &TfrmVRXSetRun::btnMidnightClick);
    connect(btn24Hours, &QPushButton::clicked, this, &TfrmVRXSetRun::btn24HoursClick);
    connect(rgUnit, &TRadioGroup::itemChosen, this, &TfrmVRXSetRun::rgUnitClick);
    connect(btnSet, &QPushButton::clicked, this, &TfrmVRXSetRun::btnSetClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmVRXSetRun::btnCloseClick);
    // Timer1 is a member QTimer, started in FormCreate.
    connect(&Timer1, &QTimer::timeout, this, &TfrmVRXSetRun::Timer1Timer);
}

void TfrmVRXSetRun::FormCreate() {
    // A theme number the program does not know keeps the teal design colours.
    ApplyPanelColours(AdvPanel1, IsKnownTheme(Config.Theme) ? Config.Theme : kThemeTeal);
    // Entry fields keep the desktop's colours: the panel's white text would hide their arrows.
    for (QWidget* field : std::initializer_list<QWidget*>{edtDateTime, edtHrs, edtMins, edtFlow})
        keepDesktopColours(field);
    // Defaults: a run of 0 h 15 min starting five minutes from now, e.g. a clock of 10:02 gives a
    // start of 10:07.
    edtHrs->setValue(0);
    edtMins->setValue(15);
    edtDateTime->setDateTime(m_clock().addSecs(5 * 60));
    // Cleared, so Ctrl+Shift+Q before any Set shows an empty settings summary.
    m_kept = {};
    // Fills the clock label at once instead of leaving it blank until the first tick.
    Timer1Timer();
    Timer1.start(kClockInterval);
    // Fixed at the layout's size hint, taken once all content has been set.
    setFixedSize(sizeHint());
}

void TfrmVRXSetRun::Timer1Timer() {
    // The clock is formatted with the locale's own date and time separators.
    const TLocalTime now = localTimeOf(m_clock());
    JobNamingEnv env;
    env.DateSeparator = LocaleDateSeparator();
    env.TimeSeparator = LocaleTimeSeparator();
    const TDateTime at{now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second};
    lblDateTime->setText(FromBytes(FormatJobDate(kClockPattern, at, env)));
}

void TfrmVRXSetRun::rgUnitClick(int index) {
    // For a type with a fixed flow the range is left as it was, the value is set and the field is
    // disabled.
    const TDeviceTypeRow& row = DeviceTypeRow(index);
    // The range first: the value of one type lies outside the range of another.
    if (row.FlowEditable)
        edtFlow->setRange(row.FlowLow, row.FlowHigh);
    edtFlow->setValue(row.Flow);
    edtFlow->setEnabled(row.FlowEditable);
}

void TfrmVRXSetRun::btnMidnightClick() {
    // Start at 00:00 on the date MidnightAfter gives for the current local time.
    const TLocalTime m = MidnightAfter(localTimeOf(m_clock()));
    edtDateTime->setDateTime(QDateTime(QDate(m.Year, m.Month, m.Day), QTime(0, 0)));
}

void TfrmVRXSetRun::btn24HoursClick() {
    edtHrs->setValue(24);
    edtMins->setValue(0);
}

void TfrmVRXSetRun::showStatus(const char* key, const QColor& colour) {
    ShowStatusLine(lblStatus, FromUtf8(text(key)), colour);
}

void TfrmVRXSetRun::setIdle(bool idle) {
    m_busy = !idle;
    if (!idle)
        m_focus.Hold(this);
    btnSet->setEnabled(idle);
    btnClose->setEnabled(idle);
    // The whole panel is disabled, so no entry can change while the commands are built and sent.
    AdvPanel1->setEnabled(idle);
    if (idle)
        m_focus.Restore();
}

// Sends the commands in order and stops at the first one the unit does not answer, so a run
// never starts on half-set parameters.
bool TfrmVRXSetRun::sendAll(const std::vector<std::string>& commands) {
    // A failed send is reported as rsInvPort; a send that succeeds with no reply line is reported
    // as rsNoResp. An empty list returns true.
    for (const std::string& command : commands) {
        if (!m_device.SendDeviceCommand(command, kCommandTimeoutMs)) {
            showStatus("rsInvPort", kStatusFailed);
            return false;
        }
        if (m_device.ReplyLines().empty()) {
            showStatus("rsNoResp", kStatusFailed);
            return false;
        }
    }
    return true;
}

void TfrmVRXSetRun::btnSetClick() {
    if (m_busy)
        return;
    // Both checks run before any traffic, so a missing type or a start too close to now costs no
    // exchange with the unit.
    const int deviceType = rgUnit->ItemIndex();
    if (deviceType < 0) {
        ShowErrorBox(text("dlgError"), text("dlgNoDevM"), text("dlgNoDevC"), "");
        rgUnit->setFocus();
        return;
    }
    if (!StartIsFarEnough(instantOf(m_clock()), instantOf(edtDateTime->dateTime()))) {
        ShowErrorBox(text("dlgError"), text("dlgBadDTM"), text("dlgBadDTC"), "");
        edtDateTime->setFocus();
        return;
    }
    setIdle(false);
    showStatus("rsPW-EstComm", kStatusWorking);

    std::string model;
    const int code = m_device.GetDeviceModel(model);
    if (code != kQueryOk) {
        showStatus(QueryFailureStatusKey(code), kStatusFailed);
        setIdle(true);
        return;
    }
    // On a mismatch the box names the model expected for the chosen type and the model the unit
    // reported, converted from CP1252.
    if (!ModelMatchesDeviceType(deviceType, model)) {
        lblStatus->hide();
        const std::string content =
            FormatText(text("dlgNoContC"), {DeviceModels[size_t(deviceType)], Cp1252ToUtf8(model)});
        ShowErrorBox(text("dlgError"), text("dlgNoContM"), content, text("dlgNoContH"));
        setIdle(true);
        return;
    }

    // A summary without a usable version means old firmware and the start-time form; a unit
    // that no longer answers, or a port gone since the model query, would fail every command
    // too, each with a box of its own, so Set stops here with the one box already shown.
    std::string versionText;
    TFirmwareVersion version;
    const int versionCode = m_device.GetDeviceVersion(versionText);
    // On an invalid reply the version keeps its default value, which TakesDelayForm receives as it
    // is.
    if (versionCode == kQueryOk)
        SplitVersion(versionText, version.Major, version.Minor, version.Third);
    else if (versionCode != kQueryInvalidReply) {
        showStatus(QueryFailureStatusKey(versionCode), kStatusFailed);
        setIdle(true);
        return;
    }
    const bool delayForm = TakesDelayForm(model, version);

    // The start is read once, so the delay and the start fields both come from the same value.
    const QDateTime start = edtDateTime->dateTime();
    TRunSettings settings;
    // Delay runs from the clock's current reading to the start, in whole seconds.
    settings.Delay = DelayUntil(instantOf(m_clock()), instantOf(start));
    SetStart(settings, localTimeOf(start));
    settings.DurationHours = edtHrs->value();
    settings.DurationMinutes = edtMins->value();
    settings.Flow = edtFlow->value();
    // Kept before sending, so Ctrl+Shift+Q shows these settings even when sending then fails.
    m_kept = settings;

    showStatus("rsPW-Setting", kStatusWorking);
    // On failure sendAll has already shown the failure status; every path ends with setIdle(true).
    if (sendAll(RunSetupCommands(settings, delayForm)))
        showStatus("rsSet", kStatusDone);
    setIdle(true);
}

void TfrmVRXSetRun::btnSyncClick() {
    if (m_busy)
        return;
    // Port number 0 stands for no configured port, and no command is tried.
    if (Config.Port == 0) {
        m_device.ShowNoPortBox();
        return;
    }
    // m_busy is set directly, not through setIdle: the controls stay enabled, but Set and Sync
    // clicks are ignored until the clock commands finish.
    m_busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool opened = true;
    bool answered = true;
    // opened and answered describe the last command tried; the loop stops at the first unanswered
    // one. With an empty command list both stay true and the success box is shown.
    for (const std::string& command : ClockCommands(localTimeOf(m_clock()))) {
        opened = m_device.SendDeviceCommand(command, kCommandTimeoutMs);
        answered = opened && !m_device.ReplyLines().empty();
        if (!answered)
            break;
    }
    QApplication::restoreOverrideCursor();
    m_busy = false;
    // A port that cannot be opened has been reported by the link already.
    if (!opened)
        return;
    if (!answered) {
        m_device.ShowNoResponseBox();
        return;
    }
    ShowInfoBox(text("SyncTitle"), text("SyncMsg"), "", "");
}

void TfrmVRXSetRun::btnCloseClick() {
    close();
}

bool TfrmVRXSetRun::FormKeyDown(QKeyEvent* event) {
    // Any other key, or Q with other modifiers, returns false so the key goes on to the focused
    // widget.
    if (event->key() != Qt::Key_Q || !IsCtrlShiftOnly(event))
        return false;
    Dialogs().ShowPlainMessage(RunSettingsSummary(m_kept));
    return true;
}
