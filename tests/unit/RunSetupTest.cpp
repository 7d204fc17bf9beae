/*
 * Tests the logic that sets up a run on a unit. It covers choosing the delay form or the
 * start-time form by model and firmware, the flow table for each device type, and the delay from a
 * clock reading to a start. It also covers the one-minute lead time, flow text, the command lists
 * for a run and for the clock, the settings summary and the next midnight. Instants are built with
 * the at helper as sys_seconds from calendar fields, with no time zone applied.
 */
#include "RunSetup.h"

#include <gtest/gtest.h>

#include <locale>

namespace {
using namespace std::chrono;

// Adds the hours, minutes and seconds to the start of the given day, so the hours may exceed 23.
sys_seconds at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days(year_month_day{year(y), month(mo), day(d)}) + hours(h) + minutes(mi) +
           seconds(s);
}

// A decimal comma for every stream of the process, as a desktop session of such a locale.
struct CommaPunct : std::numpunct<char> {
    // Only the decimal point differs from the default facet; one test installs it globally to show
    // FlowText ignores the global locale.
    char do_decimal_point() const override { return ','; }
};
} // namespace

struct ThresholdCase {
    const char* model;
    TFirmwareVersion version;
    bool delayForm;
};

void PrintTo(const ThresholdCase& c, std::ostream* out) {
    *out << c.model << " " << c.version.Major << "." << c.version.Minor << "." << c.version.Third;
}

class FirmwareThresholds : public testing::TestWithParam<ThresholdCase> {};

// TakesDelayForm is true only for a known model whose major, minor and third numbers each reach
// that model's threshold.
TEST_P(FirmwareThresholds, ChooseTheStartForm) {
    EXPECT_EQ(TakesDelayForm(GetParam().model, GetParam().version), GetParam().delayForm);
}

// The parts are compared one by one rather than as a single version: KX250 7.0.0 fails because 0
// is below the minor threshold 2, and VELA 2.0.0 fails for the same reason. Model names match only
// in capitals, and an unknown model never takes the delay form.
INSTANTIATE_TEST_SUITE_P(
    EachNumberAgainstItsOwnThreshold, FirmwareThresholds,
    testing::Values(
        ThresholdCase{"KX250", {6, 2, 0}, true}, ThresholdCase{"KX250", {6, 10, 3}, true},
        ThresholdCase{"KX250", {7, 0, 0}, false}, // minor below 2
        ThresholdCase{"KX250", {6, 1, 9}, false}, ThresholdCase{"KX250", {5, 9, 9}, false},
        ThresholdCase{"VELA", {1, 3, 0}, true}, ThresholdCase{"VELA", {1, 2, 1}, false},
        ThresholdCase{"VELA", {2, 0, 0}, false}, ThresholdCase{"VELA", {0, 9, 0}, false},
        ThresholdCase{"VELAREF", {1, 4, 0}, true}, ThresholdCase{"VELAREF", {1, 3, 9}, false},
        ThresholdCase{"VELAXT", {1, 4, 2}, true}, ThresholdCase{"VELAXT", {1, 3, 0}, false},
        ThresholdCase{"VELA", {0, 0, 0}, false}, // the version query failed
        ThresholdCase{"TARAFLOW", {9, 9, 9}, false}, ThresholdCase{"vela", {1, 3, 0}, false}));

