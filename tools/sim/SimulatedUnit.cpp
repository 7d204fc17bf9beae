/*
 * Plays a unit on the other end of the serial line: each command text goes in and the reply text
 * the unit would send comes out, while calibration variables, run settings, a clock offset and the
 * pump and run flags persist between commands. Answer trims and counts the command, then routes
 * it: the three listings are built by summaryLines, showLines or runInfoLines and framed by
 * listing, NAME=VALUE goes to assign, and single words get fixed one-line replies. The fault
 * chosen in the options takes hold only once more than faultAfter commands have been counted, and
 * then withholds, moves or corrupts parts of the reply. m_defaults is the factory state that
 * restore and reset copy back over m_calibration.
 */
#include "SimulatedUnit.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace {
// Every reply line, listing or single answer, is closed with carriage return and line feed.
const std::string kLineEnd = "\r\n";
// A one-byte line that listing appends after the listed lines; the EarlyEnd and NoEnd faults move
// or drop it.
const std::string kEndLine = "\x01";

// Only ASCII capitals change, so commands and variable names match without regard to case once
// both sides pass through here.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// Trims spaces and tabs only; an all-blank command comes back empty, which Answer drops before
// counting it.
std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// The whole text must parse: "12x", "", " 5" and "+5" all give nullopt, as does a value too large
// for int.
std::optional<int> number(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Known models get their own fixed name line; any other model is wrapped into a generic name, so a
// new model still gets a plausible summary header.
std::string identification(const std::string& model) {
    if (model == "VELAXT")
        return "VRX VELA XT Air Sampling System";
    if (model == "VELAREF")
        return "VRX VELA REF Air Sampling System";
    if (model == "KX250")
        return "KX250 Air Sampling System";
    if (model == "TARAFLOW")
        return "The TARAFLOW Flow Calibrator";
    return "VRX " + model + " Air Sampling System";
}

// The "Mode" variable the unit keeps for its model (0 Vela, 1 Vela REF, 2 KX250, 3 Cal).
std::string modeOf(const std::string& model) {
    if (model == "VELAXT" || model == "VELAREF")
        return "1";
    if (model == "KX250")
        return "2";
    if (model == "TARAFLOW")
        return "3";
    return "0";
}

// A line of 1,200 characters whose every position can be told apart from its neighbours.
std::string longLine() {
    // Position i holds 'A' + i % 26, so 1,200 characters are 46 whole alphabets and then "ABCD".
    std::string line;
    for (int i = 0; i < 1200; ++i)
        line += char('A' + i % 26);
    return line;
}

// Digits of a decimal number the way the unit's firmware reads them: a point, never a comma.
std::optional<double> decimal(const std::string& text) {
    double value = 0;
    // A leading "+" is skipped because from_chars does not accept it; fixed format refuses
    // exponents such as "1e3", and a comma stops parsing short of the end, so "1,5" is refused.
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const auto [end, error] =
        std::from_chars(begin, text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// One or two digits on each side of the first colon: "4:00" and "04:00" pass, ":30" and "04:000"
// fail.
bool isTime(const std::string& text) {
    const size_t colon = text.find(':');
    const auto digits = [](std::string_view s) {
        return !s.empty() && s.size() <= 2 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return colon != std::string::npos && digits(std::string_view(text).substr(0, colon)) &&
           digits(std::string_view(text).substr(colon + 1));
}

// A calibration variable keeps the kind its factory value has: a decimal number with as many
// decimals (1.02 is kept as 1.020), a time of day (hh:mm) or a whole number. Anything else is
// refused.
std::optional<std::string> calibrationValue(const std::string& kind, const std::string& value) {
    // The kind is the variable's current value, so its count of decimals sets the precision:
    // against "1.025", "1.02" is kept as "1.020" and "1.0256" as "1.026".
    if (const size_t point = kind.find('.'); point != std::string::npos) {
        const auto number = decimal(value);
        if (!number)
            return std::nullopt;
        char text[64];
        const auto written = std::to_chars(text, text + sizeof text, *number,
                                           std::chars_format::fixed, int(kind.size() - point - 1));
        // A value whose fixed form does not fit in 64 characters, such as 1e300 written out, makes
        // to_chars fail and is refused.
        return written.ec == std::errc()
                   ? std::optional<std::string>(std::string(text, written.ptr))
                   : std::nullopt;
    }
    // A time keeps the text exactly as sent once it passes isTime.
    if (kind.find(':') != std::string::npos)
        return isTime(value) ? std::optional<std::string>(value) : std::nullopt;
    // A whole number is kept as sent, so "0650" stays "0650" rather than becoming "650".
    return number(value) ? std::optional<std::string>(value) : std::nullopt;
}

// The battery type a unit leaves the factory with: lead acid in a KX250, lithium ion else.
std::string batteryTypeOf(const UnitOptions& options) {
    // An explicit type in the options wins over the model's factory type.
    if (options.batteryType)
        return *options.batteryType;
    return options.model == "KX250" ? "1" : "0";
}

// The unit takes whole numbers within each run set-up value's range, and the flow only with a
// decimal point ("16.7"); anything else it refuses and keeps what it had. Other names pass.
bool validRunSetupValue(const std::string& key, const std::string& value) {
    // Keys are lowercase because assign passes lowered names; both ends of each range are allowed.
    static const std::map<std::string, std::pair<int, int>> ranges = {
        {"delayhours", {0, 9999}}, {"delayminutes", {0, 59}},   {"runyear", {2000, 2099}},
        {"runmonth", {1, 12}},     {"runday", {1, 31}},         {"runhour", {0, 23}},
        {"runminute", {0, 59}},    {"durationhours", {0, 999}}, {"durationminutes", {0, 59}}};
    // The flow needs digits on both sides of a point: "16.7" passes, "16", ".5", "16." and "-1.0"
    // fail.
    if (key == "f") {
        const size_t point = value.find('.');
        const auto digits = [](std::string_view part) {
            return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
        };
        return point != std::string::npos && digits(std::string_view(value).substr(0, point)) &&
               digits(std::string_view(value).substr(point + 1));
    }
    const auto range = ranges.find(key);
    // Names outside the table pass here; calibration names and unknown names are settled later in
    // assign.
    if (range == ranges.end())
        return true;
    const auto n = number(value);
    return n && *n >= range->second.first && *n <= range->second.second;
}

// Local time as "YYYY-MM-DD HH:MM:SS", the form both clock replies use.
std::string clockText(std::time_t t) {
    std::tm parts{};
    ::localtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}
} // namespace

// Only these exact lowercase names map to a fault; any other gives nullopt, leaving the caller to
// refuse it.
std::optional<Fault> FaultByName(std::string_view name) {
    static const std::map<std::string_view, Fault> faults = {{"none", Fault::None},
                                                             {"silent", Fault::Silent},
                                                             {"no-version", Fault::NoVersion},
                                                             {"no-end", Fault::NoEnd},
                                                             {"garbage", Fault::Garbage},
                                                             {"early-end", Fault::EarlyEnd},
                                                             {"long-line", Fault::LongLine},
                                                             {"hang-up", Fault::HangUp},
                                                             {"slow", Fault::Slow},
                                                             {"unplug", Fault::Unplug}};
    const auto it = faults.find(name);
    return it == faults.end() ? std::nullopt : std::optional<Fault>(it->second);
}

// The factory calibration: serial number and mode come from the options, the battery type from
// batteryTypeOf.
SimulatedUnit::SimulatedUnit(UnitOptions options) : m_options(std::move(options)) {
    m_defaults = {{"FlowCal", "1.025"},     {"PumpOffset", "0.0"},
                  {"PumpSlope", "1.000"},   {"BPOffset", "0.0"},
                  {"TempOffset", "0.0"},    {"Tcal", "1.000"},
                  {"BPcal", "1.000"},       {"SPcal", "1.000"},
                  {"iGain", "1.0"},         {"ChargerThreshold", "600"},
                  {"SN", m_options.serial}, {"Contrast", "40"},
                  {"PumpRuntime", "3778"},  {"BatteryType", batteryTypeOf(m_options)},
                  {"MinBatt", "560"},       {"Batt100", "720"},
                  {"ChgTime", "04:00"},     {"Mode", modeOf(m_options.model)}};
    // A unit without a battery type lists no such variable, and assigning it then answers "Unknown
    // command" because no variable matches.
    if (!m_options.hasBatteryType)
        std::erase_if(m_defaults, [](const Variable& v) { return v.name == "BatteryType"; });
    // The working copy that assign edits; m_defaults stays untouched for restore.
    m_calibration = m_defaults;
    // Run settings are held as text; assign stores a new value as sent once it passes the range
    // check.
    m_runSetup = {{"DelayHours", "0"}, {"DelayMinutes", "0"},  {"RunYear", "0"},
                  {"RunMonth", "0"},   {"RunDay", "0"},        {"RunHour", "0"},
                  {"RunMinute", "0"},  {"DurationHours", "0"}, {"DurationMinutes", "15"},
                  {"F", "5.0"}};
}

std::time_t SimulatedUnit::Now() const {
    // The offset is in seconds on top of the host clock, so a set clock keeps ticking from the
    // time it was set to.
    return std::time(nullptr) + m_clockOffset;
}

Fault SimulatedUnit::ActiveFault() const {
    // Strictly greater: with faultAfter 2 the first two commands answer cleanly and the third on
    // is faulted; with 0 the very first is.
    return m_commandsSeen > m_options.faultAfter ? m_options.fault : Fault::None;
}

std::string SimulatedUnit::Answer(std::string_view command) {
    // A blank command gets no reply and is not counted towards faultAfter.
    const std::string text = trimmed(command);
    if (text.empty())
        return {};
    ++m_commandsSeen;
    // A silent unit still counts each command, so the count keeps rising while it gives no
    // answers.
    if (ActiveFault() == Fault::Silent)
        return {};
    const std::string word = lower(text);
    // A scripted reply stands in for all three listings and a scripted summary for summary alone;
    // either is returned as given, without listing's framing or faults.
    if (word == "summary" || word == "show" || word == "runinfo") {
        if (m_options.scriptedReply)
            return *m_options.scriptedReply;
        if (word == "summary" && m_options.scriptedSummary)
            return *m_options.scriptedSummary;
        return listing(word == "summary" ? summaryLines()
                       : word == "show"  ? showLines()
                                         : runInfoLines());
    }
    // The "=" test runs on the original text ahead of the single-word commands, so "Go=1" is an
    // assignment; "FlowCal = 1.03" reaches assign as "FlowCal" and "1.03".
    if (const size_t eq = text.find('='); eq != std::string::npos)
        return assign(trimmed(text.substr(0, eq)), trimmed(text.substr(eq + 1))) + kLineEnd;
    if (word == "save")
        return "Calibration saved" + kLineEnd;
    // Both words restore the factory calibration; run settings and the clock are left as they are.
    if (word == "restore" || word == "reset") {
        if (!m_options.hasBatteryType)
            std::erase_if(m_defaults, [](const Variable& v) { return v.name == "BatteryType"; });
        m_calibration = m_defaults;
        return "Calibration restored" + kLineEnd;
    }
    // The pump state set here is what runinfo reports on its last line.
    if (word == "go" || word == "stop") {
        m_pumpRunning = word == "go";
        return std::string(m_pumpRunning ? "Pump on" : "Pump off") + kLineEnd;
    }
    if (word == "run") {
        m_runArmed = true;
        return "Run set" + kLineEnd;
    }
    // Answers with the state asked for; no state is kept.
    if (word == "limits" || word == "nolimits")
        return std::string(word == "limits" ? "Limits on" : "Limits off") + kLineEnd;
    // A fixed live reading for each of the three letters.
    if (word == "d" || word == "r" || word == "i")
        return "Flow 4.29 Temp 18.1 BP 753" + kLineEnd;
    return "Unknown command" + kLineEnd;
}

std::string SimulatedUnit::assign(const std::string& name, const std::string& value) {
    const std::string key = lower(name);
    // Clock fields are caught before the variables, so they never match a calibration or run-setup
    // name.
    static const char* const clockFields[] = {"year", "month", "day", "hour", "minute", "second"};
    if (std::find(std::begin(clockFields), std::end(clockFields), key) != std::end(clockFields)) {
        const auto n = number(value);
        return n ? setClockField(key, *n) : "Invalid value";
    }
    // The battery type must be a whole number from 0 to 3 before the general handling below.
    if (key == "batterytype") {
        const auto n = number(value);
        if (!n || *n < 0 || *n > 3)
            return "Invalid value";
    }
    if (!validRunSetupValue(key, value))
        return "Invalid value";
    // Calibration names are searched before run settings; the reply spells the name as stored and
    // gives the kept value, so "flowcal=1.02" answers "FlowCal=1.020".
    for (Variable& variable : m_calibration)
        if (lower(variable.name) == key) {
            const auto kept = calibrationValue(variable.value, value);
            if (!kept)
                return "Invalid value";
            variable.value = *kept;
            return variable.name + "=" + *kept;
        }
    // Stored exactly as sent: "runhour=07" passes the 0 to 23 range and is kept as "07".
    for (Variable& variable : m_runSetup)
        if (lower(variable.name) == key) {
            variable.value = value;
            return variable.name + "=" + value;
        }
    return "Unknown command";
}

std::string SimulatedUnit::setClockField(const std::string& field, int value) {
    // Starts from the simulated time, not the host's, so one field can be changed while the others
    // set earlier stay.
    const std::time_t now = Now();
    std::tm parts{};
    ::localtime_r(&now, &parts);
    const auto within = [&](int low, int high) { return value >= low && value <= high; };
    if (field == "year" && within(1970, 2099))
        parts.tm_year = value - 1900;
    else if (field == "month" && within(1, 12))
        parts.tm_mon = value - 1;
    else if (field == "day" && within(1, 31))
        parts.tm_mday = value;
    else if (field == "hour" && within(0, 23))
        parts.tm_hour = value;
    else if (field == "minute" && within(0, 59))
        parts.tm_min = value;
    else if (field == "second" && within(0, 59))
        parts.tm_sec = value;
    else
        return "Invalid value";
    // A value of -1 lets mktime decide daylight saving; mktime also normalises out-of-range dates,
    // so setting month to 4 while the day is 31 gives 1 May.
    parts.tm_isdst = -1;
    // Kept as an offset from the host clock rather than a fixed time, so the simulated clock goes
    // on running.
    m_clockOffset = std::mktime(&parts) - std::time(nullptr);
    return "Clock " + clockText(Now());
}

std::string SimulatedUnit::listing(std::vector<std::string> lines) const {
    // The explicit length of 7 keeps the NUL byte in the string; built from the characters alone
    // it would stop before it.
    if (ActiveFault() == Fault::Garbage) {
        // Line noise: NUL and 0xFF bytes before the reply and inside lines that carry no value.
        lines.insert(lines.begin(), std::string("\xFF\x00noise", 7));
        for (std::string& line : lines)
            if (line.empty() || line.find_first_not_of(' ') == std::string::npos)
                line = std::string("\x00\xFF", 2);
    }
    std::string reply;
    // EarlyEnd puts the end line before the listed lines; NoEnd drops the closing one, otherwise
    // exactly one closes the listing.
    if (ActiveFault() == Fault::EarlyEnd)
        reply += kEndLine + kLineEnd;
    for (const std::string& line : lines)
        reply += line + kLineEnd;
    if (ActiveFault() != Fault::NoEnd)
        reply += kEndLine + kLineEnd;
    return reply;
}

std::vector<std::string> SimulatedUnit::summaryLines() const {
    // Index 3 is the version line: NoVersion removes it and LongLine inserts the long line in
    // front of it, after the name line.
    std::vector<std::string> lines = {"?",
                                      "  ",
                                      identification(m_options.model),
                                      "        Version " + m_options.version,
                                      "        SN " + m_options.serial,
                                      "    - Run Summary -",
                                      "",
                                      "",
                                      "Downloaded 2009  21 jan  18:15:54",
                                      "PUMP 0062:58",
                                      "TS   0.001",
                                      "M3A   0.001",
                                      "M3S   0.002",
                                      "ET 0000:00",
                                      "Qset  5.00",
                                      "Temp      18.1Min    18.1Max    18.1Avg",
                                      "BP        753Min    753Max      753Avg",
                                      "Flow Avg  4.29",
                                      "Start 09 21 jan  14:24:18",
                                      "Stop  09 21 jan  14:24:34 Code:002"};
    if (ActiveFault() == Fault::NoVersion)
        lines.erase(lines.begin() + 3);
    if (ActiveFault() == Fault::LongLine)
        lines.insert(lines.begin() + 3, longLine());
    return lines;
}

std::vector<std::string> SimulatedUnit::showLines() const {
    // The "?" line, then "Name = value" for each calibration variable in stored order.
    std::vector<std::string> lines = {"?"};
    for (const Variable& variable : m_calibration)
        lines.push_back(variable.name + " = " + variable.value);
    return lines;
}

std::vector<std::string> SimulatedUnit::runInfoLines() const {
    // The run settings, then the simulated clock, the run-armed state and the pump state, in that
    // order.
    std::vector<std::string> lines = {"?", "Run Settings"};
    for (const Variable& variable : m_runSetup)
        lines.push_back(variable.name + " = " + variable.value);
    lines.push_back("Clock " + clockText(Now()));
    lines.push_back(m_runArmed ? "Run set" : "No run set");
    lines.push_back(m_pumpRunning ? "Pump on" : "Pump off");
    return lines;
}
