// vrxlink-sim: a simulated air sampler on a pseudo-terminal, so that VRX Link can be tried,
// tested and measured without hardware. Frames from the program are byte 0x01, a command
// and a carriage return; the unit answers each one as SimulatedUnit decides.
#include "PseudoTerminal.h"
#include "SimulatedUnit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

namespace {
using std::chrono::milliseconds;

// Time left between the last byte sent and dropping the line, so the program can read those bytes
// before the hang-up discards what is unread.
constexpr milliseconds kHangUpDelay{100};

// Written only by the SIGTERM and SIGINT handlers set in main; volatile sig_atomic_t is the type a
// handler may write. Everything else polls it through stopping().
volatile std::sig_atomic_t stopRequested = 0;
bool stopping() {
    return stopRequested != 0;
}

// Sleeps in slices of at most 50 ms, so a stop request cuts a long wait short within about 50 ms.
// For example, a 2000 ms pause takes up to 40 slices, and a 20 ms pause takes one 20 ms slice. It
// returns early, without an error, once stopping() is true.
void pause(milliseconds length) {
    const auto end = std::chrono::steady_clock::now() + length;
    while (!stopping() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::min(length, milliseconds(50)));
}

// Cuts the program's bytes into commands: a frame starts at 0x01 and ends at CR.
class FrameReader {
public:
    // The frame state and the partial command persist between calls, so a frame split across reads
    // is joined: "\x01sum" then "mary\r" gives "summary". Bytes outside a frame are dropped. A
    // second 0x01 before the CR throws away the partial command. An empty frame "\x01\r" passes ""
    // to onCommand.
    template <typename OnCommand> void Take(const std::string& bytes, OnCommand onCommand) {
        for (const char c : bytes) {
            if (c == '\x01') {
                m_command.clear();
                m_inFrame = true;
            } else if (m_inFrame && c == '\r') {
                m_inFrame = false;
                // When onCommand returns false, the rest of this read is discarded rather than
                // kept for later. main relies on this after a hang-up and before an unplug.
                if (!onCommand(m_command))
                    return;
            } else if (m_inFrame) {
                m_command += c;
            }
        }
    }

private:
    std::string m_command;
    bool m_inFrame = false;
};

// Holds everything parseCommandLine reads. The unit part goes to SimulatedUnit, and the rest
// steers main's loop.
struct Settings {
    UnitOptions unit;
    bool fast = false;
    // Also the time between the unplug and the new terminal appearing.
    milliseconds faultDelay{2000}; // how long a slow unit waits, an unplugged one stays away
    // Both are empty when the option is not given, and main then makes no link and writes no
    // transcript.
    QString link;
    QString transcript;
};

// Returns 2, which main uses as the exit status for every setup failure.
int fail(const QString& message) {
    std::fprintf(stderr, "vrxlink-sim: %s\n", qPrintable(message));
    return 2;
}

// Puts the terminal at the link (when there is one) and tells its path on standard output.
std::optional<QString> announce(const PseudoTerminal& line, const QByteArray& linkPath) {
    // Removes whatever is at the path first, because symlink fails when the path exists. A failure
    // of that unlink is ignored.
    if (!linkPath.isEmpty()) {
        ::unlink(linkPath.constData());
        if (::symlink(line.DevicePath().c_str(), linkPath.constData()) != 0)
            return "cannot make the link " + QFile::decodeName(linkPath) + ": " +
                   std::strerror(errno);
    }
    // Flushed at once because stdout is fully buffered when it is a pipe. Without the flush, a
    // reader would not see the path until later.
    std::printf("%s\n", line.DevicePath().c_str());
    std::fflush(stdout);
    return std::nullopt;
}

// The adapter pulled out and put back: the terminal and the link to it (as udev keeps one
// under /dev/serial/by-id) vanish, and after a while a new terminal appears at the link.
std::optional<QString> unplugAndReplug(PseudoTerminal& line, const QByteArray& linkPath,
                                       milliseconds away) {
    // Hangs up before removing the link, so the old device and its link disappear together.
    line.HangUp();
    if (!linkPath.isEmpty())
        ::unlink(linkPath.constData());
    std::fprintf(stderr, "vrxlink-sim: unplugged\n");
    pause(away);
    // A stop request during the wait returns with no error and no new terminal; main's loop then
    // ends on stopping().
    if (stopping())
        return std::nullopt;
    // Reopens the same PseudoTerminal object. The new device path is printed again because it may
    // differ from the old one.
    if (!line.Open())
        return QString("cannot open a pseudo-terminal: ") + std::strerror(errno);
    return announce(line, linkPath);
}

// Reads the command line into settings; a message when it is not usable.
std::optional<QString> parseCommandLine(const QCoreApplication& app, Settings& settings) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "A simulated VELA/KX250 air sampler on a pseudo-terminal, for trying and testing\n"
        "VRX Link without hardware. Prints the terminal's path (and links it at --link),\n"
        "then answers the frames the program sends (byte 0x01, a command, CR) like a unit:\n"
        "  summary, show, runinfo   a listing: a line starting \"?\" first, a line holding\n"
        "                           byte 0x01 last\n"
        "  NAME=value               sets a calibration variable (see \"show\"), the battery\n"
        "                           type (batterytype=0..3), a run set-up value (delayhours,\n"
        "                           delayminutes, runyear, runmonth, runday, runhour,\n"
        "                           runminute, durationhours, durationminutes, f) or a\n"
        "                           field of the clock (year, month, day, hour, minute,\n"
        "                           second); one line in reply. A calibration variable\n"
        "                           keeps the kind of its factory value: a decimal number\n"
        "                           (with a point, kept with as many decimals), a time\n"
        "                           hh:mm or a whole number; any other value is refused\n"
        "  restore, reset           the calibration variables go back to their factory values\n"
        "  save, run, go, stop, limits, nolimits, d, r, i   one line\n"
        "Lines end in CR LF. Replies go out at 9600 baud unless --fast; bytes sent while\n"
        "the program has the port closed are lost, as on a real line. The terminal stays\n"
        "usable while the program closes and reopens it. Stops on SIGTERM or SIGINT.");
    parser.addHelpOption();
    const QCommandLineOption link("link",
                                  "Make a symbolic link to the terminal at <path> "
                                  "(removed again on exit).",
                                  "path");
    const QCommandLineOption model(
        "model",
        "The unit's model: VELA, VELAXT, VELAREF, KX250, or TARAFLOW for the flow "
        "calibrator; any other text X names the unit \"VRX X Air Sampling System\". "
        "Default VELA.",
        "model", "VELA");
    const QCommandLineOption version("version",
                                     "The firmware version the unit reports. "
                                     "Default 1.2.01.",
                                     "text", "1.2.01");
    const QCommandLineOption serial("serial",
                                    "The serial number the unit reports (its SN). "
                                    "Default 00099.",
                                    "text", "00099");
    const QCommandLineOption fast("fast", "Send replies at once instead of at 9600 baud "
                                          "(about 1.04 ms a byte).");
    const QCommandLineOption fault(
        "fault",
        "Misbehave in one way: silent (never answers), no-version (summary without its "
        "Version line), no-end (listings without their end line), garbage (NUL and 0xFF bytes "
        "before the listing and in its blank lines), early-end (a line holding 0x01 before "
        "the \"?\" line), long-line (a 1,200-character line in the summary), hang-up (drops "
        "the line halfway through a reply and exits), slow (waits --delay before "
        "each answer), unplug (after its first answer the adapter is pulled out: the "
        "terminal and the --link to it disappear; after --delay a new terminal appears at "
        "the link and its path is printed). Default none.",
        "mode", "none");
    const QCommandLineOption faultAfter("fault-after",
                                        "Answer the first <n> commands as a sound unit does "
                                        "and misbehave from the next one on (empty frames do "
                                        "not count). Default 0.",
                                        "n", "0");
    const QCommandLineOption batteryType(
        "battery-type",
        "The BatteryType value the unit starts with, as its \"show\" listing prints it, or "
        "\"none\" for a unit without the variable (no line in the listing, \"batterytype=\" "
        "refused). Default 1 for a KX250, 0 otherwise.",
        "text");
    const QCommandLineOption delay("delay",
                                   "How long a slow unit waits before answering, or an "
                                   "unplugged one stays away, in milliseconds. Default 2000.",
                                   "ms", "2000");
    const QCommandLineOption reply("reply",
                                   "Answer every listing command with the bytes of "
                                   "<file> as they stand.",
                                   "file");
    const QCommandLineOption summary("summary",
                                     "Answer \"summary\" with the bytes of <file> as they "
                                     "stand (a run of one's own); other listings as usual.",
                                     "file");
    const QCommandLineOption transcript("transcript",
                                        "Write every byte received from the "
                                        "program to <file>, as received.",
                                        "file");
    // QCommandLineParser::process ends the process itself on --help or an unknown option, so the
    // checks below see only accepted options.
    parser.addOptions({link, model, version, serial, fast, fault, faultAfter, batteryType, delay,
                       reply, summary, transcript});
    parser.process(app);

    // Upper-cased, so "kx250" and "KX250" name the same model.
    settings.unit.model = parser.value(model).toUpper().toStdString();
    settings.unit.version = parser.value(version).toStdString();
    settings.unit.serial = parser.value(serial).toStdString();
    // Unknown names yield no value and become the error message.
    const auto chosenFault = FaultByName(parser.value(fault).toStdString());
    if (!chosenFault)
        return "unknown fault mode " + parser.value(fault);
    settings.unit.fault = *chosenFault;
    bool isCount = false;
    // Text that is not a whole number fails toInt, and a negative count is refused. Empty frames
    // do not count toward this number.
    settings.unit.faultAfter = parser.value(faultAfter).toInt(&isCount);
    if (!isCount || settings.unit.faultAfter < 0)
        return "--fault-after wants a number of commands";
    // "none", in any letter case, means the unit has no such variable. The text is stored either
    // way. When the option is absent, batteryType stays empty, which the header says means the
    // factory value.
    if (parser.isSet(batteryType)) {
        const QString value = parser.value(batteryType);
        settings.unit.hasBatteryType = value.compare("none", Qt::CaseInsensitive) != 0;
        settings.unit.batteryType = value.toStdString();
    }
    bool isNumber = false;
    // toUInt refuses negatives and non-numbers, so the delay is never negative.
    settings.faultDelay = milliseconds(parser.value(delay).toUInt(&isNumber));
    if (!isNumber)
        return "--delay wants a number of milliseconds";
    // The file is read whole, as raw bytes, once at start-up. Later changes to it are not seen.
    if (parser.isSet(reply)) {
        QFile file(parser.value(reply));
        if (!file.open(QIODevice::ReadOnly))
            return "cannot read " + parser.value(reply);
        settings.unit.scriptedReply = file.readAll().toStdString();
    }
    if (parser.isSet(summary)) {
        QFile file(parser.value(summary));
        if (!file.open(QIODevice::ReadOnly))
            return "cannot read " + parser.value(summary);
        settings.unit.scriptedSummary = file.readAll().toStdString();
    }
    settings.fast = parser.isSet(fast);
    settings.link = parser.value(link);
    settings.transcript = parser.value(transcript);
    return std::nullopt;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("vrxlink-sim");
    Settings settings;
    if (const auto problem = parseCommandLine(app, settings))
        return fail(*problem);

    // Setup order matters: the terminal and the transcript are opened before announce. As a
    // result, a failure exits before any path is printed or any link made.
    PseudoTerminal line;
    if (!line.Open())
        return fail(QString("cannot open a pseudo-terminal: ") + std::strerror(errno));
    const QByteArray linkPath = QFile::encodeName(settings.link);
    QFile transcript(settings.transcript);
    if (!settings.transcript.isEmpty() && !transcript.open(QIODevice::WriteOnly))
        return fail("cannot write " + settings.transcript);
    if (const auto problem = announce(line, linkPath))
        return fail(*problem);

    // The handlers are lambdas without captures, so they convert to plain function pointers. They
    // only set the flag, which the loop checks at least every 200 ms.
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    std::signal(SIGINT, [](int) { stopRequested = 1; });

    SimulatedUnit unit(settings.unit);
    FrameReader frames;
    // Inverted from the --fast option: replies are sent at 9600 baud pacing unless --fast is
    // given.
    const bool paced = !settings.fast;
    bool hungUp = false;
    // Set inside the frame callback but acted on after Take returns, so the unplug happens only
    // once the reply has been sent in full.
    bool unplugDue = false;
    // Ensures the unplug happens only once per run.
    bool unplugged = false;
    while (!stopping() && !hungUp) {
        // The 200 ms timeout keeps the loop responsive to stop requests while the program sends
        // nothing.
        const std::string bytes = line.Receive(milliseconds(200));
        // The transcript is written before framing, so it also holds bytes that Take later ignores
        // or drops. It is flushed every time so the file is current even if the process is killed.
        if (transcript.isOpen() && !bytes.empty()) {
            transcript.write(bytes.data(), qint64(bytes.size()));
            transcript.flush();
        }
        frames.Take(bytes, [&](const std::string& command) {
            const std::string answer = unit.Answer(command);
            // With no reply, nothing is sent and no fault action is taken for this command.
            if (answer.empty())
                return true;
            // ActiveFault is read after Answer, so it reflects the command just answered; the
            // first faultAfter commands get no delay.
            if (unit.ActiveFault() == Fault::Slow)
                pause(settings.faultDelay);
            if (unit.ActiveFault() == Fault::HangUp) {
                // Sends the first half, rounded down: a 41-byte reply sends 20 bytes.
                line.Send(std::string_view(answer).substr(0, answer.size() / 2), paced, stopping);
                // The line dies a moment after the last byte, once the program has it: a
                // hang-up discards what the other end has not read yet.
                pause(kHangUpDelay);
                line.HangUp();
                hungUp = true;
                // Ends framing for this read, and hungUp ends the main loop.
                return false;
            }
            line.Send(answer, paced, stopping);
            // This check reads the configured fault, not ActiveFault, so the unplug follows the
            // first non-empty answer whatever faultAfter is.
            if (settings.unit.fault == Fault::Unplug && !unplugged) {
                unplugDue = true;
                return false;
            }
            return true;
        });
        if (unplugDue) {
            unplugDue = false;
            unplugged = true;
            // As with a hang-up, the program gets the last bytes before the line dies.
            pause(kHangUpDelay);
            // A failure to reopen exits with status 2. By then the link has already been removed.
            if (const auto problem = unplugAndReplug(line, linkPath, settings.faultDelay))
                return fail(*problem);
        }
    }
    // Reached after a stop request or a hang-up. In both cases the link is removed. After an
    // unplug that was stopped mid-wait, the link is already gone and the failed unlink is ignored.
    if (hungUp)
        std::fprintf(stderr, "vrxlink-sim: hung up in the middle of a reply\n");
    if (!linkPath.isEmpty())
        ::unlink(linkPath.constData());
    return 0;
}