// VELA matches only its own type, while the VELAXT type accepts both VELAREF and VELAXT;
// out-of-range types, -1 and kDeviceTypeCount, match no model.
TEST(DeviceTypes, MatchTheModelsTheUnitReports) {
    const struct {
        int type;
        const char* model;
        bool matches;
    } cases[] = {{kDeviceKX250, "KX250", true},    {kDeviceKX250, "VELA", false},
                 {kDeviceVela, "VELA", true},      {kDeviceVela, "VELAREF", false},
                 {kDeviceVela, "VELAXT", false},   {kDeviceVelaXT, "VELAREF", true},
                 {kDeviceVelaXT, "VELAXT", true},  {kDeviceVelaXT, "VELA", false},
                 {kDeviceVelaXT, "KX250", false},  {-1, "VELA", false},
                 {kDeviceTypeCount, "VELA", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ModelMatchesDeviceType(c.type, c.model), c.matches) << c.type << " " << c.model;
}

TEST(DeviceTypes, GiveFlowAndRange) {
    // Each device type row gives a default flow and the low and high ends of its range; the VelaXT
    // flow cannot be edited.
    EXPECT_EQ(DeviceTypeRow(kDeviceKX250).Flow, 16.67);
    EXPECT_EQ(DeviceTypeRow(kDeviceKX250).FlowLow, 5.0);
    EXPECT_EQ(DeviceTypeRow(kDeviceKX250).FlowHigh, 20.0);
    EXPECT_EQ(DeviceTypeRow(kDeviceVela).Flow, 10.0);
    EXPECT_EQ(DeviceTypeRow(kDeviceVela).FlowLow, 2.0);
    EXPECT_EQ(DeviceTypeRow(kDeviceVela).FlowHigh, 15.0);
    EXPECT_EQ(DeviceTypeRow(kDeviceVelaXT).Flow, 5.0);
    EXPECT_FALSE(DeviceTypeRow(kDeviceVelaXT).FlowEditable);
    EXPECT_TRUE(DeviceTypeRow(kDeviceVela).FlowEditable);
}

struct DelayCase {
    const char* name;
    sys_seconds now;
    sys_seconds start;
    int32_t hours;
    int32_t minutes;
};

void PrintTo(const DelayCase& c, std::ostream* out) {
    *out << c.name;
}

class Delays : public testing::TestWithParam<DelayCase> {};

// The delay is the whole minutes left plus one, split into hours and minutes: from 10:00:30 to
// 10:05:00 is 270 s, 4 whole minutes, so 5.
TEST_P(Delays, AreWholeMinutesPlusOne) {
    const TRunDelay d = DelayUntil(GetParam().now, GetParam().start);
    EXPECT_EQ(d.Hours, GetParam().hours);
    EXPECT_EQ(d.Minutes, GetParam().minutes);
}

// The reading sits 30 seconds into a minute, so every case below has a part-minute to drop.
const sys_seconds kReading = at(2025, 3, 3, 10, 0, 30);

// 59 min 59 s gives 59 + 1 = 60 minutes, so 1 h 0 min; 2024 is a leap year, so Feb 28 23:00 to Mar
// 1 00:00 is 25 h, giving 1501 minutes, 25 h 1 min; a start already passed gives 0 and 0.
INSTANTIATE_TEST_SUITE_P(
    FromTheReading, Delays,
    testing::Values(
        DelayCase{"four and a half minutes", kReading, at(2025, 3, 3, 10, 5, 0), 0, 5},
        DelayCase{"a day and more", kReading, kReading + hours(25) + minutes(30) + seconds(30), 25,
                  31},
        DelayCase{"exactly one minute", kReading, kReading + seconds(60), 0, 2},
        DelayCase{"59 seconds", kReading, kReading + seconds(59), 0, 1},
        DelayCase{"the same instant", kReading, kReading, 0, 1},
        DelayCase{"59 minutes 59 seconds", kReading, kReading + minutes(59) + seconds(59), 1, 0},
        DelayCase{"over a month end", at(2024, 2, 28, 23, 0, 0), at(2024, 3, 1, 0, 0, 0), 25, 1},
        DelayCase{"start already passed", kReading, kReading - seconds(1), 0, 0},
        DelayCase{"start long passed", kReading, kReading - hours(30), 0, 0}));

// The start must lie at least 60 seconds after the reading; the same instant and past starts fail.
TEST(StartLeadTime, IsAtLeastOneMinute) {
    EXPECT_FALSE(StartIsFarEnough(kReading, kReading + seconds(59)));
    EXPECT_TRUE(StartIsFarEnough(kReading, kReading + seconds(60)));
    EXPECT_TRUE(StartIsFarEnough(kReading, kReading + seconds(61)));
    EXPECT_FALSE(StartIsFarEnough(kReading, kReading));
    EXPECT_FALSE(StartIsFarEnough(kReading, kReading - hours(1)));
}

// One decimal, with a second decimal of 5 rounding up in every case here, as 16.65 to 16.7 and
// 9.95 to 10.0.
TEST(FlowText, HasOneDecimalAndAPoint) {
    const struct {
        double flow;
        const char* text;
    } cases[] = {{16.67, "16.7"}, {5.0, "5.0"},    {10.0, "10.0"}, {16.65, "16.7"},
                 {16.64, "16.6"}, {10.05, "10.1"}, {9.95, "10.0"}, {20.0, "20.0"},
                 {2.0, "2.0"},    {19.99, "20.0"}, {0.04, "0.0"},  {0.0, "0.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(FlowText(c.flow), c.text) << c.flow;
}

TEST(FlowText, KeepsThePointUnderADecimalCommaLocale) {
    // Swaps the global locale for a decimal comma and restores it before the check, so a failure
    // cannot leave other tests under the comma locale.
    const std::locale before = std::locale::global(std::locale(std::locale(), new CommaPunct));
    const std::string text = FlowText(16.67);
    std::locale::global(before);
    EXPECT_EQ(text, "16.7");
}

// The delay form sends delay hours and minutes, duration, flow with one decimal and then run, all
// in lower case; the 5 minutes come from the delay rule above.
TEST(RunSetupCommands, DelayFormSendsSix) {
    TRunSettings s;
    s.Delay = DelayUntil(kReading, at(2025, 3, 3, 10, 5, 0));
    s.DurationHours = 24;
    s.DurationMinutes = 0;
    s.Flow = 16.67;
    EXPECT_EQ(RunSetupCommands(s, true),
              (std::vector<std::string>{"delayhours=0", "delayminutes=5", "durationhours=24",
                                        "durationminutes=0", "f=16.7", "run"}));
}

// The start-time form sends day, month, year, hour and minute without padding; the 45 seconds of
// the start are not sent.
TEST(RunSetupCommands, StartTimeFormSendsNineWithoutLeadingZeros) {
    TRunSettings s;
    SetStart(s, {2025, 3, 3, 8, 7, 45});
    s.DurationHours = 999;
    s.DurationMinutes = 59;
    s.Flow = 5.0;
    EXPECT_EQ(RunSetupCommands(s, false),
              (std::vector<std::string>{"runday=3", "runmonth=3", "runyear=2025", "runhour=8",
                                        "runminute=7", "durationhours=999", "durationminutes=59",
                                        "f=5.0", "run"}));
}

// Every clock field except the four-digit year is padded to two digits, all taken from the one
// reading passed in.
TEST(ClockCommands, SendTwoDigitsFromOneReading) {
    EXPECT_EQ(ClockCommands({2025, 3, 7, 9, 5, 3}),
              (std::vector<std::string>{"year=2025", "month=03", "day=07", "hour=09", "minute=05",
                                        "second=03"}));
    EXPECT_EQ(ClockCommands({2031, 12, 31, 23, 59, 59}),
              (std::vector<std::string>{"year=2031", "month=12", "day=31", "hour=23", "minute=59",
                                        "second=59"}));
}

// A default TRunSettings shows every count as 0 and the flow as 0.0.
TEST(RunSettingsSummary, ShowsZerosBeforeAnySet) {
    EXPECT_EQ(RunSettingsSummary({}), "Run Settings:\n Delay Hrs=0\n Delay Mins=0\n"
                                      " Duration Hrs=0\n Duration Mins=0\n Flow Rate=0.0");
}

TEST(RunSettingsSummary, ShowsTheKeptValues) {
    TRunSettings s;
    s.Delay = {25, 31};
    s.DurationHours = 0;
    s.DurationMinutes = 15;
    s.Flow = 10.0;
    EXPECT_EQ(RunSettingsSummary(s), "Run Settings:\n Delay Hrs=25\n Delay Mins=31\n"
                                     " Duration Hrs=0\n Duration Mins=15\n Flow Rate=10.0");
}

// MidnightAfter always moves to the next day's 00:00, even from 00:00 itself. It rolls over month
// and year ends, and it goes to Feb 29 only in a leap year.
TEST(Midnight, IsTheStartOfTheNextDay) {
    EXPECT_EQ(MidnightAfter({2025, 3, 3, 23, 59, 50}), (TLocalTime{2025, 3, 4, 0, 0, 0}));
    EXPECT_EQ(MidnightAfter({2025, 3, 3, 0, 0, 0}), (TLocalTime{2025, 3, 4, 0, 0, 0}));
    EXPECT_EQ(MidnightAfter({2024, 12, 31, 12, 0, 0}), (TLocalTime{2025, 1, 1, 0, 0, 0}));
    EXPECT_EQ(MidnightAfter({2024, 2, 28, 8, 0, 0}), (TLocalTime{2024, 2, 29, 0, 0, 0}));
    EXPECT_EQ(MidnightAfter({2023, 2, 28, 8, 0, 0}), (TLocalTime{2023, 3, 1, 0, 0, 0}));
}
