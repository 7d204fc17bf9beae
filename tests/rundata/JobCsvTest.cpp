#include "CsvText.h"
#include "JobCsv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
std::string cell(const std::vector<std::vector<std::string>>& rows, size_t row,
                 const std::string& column) {
    const auto& header = rows.at(0);
    const auto at = std::find(header.begin(), header.end(), column);
    EXPECT_NE(at, header.end()) << column;
    return at == header.end() ? "" : rows.at(row).at(size_t(at - header.begin()));
}

const std::vector<std::string> kSummary = {"NAME=VRX TEST Air Sampling System",
                                           "MODEL=TEST",
                                           "VERSION=1.2.01",
                                           "SN=00099",
                                           "DOWNLOADED=2009 21 JAN  18:15:54",
                                           "PUMPTIME=0062:58",
                                           "M3A=24.0",
                                           "M3S=23.5",
                                           "ET=0000:00",
                                           "QSET=5.00",
                                           "FLOWAVG=4.29",
                                           "FINALWT=1.250",
                                           "INITIALWT=1.000",
                                           "JOBFILE=JOB0901210001.VLA",
                                           "JOBDIR=/data/JOBS/"};
} // namespace

TEST(JobCsv, FixedColumnsThenComputedThenOthersInOrderOfFirstAppearance) {
    JobRecord first(kSummary);
    first.Append("NOTE0=a");
    first.Append("Extra=1");
    JobRecord second({"note1=b", "NAME=x", "extra=2", "ZZ=z", "no key here"});
    const auto columns = JobCsvColumns({first, second});
    ASSERT_EQ(columns.size(), 33u + 5u + 4u);
    EXPECT_EQ(columns[0], "JOBFILE");
    EXPECT_EQ(columns[2], "NAME");
    EXPECT_EQ(columns[32], "INITIALWT");
    EXPECT_EQ(std::vector<std::string>(columns.begin() + 33, columns.begin() + 38),
              (std::vector<std::string>{"DELTAWT", "ACTCONC", "STDCONC", "FLOWDEV", "FLOWCHECK"}));
    EXPECT_EQ(std::vector<std::string>(columns.begin() + 38, columns.end()),
              (std::vector<std::string>{"NOTE0", "EXTRA", "NOTE1", "ZZ"}));
}

TEST(JobCsv, ValuesComputedValuesAndFlowCheckCellByCell) {
    JobRecord comma(kSummary);
    comma.SetJobValue("FINALWT", "1,250");
    comma.SetJobValue("INITIALWT", "1,000");
    JobRecord noM3S(kSummary);
    noM3S.Delete(size_t(noM3S.FindJobKey("M3S")));
    noM3S.SetJobValue("FLOWAVG", "5.20");
    JobRecord noFlow(kSummary);
    noFlow.SetJobValue("QSET", "");
    noFlow.SetJobValue("M3A", "0");
    const auto rows = ParseCsv(JobsToCsv({JobRecord(kSummary), comma, noM3S, noFlow}, 5.0, "."));
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), rows[0].size());

    EXPECT_EQ(cell(rows, 1, "DOWNLOADED"), "2009 21 JAN  18:15:54");
    EXPECT_EQ(cell(rows, 1, "M3S"), "23.5");
    EXPECT_EQ(cell(rows, 1, "JOBCODE"), "");
    EXPECT_EQ(cell(rows, 1, "DELTAWT"), "0.250");
    EXPECT_EQ(cell(rows, 1, "ACTCONC"), "10.417");
    EXPECT_EQ(cell(rows, 1, "STDCONC"), "10.638");
    EXPECT_EQ(cell(rows, 1, "FLOWDEV"), "-14.2");
    EXPECT_EQ(cell(rows, 1, "FLOWCHECK"), "outside tolerance");

    EXPECT_EQ(cell(rows, 2, "FINALWT"), "1,250") << "as the file holds it";
    EXPECT_EQ(cell(rows, 2, "DELTAWT"), "0.250") << "a decimal comma weight is read";
    EXPECT_EQ(cell(rows, 2, "ACTCONC"), "10.417");

    EXPECT_EQ(cell(rows, 3, "M3S"), "");
    EXPECT_EQ(cell(rows, 3, "STDCONC"), "");
    EXPECT_EQ(cell(rows, 3, "ACTCONC"), "10.417");
    EXPECT_EQ(cell(rows, 3, "FLOWDEV"), "+4.0");
    EXPECT_EQ(cell(rows, 3, "FLOWCHECK"), "within tolerance");

    EXPECT_EQ(cell(rows, 4, "ACTCONC"), "") << "zero volume";
    EXPECT_EQ(cell(rows, 4, "FLOWDEV"), "");
    EXPECT_EQ(cell(rows, 4, "FLOWCHECK"), "");
}

TEST(JobCsv, DecimalCommaLocaleWritesComputedNumbersWithAPoint) {
    JobRecord job(kSummary);
    job.SetJobValue("FINALWT", "1,250");
    job.SetJobValue("INITIALWT", "1,000");
    const auto rows = ParseCsv(JobsToCsv({job}, 5.0, ","));
    EXPECT_EQ(cell(rows, 1, "DELTAWT"), "0.250");
    EXPECT_EQ(cell(rows, 1, "ACTCONC"), "10.417");
    EXPECT_EQ(cell(rows, 1, "FLOWDEV"), "-14.2");
}

TEST(JobCsv, QuotesFieldsAndWritesUtf8) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {{"plain", "plain"},
                 {"a,b", "\"a,b\""},
                 {"say \"hi\"", "\"say \"\"hi\"\"\""},
                 {"two\r\nlines", "\"two\r\nlines\""},
                 {"", ""},
                 {" spaced ", " spaced "}};
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(c.text), c.field) << c.text;

    const std::string csv =
        JobsToCsv({JobRecord({"OPERATORS=Jos\xE9, Ann", "NOTE0=5 \xB5g"})}, 5.0, ".");
    const auto rows = ParseCsv(csv);
    EXPECT_EQ(cell(rows, 1, "OPERATORS"), "Jos\xC3\xA9, Ann");
    EXPECT_EQ(cell(rows, 1, "NOTE0"), "5 \xC2\xB5g");
    EXPECT_NE(csv.find("\"Jos\xC3\xA9, Ann\""), std::string::npos);
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
}
