/*
 * A serial terminal for service work on the unit. Typed commands and toolbar presets are framed
 * and written through the device link. Received bytes go two ways: into the capture, which hands
 * back messages that are split into lines for the reply list, and into a cutter that builds the
 * raw view's rows; both lists are capped. Calibration commands are logged before they are sent,
 * and that log entry is completed when a reply line answers them. Every line sent or received also
 * goes to an optional session log. The port is opened on the first show and given back once on
 * close or destruction; after it is lost, a repeating timer reopens it when the device reappears.
 */
#include "fVRXTalk.h"

#include "CalibrationLog.h"
#include "CmdLineRtns.h"
#include "CommandHistory.h"
#include "DeviceLink.h"
#include "DialogSeam.h"
#include "EditStamp.h"
#include "IniFile.h"
#include "MessageBoxes.h"
#include "OneLineFields.h"
#include "ParamSet.h"
#include "PlainButton.h"
#include "PortNames.h"
#include "QtText.h"
#include "SafeFile.h"
#include "TalkCommands.h"
#include "TalkFrame.h"
#include "TalkSessionLog.h"
#include "VrxError.h"
#include "fTalkCmds.h"
#include "uVRXCommon.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace {
// Starting size only: buildWindow widens the window to the layout's size hint when the toolbar
// needs more room.
constexpr int kInitialWidth = 640;
constexpr int kInitialHeight = 480;
// What a reply list entry keeps besides its text: the line's bytes and when it arrived.
constexpr int kLineBytesRole = Qt::UserRole;
// The arrival time is kept apart from the text, so the timestamp prefix can be added or dropped
// later without losing it.
constexpr int kArrivedRole = Qt::UserRole + 1;
// A raw view row's direction (a TalkDirection).
constexpr int kDirectionRole = Qt::UserRole + 2;
// Millisecond resolution, e.g. "14:03:07.250".
constexpr const char* kTimestampFormat = "HH:mm:ss.zzz";

// Returns the bytes stored with a row, not its shown text, which may carry a timestamp; shownLine
// and SaveReplies both build their output from these bytes.
std::string lineBytes(const QListWidgetItem* item) {
    return item->data(kLineBytesRole).toByteArray().toStdString();
}
} // namespace

// buildWindow runs first because the follow timer is connected to ListBox1 and ListBoxRaw, which
// must already exist.
TfrmVRXTalk::TfrmVRXTalk(TDeviceLink& link, CommandHistory& history, QWidget* parent)
    : QDialog(parent), m_link(link), m_history(history) {
    setObjectName("TfrmVRXTalk");
    buildWindow();
    // The capture calls back once per message it assembles, and DataCapture3StringPacket splits
    // each message into lines.
    DataCapture3.OnMessage = [this](const std::string& m) { DataCapture3StringPacket(m); };
    connect(&m_link, &TDeviceLink::bytesReceived, this, [this](const QByteArray& bytes) {
        DataCapture3.Feed(std::string_view(bytes.constData(), size_t(bytes.size())));
    });
    // A second connection on the same signal feeds the raw view; rawBytesReceived drops the bytes
    // while the capture is inactive.
    connect(&m_link, &TDeviceLink::bytesReceived, this, &TfrmVRXTalk::rawBytesReceived);
    connect(&m_link, &TDeviceLink::lineControlChanged, this, &TfrmVRXTalk::showLineControl);
    // Queued: the port is closed from here, which must not happen inside its own signal.
    connect(&m_link, &TDeviceLink::portLost, this, &TfrmVRXTalk::portLost, Qt::QueuedConnection);
    // Scrolling lays the whole list out again: once per stretch of lines, not per line.
    m_followTimer.setSingleShot(true);
    m_followTimer.setInterval(kFollowDelay);
    // ListBoxRaw's scrollToBottom is connected to the same timer in buildServiceTools, so one
    // timeout scrolls both lists.
    connect(&m_followTimer, &QTimer::timeout, ListBox1, &QListWidget::scrollToBottom);
    // Not single-shot: once started by portLost, it keeps polling until replugTimerTimer reopens
    // the port or the window closes.
    m_replugTimer.setInterval(kReplugPoll);
    connect(&m_replugTimer, &QTimer::timeout, this, &TfrmVRXTalk::replugTimerTimer);
}

