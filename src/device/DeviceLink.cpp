#include "DeviceLink.h"

#include "IniFile.h"
#include "MessageBoxes.h"
#include "PortNames.h"
#include "SafeFile.h"
#include "StrngLib.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSerialPort>

#include <sys/file.h>

#include <algorithm>
#include <cerrno>

Q_LOGGING_CATEGORY(lcDevice, "vrxlink.device", QtInfoMsg)

namespace {
constexpr char kFrameStart = 0x01;
constexpr char kFrameEnd = 0x0D;
const std::string kWakeUp = {kFrameStart, kFrameEnd};

IniFile settingsFile() {
    return IniFile(ReadWholeFile(SettingsFilePath()).value_or(""));
}

// What a diagnostic line shows of a message: blanks and control characters trimmed.
QString shown(const std::string& message) {
    const std::string trimmed = Trim(message);
    return QString::fromLatin1(trimmed.data(), qsizetype(trimmed.size()));
}

// The busy cursor while a query runs, where there is a screen to show it.
class BusyCursor {
public:
    BusyCursor() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_shown;
};
} // namespace

TDeviceLink::TDeviceLink(const TConfigRecord& config, TextLookup text, QObject* parent)
    : QObject(parent), m_config(config), m_text(std::move(text)), CommPort(new QSerialPort(this)) {
    // Precise timers: a coarse one may fire a few per cent late, which the close pause
    // after every exchange would add to each one.
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setSingleShot(true);
    Timer1.setInterval(kQueryTimeout);
    msTimer.setTimerType(Qt::PreciseTimer);
    msTimer.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &TDeviceLink::Timer1Timer);
    connect(&msTimer, &QTimer::timeout, this, &TDeviceLink::msTimerTimer);
    DataCapture1.OnMessage = [this](const std::string& m) { DataCapture1StringPacket(m); };
    DataCapture2.OnMessage = [this](const std::string& m) { DataCapture2StringPacket(m); };
    connect(CommPort, &QSerialPort::readyRead, this, &TDeviceLink::CommPortReadyRead);
    connect(CommPort, &QSerialPort::errorOccurred, this, &TDeviceLink::CommPortErrorOccurred);
    m_breakTimer.setTimerType(Qt::PreciseTimer);
    m_breakTimer.setSingleShot(true);
    m_breakTimer.setInterval(kBreakLength);
    connect(&m_breakTimer, &QTimer::timeout, this, &TDeviceLink::breakTimerTimer);
}

TDeviceLink::~TDeviceLink() {
    if (CommPort->isOpen())
        CommPort->close();
}

void TDeviceLink::SetTimingsForTests(std::chrono::milliseconds queryTimeout,
                                     std::chrono::milliseconds closePause) {
    m_queryTimeout = queryTimeout;
    m_closePause = closePause;
}

bool TDeviceLink::IsOpen() const {
    return CommPort->isOpen();
}

