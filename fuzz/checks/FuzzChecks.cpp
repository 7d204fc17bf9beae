#include "FuzzChecks.h"

#include "CmdLineRtns.h"
#include "Concentration.h"
#include "Cp1252.h"
#include "IniFile.h"
#include "JobCsv.h"
#include "JobFile.h"
#include "LineCapture.h"
#include "ParamSet.h"
#include "RunSummaryParser.h"
#include "StoredNumber.h"
#include "StrngLib.h"
#include "TalkFrame.h"
#include "VrxError.h"
#include "uVRXCommon.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace {
void require(bool holds, const std::string& what) {
    if (!holds)
        throw PropertyFailure(what);
}

// Runs the change, which must refuse with TVrxError.
template <typename Change> void requireRefused(Change change, const std::string& what) {
    try {
        change();
    } catch (const TVrxError&) {
        return;
    }
    throw PropertyFailure(what + " was not refused");
}

// The input cut at every NUL byte: the fields of targets that take several texts.
std::vector<std::string> nulFields(std::string_view bytes) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t nul = bytes.find('\0', start);
        fields.emplace_back(bytes.substr(start, nul - start));
        if (nul == std::string_view::npos)
            return fields;
        start = nul + 1;
    }
}

// ---- run summary ---------------------------------------------------------------------------

// The keys the summary table makes: fixed names, and the temperatures and pressures named by
// the (at most three-letter) name stuck to their value.
bool isSummaryKey(const std::string& key) {
    static const std::set<std::string> fixed = {"NAME",       "MODEL",    "VERSION",  "SN",
                                                "M3S",        "M3A",      "ET",       "QSET",
                                                "DOWNLOADED", "PUMPTIME", "FLOWAVG",  "STARTDATE",
                                                "STARTTIME",  "STOPDATE", "STOPTIME", "CODE"};
    if (fixed.contains(key))
        return true;
    for (const std::string tag : {"TEMP", "BP"})
        if (key.starts_with(tag) && key.size() <= tag.size() + 3)
            return true;
    return false;
}

// First line: the settings' name pattern; second: the prefix; the rest: the unit's reply.
void checkParser(std::string_view bytes) {
    std::vector<std::string> lines = SplitLines(bytes);
    TConfigRecord config;
    config.Suffix = "9999";
    if (!lines.empty()) {
        config.Base = lines.front().substr(0, 64);
        lines.erase(lines.begin());
    }
    if (!lines.empty()) {
        config.Prefix = lines.front().substr(0, 64);
        lines.erase(lines.begin());
    }
    JobNamingEnv env;
    env.Now = {2009, 1 + int(bytes.size() % 12), 21, int(bytes.size() % 24), 15, 54};
    // Only the first name of each series is taken, so the search for a free name steps on.
    env.FileExists = [](const std::string& path) { return path.ends_with("1.VLA"); };
    env.CurrentDir = "/data";
    const JobRecord record = ParseRunSummary(lines, config, env);

    static const std::array<const char*, 11> trailing = {
        "JOBFILE", "JOBDIR", "JOBCODE",  "SITENAME", "STATIONCODE", "OPERATORS",
        "USER1",   "USER2",  "FILTERID", "FINALWT",  "INITIALWT"};
    require(record.Count() >= trailing.size(), "the record lacks its trailing lines");
    const size_t summaryLines = record.Count() - trailing.size();
    for (size_t i = 0; i < trailing.size(); ++i)
        require(record.KeyAt(summaryLines + i) == trailing[i],
                "trailing line " + std::to_string(i) + " is not " + trailing[i]);
    for (size_t i = 0; i < summaryLines; ++i)
        require(isSummaryKey(record.KeyAt(i)),
                "line " + std::to_string(i) +
                    " has a key the table does not make: " + record.Line(i));
    // Every reply line gives at most three record lines (TEMP and BP give three).
    require(summaryLines <= 3 * lines.size(), "more record lines than the reply can give");
}

// ---- job files -----------------------------------------------------------------------------

bool namesPlace(std::string_view line) {
    return LineHasKey(line, "JOBFILE") || LineHasKey(line, "JOBDIR");
}