TfrmVRXTalk::~TfrmVRXTalk() {
    // Destroyed without closing (its owner went first): the port is still given back.
    if (!m_closed) {
        m_closed = true;
        DataCapture3.Active = false;
        // Removing every connection from the link first means nothing the link emits while StopCom
        // runs reaches this half-destroyed dialog.
        disconnect(&m_link, nullptr, this, nullptr);
        m_link.StopCom();
    }
}

// Order matters: ListBox1 and its actions must exist before buildServiceTools copies them, and
// buildServiceTools must run before the layouts place chkRaw, btnOpenLogFolder, ListBoxRaw and
// lblLineControl.
void TfrmVRXTalk::buildWindow() {
    setWindowTitle("VRX Talk");
    resize(kInitialWidth, kInitialHeight);
    setSizeGripEnabled(true);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    buildToolBar();

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    // The reply list and the command box have no caption of their own; like every text of
    // the terminal, their names are English in both languages.
    ListBox1->setAccessibleName("Replies");
    ListBox1->setFont(fixed);
    ListBox1->setUniformItemSizes(true);
    // A reply wider than the window is shown whole; the list scrolls sideways to its end.
    ListBox1->setTextElideMode(Qt::ElideNone);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    ListBox1->installEventFilter(this);
    ListBox1->viewport()->installEventFilter(this);
    // The shortcuts label the menu entries; the keys themselves reach the list, which takes
    // Ctrl+A as it is and Ctrl+C through ListBox1KeyDown.
    auto* copy = new QAction("Copy", ListBox1);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutVisibleInContextMenu(true);
    connect(copy, &QAction::triggered, this, &TfrmVRXTalk::CopySelectedReplies);
    auto* selectAll = new QAction("Select All", ListBox1);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutVisibleInContextMenu(true);
    // The action belongs to both lists, since buildServiceTools copies it, so it selects in
    // whichever view is showing.
    connect(selectAll, &QAction::triggered, this,
            [this] { (chkRaw->isChecked() ? ListBoxRaw : ListBox1)->selectAll(); });
    auto* save = new QAction("Save Replies...", ListBox1);
    connect(save, &QAction::triggered, this, &TfrmVRXTalk::SaveReplies);
    // These three actions are copied to ListBoxRaw later, so they have to be added here first.
    ListBox1->addActions({copy, selectAll, save});

    lblPortStatus = new QLabel(this);
    lblPortStatus->setObjectName("lblPortStatus");
    lblPortStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long reason (the system's message) wraps instead of being cut off.
    lblPortStatus->setWordWrap(true);
    chkTimestamps = new QCheckBox("Timestamps", this);
    chkTimestamps->setObjectName("chkTimestamps");
    // An unfocusable check box leaves the keyboard focus where it was when clicked, normally in
    // the command box.
    chkTimestamps->setFocusPolicy(Qt::NoFocus);
    connect(chkTimestamps, &QCheckBox::toggled, this, &TfrmVRXTalk::chkTimestampsClick);
    btnSaveReplies = MakePlainButton("btnSaveReplies", "Save Replies...", this);
    btnSaveReplies->setFocusPolicy(Qt::NoFocus);
    connect(btnSaveReplies, &QPushButton::clicked, this, &TfrmVRXTalk::SaveReplies);

    edtCmd = new QLineEdit(this);
    edtCmd->setObjectName("edtCmd");
    edtCmd->setAccessibleName("Command");
    edtCmd->setFont(fixed);
    edtCmd->installEventFilter(this);
    KeepOneLine(edtCmd);
    btnSend = MakePlainButton("btnSend", "Send", this);
    btnClear = MakePlainButton("btnClear", "Clear", this);
    XiButton1 = MakePlainButton("XiButton1", "Commands", this);
    connect(btnSend, &QPushButton::clicked, this, &TfrmVRXTalk::Button1Click);
    connect(btnClear, &QPushButton::clicked, this, &TfrmVRXTalk::btnClearClick);
    connect(XiButton1, &QPushButton::clicked, this, &TfrmVRXTalk::XiButton1Click);

    // Creates the raw view, the Raw Bytes box, the log folder button and the line control actions
    // used by the layouts below.
    buildServiceTools();

    auto* status = new QHBoxLayout;
    status->addWidget(lblPortStatus, 1);
    status->addWidget(chkTimestamps);
    status->addWidget(chkRaw);
    status->addWidget(btnOpenLogFolder);
    status->addWidget(btnSaveReplies);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSend);
    buttons->addWidget(btnClear);
    buttons->addStretch();
    buttons->addWidget(XiButton1);
    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(6, 0, 6, 6);
    bottom->addWidget(edtCmd);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(ToolBar1);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(ListBoxRaw, 1);
    auto* statusRow = new QVBoxLayout;
    statusRow->setContentsMargins(6, 0, 6, 0);
    statusRow->addLayout(status);
    statusRow->addWidget(lblLineControl);
    layout->addLayout(statusRow);
    layout->addLayout(bottom);
    setTabOrder(edtCmd, btnSend);
    setTabOrder(btnSend, btnClear);
    setTabOrder(btnClear, XiButton1);
    setTabOrder(XiButton1, ListBox1);
    setTabOrder(ListBox1, ListBoxRaw);
    // The command box starts with the focus, so typing goes there as soon as the window opens.
    edtCmd->setFocus();
    // Wide enough for the whole toolbar: no command hides behind its extension button.
    resize(std::max(kInitialWidth, layout->sizeHint().width()), kInitialHeight);
}

