/*
 * Checks how stored texts are read: numbers with either decimal separator, unit dates and time
 * stamps turned into ISO text, and the rule that writes a job's entries back into its record. Each
 * number case goes through three readers, which must agree: ReadStoredNumber,
 * StoredNumberWithPoint and StoredJobNumber. Date and stamp cases are compared as optional ISO
 * strings through isoOf. The JobSaveRule tests check cutting, reformatting with the locale's
 * separator, and 0 for missing numbers.
 */
#include "StoredNumber.h"
#include "JobSaveRule.h"
#include "UnitTime.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
// A value of nullopt means the text is not a number. withPoint is the text with a comma replaced
// by a point, as in "12,345" becoming "12.345". The exponent form keeps its text.
struct StoredCase {
    const char* name;
    const char* text;
    const char* separator;
    std::optional<double> value;
    std::optional<std::string> withPoint;
};

class StoredNumberForms : public testing::TestWithParam<StoredCase> {};
} // namespace

TEST_P(StoredNumberForms, ReadAndWrittenWithAPoint) {
    const StoredCase& c = GetParam();
    EXPECT_EQ(ReadStoredNumber(c.text, c.separator), c.value);
    EXPECT_EQ(StoredNumberWithPoint(c.text, c.separator), c.withPoint);
    // The text is placed in a record as FINALWT and read back with the key "finalwt", so the
    // lower-case key must still find it.
    EXPECT_EQ(
        StoredJobNumber(JobRecord({std::string("FINALWT=") + c.text}), "finalwt", c.separator),
        c.value);
}

// A comma or a point is read as the decimal mark under either separator. Text holding both, such
// as "1.234,5", is refused, and so are quotes and trailing junk.
INSTANTIATE_TEST_SUITE_P(
    , StoredNumberForms,
    testing::Values(StoredCase{"Plain", "151.300", ".", 151.3, "151.300"},
                    StoredCase{"TabAfter", "151.300\t", ".", 151.3, "151.300"},
                    StoredCase{"BlanksAround", "  151.300  ", ".", 151.3, "151.300"},
                    StoredCase{"DecimalCommaUnderPoint", "12,345", ".", 12.345, "12.345"},
                    StoredCase{"DecimalCommaUnderComma", "12,345", ",", 12.345, "12.345"},
                    StoredCase{"PointUnderComma", "12.345", ",", 12.345, "12.345"},
                    StoredCase{"Quoted", "\"12.3\"", ".", std::nullopt, std::nullopt},
                    StoredCase{"Blank", "", ".", std::nullopt, std::nullopt},
                    StoredCase{"OnlyBlanks", " \t ", ".", std::nullopt, std::nullopt},
                    StoredCase{"Zero", "0.000", ".", 0.0, "0.000"},
                    StoredCase{"Junk", "12abc", ".", std::nullopt, std::nullopt},
                    StoredCase{"TwoSeparators", "1.234,5", ",", std::nullopt, std::nullopt},
                    StoredCase{"Negative", "-5,2", ".", -5.2, "-5.2"},
                    StoredCase{"Exponent", "1E5", ".", 100000.0, "1E5"}),
    [](const testing::TestParamInfo<StoredCase>& info) { return info.param.name; });

namespace {
// date is year-day-month, as in "09-21-JAN". A missing or unreadable time gives the date alone,
// and a date that cannot be read gives nullopt.
struct DateCase {
    const char* name;
    const char* date;
    const char* time;
    std::optional<std::string> iso;
};
class UnitDates : public testing::TestWithParam<DateCase> {};

struct StampCase {
    const char* name;
    const char* text;
    std::optional<std::string> iso;
};
class UnitTimeStamps : public testing::TestWithParam<StampCase> {};

// Turns a missing date into nullopt, so failures print ISO text rather than a struct.
std::optional<std::string> isoOf(const std::optional<TUnitDateTime>& when) {
    return when ? std::optional(IsoText(*when)) : std::nullopt;
}
} // namespace

TEST_P(UnitDates, ReadAsTheUnitWritesThem) {
    EXPECT_EQ(isoOf(ReadUnitDate(GetParam().date, GetParam().time)), GetParam().iso);
}