// Any bytes as a job file; and the input's lines (cut at LF, CRs removed) given to a record
// that is written and read back.
void checkJobFile(std::string_view bytes) {
    const JobRecord record = JobRecordFromFileBytes(bytes);
    for (const std::string& line : record.Lines()) {
        require(line.find_first_of("\r\n") == std::string::npos, "a read line holds CR or LF");
        require(!namesPlace(line), "a read line says where the file is: " + line);
    }
    const std::string written = JobFileBytes(record);
    require(JobRecordFromFileBytes(written).Lines() == record.Lines(),
            "reading what was written changes the record");
    for (size_t i = 0; i < record.Count() && i < 64; ++i) {
        const bool keyed = record.Line(i).find('=') != std::string::npos;
        const int found = record.FindJobKey(record.KeyAt(i));
        require(!keyed || (found >= 0 && found <= static_cast<int>(i)),
                "a line's own key is not found there or earlier");
    }
    (void)ComputeConcentrations(record, 1.25, 1.0, ",", MissingM3S::ShowNA);
    (void)ParseStoredNumber(record.GetJobValue("FINALWT"), ",");

    // The lines given, in order, come back; only those saying where the file is are left out
    // (the file read adds its own).
    JobRecord given;
    std::vector<std::string> expected;
    for (size_t start = 0; start <= bytes.size();) {
        const size_t lineFeed = std::min(bytes.find('\n', start), bytes.size());
        std::string line(bytes.substr(start, lineFeed - start));
        std::erase(line, '\r');
        start = lineFeed + 1;
        given.Append(line);
        if (!namesPlace(line))
            expected.push_back(line);
    }
    require(JobRecordFromFileBytes(JobFileBytes(given)).Lines() == expected,
            "a job file read back does not hold the lines it was given");
}

// ---- record text ---------------------------------------------------------------------------

int firstLineOf(const JobRecord& record, std::string_view key) {
    if (key.find('=') != std::string_view::npos)
        return -1;
    for (size_t i = 0; i < record.Count(); ++i)
        if (record.Line(i).find('=') != std::string::npos && SameText(record.KeyAt(i), key))
            return static_cast<int>(i);
    return -1;
}

// A record text round-trips; edits by the keys it holds keep every lookup equal to a plain
// scan; values and lines with a line break are refused and change nothing.
void checkRecordText(std::string_view bytes) {
    JobRecord record;
    record.SetJobRecordText(bytes);
    require(record.Lines() == SplitLines(bytes), "the record's lines are not the text's lines");
    const std::string text = record.JobRecordText();
    JobRecord again;
    again.SetJobRecordText(text);
    require(again.JobRecordText() == text, "the record text does not round-trip");
    for (size_t i = 0; i < record.Count() && i < 64; ++i) {
        const std::string key = record.KeyAt(i);
        const std::string before = record.JobRecordText();
        const std::string broken = std::string(bytes.substr(0, i % 5)) + (i % 2 ? "\r" : "\n");
        requireRefused([&] { record.SetJobValue(key, broken); }, "a value with a line break");
        requireRefused([&] { record.SetJobValue(broken + key, "x"); }, "a key with a line break");
        requireRefused([&] { record.Append(key + "=" + broken); }, "a line with a line break");
        require(record.JobRecordText() == before, "a refused change changed the record");

        record.SetJobValue(key, i % 3 ? "" : "x");
        record.Append(UpperCase(key) + "=y");
        require(record.FindJobKey(key) == firstLineOf(record, key) &&
                    record.FindJobKey(LowerCase(key)) == firstLineOf(record, LowerCase(key)),
                "a lookup disagrees with a plain scan for " + key);
    }
}

// ---- settings file -------------------------------------------------------------------------

