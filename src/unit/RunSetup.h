// The run set-up and clock commands of the unit and the arithmetic behind them: which form
// of the start a firmware takes, the delay until the start, the flow as the unit reads it,
// and the commands in the order the unit expects them. "Now" is always passed in, so every
// case can be tried at any instant.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A date and clock time on the computer's local calendar.
struct TLocalTime {
    int Year = 2000, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
    bool operator==(const TLocalTime&) const = default;
};

// The three numbers of a firmware version ("1.2.01" gives 1, 2, 1).
struct TFirmwareVersion {
    int Major = 0, Minor = 0, Third = 0;
};

// The device types the operator chooses from, in the order of the window's list.
inline constexpr int kDeviceKX250 = 0;
inline constexpr int kDeviceVela = 1;
inline constexpr int kDeviceVelaXT = 2;
inline constexpr int kDeviceTypeCount = 3;

struct TDeviceTypeRow {
    const char* Entry; // the list entry
    double Flow;       // put into the flow field when the type is chosen
    bool FlowEditable; // false: field disabled and its range left as it was
    double FlowLow, FlowHigh;
};

// The row of a device type 0..2.
const TDeviceTypeRow& DeviceTypeRow(int deviceType);

// Whether a unit reporting `model` is of the chosen device type (Vela XT stands for both
// reference variants, VELAREF and VELAXT).
bool ModelMatchesDeviceType(int deviceType, std::string_view model);

// True when the unit takes the start as a delay from now, false when it takes the start date
// and time. Each number of the version must reach its own threshold for the model; a model
// without thresholds takes the start date and time.
bool TakesDelayForm(std::string_view model, const TFirmwareVersion& version);

// The start must lie at least one minute after now.
inline constexpr std::chrono::seconds kLeastLeadTime{60};
bool StartIsFarEnough(std::chrono::sys_seconds now, std::chrono::sys_seconds start);

struct TRunDelay {
    int32_t Hours = 0;
    int32_t Minutes = 0;
};

// The whole minutes from now to the start, truncated, plus one, as hours and minutes; none
// when the start has already passed.
TRunDelay DelayUntil(std::chrono::sys_seconds now, std::chrono::sys_seconds start);

// What one Set sends, and what the window keeps of it.
struct TRunSettings {
    TRunDelay Delay;
    uint16_t StartDay = 0, StartMonth = 0, StartYear = 0, StartHour = 0, StartMinute = 0;
    int32_t DurationHours = 0;
    int32_t DurationMinutes = 0;
    double Flow = 0.0;
};

// The start's calendar fields; its seconds are dropped.
void SetStart(TRunSettings& settings, const TLocalTime& start);

// The flow with one decimal and always a decimal point, whatever the locale: the unit reads
// no other form. The flow is taken to the hundredth the field shows, then rounded half up
// (16.67 gives "16.7", 16.65 gives "16.7").
std::string FlowText(double flow);

// The commands of a Set, in the unit's order: the delay form sends six, the start-time form
// nine; both end with "run".
std::vector<std::string> RunSetupCommands(const TRunSettings& settings, bool delayForm);

// The six commands that set the unit's clock to `now`, each value of two digits (four for
// the year). All six come from one reading, so they describe one instant.
std::vector<std::string> ClockCommands(const TLocalTime& now);

// The kept values as the settings summary shows them, lines separated by "\n".
std::string RunSettingsSummary(const TRunSettings& settings);

// 00:00:00 at the start of the day after `now`.
TLocalTime MidnightAfter(const TLocalTime& now);
