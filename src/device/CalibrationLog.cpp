/*
 * Builds calibration log rows from a unit's NAME=VALUE listings and the commands sent, keeps them
 * in one CSV file per serial number, and parses the file back. The builders (CalSetEntries,
 * CalUnitCommandEntries, CalTerminalEntries) give rows whose After may still be empty. BeginCalLog
 * appends those rows and returns where they start, and CompleteCalLog later swaps them for
 * completed rows and rewrites the file. Every write first reads the whole log through existingLog,
 * so a log that cannot be read throws before anything is written. Listing bytes are Windows-1252
 * and are converted to UTF-8 before they go into a row.
 */
#include "CalibrationLog.h"

#include "Cp1252.h"
#include "JobCsv.h"
#include "ParamSet.h"
#include "SafeFile.h"
#include "StrngLib.h"
#include "TalkCommands.h"
#include "VrxError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <set>

namespace {
// ParseCalLog drops the first row of a file whatever it holds, relying on every file starting with
// this header.
constexpr std::string_view kHeader = "Time,Login,Model,Serial,Parameter,Before,Sent,After\r\n";

// Fields are joined in column order, each passed through CsvField, and the row is ended with CR
// LF.
std::string row(const TCalLogEntry& e) {
    std::string out;
    for (const std::string* field :
         {&e.When, &e.Login, &e.Model, &e.Serial, &e.Parameter, &e.Before, &e.Sent, &e.After})
        out += (out.empty() ? "" : ",") + CsvField(*field);
    return out + "\r\n";
}

// Time, login, model and serial come from `common`, so every row of one change shares them.
TCalLogEntry withChange(const TCalLogEntry& common, std::string parameter, std::string before,
                        std::string sent, std::string after) {
    TCalLogEntry e = common;
    e.Parameter = std::move(parameter);
    e.Before = std::move(before);
    e.Sent = std::move(sent);
    e.After = std::move(after);
    return e;
}

std::string listed(const std::vector<std::string>& listing, std::string_view name) {
    return Cp1252ToUtf8(FirstValueOf(listing, name));
}
} // namespace

// Rows follow the order of `commands`; each command's name is looked up in both listings, so a
// name missing from `after` gives an empty After.
std::vector<TCalLogEntry> CalSetEntries(const std::vector<std::string>& commands,
                                        const std::vector<std::string>& before,
                                        const std::vector<std::string>& after,
                                        const TCalLogEntry& common) {
    std::vector<TCalLogEntry> entries;
    for (const std::string& command : commands) {
        const TNameValue sent = SplitNameValue(command);
        entries.push_back(withChange(common, Cp1252ToUtf8(sent.Name), listed(before, sent.Name),
                                     Cp1252ToUtf8(sent.Value), listed(after, sent.Name)));
    }
    return entries;
}

std::vector<TCalLogEntry> CalUnitCommandEntries(const std::string& command,
                                                const std::vector<std::string>& before,
                                                const std::vector<std::string>& after,
                                                const TCalLogEntry& common) {
    std::vector<TCalLogEntry> entries;
    // When the `after` listing names a parameter twice, only its first occurrence gives a row, and
    // listed() compares first values only.
    std::set<std::string> seen;
    for (const std::string& line : after) {
        const std::string name = SplitNameValue(line).Name;
        if (name.empty() || !seen.insert(name).second)
            continue;
        const std::string was = listed(before, name), now = listed(after, name);
        if (was != now)
            entries.push_back(withChange(common, Cp1252ToUtf8(name), was, command, now));
    }
    // A command that changed no listed value still leaves one row, with empty Parameter, Before
    // and After, so it is never unrecorded.
    if (entries.empty())
        entries.push_back(withChange(common, {}, {}, command, {}));
    return entries;
}

std::string CalLogPath(const std::string& calFolder, const std::string& serial) {
    std::string name;
    // For example, serial "AB 12/3" becomes "AB_12_3", so folder "CalData" gives
    // "CalData/AB_12_3.csv".
    for (const char c : serial)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    if (name.empty())
        name = "unknown";
    std::string folder = calFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + name + ".csv";
}

namespace {
// The log's bytes as they are, empty for a log not made yet; throws for one that cannot be
// read, which must never be replaced by a log holding only the new rows.
std::string existingLog(const std::string& path) {
    // errno is cleared so that a value left by an earlier call is not taken for ENOENT; EIO stands
    // in when the failed read set nothing.
    errno = 0;
    if (auto bytes = ReadWholeFile(path))
        return std::move(*bytes);
    if (errno == ENOENT)
        return {};
    throw TVrxError("Unable to read the calibration log " + path + ": " +
                    SystemErrorText(errno ? errno : EIO) +
                    ". Nothing was sent; the log was left as it is.");
}

void writeLog(const std::string& path, const std::vector<TCalLogEntry>& entries) {
    std::string bytes(kHeader);
    for (const TCalLogEntry& e : entries)
        bytes += row(e);
    WriteFileSafely(path, bytes);
}
} // namespace