// Any bytes as the settings file: kept byte for byte, its settings written back read the
// same, new settings (taken from the input's lines) written read back as written, and a
// setting holding a line break refused without a change.
void checkSettings(std::string_view bytes) {
    const std::string file(bytes);
    IniFile ini(file);
    require(ini.ToBytes() == file, "the settings file is not kept byte for byte");
    const TConfigRecord read = ReadSettingsFrom(file);
    require(ReadSettingsFrom(WriteSettingsInto(file, read)) == read,
            "the settings written back do not read the same");

    TConfigRecord changed = read;
    std::string* texts[] = {&changed.Prefix,    &changed.Base,     &changed.Suffix,
                            &changed.JobCode,   &changed.SiteName, &changed.StationCode,
                            &changed.Operators, &changed.User1,    &changed.User2,
                            &changed.JobDir};
    const std::vector<std::string> lines = SplitLines(bytes);
    for (size_t i = 0; i < std::size(texts) && i < lines.size(); ++i)
        *texts[i] = lines[lines.size() - 1 - i].substr(0, IniFile::kMaxValueLength);
    uint32_t mix = 2166136261u;
    for (char c : bytes)
        mix = (mix ^ static_cast<unsigned char>(c)) * 16777619u;
    changed.Language = static_cast<int32_t>(mix);
    changed.Port = static_cast<int32_t>(mix >> 7) - (1 << 24);
    changed.Theme = -static_cast<int32_t>(mix % 5);
    const TConfigRecord back = ReadSettingsFrom(WriteSettingsInto(file, changed));
    require(back == changed, "new settings written do not read back as written");

    const std::string before = ini.ToBytes();
    requireRefused([&] { ini.Write("Defaults", "SITENAME", "a\r\nb"); }, "a value with CR LF");
    requireRefused([&] { ini.Write("Defaults", lines.empty() ? "\n" : lines[0] + "\r", "x"); },
                   "a key with a line break");
    requireRefused([&] { ini.Write("Job\nFile", "PREFIX", "x"); }, "a section with LF");
    require(ini.ToBytes() == before, "a refused write changed the settings file");
    TConfigRecord broken = read;
    broken.User2 = std::string(bytes.substr(0, 3)) + "\r";
    requireRefused([&] { (void)WriteSettingsInto(file, broken); }, "a setting with CR");
}

// ---- parameter set files -------------------------------------------------------------------

// Lines split at CR LF, a lone CR or a lone LF; a last line without an end counts.
std::vector<std::string> plainLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.push_back(line);
            line.clear();
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += bytes[i];
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Any bytes as a parameter set file: its lines are the plain split's, each name and value
// come back from a file written of them, and lookups agree with a plain scan.
void checkParamSet(std::string_view bytes) {
    const std::vector<std::string> lines = ParamSetLines(bytes);
    require(lines == plainLines(bytes), "the file's lines are not the plain split's");
    std::vector<TNameValue> entries;
    for (const std::string& line : lines) {
        const TNameValue entry = SplitNameValue(line);
        const bool named = line.find('=') != std::string::npos;
        require(named ? entry.Name + "=" + entry.Value == line
                      : entry.Name.empty() && entry.Value.empty(),
                "splitting a line loses part of it: " + line);
        entries.push_back(entry);
    }
    const std::vector<std::string> written = ParamSetLines(FormatParamSet(entries));
    require(written.size() == entries.size(), "a written file holds more or fewer lines");
    for (size_t i = 0; i < entries.size(); ++i) {
        const TNameValue back = SplitNameValue(written[i]);
        require(back.Name == Trim(entries[i].Name) && back.Value == Trim(entries[i].Value),
                "a written entry reads back otherwise: " + written[i]);
    }
    for (size_t i = 0; i < entries.size() && i < 64; ++i) {
        const std::string& name = entries[i].Name;
        std::string plain;
        for (const std::string& line : lines)
            if (const size_t eq = line.find('=');
                eq != std::string::npos && SameText(line.substr(0, eq), name)) {
                plain = line.substr(eq + 1);
                break;
            }
        require(FirstValueOf(lines, name) == plain, "a lookup disagrees with a plain scan");
        require(MatchKey(MatchKey(name)) == MatchKey(name), "matching a matched name changes it");
    }
    if (!lines.empty() && lines[0].find('\0') == std::string::npos) {
        const std::string path = WithParamSetExtension(lines[0]);
        require(path.size() >= 4 && SameText(path.substr(path.size() - 4), ".VPS"),
                "a chosen name does not end in .VPS: " + path);
    }
}

// ---- line capture --------------------------------------------------------------------------