// Each table entry binds a button member by reference, so the loop's assignment fills tbSummary
// through tbStop.
void TfrmVRXTalk::buildToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->setMovable(false);
    struct Button {
        QToolButton*& button;
        const char* name;
        const char* caption;
        const char* command;
        bool separatorAfter;
    };
    // Each preset goes out through toolButtonClick, so its calibration check and logging are the
    // same as for a typed command.
    const Button buttons[] = {
        {tbSummary, "tbSummary", "Summary", "summary", true},
        {tbShow, "tbShow", "Show Calbration", "show", false},
        {tbSave, "tbSave", "Save Calibration ", "save", false},
        {tbReset, "tbReset", "Reset Calibration", "reset", true},
        {tbRun, "tbRun", "Start Pump", "go", false},
        {tbStop, "tbStop", "Stop Pump", "stop", false},
    };
    for (const Button& b : buttons) {
        b.button = new QToolButton(ToolBar1);
        b.button->setObjectName(b.name);
        b.button->setText(b.caption);
        b.button->setFocusPolicy(Qt::NoFocus);
        // The lambda captures the literal's pointer itself, which stays valid after the table goes
        // out of scope.
        const char* command = b.command;
        connect(b.button, &QToolButton::clicked, this,
                [this, command] { toolButtonClick(command); });
        ToolBar1->addWidget(b.button);
        if (b.separatorAfter)
            ToolBar1->addSeparator();
    }
}

// FormShow runs on the first show only; showing the window again must not reopen the port or start
// a second session log.
void TfrmVRXTalk::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// The session log is named after the configured port, e.g. "COM3", and is created whether or not
// the port then opens.
void TfrmVRXTalk::FormShow() {
    if (Config.TalkLog)
        m_log = std::make_unique<TTalkSessionLog>(ExeDir + kTalkLogFolder,
                                                  "COM" + std::to_string(Config.Port));
    // The second argument is false here and true in replugTimerTimer, which its comment calls the
    // quiet try.
    if (m_link.StartCom(Config.Port, false)) {
        DataCapture3.Active = true;
        showPortState(TTalkPortState::Open);
    } else if (Config.Port == 0) {
        showPortState(TTalkPortState::NotConfigured);
    } else {
        showPortState(TTalkPortState::OpenFailed, m_link.LastComError);
    }
}

// Every end of the dialog through done, accept or reject, gives the port back before the dialog
// finishes.
void TfrmVRXTalk::done(int result) {
    FormClose();
    QDialog::done(result);
}

// m_closed is shared with the destructor, portLost and replugTimerTimer: after the first close the
// port is never stopped or reopened again.
void TfrmVRXTalk::FormClose() {
    if (m_closed)
        return;
    m_closed = true;
    // The replug timer is stopped first, so no later tick reopens the port being closed.
    m_replugTimer.stop();
    DataCapture3.Active = false;
    m_link.StopCom();
}