// The two-digit year 08 becomes 2008, which makes 08-29-FEB valid while 09-29-FEB is not. A
// four-digit year is refused.
INSTANTIATE_TEST_SUITE_P(
    , UnitDates,
    testing::Values(DateCase{"DateAndTime", "09-21-JAN", "18:15:54", "2009-01-21T18:15:54"},
                    DateCase{"LowerCaseMonth", "09-21-jan", "06:00:00", "2009-01-21T06:00:00"},
                    DateCase{"OneDigitDay", "10-5-DEC", "23:59:59", "2010-12-05T23:59:59"},
                    DateCase{"TabAfterBoth", "09-21-JAN\t", "18:15:54\t", "2009-01-21T18:15:54"},
                    DateCase{"TimeMissing", "09-21-JAN", "", "2009-01-21"},
                    DateCase{"TimeUnreadable", "09-21-JAN", "25:00:00", "2009-01-21"},
                    DateCase{"LeapDay", "08-29-FEB", "00:00:00", "2008-02-29T00:00:00"},
                    DateCase{"NoLeapDay", "09-29-FEB", "00:00:00", std::nullopt},
                    DateCase{"DayPastMonth", "09-31-APR", "", std::nullopt},
                    DateCase{"UnknownMonth", "09-21-JAX", "", std::nullopt},
                    DateCase{"FourDigitYear", "2009-21-JAN", "", std::nullopt},
                    DateCase{"Blank", "", "18:15:54", std::nullopt}),
    [](const testing::TestParamInfo<DateCase>& info) { return info.param.name; });

TEST_P(UnitTimeStamps, ReadAsTheUnitWritesThem) {
    EXPECT_EQ(isoOf(ReadUnitTimeStamp(GetParam().text)), GetParam().iso);
}

// A stamp needs year, day, month and a full HH:MM:SS time, with nothing after. Case and tabs do
// not matter.
INSTANTIATE_TEST_SUITE_P(
    , UnitTimeStamps,
    testing::Values(StampCase{"AsWritten", "2009 21 JAN  18:15:54", "2009-01-21T18:15:54"},
                    StampCase{"TabsAndBlanks", "2009\t21 jan 18:15:54\t", "2009-01-21T18:15:54"},
                    StampCase{"NoTime", "2009 21 JAN", std::nullopt},
                    StampCase{"BadTime", "2009 21 JAN 18:15", std::nullopt},
                    StampCase{"BadDay", "2009 32 JAN 18:15:54", std::nullopt},
                    StampCase{"Extra", "2009 21 JAN 18:15:54 X", std::nullopt},
                    StampCase{"Blank", "", std::nullopt}),
    [](const testing::TestParamInfo<StampCase>& info) { return info.param.name; });

// The unedited entries cut JOBCODE to kJobTextLength and FILTERID to nine characters. FINALWT is
// rewritten with three decimals after ",", INITIALWT's junk becomes 0,000, and NAME is left alone.
TEST(JobSaveRule, UneditedJobIsStoredAsTheWindowStoresIt) {
    JobRecord job({"NAME=x", "JOBCODE=" + std::string(60, 'j'), "SITENAME=North yard",
                   "FILTERID=0123456789AB", "FINALWT=151.3\t", "INITIALWT=junk", "USER1="});
    StoreJobEntries(job, UneditedJobEntries(job), ",");
    EXPECT_EQ(job.GetJobValue("JOBCODE"), std::string(kJobTextLength, 'j'));
    EXPECT_EQ(job.GetJobValue("SITENAME"), "North yard");
    EXPECT_EQ(job.GetJobValue("FILTERID"), "012345678");
    EXPECT_EQ(job.GetJobValue("FINALWT"), "151,300") << "in the locale's separator";
    EXPECT_EQ(job.GetJobValue("INITIALWT"), "0,000") << "no number is stored as 0";
    EXPECT_EQ(job.GetJobValue("NAME"), "x");
}

TEST(JobSaveRule, EntriesReplaceTheRecordsTexts) {
    JobRecord job({"JOBCODE=old", "FINALWT=1.000"});
    // The second and third members supply FINALWT and INITIALWT here. "2.5" is stored as 2.500,
    // and the empty text as 0.000.
    const TJobEntries entries{
        [](std::string_view key) { return key == "JOBCODE" ? std::string("new") : std::string(); },
        "2.5", ""};
    StoreJobEntries(job, entries, ".");
    EXPECT_EQ(job.GetJobValue("JOBCODE"), "new");
    EXPECT_EQ(job.GetJobValue("FINALWT"), "2.500");
    EXPECT_EQ(job.GetJobValue("INITIALWT"), "0.000");
}