// The messages in a byte stream, found the plain way: a message starts with any byte and ends
// at the first CR LF after that byte; it keeps the CR, loses the LF and keeps at most its last
// kMaxMessageLength characters. An unfinished message at the end is not delivered.
std::vector<std::string> plainMessages(std::string_view stream) {
    std::vector<std::string> messages;
    size_t start = 0;
    while (start < stream.size()) {
        const size_t cr = stream.find("\r\n", start + 1);
        if (cr == std::string_view::npos)
            break;
        std::string_view message = stream.substr(start, cr + 1 - start);
        if (message.size() > LineCapture::kMaxMessageLength)
            message.remove_prefix(message.size() - LineCapture::kMaxMessageLength);
        messages.emplace_back(message);
        start = cr + 2;
    }
    return messages;
}

std::vector<std::string> capturedInChunks(std::string_view stream, uint32_t seed, size_t most) {
    LineCapture capture;
    capture.Active = true;
    std::vector<std::string> messages;
    capture.OnMessage = [&](const std::string& message) { messages.push_back(message); };
    for (size_t at = 0; at < stream.size();) {
        seed = seed * 1103515245u + 12345u;
        const size_t chunk = std::min<size_t>(1 + (seed >> 16) % most, stream.size() - at);
        capture.Feed(stream.substr(at, chunk));
        at += chunk;
    }
    return messages;
}

// First byte: how the stream is cut into chunks; the rest: the bytes from the port. Whatever
// the chunks, the messages are the plain split's; bytes fed while inactive change nothing.
void checkLineCapture(std::string_view bytes) {
    if (bytes.empty())
        return;
    const uint32_t seed = static_cast<unsigned char>(bytes[0]);
    const std::string_view stream = bytes.substr(1);
    const std::vector<std::string> expected = plainMessages(stream);
    require(capturedInChunks(stream, seed, stream.size() + 1) == expected,
            "the capture fed in one piece differs from the plain split");
    require(capturedInChunks(stream, seed, 1) == expected,
            "the capture fed byte by byte differs from the plain split");
    require(capturedInChunks(stream, seed, 1 + seed % 16) == expected,
            "the capture fed in chunks differs from the plain split");

    LineCapture capture;
    std::vector<std::string> messages;
    capture.OnMessage = [&](const std::string& message) { messages.push_back(message); };
    capture.Feed(stream.substr(0, stream.size() / 2)); // inactive: ignored
    capture.Active = true;
    capture.Feed(stream.substr(stream.size() / 2));
    require(messages == plainMessages(stream.substr(stream.size() / 2)),
            "bytes fed while inactive were taken");
}

// ---- command-line switches -----------------------------------------------------------------

bool plainIsSwitch(std::string_view name, const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        const std::string_view text = std::string_view(arg).substr(0, 255);
        if (text.empty() || (text[0] != '-' && text[0] != '/'))
            continue;
        const std::string_view switchPart = text.substr(1, text.find('=') - 1);
        if (StartsWithText(switchPart, name))
            return true;
    }
    return false;
}

// Fields cut at NUL: the switch asked for, then the arguments. The answer is the plain
// reading's; the switch given as "/name" or "-name" in any letter case is found.
void checkCmdLine(std::string_view bytes) {
    std::vector<std::string> args = nulFields(bytes);
    const std::string name = args.front();
    args.erase(args.begin());
    const bool found = IsCmdLineSwitch(name, args);
    require(found == plainIsSwitch(name, args), "the answer differs from the plain reading");
    SetCmdLineArgs(args);
    require(IsCmdLineSwitch(name) == found, "the program's arguments answer otherwise");
    if (name.size() < 255 && name.find('=') == std::string::npos) {
        args.push_back((name.size() % 2 ? "/" : "-") + LowerCase(name) + "=1");
        require(IsCmdLineSwitch(UpperCase(name), args), "a switch given is not found");
    }
    SetCmdLineArgs({});
}

// ---- the terminal's command box -------------------------------------------------------------

// Whether a UTF-8 text holds a control character as Windows-1252 knows them, read straight
// off the UTF-8: C0 bytes and DEL, and the C1 controls the code page keeps as undefined bytes.
bool plainHoldsControl(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F)
            return true;
        if (c == 0xC2 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (next == 0x81 || next == 0x8D || next == 0x8F || next == 0x90 || next == 0x9D)
                return true;
        }
    }
    return false;
}