std::string TDeviceLink::openPort(const std::string& path) {
    CommPort->setPortName(QString::fromStdString(path));
    CommPort->setBaudRate(QSerialPort::Baud9600);
    CommPort->setDataBits(QSerialPort::Data8);
    CommPort->setParity(QSerialPort::NoParity);
    CommPort->setStopBits(QSerialPort::OneStop);
    CommPort->setFlowControl(QSerialPort::NoFlowControl);
    if (!CommPort->open(QIODevice::ReadWrite))
        return PortOpenFailure(path, CommPort->errorString().toStdString(),
                               CommPort->error() == QSerialPort::PermissionError);
    // Programs that do not use lock files still take a lock on the device itself; sharing
    // the line with one of them would mix two conversations.
    if (::flock(int(CommPort->handle()), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        CommPort->close();
        return PortOpenFailure(path, "in use by another program", false);
    }
    CommPort->setDataTerminalReady(false);
    CommPort->setRequestToSend(false);
    // Whatever the driver kept from before this exchange is no part of its reply, nor is
    // the piece of a line cut off when the last exchange timed out or the line hung up:
    // glued to this reply's first line it would hide the reply's start.
    CommPort->clear(QSerialPort::Input);
    DataCapture1.Reset();
    DataCapture2.Reset();
    CommPort->clearError();
    m_lossReported = false;
    return {};
}

bool TDeviceLink::refusedWhileWaiting(const char* operation) const {
    if (!m_waiting)
        return false;
    qCDebug(lcDevice).noquote() << QString("%1 refused: an exchange is running").arg(operation);
    return true;
}

bool TDeviceLink::StartCom(int port, bool quiet) {
    if (refusedWhileWaiting("StartCom"))
        return false;
    if (m_config.Port == 0)
        return false;
    if (port != m_portNumber && CommPort->isOpen())
        StopCom();
    if (CommPort->isOpen())
        return true;
    qCDebug(lcDevice).noquote() << QString("StartCom(Port %1)").arg(port);
    const int previous = m_portNumber;
    if (port > 0)
        m_portNumber = port;
    const std::string failure = openNumberedPort(m_portNumber);
    if (failure.empty())
        return true;
    qCDebug(lcDevice).noquote() << QString::fromStdString("StartCom Exception: " + failure);
    LastComError = failure;
    m_portNumber = previous;
    if (!quiet)
        showError("dlgInvCom");
    return false;
}

// Opens the device of port n for an exchange, once the close pause has passed; the reason
// when it cannot, "" when it is open.
std::string TDeviceLink::openNumberedPort(int port) {
    const std::string path = DevicePathForPort(port, settingsFile());
    waitOutClosePause();
    if (path.empty())
        return "Specified device not found (COM" + std::to_string(port) + ").";
    std::string failure = openPort(path);
    if (failure.empty())
        m_portPath = path;
    return failure;
}

void TDeviceLink::StopCom() {
    if (!CommPort->isOpen() || refusedWhileWaiting("StopCom"))
        return;
    // Hand anything still queued to the driver, so a frame written just before closing
    // still goes out.
    CommPort->flush();
    // A break must not outlast the opening: the next one starts with the line at rest.
    if (m_breakTimer.isActive()) {
        m_breakTimer.stop();
        CommPort->setBreakEnabled(false);
    }
    CommPort->close();
    m_lastClose = std::chrono::steady_clock::now();
}

// The unit is not woken again until the close pause has passed since the port was last
// closed; a port closed long ago opens at once.
void TDeviceLink::waitOutClosePause() {
    using namespace std::chrono;
    while (m_lastClose) {
        const auto left = m_closePause - (steady_clock::now() - *m_lastClose);
        if (left <= steady_clock::duration::zero())
            break;
        WaitMs(int(ceil<milliseconds>(left).count()));
    }
}

std::string TDeviceLink::ListComPorts() const {
    return ListPortNames(settingsFile(), SerialDeviceExists);
}

TPortDescription TDeviceLink::DescribeComPort(int port) const {
    return DescribePort(port, settingsFile());
}

void TDeviceLink::WriteToPort(const std::string& bytes) {
    if (CommPort->isOpen() && !refusedWhileWaiting("WriteToPort"))
        CommPort->write(bytes.data(), qint64(bytes.size()));
}

std::string TDeviceLink::SendBreak() {
    if (refusedWhileWaiting("SendBreak"))
        return "an exchange with the unit is running";
    if (!CommPort->isOpen())
        return "the port is not open";
    CommPort->clearError();
    if (!CommPort->setBreakEnabled(true)) {
        const std::string reason = CommPort->errorString().toStdString();
        CommPort->clearError();
        return reason;
    }
    m_breakTimer.start();
    emit lineControlChanged();
    return {};
}

void TDeviceLink::breakTimerTimer() {
    if (CommPort->isOpen())
        CommPort->setBreakEnabled(false);
    emit lineControlChanged();
}

bool TDeviceLink::BreakOn() const {
    return CommPort->isOpen() && CommPort->isBreakEnabled();
}

std::string TDeviceLink::SetDtr(bool on) {
    return setModemLine("SetDtr", &QSerialPort::setDataTerminalReady, on);
}

std::string TDeviceLink::SetRts(bool on) {
    return setModemLine("SetRts", &QSerialPort::setRequestToSend, on);
}

std::string TDeviceLink::setModemLine(const char* name, bool (QSerialPort::*set)(bool), bool on) {
    if (refusedWhileWaiting(name))
        return "an exchange with the unit is running";
    if (!CommPort->isOpen())
        return "the port is not open";
    CommPort->clearError();
    const bool done = (CommPort->*set)(on);
    const std::string reason = done ? "" : CommPort->errorString().toStdString();
    CommPort->clearError();
    if (done)
        emit lineControlChanged();
    return reason;
}

std::optional<bool> TDeviceLink::DtrState() const {
    return modemLineState(QSerialPort::DataTerminalReadySignal);
}

std::optional<bool> TDeviceLink::RtsState() const {
    return modemLineState(QSerialPort::RequestToSendSignal);
}

std::optional<bool> TDeviceLink::modemLineState(int signal) const {
    if (!CommPort->isOpen())
        return std::nullopt;
    CommPort->clearError();
    const QSerialPort::PinoutSignals lines = CommPort->pinoutSignals();
    const bool told = CommPort->error() == QSerialPort::NoError;
    CommPort->clearError();
    return told ? std::optional<bool>(lines.testFlag(QSerialPort::PinoutSignal(signal)))
                : std::nullopt;
}

void TDeviceLink::CommPortReadyRead() {
    const QByteArray bytes = CommPort->readAll();
    const std::string_view data(bytes.constData(), size_t(bytes.size()));
    DataCapture1.Feed(data);
    DataCapture2.Feed(data);
    emit bytesReceived(bytes);
}

void TDeviceLink::CommPortErrorOccurred() {
    // A pseudo-terminal refuses the modem-line calls; that is no failure of the line.
    const auto error = CommPort->error();
    if (error != QSerialPort::NoError && error != QSerialPort::UnsupportedOperationError)
        qCDebug(lcDevice).noquote() << "Port error: " + CommPort->errorString();
    // A device that is gone fails every read and write from now on; one report is enough.
    const bool lost = error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                      error == QSerialPort::WriteError;
    if (lost && CommPort->isOpen() && !m_lossReported) {
        m_lossReported = true;
        emit portLost(CommPort->errorString());
    }
}

void TDeviceLink::waitUntil(const std::function<bool()>& done) {
    m_waiting = true;
    ++m_waitsBegun;
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    m_waiting = false;
}

// A reply ends with its end condition, its time-out, or the line going away under it (a
// hang-up or an adapter pulled out), after which nothing more can come.
void TDeviceLink::waitForReply(const bool& ended) {
    waitUntil([&] { return ended || ReplyTimedOut || m_lossReported; });
}

bool TDeviceLink::QueryDevice(const std::string& command, bool quiet) {
    if (refusedWhileWaiting("QueryDevice") || !StartCom(m_config.Port, quiet))
        return false;
    return exchangeQuery(command, m_queryTimeout);
}

bool TDeviceLink::QueryPort(int port, const std::string& command,
                            std::chrono::milliseconds timeout) {
    if (refusedWhileWaiting("QueryPort"))
        return false;
    StopCom();
    const std::string failure = openNumberedPort(port);
    if (!failure.empty()) {
        qCDebug(lcDevice).noquote() << QString::fromStdString("QueryPort: " + failure);
        LastComError = failure;
        return false;
    }
    LastComError.clear();
    return exchangeQuery(command, timeout);
}

bool TDeviceLink::exchangeQuery(const std::string& command, std::chrono::milliseconds timeout) {
    ReplyLines.clear();
    ReplyStarted = false;
    ReplyEnded = false;
    DataCapture1.Active = true;
    WriteToPort(kWakeUp + kWakeUp + kFrameStart + command + kFrameEnd);
    ReplyTimedOut = false;
    Timer1.start(timeout);
    waitForReply(ReplyEnded);
    Timer1.stop();
    // A reply cut off by the loss of the line is incomplete, whatever lines came before.
    const size_t collected = m_lossReported ? 0 : ReplyLines.size();
    DataCapture1.Active = false;
    StopCom();
    return collected > 0;
}

void TDeviceLink::DataCapture1StringPacket(const std::string& message) {
    const std::string line = message.substr(0, message.size() - 1);
    qCDebug(lcDevice).noquote() << "Data1:\"" + shown(message) + "\"";
    if (line.find(kFrameStart) != std::string::npos)
        ReplyEnded = true;
    else if (!line.empty() && line[0] == '?')
        ReplyStarted = true;
    if (ReplyStarted && !ReplyEnded)
        ReplyLines.push_back(line);
}

bool TDeviceLink::SendDeviceCommand(const std::string& command, int timeoutMs, bool waitFull) {
    if (refusedWhileWaiting("SendDeviceCommand") || !StartCom(m_config.Port, false))
        return false;
    ReplyLines.clear();
    ReplyEnded = false;
    m_stopAtFirstLine = !waitFull;
    DataCapture2.Active = true;
    WriteToPort(kFrameStart + command + kFrameEnd);
    ReplyTimedOut = false;
    Timer1.start(timeoutMs);
    const bool untilTimeOut = false;
    waitForReply(waitFull ? untilTimeOut : ReplyEnded);
    Timer1.stop();
    DataCapture2.Active = false;
    StopCom();
    return true;
}

void TDeviceLink::DataCapture2StringPacket(const std::string& message) {
    qCDebug(lcDevice).noquote() << "Data2:\"" + shown(message) + "\"";
    ReplyLines.push_back(message.substr(0, message.size() - 1));
    ReplyEnded = true;
    // The exchange ends at its first line: lines that came in the same read are no part
    // of the reply.
    if (m_stopAtFirstLine)
        DataCapture2.Active = false;
}

void TDeviceLink::Timer1Timer() {
    Timer1.stop();
    ReplyTimedOut = true;
}

void TDeviceLink::msTimerTimer() {
    msTimer.stop();
    WaitElapsed = true;
}

void TDeviceLink::WaitMs(int milliseconds) {
    // A second wait would restart the timer the running one waits for.
    if (refusedWhileWaiting("WaitMs"))
        return;
    msTimer.setInterval(milliseconds);
    WaitElapsed = false;
    msTimer.start();
    waitUntil([this] { return WaitElapsed; });
}

bool TDeviceLink::GetSummary() {
    return QueryDevice("summary", false);
}

bool TDeviceLink::QueryShow() {
    if (refusedWhileWaiting("QueryShow"))
        return false;
    ShowValues.clear();
    const bool replied = QueryDevice("show", false);
    if (replied)
        for (std::string line : ReplyLines) {
            line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
            ShowValues.push_back(std::move(line));
        }
    return replied;
}

void TDeviceLink::showError(const std::string& keyPrefix) {
    ShowErrorBox(m_text("dlgError"), m_text(keyPrefix + "M"), m_text(keyPrefix + "C"),
                 m_text(keyPrefix + "H"));
}

int TDeviceLink::queryEntry(std::string& out, const char* key, JobRecord& jobLines,
                            const SummaryParser& parse) {
    if (refusedWhileWaiting("Device query"))
        return kQueryBusy;
    out.clear();
    if (m_config.Port == 0) {
        ShowNoPortBox();
        return kQueryNoPort;
    }
    if (!StartCom(m_config.Port, false))
        return kQueryPortFailed;
    BusyCursor busy;
    if (!GetSummary()) {
        ShowNoResponseBox();
        return kQueryNoReply;
    }
    jobLines = parse(ReplyLines);
    if (jobLines.FindJobKey("VERSION") < 0) {
        showError("dlgInvResp");
        return kQueryInvalidReply;
    }
    out = UpperCase(Trim(jobLines.GetJobValue(key)));
    return out.empty() ? kQueryInvalidReply : kQueryOk;
}

int TDeviceLink::GetDeviceModel(std::string& model, JobRecord& jobLines,
                                const SummaryParser& parse) {
    return queryEntry(model, "MODEL", jobLines, parse);
}

int TDeviceLink::GetDeviceVersion(std::string& version, JobRecord& jobLines,
                                  const SummaryParser& parse) {
    return queryEntry(version, "VERSION", jobLines, parse);
}

void SplitVersion(const std::string& version, int& first, int& second, int& third) {
    int* parts[] = {&first, &second, &third};
    size_t at = 0;
    for (int* part : parts) {
        *part = 0;
        const size_t end = std::min(version.find('.', at), version.size());
        long long value = 0;
        for (size_t i = at; i < end && version[i] >= '0' && version[i] <= '9' && value < 100000000;
             ++i)
            value = value * 10 + (version[i] - '0');
        *part = int(value);
        at = end < version.size() ? end + 1 : version.size();
    }
}
