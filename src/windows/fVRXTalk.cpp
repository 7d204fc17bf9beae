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
#include "PortNames.h"
#include "QtText.h"
#include "SafeFile.h"
#include "TalkCommands.h"
#include "TalkFrame.h"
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

namespace {
constexpr int kInitialWidth = 640;
constexpr int kInitialHeight = 480;
// What a reply list entry keeps besides its text: the line's bytes and when it arrived.
constexpr int kLineBytesRole = Qt::UserRole;
constexpr int kArrivedRole = Qt::UserRole + 1;
constexpr const char* kTimestampFormat = "HH:mm:ss.zzz";

QPushButton* makeButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter belongs to the command box, not to a default button.
    button->setAutoDefault(false);
    return button;
}

std::string lineBytes(const QListWidgetItem* item) {
    return item->data(kLineBytesRole).toByteArray().toStdString();
}
} // namespace

TfrmVRXTalk::TfrmVRXTalk(TDeviceLink& link, CommandHistory& history, QWidget* parent)
    : QDialog(parent), m_link(link), m_history(history) {
    setObjectName("TfrmVRXTalk");
    buildWindow();
    DataCapture3.OnMessage = [this](const std::string& m) { DataCapture3StringPacket(m); };
    connect(&m_link, &TDeviceLink::bytesReceived, this, [this](const QByteArray& bytes) {
        DataCapture3.Feed(std::string_view(bytes.constData(), size_t(bytes.size())));
    });
    // Queued: the port is closed from here, which must not happen inside its own signal.
    connect(&m_link, &TDeviceLink::portLost, this, &TfrmVRXTalk::portLost, Qt::QueuedConnection);
    // Scrolling lays the whole list out again: once per stretch of lines, not per line.
    m_followTimer.setSingleShot(true);
    m_followTimer.setInterval(kFollowDelay);
    connect(&m_followTimer, &QTimer::timeout, ListBox1, &QListWidget::scrollToBottom);
    m_replugTimer.setInterval(kReplugPoll);
    connect(&m_replugTimer, &QTimer::timeout, this, &TfrmVRXTalk::replugTimerTimer);
}

TfrmVRXTalk::~TfrmVRXTalk() {
    // Destroyed without closing (its owner went first): the port is still given back.
    if (!m_closed) {
        m_closed = true;
        DataCapture3.Active = false;
        disconnect(&m_link, nullptr, this, nullptr);
        m_link.StopCom();
    }
}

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
    connect(selectAll, &QAction::triggered, ListBox1, &QListWidget::selectAll);
    auto* save = new QAction("Save Replies...", ListBox1);
    connect(save, &QAction::triggered, this, &TfrmVRXTalk::SaveReplies);
    ListBox1->addActions({copy, selectAll, save});

    lblPortStatus = new QLabel(this);
    lblPortStatus->setObjectName("lblPortStatus");
    lblPortStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long reason (the system's message) wraps instead of being cut off.
    lblPortStatus->setWordWrap(true);
    chkTimestamps = new QCheckBox("Timestamps", this);
    chkTimestamps->setObjectName("chkTimestamps");
    chkTimestamps->setFocusPolicy(Qt::NoFocus);
    connect(chkTimestamps, &QCheckBox::toggled, this, &TfrmVRXTalk::chkTimestampsClick);
    btnSaveReplies = makeButton("btnSaveReplies", "Save Replies...", this);
    btnSaveReplies->setFocusPolicy(Qt::NoFocus);
    connect(btnSaveReplies, &QPushButton::clicked, this, &TfrmVRXTalk::SaveReplies);

    edtCmd = new QLineEdit(this);
    edtCmd->setObjectName("edtCmd");
    edtCmd->setAccessibleName("Command");
    edtCmd->setFont(fixed);
    edtCmd->installEventFilter(this);
    KeepOneLine(edtCmd);
    btnSend = makeButton("btnSend", "Send", this);
    btnClear = makeButton("btnClear", "Clear", this);
    XiButton1 = makeButton("XiButton1", "Commands", this);
    connect(btnSend, &QPushButton::clicked, this, &TfrmVRXTalk::Button1Click);
    connect(btnClear, &QPushButton::clicked, this, &TfrmVRXTalk::btnClearClick);
    connect(XiButton1, &QPushButton::clicked, this, &TfrmVRXTalk::XiButton1Click);

    auto* status = new QHBoxLayout;
    status->addWidget(lblPortStatus, 1);
    status->addWidget(chkTimestamps);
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
    auto* statusRow = new QVBoxLayout;
    statusRow->setContentsMargins(6, 0, 6, 0);
    statusRow->addLayout(status);
    layout->addLayout(statusRow);
    layout->addLayout(bottom);
    setTabOrder(edtCmd, btnSend);
    setTabOrder(btnSend, btnClear);
    setTabOrder(btnClear, XiButton1);
    setTabOrder(XiButton1, ListBox1);
    edtCmd->setFocus();
}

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
        const char* command = b.command;
        connect(b.button, &QToolButton::clicked, this,
                [this, command] { toolButtonClick(command); });
        ToolBar1->addWidget(b.button);
        if (b.separatorAfter)
            ToolBar1->addSeparator();
    }
}