// Lower-cases A to Z only; in UTF-8 those bytes are never part of another character.
std::string plainLowerAToZ(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

// The input is what the command box shows (UTF-8, possibly invalid). What Send writes is one
// frame holding exactly the shown characters, lower-cased, and no other control byte; or
// nothing, precisely when a character would not arrive as shown.
void checkTalkFrame(std::string_view bytes) {
    const std::optional<std::string> frame = TypedCommandFrame(bytes);
    const bool arrivesAsShown = Cp1252ToUtf8(Utf8ToCp1252(bytes)) == bytes;
    const bool sendable = arrivesAsShown && !plainHoldsControl(bytes);
    require(frame.has_value() == sendable,
            sendable ? "a text that arrives as shown was refused" : "a text was sent unlike shown");
    require((CheckTalkText(bytes) == TalkTextRefusal::None) == sendable,
            "the refusal disagrees with the frame");
    if (!frame)
        return;
    require(frame->size() >= 2 && frame->front() == kTalkFrameStart &&
                frame->back() == kTalkFrameEnd,
            "the frame is not 0x01 ... 0x0D");
    const std::string_view command = std::string_view(*frame).substr(1, frame->size() - 2);
    require(std::none_of(command.begin(), command.end(),
                         [](char c) {
                             const auto b = static_cast<unsigned char>(c);
                             return b < 0x20 || b == 0x7F;
                         }),
            "a control byte inside the frame");
    require(Cp1252ToUtf8(command) == plainLowerAToZ(bytes),
            "the command sent is not the text shown");
}

// ---- the CSV export ---------------------------------------------------------------------------

// Strict UTF-8: shortest forms only, no surrogate halves, nothing past U+10FFFF.
bool plainIsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t length = b < 0x80                 ? 1
                              : b >= 0xC2 && b <= 0xDF ? 2
                              : b >= 0xE0 && b <= 0xEF ? 3
                              : b >= 0xF0 && b <= 0xF4 ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size())
            return false;
        char32_t cp = length == 1 ? b : b & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kShortest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

// RFC 4180 read plainly: fields split at commas, quoted fields with doubled quotes, records
// ended by CR LF. Throws PropertyFailure for what the format does not allow.
std::vector<std::vector<std::string>> plainCsvRecords(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    std::string field;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            for (++i;; ++i) {
                require(i < text.size(), "a quoted field is not closed");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n' &&
                   text[i] != '"')
                field += text[i++];
        }
        fields.push_back(std::move(field));
        field.clear();
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        require(text.substr(i, 2) == "\r\n", "a record does not end in CR LF");
        i += 2;
        records.push_back(std::move(fields));
        fields.clear();
    }
    return records;
}

// A signed number is read as a number, never run: the computed columns carry signs.
bool isSignedNumber(std::string_view cell) {
    if (cell.size() < 2 || (cell[0] != '-' && cell[0] != '+'))
        return false;
    // Weights are kept with the locale's separator, so a comma may stand for the point.
    const std::string_view digits = cell.substr(1);
    const size_t separator = digits.find_first_of(".,");
    return digits.find_first_of("0123456789") != std::string_view::npos &&
           digits.find_first_not_of("0123456789.,") == std::string_view::npos &&
           (separator == std::string_view::npos ||
            digits.find_first_of(".,", separator + 1) == std::string_view::npos);
}