void TfrmVRXTalk::keyPressEvent(QKeyEvent* event) {
    // Esc does not close the terminal: it is a key service staff use on the unit's line.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Key presses are routed by widget; any event not taken here goes on to QDialog as usual.
bool TfrmVRXTalk::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtCmd && event->type() == QEvent::KeyPress)
        return edtCmdKeyPress(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::KeyPress && (watched == ListBox1 || watched == ListBoxRaw))
        return ListBox1KeyDown(static_cast<QKeyEvent*>(event));
    // The raw view is made after the reply list, whose events come here from its creation.
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == ListBox1->viewport() || (ListBoxRaw && watched == ListBoxRaw->viewport()))) {
        ListBox1DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Enter sends and Up/Down walk the history; any other key stays with the line edit.
bool TfrmVRXTalk::edtCmdKeyPress(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Button1Click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Only a plain or keypad arrow recalls; Shift+Up and the like reach the line edit, which
        // uses them to select.
        if (event->modifiers() & ~Qt::KeypadModifier)
            return false;
        // Up hands the box's current text to Older; Down asks only for the newer entry.
        const auto recalled = event->key() == Qt::Key_Up ? m_history.Older(ToBytes(edtCmd->text()))
                                                         : m_history.Newer();
        if (recalled) {
            edtCmd->setText(FromBytes(*recalled));
            edtCmd->end(false);
        }
        // The arrow is consumed even when nothing is recalled, so the cursor never moves on it.
        return true;
    }
    default:
        return false;
    }
}

// Serves both lists, because the event filter sends key presses from ListBox1 and ListBoxRaw here.
bool TfrmVRXTalk::ListBox1KeyDown(QKeyEvent* event) {
    // The list's own copy takes only the current line; the terminal copies the selection.
    if (event->matches(QKeySequence::Copy)) {
        CopySelectedReplies();
        return true;
    }
    return false;
}

// Returns false only when the calibration log could not be begun, and the callers then send
// nothing; any other command returns true and leaves nothing pending.
bool TfrmVRXTalk::logCalibration(const std::string& command) {
    // Whatever is sent next is not the answer to an earlier command.
    m_pendingCalLog.reset();
    if (!IsCalibrationCommand(command, m_link.ShowValues))
        return true;
    TCalLogEntry common;
    common.When = IsoTimeWithOffset(QDateTime::currentDateTime());
    common.Login = LoginName();
    common.Serial = Cp1252ToUtf8(FirstValueOf(m_link.ShowValues, "SN"));
    // The pending entry keeps the log path, the rows written and the position BeginCalLog returns;
    // the zero is replaced just below.
    TPendingCalLog pending{CalLogPath(ExeDir + "CalData", common.Serial), 0,
                           CalTerminalEntries(command, m_link.ShowValues, common)};
    try {
        pending.At = BeginCalLog(pending.Path, pending.Rows);
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
        return false;
    }
    m_pendingCalLog = std::move(pending);
    return true;
}

// Each reply line is offered to the pending entry. When CalTerminalCompleted gives the rows back
// unchanged, the line did not answer the command and the entry keeps waiting.
void TfrmVRXTalk::completeCalibrationLog(const std::string& line) {
    if (!m_pendingCalLog)
        return;
    const std::vector<TCalLogEntry> done = CalTerminalCompleted(m_pendingCalLog->Rows, {line});
    if (done == m_pendingCalLog->Rows)
        return;
    // The entry is taken out before writing, so a failing CompleteCalLog is reported once and not
    // tried again on the next line.
    const TPendingCalLog pending = std::move(*m_pendingCalLog);
    m_pendingCalLog.reset();
    try {
        CompleteCalLog(pending.Path, pending.At, pending.Rows.size(), done);
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
    }
}

// Toolbar presets are framed directly, without the typed-text checks of Button1Click.
void TfrmVRXTalk::SendCmd(const std::string& command) {
    writeFrame(TalkFrame(command));
}

// Steps run in order: the text is checked, the calibration log is begun, the replies are cleared,
// the frame is written and the command enters the history.
void TfrmVRXTalk::Button1Click() {
    const std::string shown = ToUtf8(edtCmd->text());
    // No frame means the text cannot go out exactly as shown; CheckTalkText gives the reason for
    // the message box.
    const std::optional<std::string> frame = TypedCommandFrame(shown);
    if (!frame) {
        refuseCommand(CheckTalkText(shown));
        edtCmd->setFocus();
        return;
    }
    // A calibration change is logged before it goes out; unlogged, it is not sent.
    if (!logCalibration(Utf8ToCp1252(shown)))
        return;
    // Clearing before the write leaves the lists holding only the answer to this command.
    clearReplies();
    writeFrame(*frame);
    // The history keeps the Windows-1252 form, which is what edtCmdKeyPress later reads back
    // through FromBytes.
    m_history.Add(Utf8ToCp1252(shown));
    edtCmd->setFocus();
    // Typing replaces the command just sent, and Enter sends it again.
    edtCmd->selectAll();
}

