// The one serial link to the unit: opens the port for an exchange, writes framed commands,
// collects the reply lines through two line captures until an end condition or a time-out,
// and closes the port again. Every wait processes events, so the windows stay responsive.
// Owned by the main window; other windows reach the unit only through it. It needs no
// window: it is given the settings it reads and the text lookup for its message boxes.
#pragma once

#include "JobRecord.h"
#include "LineCapture.h"
#include "PortDescription.h"
#include "uVRXCommon.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QSerialPort;

// How long a query waits for its reply, and the pause after closing the port that gives the
// unit time to settle before the next exchange opens it again. The pause is kept before the
// next opening, not at the closing, so a window showing what an exchange brought need not
// wait for it.
inline constexpr std::chrono::milliseconds kQueryTimeout{3000};
inline constexpr std::chrono::milliseconds kClosePause{300};
// How long a break holds the line at its space level: long enough for any adapter and unit to
// see it at 9600 baud (a character lasts about 1 ms).
inline constexpr std::chrono::milliseconds kBreakLength{250};

// Result codes of the model and version queries.
inline constexpr int kQueryOk = 0;
inline constexpr int kQueryNoPort = -1;
inline constexpr int kQueryPortFailed = -2;
inline constexpr int kQueryNoReply = -3;
inline constexpr int kQueryInvalidReply = -4;
// Refused: another exchange with the unit was still running.
inline constexpr int kQueryBusy = -5;

class TDeviceLink : public QObject {
    Q_OBJECT
public:
    // Looks a message up in the owner's language table (UTF-8 text).
    using TextLookup = std::function<std::string(std::string_view key)>;
    // Turns reply lines into a job record (the run summary parser with its settings).
    using SummaryParser = std::function<JobRecord(const std::vector<std::string>& replyLines)>;

    // config is the live settings record (normally the global Config), read at every call.
    TDeviceLink(const TConfigRecord& config, TextLookup text, QObject* parent = nullptr);
    ~TDeviceLink() override;

    // True while the link waits in an exchange (or a pause) with the unit. Window events are
    // processed meanwhile, so a command may run then; the link refuses to start another
    // exchange (the operations below return their failure at once and touch nothing) and
    // windows check this before a command that touches the unit or the reply lines.
    bool ExchangeRunning() const { return m_waiting; }
    // How many waits have begun so far: tells one wait from the next when two follow each
    // other without a pause, so that each can be timed on its own.
    unsigned WaitsBegun() const { return m_waitsBegun; }

    // The error boxes for no configured port and for a unit that did not answer, in the
    // texts of the main window's language table.
    void ShowNoPortBox() { showError("dlgNoCom"); }
    void ShowNoResponseBox() { showError("dlgNoResp"); }

    bool StartCom(int port, bool quiet);
    void StopCom();
    bool IsOpen() const;
    // The port number the port is set to (the last one opened successfully).
    int OpenPortNumber() const { return m_portNumber; }
    // The device path that port was opened at, as configured: known from the opening itself,
    // so that naming it (a download's origin) looks at no other device.
    const std::string& OpenPortPath() const { return m_portPath; }
    // "COMn" lines of the ports present, in number order.
    std::string ListComPorts() const;
    TPortDescription DescribeComPort(int port) const;
    bool QueryDevice(const std::string& command, bool quiet);
    // The same query to port n, whatever port the settings select, waiting at most timeout
    // for the reply; for searching the ports for a unit. A port that cannot be opened shows
    // no box: false, with the reason in LastComError ("" when the port opened).
    bool QueryPort(int port, const std::string& command, std::chrono::milliseconds timeout);
    bool SendDeviceCommand(const std::string& command, int timeoutMs, bool waitFull);
    void WaitMs(int milliseconds);
    // Queues bytes for the open port and returns; nothing happens while it is closed.
    void WriteToPort(const std::string& bytes);

    // Line control of the open port, for the terminal: a break held for kBreakLength, and the
    // DTR and RTS lines. Each gives the reason when the port did not do it, "" when it did:
    // a closed port refuses everything, and a pseudo-terminal has no modem lines.
    std::string SendBreak();
    std::string SetDtr(bool on);
    std::string SetRts(bool on);
    // The lines as the port reports them; nothing when it cannot tell (closed, or a device
    // without modem lines).
    std::optional<bool> DtrState() const;
    std::optional<bool> RtsState() const;
    bool BreakOn() const;

    bool GetSummary();
    bool QueryShow();
    int GetDeviceModel(std::string& model, JobRecord& jobLines, const SummaryParser& parse);
    int GetDeviceVersion(std::string& version, JobRecord& jobLines, const SummaryParser& parse);

    // Shorter waits for tests that are not about the waits themselves.
    void SetTimingsForTests(std::chrono::milliseconds queryTimeout,
                            std::chrono::milliseconds closePause);

    std::vector<std::string> ReplyLines;
    std::vector<std::string> ShowValues;
    std::string LastComError;
    bool ReplyStarted = false;
    bool ReplyEnded = false;
    bool ReplyTimedOut = false;
    bool WaitElapsed = false;
    LineCapture DataCapture1;
    LineCapture DataCapture2;
    QTimer Timer1;
    QTimer msTimer;

signals:
    // Every chunk of bytes received while the port is open, for a window that assembles
    // lines with a capture of its own (the terminal).
    void bytesReceived(const QByteArray& bytes);
    // The open port failed under the program: its device went away (an adapter pulled out)
    // or stopped working. Raised once per opening; the port stays open until StopCom.
    void portLost(const QString& reason);
    // A break began or ended, or DTR or RTS was set.
    void lineControlChanged();

private:
    void DataCapture1StringPacket(const std::string& message);
    void DataCapture2StringPacket(const std::string& message);
    void Timer1Timer();
    void msTimerTimer();
    void CommPortReadyRead();
    void CommPortErrorOccurred();
    std::string openPort(const std::string& path);
    std::string openNumberedPort(int port);
    bool exchangeQuery(const std::string& command, std::chrono::milliseconds timeout);
    void waitUntil(const std::function<bool()>& done);
    void waitForReply(const bool& ended);
    bool refusedWhileWaiting(const char* operation) const;
    void waitOutClosePause();
    int queryEntry(std::string& out, const char* key, JobRecord& jobLines,
                   const SummaryParser& parse);
    void showError(const std::string& keyPrefix);
    std::string setModemLine(const char* name, bool (QSerialPort::*set)(bool), bool on);
    std::optional<bool> modemLineState(int signal) const;
    void breakTimerTimer();

    const TConfigRecord& m_config;
    TextLookup m_text;
    QSerialPort* CommPort;
    QTimer m_breakTimer;
    int m_portNumber = 0;
    std::string m_portPath;
    bool m_stopAtFirstLine = false;
    bool m_lossReported = false;
    bool m_waiting = false;
    unsigned m_waitsBegun = 0;
    std::chrono::milliseconds m_queryTimeout = kQueryTimeout;
    std::chrono::milliseconds m_closePause = kClosePause;
    std::optional<std::chrono::steady_clock::time_point> m_lastClose;
};

// Three non-negative numbers from a version text such as "1.2.01"; a part that is missing
// or does not start with a digit is 0 ("1.2.01A" gives 1, 2, 1; "V1.3" gives 0, 3, 0).
void SplitVersion(const std::string& version, int& first, int& second, int& third);
