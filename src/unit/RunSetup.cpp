/*
 * Tables and pure functions behind the run set-up. kDeviceTypes gives each list entry's flow
 * defaults, kThresholds gives the firmware from which a model takes the delay form, and the time
 * functions work from a "now" the caller passes. The window's choices go through SetStart or
 * DelayUntil into TRunSettings. RunSetupCommands turns those settings into the unit's commands and
 * RunSettingsSummary into text, both formatting the flow through FlowText.
 */
#include "RunSetup.h"

#include <cmath>
#include <cstdio>

namespace {
using namespace std::chrono;

// Indexed by the kDevice constants, so row order must match them and the window's list; the row
// with FlowEditable false keeps zero bounds, which the comment on that field says are left
// unapplied.
constexpr TDeviceTypeRow kDeviceTypes[kDeviceTypeCount] = {
    {"KX250", 16.67, true, 5.0, 20.0},
    {"Vela", 10.0, true, 2.0, 15.0},
    {"Vela XT", 5.0, false, 0.0, 0.0},
};

struct Threshold {
    std::string_view model;
    TFirmwareVersion least;
};

// Keys are compared exactly, letter case included, against the model string passed to
// TakesDelayForm; a model missing here gives false.
constexpr Threshold kThresholds[] = {
    {"KX250", {6, 2, 0}},
    {"VELA", {1, 3, 0}},
    {"VELAREF", {1, 4, 0}},
    {"VELAXT", {1, 4, 0}},
};

// %02d pads to at least two digits, so 7 gives "07"; the 16-byte buffer holds any int.
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}
} // namespace

// deviceType must lie in 0..kDeviceTypeCount-1, since it indexes the table directly.
const TDeviceTypeRow& DeviceTypeRow(int deviceType) {
    return kDeviceTypes[deviceType];
}

bool ModelMatchesDeviceType(int deviceType, std::string_view model) {
    switch (deviceType) {
    case kDeviceKX250:
        return model == "KX250";
    case kDeviceVela:
        return model == "VELA";
    case kDeviceVelaXT:
        return model == "VELAREF" || model == "VELAXT";
    default:
        return false;
    }
}

bool TakesDelayForm(std::string_view model, const TFirmwareVersion& version) {
    for (const Threshold& t : kThresholds)
        if (t.model == model)
            return version.Major >= t.least.Major && version.Minor >= t.least.Minor &&
                   version.Third >= t.least.Third;
    return false;
}

bool StartIsFarEnough(sys_seconds now, sys_seconds start) {
    // A start exactly kLeastLeadTime after now is accepted.
    return start >= now + kLeastLeadTime;
}

TRunDelay DelayUntil(sys_seconds now, sys_seconds start) {
    // A past start gives zero hours and minutes, the same as TRunDelay's defaults.
    if (start < now)
        return {};
    // Worked: 90 s ahead truncates to 1 minute, plus one gives 2, so {0, 2}; 125 min 30 s ahead
    // gives 126, so {2, 6}.
    const auto minutes = duration_cast<std::chrono::minutes>(start - now).count() + 1;
    return {int32_t(minutes / 60), int32_t(minutes % 60)};
}

void SetStart(TRunSettings& settings, const TLocalTime& start) {
    settings.StartYear = uint16_t(start.Year);
    settings.StartMonth = uint16_t(start.Month);
    settings.StartDay = uint16_t(start.Day);
    settings.StartHour = uint16_t(start.Hour);
    settings.StartMinute = uint16_t(start.Minute);
}

std::string FlowText(double flow) {
    // Worked: 16.67 gives 1667 hundredths, and (1667 + 5) / 10 = 167 tenths, so "16.7". Likewise
    // -0.05 gives 10 tenths and "-0.1", while -0.04 gives 0 tenths and "0.0" without a sign.
    const long long hundredths = std::llround(flow * 100.0);
    const long long magnitude = hundredths < 0 ? -hundredths : hundredths;
    // Rounding is done on the magnitude, so negative flows round half away from zero.
    const long long tenths = (magnitude + 5) / 10;
    return std::string(hundredths < 0 && tenths > 0 ? "-" : "") + std::to_string(tenths / 10) +
           "." + std::to_string(tenths % 10);
}

std::vector<std::string> RunSetupCommands(const TRunSettings& s, bool delayForm) {
    std::vector<std::string> commands;
    if (delayForm) {
        // Commands are lower-case with no blanks around "="; only the start part differs between
        // forms. Duration, flow and the final "run" follow in both.
        commands = {"delayhours=" + std::to_string(s.Delay.Hours),
                    "delayminutes=" + std::to_string(s.Delay.Minutes)};
    } else {
        commands = {
            "runday=" + std::to_string(s.StartDay), "runmonth=" + std::to_string(s.StartMonth),
            "runyear=" + std::to_string(s.StartYear), "runhour=" + std::to_string(s.StartHour),
            "runminute=" + std::to_string(s.StartMinute)};
    }
    commands.push_back("durationhours=" + std::to_string(s.DurationHours));
    commands.push_back("durationminutes=" + std::to_string(s.DurationMinutes));
    commands.push_back("f=" + FlowText(s.Flow));
    commands.push_back("run");
    return commands;
}

std::vector<std::string> ClockCommands(const TLocalTime& now) {
    // The year goes through to_string unpadded, so only four-digit years give four digits.
    return {"year=" + std::to_string(now.Year), "month=" + twoDigits(now.Month),
            "day=" + twoDigits(now.Day),        "hour=" + twoDigits(now.Hour),
            "minute=" + twoDigits(now.Minute),  "second=" + twoDigits(now.Second)};
}

std::string RunSettingsSummary(const TRunSettings& s) {
    return "Run Settings:\n Delay Hrs=" + std::to_string(s.Delay.Hours) +
           "\n Delay Mins=" + std::to_string(s.Delay.Minutes) +
           "\n Duration Hrs=" + std::to_string(s.DurationHours) +
           "\n Duration Mins=" + std::to_string(s.DurationMinutes) +
           "\n Flow Rate=" + FlowText(s.Flow);
}

TLocalTime MidnightAfter(const TLocalTime& now) {
    // Day arithmetic goes through sys_days, so the last day of a month gives day 1 of the next
    // month, and the last day of December gives January 1 of the next year.
    const year_month_day today{year(now.Year), month(unsigned(now.Month)), day(unsigned(now.Day))};
    const year_month_day tomorrow{sys_days(today) + days(1)};
    return {int(tomorrow.year()),
            int(unsigned(tomorrow.month())),
            int(unsigned(tomorrow.day())),
            0,
            0,
            0};
}
