/*
 * Tests the number handling and record calculations of Concentration.h through its free functions,
 * feeding strings and JobRecord lines straight in and checking the returned values or text.
 * ParseLocaleNumber and FormatFixed3 are the primitives. ComputeConcentrations and
 * ComputeFlowCheck read keyed lines such as M3A or QSET from a JobRecord. Their results are then
 * formatted with a caller-given decimal separator. One test changes the process LC_NUMERIC locale
 * and must put it back before anything else runs under it.
 */
#include "Concentration.h"

#include <gtest/gtest.h>

#include <clocale>

// One reading case: the input text, the decimal separator passed in, and the expected value, or
// nullopt where the text must be rejected.
struct NumberCase {
    const char* text;
    const char* separator;
    std::optional<double> value;
};

// Lets gtest show a failing case as its text and separator.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << '"' << c.text << "\" with \"" << c.separator << '"';
}

class NumberReading : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberReading, AcceptsTheLocaleSeparatorAndAPoint) {
    // The cases show the rules: a point is always accepted besides the given separator, outer
    // blanks are trimmed and a leading plus is allowed. A comma is refused under a point
    // separator. Two separators, a bare exponent, a sign parted from its digits and an overflowing
    // 1e999 all give nullopt.
    EXPECT_EQ(ParseLocaleNumber(GetParam().text, GetParam().separator), GetParam().value)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NumberReading,
    testing::Values(NumberCase{"1.250", ".", 1.25}, NumberCase{" -0.5 ", ".", -0.5},
                    NumberCase{"1,250", ",", 1.25}, NumberCase{"1.250", ",", 1.25},
                    NumberCase{"1,250", ".", std::nullopt}, NumberCase{"2E3", ".", 2000.0},
                    NumberCase{"2e-1", ".", 0.2}, NumberCase{"", ".", std::nullopt},
                    NumberCase{"abc", ".", std::nullopt}, NumberCase{"1.2.3", ".", std::nullopt},
                    NumberCase{"1e", ".", std::nullopt}, NumberCase{"+7", ".", 7.0},
                    NumberCase{"1e999", ".", std::nullopt}, NumberCase{"- 1", ".", std::nullopt}));

// A desktop session with a decimal-comma locale sets it for the whole process; the numbers of
// job files and the unit must be read and written the same all the same.
TEST(ProcessLocale, NeitherReadingNorWritingFollowsIt) {
    // The name is copied at once, since a later setlocale call may overwrite the string it
    // returned.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* found = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "es_ES.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            found = name;
            break;
        }
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (!found)
        GTEST_SKIP() << "no decimal-comma locale is installed";
    const std::optional<double> read = ParseLocaleNumber("1.25", ".");
    const std::string written = FormatFixed3(1.25, ".");
    // Restored straight after the two calls, so only they run under the comma locale.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(read, 1.25) << found;
    EXPECT_EQ(written, "1.250") << found;
}

// Rounding is half away from zero on both signs: 1.0005 becomes 1.001 and -1.0005 becomes -1.001.
TEST(FixedThree, RoundsHalfAwayFromZero) {
    EXPECT_EQ(FormatFixed3(0.25, "."), "0.250");
    EXPECT_EQ(FormatFixed3(10.4166666, "."), "10.417");
    EXPECT_EQ(FormatFixed3(1.0005, "."), "1.001");
    EXPECT_EQ(FormatFixed3(-1.0005, "."), "-1.001");
    EXPECT_EQ(FormatFixed3(-0.25, ","), "-0,250");
    EXPECT_EQ(FormatFixed3(1234567.5, "."), "1234567.500");
    // A negative value that rounds to zero is written without a minus sign.
    EXPECT_EQ(FormatFixed3(-0.0001, "."), "0.000");
    // 1e300 gives 301 integer digits, a separator and three decimals, 305 characters in all.
    EXPECT_EQ(FormatFixed3(1e300, ".").size(), 305u) << "written in full, never cut";
    EXPECT_EQ(FormatFixed3(1e300, ".").substr(0, 2), "10");
}

// One concentration case: record lines, the two weights, the rule for a missing M3S, and the
// expected DeltaWt, ActConc and StdConc texts.
struct ConcCase {
    const char* name;
    std::vector<std::string> lines;
    double finalWt, initialWt;
    MissingM3S missing;
    TConcentrations expected;
};