void TfrmVRXTalk::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmVRXTalk::FormShow() {
    if (m_link.StartCom(Config.Port, false)) {
        DataCapture3.Active = true;
        showPortState(TTalkPortState::Open);
    } else if (Config.Port == 0) {
        showPortState(TTalkPortState::NotConfigured);
    } else {
        showPortState(TTalkPortState::OpenFailed, m_link.LastComError);
    }
}

void TfrmVRXTalk::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TfrmVRXTalk::FormClose() {
    if (m_closed)
        return;
    m_closed = true;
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

bool TfrmVRXTalk::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtCmd && event->type() == QEvent::KeyPress)
        return edtCmdKeyPress(static_cast<QKeyEvent*>(event));
    if (watched == ListBox1 && event->type() == QEvent::KeyPress)
        return ListBox1KeyDown(static_cast<QKeyEvent*>(event));
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ListBox1DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmVRXTalk::edtCmdKeyPress(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Button1Click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (event->modifiers() & ~Qt::KeypadModifier)
            return false;
        const auto recalled = event->key() == Qt::Key_Up ? m_history.Older(ToBytes(edtCmd->text()))
                                                         : m_history.Newer();
        if (recalled) {
            edtCmd->setText(FromBytes(*recalled));
            edtCmd->end(false);
        }
        return true;
    }
    default:
        return false;
    }
}

bool TfrmVRXTalk::ListBox1KeyDown(QKeyEvent* event) {
    // The list's own copy takes only the current line; the terminal copies the selection.
    if (event->matches(QKeySequence::Copy)) {
        CopySelectedReplies();
        return true;
    }
    return false;
}

bool TfrmVRXTalk::logCalibration(const std::string& command) {
    if (!IsCalibrationCommand(command, m_link.ShowValues))
        return true;
    TCalLogEntry common;
    common.When = IsoTimeWithOffset(QDateTime::currentDateTime());
    common.Login = LoginName();
    common.Serial = Cp1252ToUtf8(FirstValueOf(m_link.ShowValues, "SN"));
    try {
        AppendCalLog(CalLogPath(ExeDir + "CalData", common.Serial),
                     CalTerminalEntries(command, m_link.ShowValues, common));
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
        return false;
    }
    return true;
}

void TfrmVRXTalk::SendCmd(const std::string& command) {
    m_link.WriteToPort(TalkFrame(command));
}

void TfrmVRXTalk::Button1Click() {
    const std::string shown = ToUtf8(edtCmd->text());
    const std::optional<std::string> frame = TypedCommandFrame(shown);
    if (!frame) {
        refuseCommand(CheckTalkText(shown));
        edtCmd->setFocus();
        return;
    }
    // A calibration change is logged before it goes out; unlogged, it is not sent.
    if (!logCalibration(Utf8ToCp1252(shown)))
        return;
    ListBox1->clear();
    m_link.WriteToPort(*frame);
    m_history.Add(Utf8ToCp1252(shown));
    edtCmd->setFocus();
}

