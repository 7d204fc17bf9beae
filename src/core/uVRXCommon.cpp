/*
 * Keeps the program-wide settings and shared texts in globals. It turns the settings file's INI
 * bytes into a TConfigRecord, with a default for each missing key, and writes settings back by
 * updating the existing file's bytes. LoadSettings reads the file in ExeDir, and a missing or
 * unreadable file gives all defaults. SaveSettings writes only the keys that WriteSettingsInto
 * sets and keeps every other line of the file. The flow tolerance, distributor, trend, help, talk
 * log and library keys therefore stay as they are in the file, and changing those fields in Config
 * does not change it. ResetSharedTexts fills the button and battery texts.
 */
#include "uVRXCommon.h"

#include "IniFile.h"
#include "SafeFile.h"
#include "StrngLib.h"
#include "VrxError.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

TConfigRecord Config;
std::string ExeDir;
// These button texts, and BatteryNames, are empty until ResetSharedTexts sets them.
std::string ButtonOk;
std::string ButtonYes;
std::string ButtonNo;
std::string ButtonCancel;
const std::array<std::string, 4> DeviceModels = {"KX250", "VELA", "VELAREF", "VELAXT"};
std::array<std::string, 4> BatteryNames;

std::string SettingsFilePath() {
    // ExeDir is joined with no separator added, so it must already end in one.
    return ExeDir + kSettingsFileName;
}

namespace {
// A number written by hand, with a decimal point or comma; nothing when it is not a number
// of zero or more.
std::optional<double> readNonNegative(const IniFile& ini, std::string_view section,
                                      std::string_view key) {
    std::string text = Trim(ini.ReadString(section, key, ""));
    // Only the first comma becomes a point: "1,5" reads as 1.5, while "1,5,2" fails because the
    // parse must reach the end of the text.
    if (const size_t comma = text.find(','); comma != std::string::npos)
        text[comma] = '.';
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Infinity, NaN, negatives and any trailing bytes give nothing, so the caller's default
    // applies.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}
} // namespace

TConfigRecord ReadSettingsFrom(const std::string& bytes) {
    const IniFile ini(bytes);
    TConfigRecord c;
    c.Prefix = ini.ReadString("Job File", "PREFIX", "JOB");
    c.Base = ini.ReadString("Job File", "BASE", "YYMMDD");
    c.Suffix = ini.ReadString("Job File", "SUFFIX", "9999");
    c.JobCode = ini.ReadString("Defaults", "JOBCODE", "");
    c.SiteName = ini.ReadString("Defaults", "SITENAME", "");
    c.StationCode = ini.ReadString("Defaults", "STATIONCODE", "");
    c.Operators = ini.ReadString("Defaults", "OPERATORS", "");
    c.User1 = ini.ReadString("Defaults", "USER1", "");
    c.User2 = ini.ReadString("Defaults", "USER2", "");
    c.Language = ini.ReadInteger("Settings", "LANGUAGE", 0);
    c.JobDir = ini.ReadString("Settings", "JOBDIR", "JOBS");
    c.Port = ini.ReadInteger("Settings", "PORT", 0);
    c.Theme = ini.ReadInteger("Settings", "THEME", 0);
    c.HelpEnglish = ini.ReadString("Help", "ENGLISH", "");
    c.HelpSpanish = ini.ReadString("Help", "SPANISH", "");
    c.FlowTolerance =
        readNonNegative(ini, "Settings", "FLOWTOLERANCE").value_or(kDefaultFlowTolerance);
    c.Distributor = {Trim(ini.ReadString("Distributor", "NAME", "")),
                     Trim(ini.ReadString("Distributor", "ADDRESS", "")),
                     Trim(ini.ReadString("Distributor", "TEL", "")),
                     Trim(ini.ReadString("Distributor", "WEB", "")),
                     Trim(ini.ReadString("Distributor", "EMAIL", ""))};
    c.TrendReference = {readNonNegative(ini, "Trends", "REFERENCE"),
                        Trim(ini.ReadString("Trends", "REFERENCECAPTION", ""))};
    c.TalkLog = ini.ReadInteger("Settings", "TALKLOG", 1) != 0;
    // Values below one second, such as 0 or 0.5, are raised to 1.
    c.LibraryCheckSeconds = std::max(
        1.0, readNonNegative(ini, "Library", "CHECKEVERY").value_or(kDefaultLibraryCheckSeconds));
    // A zero or negative count keeps TConfigRecord's own value, and a missing key gives 6.
    if (const int days = ini.ReadInteger("Trends", "SCHEDULEDAYS", 6); days > 0)
        c.TrendScheduleDays = days;
    return c;
}

void LoadSettings() {
    Config = ReadSettingsFrom(ReadWholeFile(SettingsFilePath()).value_or(""));
}

std::string WriteSettingsInto(const std::string& existingBytes, const TConfigRecord& c) {
    IniFile ini(existingBytes);
    ini.Write("Job File", "PREFIX", c.Prefix);
    ini.Write("Job File", "BASE", c.Base);
    ini.Write("Job File", "SUFFIX", c.Suffix);
    ini.Write("Defaults", "JOBCODE", c.JobCode);
    ini.Write("Defaults", "SITENAME", c.SiteName);
    ini.Write("Defaults", "STATIONCODE", c.StationCode);
    ini.Write("Defaults", "OPERATORS", c.Operators);
    ini.Write("Defaults", "USER1", c.User1);
    ini.Write("Defaults", "USER2", c.User2);
    ini.Write("Settings", "LANGUAGE", std::to_string(c.Language));
    ini.Write("Settings", "JOBDIR", c.JobDir);
    ini.Write("Settings", "PORT", std::to_string(c.Port));
    ini.Write("Settings", "THEME", std::to_string(c.Theme));
    return ini.ToBytes();
}

void SaveSettings() {
    const std::string path = SettingsFilePath();
    // A file that exists but cannot be read is not replaced: its other lines would be lost.
    const auto existing = ReadWholeFile(path);
    // A file that exists but could not be read, such as one that is not a plain file, stops the
    // save with the access-denied text, whatever errno the read left.
    if (!existing && FileExists(path))
        throw TVrxError("Unable to write to " + path + "\n" + SystemErrorText(EACCES));
    if (const auto reason =
            TryWriteFileSafely(path, WriteSettingsInto(existing.value_or(""), Config)))
        throw TVrxError("Unable to write to " + path + "\n" + *reason);
}

void ResetSharedTexts() {
    ButtonOk = "Ok";
    ButtonYes = "Yes";
    ButtonNo = "No";
    ButtonCancel = "Cancel";
    BatteryNames = {"Lithium Ion", "Lead Acid", "NiMH", "Alkaline"};
}