// The unit must receive exactly what the box shows; a text that cannot be sent so is not
// sent at all, and the reply list keeps the last answer.
void TfrmVRXTalk::refuseCommand(TalkTextRefusal refusal) {
    // Only two reasons are told apart: a control character, and any other refusal, which is shown
    // as a character outside Windows-1252.
    const char* why =
        refusal == TalkTextRefusal::ControlCharacter
            ? "The command holds a control character, shown as a blank, which the unit would "
              "take as the end of a command or the start of another. Remove it and send again."
            : "The command holds a character the unit cannot receive: it knows the characters "
              "of Windows-1252 only. Remove it and send again.";
    ShowErrorBox("Error", "Nothing was sent!", why, "");
}

void TfrmVRXTalk::toolButtonClick(const char* command) {
    if (!logCalibration(command))
        return;
    // Cleared before sending, like a typed command, so the reply list shows only the preset's
    // answer.
    clearReplies();
    SendCmd(command);
}

void TfrmVRXTalk::btnClearClick() {
    edtCmd->clear();
}

// A double-click on either list clears both lists, since the event filter routes both viewports
// here.
void TfrmVRXTalk::ListBox1DblClick() {
    clearReplies();
}

// The preset list opens on the preset matching the command box. A chosen preset that needs a value
// is left in the box with the cursor at its end; any other is sent at once through Button1Click
// and its checks.
void TfrmVRXTalk::XiButton1Click() {
    TfrmTalkCmds list(this);
    list.SelectedCmd = PresetFromCommandBox(ToBytes(edtCmd->text()));
    // The FACTORY command line switch decides whether the list runs in factory mode.
    list.FactoryMode = IsCmdLineSwitch("FACTORY");
    if (list.exec() != QDialog::Accepted) {
        edtCmd->setFocus();
        return;
    }
    edtCmd->setText(FromBytes(list.SelectedCmd));
    if (list.CmdNeedsValue) {
        edtCmd->setFocus();
        edtCmd->deselect();
        edtCmd->end(false);
        return;
    }
    Button1Click();
}

void TfrmVRXTalk::DataCapture3StringPacket(const std::string& message) {
    // One arrival time serves every line of the message, so lines that came together show the same
    // timestamp.
    const QDateTime arrived = QDateTime::currentDateTime();
    for (const std::string& line : TalkReplyLines(message)) {
        appendReplyLine(line, arrived);
        logEntry(false, line, arrived);
        // Every line is shown and logged first, then offered as a possible answer to a pending
        // calibration command.
        completeCalibrationLog(line);
    }
}

void TfrmVRXTalk::appendReplyLine(const std::string& line, const QDateTime& arrived) {
    // Follow new lines only while the operator has not scrolled up to read older ones.
    const QScrollBar* bar = ListBox1->verticalScrollBar();
    // Checked before the line is added: at the bottom now means follow. The single-shot timer
    // starts only when idle, so a burst of lines gives one scroll after kFollowDelay.
    if (!m_followTimer.isActive() && bar->value() == bar->maximum())
        m_followTimer.start();
    auto* item = new QListWidgetItem;
    item->setData(kLineBytesRole, QByteArray(line.data(), qsizetype(line.size())));
    item->setData(kArrivedRole, arrived);
    item->setText(shownLine(item));
    ListBox1->addItem(item);
    // Past kMaxReplyLines the oldest rows are deleted, one for each row added.
    while (ListBox1->count() > kMaxReplyLines)
        delete ListBox1->takeItem(0);
}

// Raw rows are told apart by their direction value; reply rows never set kDirectionRole. With
// timestamps on, a row reads like "14:03:07.250  " followed by its text.
QString TfrmVRXTalk::shownLine(const QListWidgetItem* item) const {
    const QVariant direction = item->data(kDirectionRole);
    const QString text =
        direction.isValid()
            ? QString::fromStdString(RawRow(TalkDirection(direction.toInt()), lineBytes(item)))
            : FromBytes(lineBytes(item));
    if (!chkTimestamps->isChecked())
        return text;
    return item->data(kArrivedRole).toDateTime().toString(kTimestampFormat) + "  " + text;
}

// Both lists are rebuilt from their stored bytes, the hidden one included, so switching views
// later shows the same choice.
void TfrmVRXTalk::chkTimestampsClick() {
    for (QListWidget* list : {ListBox1, ListBoxRaw})
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setText(shownLine(list->item(row)));
}