void PrintTo(const ConcCase& c, std::ostream* out) {
    *out << c.name;
}

class Concentrations : public testing::TestWithParam<ConcCase> {};

TEST_P(Concentrations, FollowTheVolumes) {
    const ConcCase& c = GetParam();
    // The expected figures equal DeltaWt divided by the volume, times 1000. Worked: (1.25 - 1.0) /
    // 24.0 * 1000 = 10.4166..., written as 10.417, and 0.25 / 23.5 * 1000 gives 10.638.
    const TConcentrations got =
        ComputeConcentrations(JobRecord(c.lines), c.finalWt, c.initialWt, ".", c.missing);
    EXPECT_EQ(got.DeltaWt, c.expected.DeltaWt);
    EXPECT_EQ(got.ActConc, c.expected.ActConc);
    EXPECT_EQ(got.StdConc, c.expected.StdConc);
}

// A missing M3S gives "N/A" under ShowNA and "ERR" under TreatAsZero. A zero, unreadable or empty
// volume gives "ERR". Only the first line of a key counts. A zero DeltaWt over a small volume
// still gives 0.000.
INSTANTIATE_TEST_SUITE_P(Records, Concentrations,
                         testing::Values(ConcCase{"Worked",
                                                  {"M3A=24.0", "M3S=23.5"},
                                                  1.25,
                                                  1.0,
                                                  MissingM3S::ShowNA,
                                                  {"0.250", "10.417", "10.638"}},
                                         ConcCase{"NoM3SInWindow",
                                                  {"M3A=24.0"},
                                                  1.25,
                                                  1.0,
                                                  MissingM3S::ShowNA,
                                                  {"0.250", "10.417", "N/A"}},
                                         ConcCase{"NoM3SInReport",
                                                  {"M3A=24.0"},
                                                  1.25,
                                                  1.0,
                                                  MissingM3S::TreatAsZero,
                                                  {"0.250", "10.417", "ERR"}},
                                         ConcCase{"ZeroAndUnreadableVolumes",
                                                  {"M3A=0", "M3S=abc"},
                                                  1.25,
                                                  1.0,
                                                  MissingM3S::ShowNA,
                                                  {"0.250", "ERR", "ERR"}},
                                         ConcCase{"NegativeGain",
                                                  {"M3A= 2 ", "M3S=4"},
                                                  1.0,
                                                  1.5,
                                                  MissingM3S::ShowNA,
                                                  {"-0.500", "-250.000", "-125.000"}},
                                         ConcCase{"FirstM3AWins",
                                                  {"M3A=2", "M3A=4", "M3S="},
                                                  1.0,
                                                  0.0,
                                                  MissingM3S::ShowNA,
                                                  {"1.000", "500.000", "ERR"}},
                                         ConcCase{"EmptyWeights",
                                                  {"M3A=0.001"},
                                                  0.0,
                                                  0.0,
                                                  MissingM3S::ShowNA,
                                                  {"0.000", "0.000", "N/A"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ParseStoredNumber accepts a comma even under a point separator, so files written under either
// locale read back. ParseLocaleNumber accepts only the point besides its separator.
TEST(Concentrations, WeightWrittenWithACommaReadsBackWithAPoint) {
    const std::string written = FormatFixed3(1.25, ",");
    EXPECT_EQ(written, "1,250");
    EXPECT_EQ(ParseLocaleNumber(written, ","), 1.25);
    EXPECT_EQ(ParseLocaleNumber("1.250", ","), 1.25) << "a point-locale file under a comma locale";
    EXPECT_EQ(ParseStoredNumber(written, "."), 1.25) << "a comma-locale file under a point locale";
    EXPECT_EQ(ParseStoredNumber("abc", "."), std::nullopt);
}

// deviation is nullopt where no check can be made. shown is empty then and is not compared.
struct FlowCase {
    const char* name;
    std::vector<std::string> lines;
    std::optional<double> deviation;
    bool outside;
    const char* shown; // the deviation as written, with a decimal comma
};

class FlowCheck : public testing::TestWithParam<FlowCase> {};

TEST_P(FlowCheck, AverageAgainstSetFlow) {
    const FlowCase& c = GetParam();
    const auto check = ComputeFlowCheck(JobRecord(c.lines), 5.0, ",");
    // ASSERT stops the case when presence differs, so the dereferences below never touch an empty
    // optional.
    ASSERT_EQ(check.has_value(), c.deviation.has_value());
    if (!check)
        return;
    // EXPECT_DOUBLE_EQ allows a few units of rounding. For example, (5.25 - 5.00) / 5.00 * 100 may
    // not come out as exactly 5.0.
    EXPECT_DOUBLE_EQ(check->DeviationPercent, *c.deviation);
    EXPECT_EQ(check->OutsideTolerance, c.outside);
    EXPECT_EQ(FormatFlowDeviation(check->DeviationPercent, ","), c.shown);
}

// Deviation is (FLOWAVG - QSET) / QSET * 100: (4.29 - 5.00) / 5.00 * 100 = -14.2. The tolerance
// bound is inclusive, so 5.0 is inside and 5.2 is outside. The text has one decimal and a plus on
// positive values, and -0.01 rounds to an unsigned "0,0". A missing, zero, negative or unreadable
// QSET, or an unreadable FLOWAVG, gives no check. A zero FLOWAVG is a real -100.
INSTANTIATE_TEST_SUITE_P(
    Flows, FlowCheck,
    testing::Values(
        FlowCase{"SampleSummaryLowFlow", {"QSET=5.00", "FLOWAVG=4.29"}, -14.2, true, "-14,2"},
        FlowCase{"SlightlyHigh", {"QSET=5.00", "FLOWAVG=5.20"}, 4.0, false, "+4,0"},
        FlowCase{"ExactlyFivePerCentHigh", {"QSET=5.00", "FLOWAVG=5.25"}, 5.0, false, "+5,0"},
        FlowCase{"ExactlyFivePerCentLow", {"QSET=16.67", "FLOWAVG=15.8365"}, -5.0, false, "-5,0"},
        FlowCase{"JustOverFive", {"QSET=5.00", "FLOWAVG=5.26"}, 5.2, true, "+5,2"},
        FlowCase{"OnTheSetFlow", {"QSET=10.0", "FLOWAVG=10.0"}, 0.0, false, "0,0"},
        FlowCase{"TinyDeviationShowsNoSign", {"QSET=10.0", "FLOWAVG=9.999"}, 0.0, false, "0,0"},
        FlowCase{"DecimalCommaAndBlanks", {"QSET= 5,00 ", "FLOWAVG=4,29"}, -14.2, true, "-14,2"},
        FlowCase{"FirstLineOfAKeyWins", {"QSET=5", "FLOWAVG=5", "FLOWAVG=1"}, 0.0, false, "0,0"},
        FlowCase{"NoSetFlow", {"FLOWAVG=4.29"}, std::nullopt, false, ""},
        FlowCase{"NoAverageFlow", {"QSET=5.00"}, std::nullopt, false, ""},
        FlowCase{"ZeroSetFlow", {"QSET=0", "FLOWAVG=4.29"}, std::nullopt, false, ""},
        FlowCase{"NegativeSetFlow", {"QSET=-5", "FLOWAVG=4.29"}, std::nullopt, false, ""},
        FlowCase{"UnreadableSetFlow", {"QSET=5 Lpm", "FLOWAVG=4.29"}, std::nullopt, false, ""},
        FlowCase{"UnreadableAverage", {"QSET=5.00", "FLOWAVG=---"}, std::nullopt, false, ""},
        FlowCase{"EmptyValues", {"QSET=", "FLOWAVG="}, std::nullopt, false, ""},
        FlowCase{"ZeroAverageIsAFigure", {"QSET=5.00", "FLOWAVG=0"}, -100.0, true, "-100,0"}),
    [](const testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

TEST(FlowCheck, ToleranceComesFromTheCaller) {
    const JobRecord record({"QSET=5.00", "FLOWAVG=5.20"});
    EXPECT_FALSE(ComputeFlowCheck(record, 5.0, ".")->OutsideTolerance);
    EXPECT_TRUE(ComputeFlowCheck(record, 3.5, ".")->OutsideTolerance);
    // The deviation here is 4.0, so a tolerance of 4.0 is not exceeded, while 3.5 is.
    // FormatTolerance drops a zero fraction, so 5.0 is written as "5".
    EXPECT_FALSE(ComputeFlowCheck(record, 4.0, ".")->OutsideTolerance) << "4.0 is within 4";
    EXPECT_EQ(FormatTolerance(5.0, ","), "5");
    EXPECT_EQ(FormatTolerance(2.5, ","), "2,5");
}
