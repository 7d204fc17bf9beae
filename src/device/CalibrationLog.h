// The calibration log: every value the program sends to a unit's calibration (Set
// Parameters, also after loading a parameter set, and any command typed in the terminal that
// sets a calibration variable) and every "save", "restore" and "reset", one CSV
// file per unit serial number in the program's calibration folder (CalData/<serial>.csv),
// UTF-8, RFC 4180, rows ended by CR LF, appended to and never rewritten otherwise. Columns:
// Time (ISO 8601 with offset), Login, Model, Serial, Parameter, Before (the unit's listing
// before the command), Sent, After (the unit's listing after it; empty when the unit did
// not list it again). A row is written before its command goes out (BeginCalLog), so a
// value never reaches a unit without one, and completed with the unit's value afterwards
// (CompleteCalLog). A log that exists but cannot be read is never replaced: the change
// stops with the reason.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TCalLogEntry {
    std::string When, Login, Model, Serial, Parameter, Before, Sent, After; // UTF-8
    bool operator==(const TCalLogEntry&) const = default;
};

// One row per "NAME=value" command sent: the name, its value in the listing before, the
// value sent and its value in the listing after (listings are the unit's NAME=VALUE lines in
// Windows-1252). `common` gives the time, login, model and serial of every row.
std::vector<TCalLogEntry> CalSetEntries(const std::vector<std::string>& commands,
                                        const std::vector<std::string>& before,
                                        const std::vector<std::string>& after,
                                        const TCalLogEntry& common);
// A "save" or "restore": one row per listed value it changed, or one row without a
// parameter when it changed none.
std::vector<TCalLogEntry> CalUnitCommandEntries(const std::string& command,
                                                const std::vector<std::string>& before,
                                                const std::vector<std::string>& after,
                                                const TCalLogEntry& common);

// The log file of a unit in `calFolder` (UTF-8 path): the serial number with any character
// other than letters, digits, "-" and "_" replaced by "_" ("unknown" when empty) + ".csv".
std::string CalLogPath(const std::string& calFolder, const std::string& serial);
// Appends rows (and the header to a new file), writing the file safely; throws TVrxError
// with the system's reason, also when the file exists but cannot be read (it stays whole).
void AppendCalLog(const std::string& path, const std::vector<TCalLogEntry>& entries);
// Appends the rows of commands about to be sent (After empty) and gives how many rows the
// log held before them; throws as AppendCalLog.
size_t BeginCalLog(const std::string& path, const std::vector<TCalLogEntry>& pending);
// Replaces the `pendingCount` rows BeginCalLog appended at row `at` by the rows of what was
// sent, with the unit's values after; throws as AppendCalLog.
void CompleteCalLog(const std::string& path, size_t at, size_t pendingCount,
                    const std::vector<TCalLogEntry>& done);
// Whether a terminal command sets a calibration variable ("FlowCal=1.02", any letter case) or
// restores or resets the unit's values ("restore", "Reset"): the commands the log records.
// `listing` is the unit's last "show" listing, whose names are its calibration variables.
bool IsCalibrationCommand(std::string_view command, const std::vector<std::string>& listing);
// The row of such a command typed in the terminal, written before it is sent: the value in
// the unit's last listing and the value sent.
std::vector<TCalLogEntry> CalTerminalEntries(const std::string& command,
                                             const std::vector<std::string>& listing,
                                             const TCalLogEntry& common);
// The terminal's rows completed by lines the unit sent after the command (Windows-1252): each
// row's After is the value the unit answered for its parameter ("FlowCal=1.020"), left empty
// while no line names it (a refusal, a restore).
std::vector<TCalLogEntry> CalTerminalCompleted(std::vector<TCalLogEntry> pending,
                                               const std::vector<std::string>& reply);
// The log's rows in file order, header left out; none for a missing file.
std::vector<TCalLogEntry> ReadCalLog(const std::string& path);
// The rows of a log's bytes.
std::vector<TCalLogEntry> ParseCalLog(std::string_view bytes);