void TfrmVRXTalk::CopySelectedReplies() {
    QListWidget* list = chkRaw->isChecked() ? ListBoxRaw : ListBox1;
    QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    // selectedItems is not ordered by row, so the lines are sorted into the order they appear in
    // the list.
    std::sort(selected.begin(), selected.end(),
              [list](auto* a, auto* b) { return list->row(a) < list->row(b); });
    QStringList lines;
    for (const QListWidgetItem* item : selected)
        lines << item->text();
    // The shown text is copied, timestamps included, with a newline after each line, the last one
    // too.
    QApplication::clipboard()->setText(lines.join('\n') + '\n');
}

// Always saves the reply list, even while the raw view is showing.
void TfrmVRXTalk::SaveReplies() {
    FileDialogRequest request;
    request.title = "Save Replies";
    request.filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
    request.defaultExt = "txt";
    request.fileName = "VRXTalk.txt";
    request.initialDir = FileSystemPath(Config.JobDir);
    const auto chosen = Dialogs().SaveFileName(request);
    if (!chosen)
        return;
    // The unit's own bytes, one line each, with the timestamps when they are shown.
    std::string bytes;
    for (int row = 0; row < ListBox1->count(); ++row) {
        const QListWidgetItem* item = ListBox1->item(row);
        if (chkTimestamps->isChecked())
            bytes +=
                item->data(kArrivedRole).toDateTime().toString(kTimestampFormat).toStdString() +
                "  ";
        // The stored bytes go out unconverted, each ending in CR LF; only the timestamp is added
        // as text.
        bytes += lineBytes(item) + "\r\n";
    }
    try {
        WriteFileSafely(*chosen, bytes);
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
    }
}

std::string TfrmVRXTalk::devicePath() const {
    // The settings file is read again on every call; a missing file is taken as an empty ini file.
    return DevicePathForPort(Config.Port, IniFile(ReadWholeFile(SettingsFilePath()).value_or("")));
}

// m_state is what portLost checks; the status text also goes out to any listener through
// portStatusShown.
void TfrmVRXTalk::showPortState(TTalkPortState state, const std::string& reason) {
    m_state = state;
    const QString text = FromBytes(TalkPortStatusText(state, Config.Port, devicePath(), reason));
    lblPortStatus->setText(text);
    lblPortStatus->setToolTip(text);
    showLineControl();
    emit portStatusShown(text);
}

void TfrmVRXTalk::portLost() {
    // Reported once per opening; after closing, nothing more comes from this port.
    if (m_closed || m_state != TTalkPortState::Open)
        return;
    // Stopping the capture first also makes rawBytesReceived drop any bytes still on their way.
    DataCapture3.Active = false;
    m_link.StopCom();
    // Tells the session log that the unit behind the port may have changed while it was unplugged.
    if (m_log)
        m_log->ForgetUnit();
    showPortState(TTalkPortState::Unplugged);
    m_replugTimer.start();
}

void TfrmVRXTalk::replugTimerTimer() {
    const std::string path = devicePath();
    // Nothing is tried until the port's device path exists again; an empty path means it is never
    // tried.
    if (m_closed || path.empty() || !SerialDeviceExists(path))
        return;
    // Quietly: a device that is back but not ready yet is tried again at the next tick.
    if (!m_link.StartCom(Config.Port, true))
        return;
    // Stopped only after a successful opening; a failed try leaves the timer running for the next
    // tick.
    m_replugTimer.stop();
    DataCapture3.Active = true;
    showPortState(TTalkPortState::Open);
}

// ---- Session log, raw view and line control ----