void AppendCalLog(const std::string& path, const std::vector<TCalLogEntry>& entries) {
    std::string bytes = existingLog(path);
    // An existing but empty file is treated like a missing one and also gets the header.
    if (bytes.empty()) {
        // The first row of a unit may come before the calibration folder was ever made (a
        // value typed in the terminal); the folder is made rather than the change refused.
        std::error_code ignored;
        // A failure to make the folder is ignored here.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        bytes = kHeader;
    }
    for (const TCalLogEntry& e : entries)
        bytes += row(e);
    WriteFileSafely(path, bytes);
}

size_t BeginCalLog(const std::string& path, const std::vector<TCalLogEntry>& pending) {
    // The row count is taken before the append, so it is the index of the first pending row; the
    // file is read again inside AppendCalLog.
    const size_t at = ParseCalLog(existingLog(path)).size();
    AppendCalLog(path, pending);
    return at;
}

void CompleteCalLog(const std::string& path, size_t at, size_t pendingCount,
                    const std::vector<TCalLogEntry>& done) {
    std::vector<TCalLogEntry> rows = ParseCalLog(existingLog(path));
    // Both ends are clamped to the rows now present. For example, at=5, pendingCount=3 with 6 rows
    // gives from=5 and to=6, so one row is removed and `done` goes in at 5.
    const size_t from = std::min(at, rows.size());
    const size_t to = std::min(from + pendingCount, rows.size());
    rows.erase(rows.begin() + std::ptrdiff_t(from), rows.begin() + std::ptrdiff_t(to));
    rows.insert(rows.begin() + std::ptrdiff_t(from), done.begin(), done.end());
    // The whole file is rewritten with a fresh header.
    writeLog(path, rows);
}

std::vector<TCalLogEntry> CalTerminalEntries(const std::string& command,
                                             const std::vector<std::string>& listing,
                                             const TCalLogEntry& common) {
    const std::string text = Trim(command);
    if (text.find('=') == std::string::npos)
        return CalUnitCommandEntries(Cp1252ToUtf8(text), listing, listing, common);
    // With '=', the after listing is empty, so the row's After stays empty until
    // CalTerminalCompleted fills it.
    return CalSetEntries({text}, listing, {}, common);
}

std::vector<TCalLogEntry> CalTerminalCompleted(std::vector<TCalLogEntry> pending,
                                               const std::vector<std::string>& reply) {
    for (TCalLogEntry& entry : pending) {
        // Parameterless rows (restore, reset) have no name to match and keep an empty After.
        if (entry.Parameter.empty())
            continue;
        const std::string key = MatchKey(Utf8ToCp1252(entry.Parameter));
        for (const std::string& line : reply) {
            const TNameValue answered = SplitNameValue(line);
            // Names are compared through MatchKey on both sides, and the first reply line that
            // matches sets the value.
            if (!answered.Name.empty() && MatchKey(answered.Name) == key) {
                entry.After = Cp1252ToUtf8(Trim(answered.Value));
                break;
            }
        }
    }
    return pending;
}

bool IsCalibrationCommand(std::string_view command, const std::vector<std::string>& listing) {
    const std::string text = Trim(command);
    const TNameValue set = SplitNameValue(text);
    // A command without '=' counts only when it is "restore" or "reset", in any letter case.
    if (text.find('=') == std::string::npos)
        return SameText(text, "restore") || SameText(text, "reset");
    if (set.Name.empty())
        return false;
    if (!FirstValueOf(listing, set.Name).empty())
        return true;
    // Before any listing: the unit's calibration settings as its command list names them.
    for (const TCmdType& row : CmdTable) {
        const std::string_view templ = row.Cmd;
        const std::string_view name = templ.substr(0, templ.find('='));
        // A template with no '=' has a name as long as itself and is never matched.
        if (name.size() < templ.size() && SameText(name, set.Name))
            return true;
    }
    return false;
}

std::vector<TCalLogEntry> ParseCalLog(std::string_view bytes) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            if (c != '"')
                field += c;
            else if (i + 1 < bytes.size() && bytes[i + 1] == '"')
                field += bytes[++i];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
        } else if (c != '\r') {
            field += c;
        }
    }
    // A last line without a newline still counts; after a final CR LF the row is empty and is
    // skipped below.
    if (!field.empty() || !rows.back().empty())
        rows.back().push_back(std::move(field));
    std::vector<TCalLogEntry> entries;
    // Row 0 is the header.
    for (size_t r = 1; r < rows.size(); ++r) {
        std::vector<std::string>& f = rows[r];
        if (f.empty())
            continue;
        // Short rows are padded with empty fields, and fields past the eighth are dropped.
        f.resize(8);
        entries.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
    }
    return entries;
}

std::vector<TCalLogEntry> ReadCalLog(const std::string& path) {
    // A file that is missing or cannot be read gives no rows rather than an error.
    return ParseCalLog(ReadWholeFile(path).value_or(std::string()));
}