// A job file's bytes in, one row out: the table is strict UTF-8 with unique column names, a
// CSV reader gets back every cell the record holds (the first value of each key, under its
// key's name or, for a computed column's name, the reserved one), and the spreadsheet flavour
// holds the same cells, those that would start like a formula behind an apostrophe.
void checkCsvExport(std::string_view bytes) {
    const JobRecord job = JobRecordFromFileBytes(bytes);
    const std::string plain = JobsToCsv({job}, 5.0, ".", CsvFlavour::Plain);
    require(plainIsUtf8(plain), "the table is not UTF-8");
    const auto records = plainCsvRecords(plain);
    require(records.size() == 2, "not one header and one row");
    const std::vector<std::string>& names = records[0];
    const std::vector<std::string>& cells = records[1];
    require(names.size() == cells.size(), "the row and the header differ in length");
    std::set<std::string> folded;
    for (const std::string& name : names)
        require(folded.insert(UpperCase(name)).second, "a column name repeats: " + name);
    const auto column = [&](const std::string& name) {
        const auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : int(at - names.begin());
    };
    for (const char* computed : {"DELTAWT", "ACTCONC", "STDCONC", "FLOWDEV", "FLOWCHECK"})
        require(column(computed) >= 0, std::string("no computed column ") + computed);
    // The worked-out columns, whose names a record key may not take in any letter case.
    const std::set<std::string> computedNames = {
        "DELTAWT",    "ACTCONC",      "STDCONC",        "FLOWDEV",   "FLOWCHECK",
        "AMENDMENTS", "LAST AMENDED", "DOWNLOADED_ISO", "START_ISO", "STOP_ISO"};
    // The known keys that hold numbers: written with a point, or as stored when no number.
    const std::set<std::string> numberKeys = {"M3A",     "M3S",     "QSET",    "TEMPMIN",
                                              "TEMPMAX", "TEMPAVG", "BPMIN",   "BPMAX",
                                              "BPAVG",   "FLOWAVG", "FINALWT", "INITIALWT"};
    for (size_t i = 0; i < job.Count(); ++i) {
        const std::string key = job.KeyAt(i);
        if (job.Line(i).find('=') == std::string::npos || key.empty() ||
            job.FindJobKey(key) != int(i) || UpperCase(key) == "JOBFILE" ||
            UpperCase(key) == "JOBDIR")
            continue;
        std::string name = Cp1252ToUtf8(UpperCase(key));
        // A key spelled like a computed column, with any number of the suffix, gains one.
        std::string stem = name;
        while (stem.size() > kRecordKeySuffix.size() && stem.ends_with(kRecordKeySuffix))
            stem.resize(stem.size() - kRecordKeySuffix.size());
        if (computedNames.count(stem))
            name += kRecordKeySuffix;
        const int at = column(name);
        require(at >= 0, "the key " + name + " has no column");
        const std::string value = job.GetJobValue(key);
        const std::string expected =
            numberKeys.count(name) ? StoredNumberWithPoint(value, ".").value_or(Cp1252ToUtf8(value))
                                   : Cp1252ToUtf8(value);
        require(cells[size_t(at)] == expected,
                "the cell of " + name + " is not the record's value");
    }

    const std::string sheet = JobsToCsv({job}, 5.0, ".", CsvFlavour::Spreadsheet);
    require(sheet.starts_with("\xEF\xBB\xBF"), "the spreadsheet table has no byte-order mark");
    const auto sheetRecords = plainCsvRecords(std::string_view(sheet).substr(3));
    require(sheetRecords.size() == 2 && sheetRecords[0].size() == names.size() &&
                sheetRecords[1].size() == names.size(),
            "the spreadsheet table has other columns");
    for (size_t row = 0; row < 2; ++row) {
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string& plainCell = records[row][i];
            const std::string& sheetCell = sheetRecords[row][i];
            const bool formulaLike =
                !plainCell.empty() &&
                std::string_view("=+-@\t\r").find(plainCell[0]) != std::string_view::npos;
            require(sheetCell == plainCell || (formulaLike && sheetCell == "'" + plainCell),
                    "the spreadsheet cell is not the plain one: " + sheetCell);
            if (sheetCell == plainCell && formulaLike)
                require(isSignedNumber(plainCell), "a cell may run as a formula: " + plainCell);
        }
    }
}
} // namespace

const std::vector<FuzzCheck>& FuzzChecks() {
    static const std::vector<FuzzCheck> checks = {
        {"parser", checkParser},         {"jobfile", checkJobFile},
        {"recordtext", checkRecordText}, {"settings", checkSettings},
        {"paramset", checkParamSet},     {"linecapture", checkLineCapture},
        {"cmdline", checkCmdLine},       {"talkframe", checkTalkFrame},
        {"csvexport", checkCsvExport}};
    return checks;
}

const FuzzCheck* FindFuzzCheck(std::string_view name) {
    for (const FuzzCheck& check : FuzzChecks())
        if (name == check.Name)
            return &check;
    return nullptr;
}