void TfrmVRXTalk::buildServiceTools() {
    ListBoxRaw = new QListWidget(this);
    ListBoxRaw->setObjectName("ListBoxRaw");
    ListBoxRaw->setAccessibleName("Raw bytes");
    ListBoxRaw->setFont(ListBox1->font());
    ListBoxRaw->setUniformItemSizes(true);
    ListBoxRaw->setTextElideMode(Qt::ElideNone);
    ListBoxRaw->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBoxRaw->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The two lists share the same QAction objects, which ListBox1 owns.
    ListBoxRaw->addActions(ListBox1->actions());
    ListBoxRaw->installEventFilter(this);
    ListBoxRaw->viewport()->installEventFilter(this);
    // Hidden at first; chkRawClick shows one list at a time.
    ListBoxRaw->hide();
    connect(&m_followTimer, &QTimer::timeout, ListBoxRaw, &QListWidget::scrollToBottom);

    chkRaw = new QCheckBox("Raw Bytes", this);
    chkRaw->setObjectName("chkRaw");
    chkRaw->setFocusPolicy(Qt::NoFocus);
    connect(chkRaw, &QCheckBox::toggled, this, &TfrmVRXTalk::chkRawClick);
    btnOpenLogFolder = MakePlainButton("btnOpenLogFolder", "Open Log Folder", this);
    btnOpenLogFolder->setFocusPolicy(Qt::NoFocus);
    connect(btnOpenLogFolder, &QPushButton::clicked, this, &TfrmVRXTalk::OpenLogFolder);

    ToolBar1->addSeparator();
    // As in buildToolBar, the table fills the action and button members through references; each
    // action runs its handler by member pointer.
    const struct {
        QAction*& action;
        QToolButton*& button;
        const char* name;
        const char* caption;
        QKeyCombination key;
        void (TfrmVRXTalk::*handler)();
    } lineControls[] = {
        {actBreak, tbBreak, "tbBreak", "Send Break", Qt::CTRL | Qt::Key_B,
         &TfrmVRXTalk::actBreakExecute},
        {actDtr, tbDtr, "tbDtr", "DTR", Qt::CTRL | Qt::Key_D, &TfrmVRXTalk::actDtrExecute},
        {actRts, tbRts, "tbRts", "RTS", Qt::CTRL | Qt::Key_R, &TfrmVRXTalk::actRtsExecute},
    };
    for (const auto& c : lineControls) {
        c.action = ToolBar1->addAction(c.caption);
        c.action->setCheckable(true);
        c.action->setShortcut(QKeySequence(c.key));
        // A window shortcut works from anywhere in the terminal window, the command box included.
        c.action->setShortcutContext(Qt::WindowShortcut);
        connect(c.action, &QAction::triggered, this, c.handler);
        // The toolbar makes a button for each action; it is named and made unfocusable like the
        // preset buttons.
        c.button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(c.action));
        c.button->setObjectName(c.name);
        c.button->setFocusPolicy(Qt::NoFocus);
    }
    lblLineControl = new QLabel(this);
    lblLineControl->setObjectName("lblLineControl");
    lblLineControl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblLineControl->setWordWrap(true);
    lblLineControl->hide();
}

void TfrmVRXTalk::writeFrame(const std::string& frame) {
    // What never reached the unit is neither shown as sent nor logged.
    const bool reaches = m_link.IsOpen();
    m_link.WriteToPort(frame);
    if (!reaches)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // Ends the received row being built, so the reply to this frame starts a new raw row below the
    // sent one.
    m_rawReceived.Close();
    // A fresh cutter for each frame: sent rows never continue one another.
    TRawRowCutter sent;
    showRawRows(TalkDirection::Sent, sent.Feed(frame), now);
    // The log gets the frame without its first and last byte.
    logEntry(true, frame.substr(1, frame.size() - 2), now);
}

void TfrmVRXTalk::clearReplies() {
    ListBox1->clear();
    ListBoxRaw->clear();
    // Without closing the cutter, the next received bytes would continue a row that is no longer
    // shown.
    m_rawReceived.Close();
}

void TfrmVRXTalk::logEntry(bool sent, const std::string& text, const QDateTime& when) {
    if (!m_log)
        return;
    const auto failure = sent ? m_log->Sent(text, when) : m_log->Received(text, when);
    // The tooltip is refreshed on every entry with the file path for that entry's time and the
    // latest failure, if any.
    btnOpenLogFolder->setToolTip(
        FromUtf8((failure ? "Session log not written: " : "Session log: ") + m_log->FilePath(when) +
                 (failure ? " (" + *failure + ")" : "")));
    // Said once: a log that cannot be written now will not be written a line later either.
    if (failure && !m_logFailureShown) {
        m_logFailureShown = true;
        ShowErrorBox("Error", "The session log could not be written!",
                     m_log->FilePath(when) + ": " + *failure,
                     "The terminal goes on working; nothing more is logged until this is "
                     "mended.");
    }
}

std::string TfrmVRXTalk::SessionLogFile() const {
    // Gives an empty string while no session log was made, that is when Config.TalkLog was off at
    // the first show.
    return m_log ? m_log->FilePath(QDateTime::currentDateTime()) : std::string();
}

void TfrmVRXTalk::OpenLogFolder() {
    const std::string folder = ExeDir + kTalkLogFolder;
    std::error_code made;
    // The folder is made first, so it can be opened even before any log has been written.
    std::filesystem::create_directories(folder, made);
    if (made) {
        ShowErrorBox("Error", "The log folder could not be made!",
                     folder + ": " + SystemErrorText(made.value()), "");
        return;
    }
    // The callback runs only when the desktop could not open the folder.
    Dialogs().OpenDocument(folder, [folder] {
        ShowErrorBox("Error", "The log folder could not be shown!",
                     folder + ": no program of the desktop opened it.", "");
    });
}

