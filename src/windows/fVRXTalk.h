// The terminal: sends any command to the unit (typed, picked from the command list or given
// by a toolbar button) and shows the unit's reply line by line as it arrives. While open it
// keeps the device link's port open and reads it through a line capture of its own; it
// never waits for an answer. Beyond that, what users of serial terminals expect: the sent
// commands on Up and Down, a status line naming the port and its state, reopening by itself
// after the adapter was unplugged, optional timestamps, copying and saving the replies, and
// a reply list of bounded length. English only.
//
// For service work it also keeps a session log of what was sent and answered (one file per
// unit and day, unless the settings turn it off), shows the raw bytes each way in hexadecimal
// on request, and controls the line: a break, and the DTR and RTS lines, shown as the port
// reports them.
#pragma once

#include "CalibrationLog.h"
#include "LineCapture.h"
#include "TalkFrame.h"
#include "TalkPortStatus.h"
#include "TalkRawView.h"

#include <QDateTime>
#include <QDialog>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class CommandHistory;
class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolBar;
class QToolButton;
class TDeviceLink;
class TTalkSessionLog;

// The reply list keeps at most this many lines and drops the oldest beyond it, so a unit
// streaming readings for hours ("d", "r", "i") keeps the window responsive.
inline constexpr int kMaxReplyLines = 50000;
// How often the terminal looks for an unplugged device to come back.
inline constexpr std::chrono::milliseconds kReplugPoll{500};
// How soon the reply list scrolls to new lines; lines arriving meanwhile share one scroll.
inline constexpr std::chrono::milliseconds kFollowDelay{50};

class TfrmVRXTalk : public QDialog {
    Q_OBJECT
public:
    // history holds the commands sent in this run of the program; it outlives the window.
    TfrmVRXTalk(TDeviceLink& link, CommandHistory& history, QWidget* parent = nullptr);
    ~TfrmVRXTalk() override;

    // Writes one frame to the port: 0x01, the command (Windows-1252 bytes), 0x0D.
    void SendCmd(const std::string& command);
    void Button1Click();
    void btnClearClick();
    void XiButton1Click();
    void ListBox1DblClick();
    void CopySelectedReplies();
    void SaveReplies();

    TTalkPortState PortState() const { return m_state; }

    // The session log's folder (UTF-8), opened on the desktop; the file entries go to now.
    void OpenLogFolder();
    std::string SessionLogFile() const;
    void actBreakExecute();
    void actDtrExecute();
    void actRtsExecute();

    QToolBar* ToolBar1;
    QToolButton* tbSummary;
    QToolButton* tbShow;
    QToolButton* tbSave;
    QToolButton* tbReset;
    QToolButton* tbRun;
    QToolButton* tbStop;
    QListWidget* ListBox1;
    QLabel* lblPortStatus;
    QCheckBox* chkTimestamps;
    QPushButton* btnSaveReplies;
    QLineEdit* edtCmd;
    QPushButton* btnSend;
    QPushButton* btnClear;
    QPushButton* XiButton1;
    LineCapture DataCapture3;

    // Raw view: the bytes each way in hexadecimal, shown instead of the reply list.
    QListWidget* ListBoxRaw = nullptr;
    QCheckBox* chkRaw = nullptr;
    QPushButton* btnOpenLogFolder = nullptr;
    // Line control on the toolbar (and Ctrl+B, Ctrl+D, Ctrl+R); why the port refused.
    QAction* actBreak = nullptr;
    QAction* actDtr = nullptr;
    QAction* actRts = nullptr;
    QToolButton* tbBreak = nullptr;
    QToolButton* tbDtr = nullptr;
    QToolButton* tbRts = nullptr;
    QLabel* lblLineControl = nullptr;

signals:
    // The status line changed; one signal per change of the port's state.
    void portStatusShown(const QString& text);

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildToolBar();
    void FormShow();
    void FormClose();
    bool edtCmdKeyPress(QKeyEvent* event);
    bool ListBox1KeyDown(QKeyEvent* event);
    void toolButtonClick(const char* command);
    // Logs a command that changes the unit's calibration before it is sent; false (after
    // saying why) when the log cannot be written, and then it must not be sent.
    bool logCalibration(const std::string& command);
    // Completes the rows of the last calibration command with the value the unit answers,
    // when a line received names it.
    void completeCalibrationLog(const std::string& line);
    void refuseCommand(TalkTextRefusal refusal);
    void DataCapture3StringPacket(const std::string& message);
    void appendReplyLine(const std::string& line, const QDateTime& arrived);
    QString shownLine(const QListWidgetItem* item) const;
    void chkTimestampsClick();
    void portLost();
    void replugTimerTimer();
    void showPortState(TTalkPortState state, const std::string& reason = {});
    std::string devicePath() const;
    // Session log, raw view and line control.
    void buildServiceTools();
    void writeFrame(const std::string& frame);
    void clearReplies();
    void logEntry(bool sent, const std::string& text, const QDateTime& when);
    void rawBytesReceived(const QByteArray& bytes);
    void showRawRows(TalkDirection direction, const std::vector<TRawRowUpdate>& rows,
                     const QDateTime& when);
    void chkRawClick();
    void showLineControl();
    void showLineRefusal(const char* what, const std::string& reason);

    TDeviceLink& m_link;
    CommandHistory& m_history;
    QTimer m_replugTimer;
    QTimer m_followTimer;
    TTalkPortState m_state = TTalkPortState::NotConfigured;
    bool m_shown = false;
    bool m_closed = false;
    std::unique_ptr<TTalkSessionLog> m_log;
    bool m_logFailureShown = false;
    TRawRowCutter m_rawReceived;
    // The log rows of a calibration command sent, until the unit answers it.
    struct TPendingCalLog {
        std::string Path;
        size_t At = 0;
        std::vector<TCalLogEntry> Rows;
    };
    std::optional<TPendingCalLog> m_pendingCalLog;
};