// The unit must receive exactly what the box shows; a text that cannot be sent so is not
// sent at all, and the reply list keeps the last answer.
void TfrmVRXTalk::refuseCommand(TalkTextRefusal refusal) {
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
    ListBox1->clear();
    SendCmd(command);
}

void TfrmVRXTalk::btnClearClick() {
    edtCmd->clear();
}

void TfrmVRXTalk::ListBox1DblClick() {
    ListBox1->clear();
}

void TfrmVRXTalk::XiButton1Click() {
    TfrmTalkCmds list(this);
    list.SelectedCmd = PresetFromCommandBox(ToBytes(edtCmd->text()));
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
    const QDateTime arrived = QDateTime::currentDateTime();
    for (const std::string& line : TalkReplyLines(message))
        appendReplyLine(line, arrived);
}

void TfrmVRXTalk::appendReplyLine(const std::string& line, const QDateTime& arrived) {
    // Follow new lines only while the operator has not scrolled up to read older ones.
    const QScrollBar* bar = ListBox1->verticalScrollBar();
    if (!m_followTimer.isActive() && bar->value() == bar->maximum())
        m_followTimer.start();
    auto* item = new QListWidgetItem;
    item->setData(kLineBytesRole, QByteArray(line.data(), qsizetype(line.size())));
    item->setData(kArrivedRole, arrived);
    item->setText(shownLine(item));
    ListBox1->addItem(item);
    while (ListBox1->count() > kMaxReplyLines)
        delete ListBox1->takeItem(0);
}

QString TfrmVRXTalk::shownLine(const QListWidgetItem* item) const {
    const QString text = FromBytes(lineBytes(item));
    if (!chkTimestamps->isChecked())
        return text;
    return item->data(kArrivedRole).toDateTime().toString(kTimestampFormat) + "  " + text;
}

void TfrmVRXTalk::chkTimestampsClick() {
    for (int row = 0; row < ListBox1->count(); ++row)
        ListBox1->item(row)->setText(shownLine(ListBox1->item(row)));
}

void TfrmVRXTalk::CopySelectedReplies() {
    QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    std::sort(selected.begin(), selected.end(),
              [this](auto* a, auto* b) { return ListBox1->row(a) < ListBox1->row(b); });
    QStringList lines;
    for (const QListWidgetItem* item : selected)
        lines << item->text();
    QApplication::clipboard()->setText(lines.join('\n') + '\n');
}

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
        bytes += lineBytes(item) + "\r\n";
    }
    try {
        WriteFileSafely(*chosen, bytes);
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
    }
}

std::string TfrmVRXTalk::devicePath() const {
    return DevicePathForPort(Config.Port, IniFile(ReadWholeFile(SettingsFilePath()).value_or("")));
}

void TfrmVRXTalk::showPortState(TTalkPortState state, const std::string& reason) {
    m_state = state;
    const QString text = FromBytes(TalkPortStatusText(state, Config.Port, devicePath(), reason));
    lblPortStatus->setText(text);
    lblPortStatus->setToolTip(text);
    emit portStatusShown(text);
}

void TfrmVRXTalk::portLost() {
    // Reported once per opening; after closing, nothing more comes from this port.
    if (m_closed || m_state != TTalkPortState::Open)
        return;
    DataCapture3.Active = false;
    m_link.StopCom();
    showPortState(TTalkPortState::Unplugged);
    m_replugTimer.start();
}

void TfrmVRXTalk::replugTimerTimer() {
    const std::string path = devicePath();
    if (m_closed || path.empty() || !SerialDeviceExists(path))
        return;
    // Quietly: a device that is back but not ready yet is tried again at the next tick.
    if (!m_link.StartCom(Config.Port, true))
        return;
    m_replugTimer.stop();
    DataCapture3.Active = true;
    showPortState(TTalkPortState::Open);
}