void TfrmVRXTalk::rawBytesReceived(const QByteArray& bytes) {
    if (!DataCapture3.Active)
        return;
    showRawRows(TalkDirection::Received,
                m_rawReceived.Feed(std::string_view(bytes.constData(), size_t(bytes.size()))),
                QDateTime::currentDateTime());
}

void TfrmVRXTalk::showRawRows(TalkDirection direction, const std::vector<TRawRowUpdate>& rows,
                              const QDateTime& when) {
    const QScrollBar* bar = ListBoxRaw->verticalScrollBar();
    // Follows like appendReplyLine, but only when rows came, so an empty update never starts the
    // timer.
    if (!rows.empty() && !m_followTimer.isActive() && bar->value() == bar->maximum())
        m_followTimer.start();
    for (const TRawRowUpdate& row : rows) {
        // A row that replaces the last is updated in place as more bytes of it arrive; when the
        // list was cleared, a new row is made instead.
        QListWidgetItem* item = row.ReplacesLast && ListBoxRaw->count() > 0
                                    ? ListBoxRaw->item(ListBoxRaw->count() - 1)
                                    : nullptr;
        if (!item) {
            item = new QListWidgetItem;
            // A new row takes the time and direction of its first bytes; later updates change only
            // its bytes and text.
            item->setData(kArrivedRole, when);
            item->setData(kDirectionRole, int(direction));
            ListBoxRaw->addItem(item);
        }
        item->setData(kLineBytesRole, QByteArray(row.Bytes.data(), qsizetype(row.Bytes.size())));
        item->setText(shownLine(item));
    }
    while (ListBoxRaw->count() > kMaxReplyLines)
        delete ListBoxRaw->takeItem(0);
}

void TfrmVRXTalk::chkRawClick() {
    const bool raw = chkRaw->isChecked();
    ListBoxRaw->setVisible(raw);
    ListBox1->setVisible(!raw);
    (raw ? ListBoxRaw : ListBox1)->scrollToBottom();
}

void TfrmVRXTalk::actBreakExecute() {
    // After the attempt, showLineControl sets the button from what the link reports, not from the
    // click.
    showLineRefusal("The break could not be sent", m_link.SendBreak());
    showLineControl();
}

// A click has turned the button over: the line is asked for the state the button now shows,
// and the button then shows what the port reports.
void TfrmVRXTalk::actDtrExecute() {
    showLineRefusal("DTR could not be set", m_link.SetDtr(actDtr->isChecked()));
    showLineControl();
}

void TfrmVRXTalk::actRtsExecute() {
    showLineRefusal("RTS could not be set", m_link.SetRts(actRts->isChecked()));
    showLineControl();
}

void TfrmVRXTalk::showLineRefusal(const char* what, const std::string& reason) {
    // An empty reason hides the label, so a success removes an earlier refusal.
    lblLineControl->setVisible(!reason.empty());
    lblLineControl->setText(reason.empty() ? QString() : FromUtf8(what + (": " + reason)));
}

// The buttons show what the port reports, not what was asked of it.
void TfrmVRXTalk::showLineControl() {
    const bool open = m_link.IsOpen();
    const auto show = [open](QAction* action, const char* name, std::optional<bool> state) {
        action->setEnabled(open);
        // A state the port does not report is shown unchecked; only the tooltip tells it apart
        // from off.
        action->setChecked(state.value_or(false));
        const std::string tip = !open    ? std::string(name) + ": the port is not open"
                                : !state ? std::string(name) + ": the port does not report it"
                                : *state ? std::string(name) + " is on"
                                         : std::string(name) + " is off";
        action->setToolTip(FromUtf8(tip));
    };
    show(actDtr, "DTR", m_link.DtrState());
    show(actRts, "RTS", m_link.RtsState());
    // The break is shown checked while the link reports it on; its tooltip then says the line is
    // held.
    actBreak->setEnabled(open);
    actBreak->setChecked(m_link.BreakOn());
    actBreak->setToolTip(m_link.BreakOn()
                             ? QString("Break: the line is held at space")
                             : QString("Send a break of %1 ms (Ctrl+B)").arg(kBreakLength.count()));
}
