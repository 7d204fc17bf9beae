// The program's settings record and the few globals that several windows share. Text
// fields hold the settings file's 8-bit bytes as read; windows convert them for display.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The tolerance a reference method allows for the design flow, in per cent.
inline constexpr double kDefaultFlowTolerance = 5.0;
// How often, in seconds, the job library looks at a shared folder unless the settings say.
inline constexpr double kDefaultLibraryCheckSeconds = 10.0;

// Who distributes or looks after this copy, from the settings file's [Distributor] section
// (NAME, ADDRESS, TEL, WEB, EMAIL). Shown where the maker's lines stand; parts left empty
// are left out. Windows-1252 bytes, as read.
struct TDistributor {
    std::string Name;
    std::string Address;
    std::string Telephone;
    std::string Web;
    std::string Email;
    bool operator==(const TDistributor&) const = default;
};

// A level drawn across the concentration trend (a daily limit value, say), from the settings
// file's [Trends] section: REFERENCE (a number, µg/m³) and REFERENCECAPTION (its name).
// None unless REFERENCE holds a number of zero or more.
struct TTrendReference {
    std::optional<double> Value;
    std::string Caption; // Windows-1252 bytes, as read
    bool operator==(const TTrendReference&) const = default;
};

struct TConfigRecord {
    std::string Prefix;
    std::string Base;
    std::string Suffix;
    std::string JobCode;
    std::string SiteName;
    std::string StationCode;
    std::string Operators;
    std::string User1;
    std::string User2;
    int32_t Language = 0;
    std::string JobDir;
    int32_t Port = 0;
    int32_t Theme = 0;
    std::string HelpEnglish;
    std::string HelpSpanish;
    // How far, in per cent, a run's average flow may stray from its set flow before the
    // flow check marks it. Read from the settings file only; no window edits it.
    double FlowTolerance = kDefaultFlowTolerance;
    // Read from the settings file only; no window edits it.
    TDistributor Distributor;
    // Read from the settings file only; no window edits it.
    TTrendReference TrendReference;
    // Whether the terminal keeps its session log ([Settings] TALKLOG; 0 turns it off). Read
    // from the settings file only; no window edits it.
    bool TalkLog = true;
    // Seconds between the job library's looks at a data folder whose changes the system does
    // not report (a network or FUSE file system): [Library] CHECKEVERY, 10 unless set, at
    // least 1. Read from the settings file only; no window edits it.
    double LibraryCheckSeconds = kDefaultLibraryCheckSeconds;
    // The lab's sampling schedule, one run every this many days ([Trends] SCHEDULEDAYS): the
    // trend statistics count a site's completeness against it. Settings file only.
    int32_t TrendScheduleDays = 6;

    bool operator==(const TConfigRecord&) const = default;
};

extern TConfigRecord Config;
// The program folder, with a trailing separator; the settings file lives there.
extern std::string ExeDir;
extern std::string ButtonOk;
extern std::string ButtonYes;
extern std::string ButtonNo;
extern std::string ButtonCancel;
extern const std::array<std::string, 4> DeviceModels;
extern std::array<std::string, 4> BatteryNames;

inline constexpr const char* kSettingsFileName = "VRXLink.INI";
inline constexpr const char* kProgramVersion = "1.1.0.3";

std::string SettingsFilePath();

// Reads every field from the settings file with its default; a missing file gives the
// defaults and is not created.
void LoadSettings();
TConfigRecord ReadSettingsFrom(const std::string& bytes);

// Writes the thirteen editable fields into the settings file, keeping every other line.
// Throws TVrxError "Unable to write to <file>" when the file cannot be written.
void SaveSettings();
std::string WriteSettingsInto(const std::string& existingBytes, const TConfigRecord& config);

// The fixed English button captions and battery names, set again on every language change.
void ResetSharedTexts();
