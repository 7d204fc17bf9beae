/*
 * Checks the CSV export of job records: which columns appear and in what order, how stored values
 * are normalised, the concentrations, flow deviation and ISO times derived from them, field
 * quoting, UTF-8 output and the spreadsheet flavour. Each test builds JobRecord objects and passes
 * them to JobsToCsv or JobCsvColumns with a flow tolerance of 5.0 and a decimal separator. It then
 * parses the text back with ParseCsv and looks cells up by header name through the cell helper.
 * Most records start from kSummary and change single keys with SetJobValue, Append or Delete.
 */
#include "JobCsv.h"
#include "CsvText.h"
#include "JobFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace {
// Looks a value up by column name rather than by position, so the tests do not depend on where a
// column sits; row 0 is the header. A missing column fails the test through EXPECT_NE and yields
// an empty string instead of indexing past the header. A missing row or a short row still throws
// from at().
std::string cell(const std::vector<std::vector<std::string>>& rows, size_t row,
                 const std::string& column) {
    const auto& header = rows.at(0);
    const auto at = std::find(header.begin(), header.end(), column);
    EXPECT_NE(at, header.end()) << column;
    return at == header.end() ? "" : rows.at(row).at(size_t(at - header.begin()));
}

// A complete summary as a record holds it. Its weights, volumes and flows drive the worked numbers
// below: a weight gain of 1.250 - 1.000 = 0.250, and a set flow of 5.00 against an average of
// 4.29.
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
    // Keys from every record are merged. The second record's NAME reuses the fixed column, Extra
    // and extra fold into one upper-case EXTRA column placed where first seen, and the line
    // without '=' adds none. That gives 4 further columns after the 36 fixed and 8 computed ones.
    const auto columns = JobCsvColumns({first, second});
    ASSERT_EQ(columns.size(), 36u + 8u + 4u);
    EXPECT_EQ(columns[0], "JOBFILE");
    EXPECT_EQ(columns[2], "NAME");
    // Each date or time column is followed directly by its ISO 8601 companion.
    EXPECT_EQ(std::vector<std::string>(columns.begin() + 6, columns.begin() + 8),
              (std::vector<std::string>{"DOWNLOADED", "DOWNLOADED_ISO"}));
    EXPECT_EQ(std::vector<std::string>(columns.begin() + 20, columns.begin() + 26),
              (std::vector<std::string>{"STARTDATE", "STARTTIME", "START_ISO", "STOPDATE",
                                        "STOPTIME", "STOP_ISO"}));
    EXPECT_EQ(columns[35], "INITIALWT");
    // The computed columns follow the last fixed column, with the history columns closing them.
    EXPECT_EQ(std::vector<std::string>(columns.begin() + 36, columns.begin() + 44),
              (std::vector<std::string>{"DELTAWT", "ACTCONC", "STDCONC", "FLOWDEV", "FLOWCHECK",
                                        "Amendments", "Last amended", "Changed outside"}));
    // Record keys come last, upper-cased, in the order the records first show them.
    EXPECT_EQ(std::vector<std::string>(columns.begin() + 44, columns.end()),
              (std::vector<std::string>{"NOTE0", "EXTRA", "NOTE1", "ZZ"}));
}

TEST(JobCsv, ValuesComputedValuesAndFlowCheckCellByCell) {
    // The four rows cover a complete summary; weights written with a decimal comma; a record
    // without M3S and with a flow above the set point; and one with no set flow and zero volume.
    JobRecord comma(kSummary);
    comma.SetJobValue("FINALWT", "1,250");
    comma.SetJobValue("INITIALWT", "1,000");
    JobRecord noM3S(kSummary);
    // FindJobKey gives a negative number for a missing key; M3S is in kSummary, so the cast holds
    // a real index here.
    noM3S.Delete(size_t(noM3S.FindJobKey("M3S")));
    noM3S.SetJobValue("FLOWAVG", "5.20");
    JobRecord noFlow(kSummary);
    noFlow.SetJobValue("QSET", "");
    noFlow.SetJobValue("M3A", "0");
    // Uses a tolerance of 5.0 percent and a point separator; every row must have as many cells as
    // the header.
    const auto rows = ParseCsv(JobsToCsv({JobRecord(kSummary), comma, noM3S, noFlow}, 5.0, "."));
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), rows[0].size());

    EXPECT_EQ(cell(rows, 1, "DOWNLOADED"), "2009 21 JAN  18:15:54");
    EXPECT_EQ(cell(rows, 1, "M3S"), "23.5");
    EXPECT_EQ(cell(rows, 1, "JOBCODE"), "");
    // The expected numbers match these sums: DELTAWT 1.250 - 1.000 = 0.250; ACTCONC 0.250 * 1000 /
    // 24.0 = 10.417 with M3A; STDCONC 0.250 * 1000 / 23.5 = 10.638 with M3S; FLOWDEV (4.29 - 5.00)
    // / 5.00 * 100 = -14.2, which is beyond the 5.0 tolerance.
    EXPECT_EQ(cell(rows, 1, "DELTAWT"), "0.250");
    EXPECT_EQ(cell(rows, 1, "ACTCONC"), "10.417");
    EXPECT_EQ(cell(rows, 1, "STDCONC"), "10.638");
    EXPECT_EQ(cell(rows, 1, "FLOWDEV"), "-14.2");
    EXPECT_EQ(cell(rows, 1, "FLOWCHECK"), "outside tolerance");

    EXPECT_EQ(cell(rows, 2, "FINALWT"), "1.250") << "with a point, whatever the file holds";
    EXPECT_EQ(cell(rows, 2, "DELTAWT"), "0.250") << "a decimal comma weight is read";
    EXPECT_EQ(cell(rows, 2, "ACTCONC"), "10.417");

    // Without M3S the standard concentration is blank, while ACTCONC, which uses M3A, still
    // appears. FLOWDEV is (5.20 - 5.00) / 5.00 * 100 = +4.0, inside the 5.0 tolerance and written
    // with an explicit sign.
    EXPECT_EQ(cell(rows, 3, "M3S"), "");
    EXPECT_EQ(cell(rows, 3, "STDCONC"), "");
    EXPECT_EQ(cell(rows, 3, "ACTCONC"), "10.417");
    EXPECT_EQ(cell(rows, 3, "FLOWDEV"), "+4.0");
    EXPECT_EQ(cell(rows, 3, "FLOWCHECK"), "within tolerance");

    // An empty QSET leaves no flow deviation or check, and M3A of 0 leaves ACTCONC blank instead
    // of dividing by zero.
    EXPECT_EQ(cell(rows, 4, "ACTCONC"), "") << "zero volume";
    EXPECT_EQ(cell(rows, 4, "FLOWDEV"), "");
    EXPECT_EQ(cell(rows, 4, "FLOWCHECK"), "");
}

TEST(JobCsv, DecimalCommaLocaleWritesComputedNumbersWithAPoint) {
    JobRecord job(kSummary);
    job.SetJobValue("FINALWT", "1,250");
    job.SetJobValue("INITIALWT", "1,000");
    // A comma as the decimal separator changes how stored numbers are read, not how computed ones
    // are written: the results equal the point-separated run above.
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
    // CsvField quotes a field only when it holds a comma, a quote or a line break, and doubles
    // inner quotes; empty and space-padded text goes out as it is.
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(c.text), c.field) << c.text;

    // Values held as Windows-1252 bytes come out as UTF-8. The comma in OPERATORS makes its field
    // quoted, and each row ends in CR LF.
    const std::string csv =
        JobsToCsv({JobRecord({"OPERATORS=Jos\xE9, Ann", "NOTE0=5 \xB5g"})}, 5.0, ".");
    const auto rows = ParseCsv(csv);
    EXPECT_EQ(cell(rows, 1, "OPERATORS"), "Jos\xC3\xA9, Ann");
    EXPECT_EQ(cell(rows, 1, "NOTE0"), "5 \xC2\xB5g");
    EXPECT_NE(csv.find("\"Jos\xC3\xA9, Ann\""), std::string::npos);
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
}

TEST(JobCsv, KeysNamedLikeComputedColumnsGoOutUnderTheirOwnUniqueNames) {
    JobRecord clash(kSummary);
    // Each line collides with a computed column in some letter case or through a _RECORD suffix,
    // except the last two, which only look as if they do.
    for (const char* line : {"DELTAWT=999", "flowcheck=foo", "DeltaWt_Record=r1",
                             "DELTAWT_RECORD_RECORD=r2", "FLOWDEV_RECORDX=kept", "ACTCONC_=kept"})
        clash.Append(line);
    // The expected cells show the rule: a key that equals a computed column name followed by any
    // number of _RECORD, in any letter case, goes out with one more _RECORD. DELTAWT becomes
    // DELTAWT_RECORD and DeltaWt_Record becomes DELTAWT_RECORD_RECORD, while FLOWDEV_RECORDX and
    // ACTCONC_ keep their names.
    const auto rows = ParseCsv(JobsToCsv({JobRecord(kSummary), clash}, 5.0, "."));
    const auto& header = rows.at(0);
    // No header name may repeat, so the computed DELTAWT and FLOWCHECK keep their single columns.
    EXPECT_EQ(std::set<std::string>(header.begin(), header.end()).size(), header.size());
    EXPECT_EQ(std::count(header.begin(), header.end(), "DELTAWT"), 1);
    EXPECT_EQ(std::count(header.begin(), header.end(), "FLOWCHECK"), 1);

    const struct {
        const char* column;
        const char* value;
    } cells[] = {{"DELTAWT", "0.250"},
                 {"FLOWCHECK", "outside tolerance"},
                 {"DELTAWT_RECORD", "999"},
                 {"FLOWCHECK_RECORD", "foo"},
                 {"DELTAWT_RECORD_RECORD", "r1"},
                 {"DELTAWT_RECORD_RECORD_RECORD", "r2"},
                 {"FLOWDEV_RECORDX", "kept"},
                 {"ACTCONC_", "kept"}};
    for (const auto& c : cells) {
        EXPECT_EQ(cell(rows, 2, c.column), c.value) << c.column;
        // Only the renamed and look-alike columns are checked in row 1: the plain job lacks those
        // keys, while the computed DELTAWT and FLOWCHECK do have values there.
        if (std::string_view(c.column).find('_') != std::string_view::npos) {
            EXPECT_EQ(cell(rows, 1, c.column), "") << c.column << " of a job without the key";
        }
    }
    EXPECT_EQ(cell(rows, 1, "DELTAWT"), "0.250");
}

TEST(JobCsv, KeyNamesAndRealFileNamesAreUtf8) {
    // JobRecordOfFile takes the file's bytes and its path, and JOBFILE and JOBDIR come from the
    // path, split after the last slash. The Windows-1252 key and value bytes go out as UTF-8, and
    // the UTF-8 path comes back as the same UTF-8 name and folder.
    JobRecord job = JobRecordOfFile("A\xF1O=2009\r\nNAME=Se\xF1or\r\n",
                                    "/lab/\xD0\xB4\xD0\xB0\xD0\xBD/\xCE\xA9job.VLA");
    const auto rows = ParseCsv(JobsToCsv({job}, 5.0, "."));
    EXPECT_EQ(cell(rows, 1, "A\xC3\xB1O"), "2009");
    EXPECT_EQ(cell(rows, 1, "NAME"), "Se\xC3\xB1or");
    EXPECT_EQ(cell(rows, 1, "JOBFILE"), "\xCE\xA9job.VLA");
    EXPECT_EQ(cell(rows, 1, "JOBDIR"), "/lab/\xD0\xB4\xD0\xB0\xD0\xBD/");

    // Once the record names another file, the stored name is the one that counts.
    job.SetJobValue("JOBFILE", "OTHER.VLA");
    const auto moved = ParseCsv(JobsToCsv({job}, 5.0, "."));
    EXPECT_EQ(cell(moved, 1, "JOBFILE"), "OTHER.VLA");
    EXPECT_EQ(cell(moved, 1, "JOBDIR"), "/lab/\xD0\xB4\xD0\xB0\xD0\xBD/");
}

TEST(JobCsv, SpreadsheetFlavourShowsFormulaTextAsTextAndKeepsNumbers) {
    const struct {
        const char* key;
        const char* value;
        const char* cell;
    } cases[] = {{"JOBCODE", "=1+2", "'=1+2"},
                 {"SITENAME", "+44 113", "'+44 113"},
                 {"OPERATORS", "-17", "'-17"},
                 {"USER1", "@SUM(A1)", "'@SUM(A1)"},
                 {"USER2", "\tx", "'\tx"},
                 {"NOTE0", "=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
                 {"NOTE1", "plain = text", "plain = text"},
                 {"FILTERID", "", ""},
                 {"TEMPMIN", "-5.2", "-5.2"},
                 {"TEMPMAX", "+7", "+7"},
                 {"TEMPAVG", "-1,5", "-1.5"},
                 {"BPMIN", "-=1", "'-=1"},
                 {"BPMAX", "=1", "'=1"},
                 {"M3A", "-", "'-"}};
    JobRecord job(kSummary);
    for (const auto& c : cases)
        job.SetJobValue(c.key, c.value);
    // A key beginning with @ checks that header names get the same treatment as cell text.
    job.SetJobValue("@CMD", "x");
    // The spreadsheet flavour starts with the UTF-8 byte order mark. It prefixes an apostrophe to
    // text beginning with =, +, -, @ or a tab, but leaves text that reads as a number, turning a
    // decimal comma into a point as with -1,5.
    const std::string csv = JobsToCsv({job}, 5.0, ".", CsvFlavour::Spreadsheet);
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));
    // The three mark bytes are dropped before parsing, so the first header name is found.
    const auto rows = ParseCsv(csv.substr(3));
    for (const auto& c : cases)
        EXPECT_EQ(cell(rows, 1, c.key), c.cell) << c.key;
    EXPECT_EQ(cell(rows, 1, "FLOWDEV"), "-14.2") << "a computed number stays a number";
    EXPECT_EQ(cell(rows, 1, "'@CMD"), "x") << "header names are text too";

    // The plain flavour has neither the mark nor the apostrophes.
    const std::string plain = JobsToCsv({job}, 5.0, ".");
    EXPECT_FALSE(plain.starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(cell(ParseCsv(plain), 1, "JOBCODE"), "=1+2") << "plain CSV keeps every text";
}

TEST(JobCsv, ColumnNamesAreUniqueInAnyLetterCase) {
    JobRecord clash(kSummary);
    for (const char* line : {"AMENDMENTS=3", "Last Amended=yesterday", "start_iso=x",
                             "Downloaded_ISO=y", "STOP_ISO_RECORD=z"})
        clash.Append(line);
    // The computed Amendments column is matched without regard to case, so a stored AMENDMENTS is
    // renamed; renamed names are upper-cased, as Last Amended shows.
    const auto rows = ParseCsv(JobsToCsv({clash}, 5.0, "."));
    std::set<std::string> folded;
    // Each name is upper-cased and inserted; a failed insert means two names differ only in letter
    // case.
    for (const std::string& name : rows.at(0)) {
        std::string upper = name;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(folded.insert(upper).second) << name << " twice in some letter case";
    }
    // The computed Amendments count is 0 because the record has no history, whatever its stored
    // AMENDMENTS line says.
    EXPECT_EQ(cell(rows, 1, "Amendments"), "0");
    EXPECT_EQ(cell(rows, 1, "AMENDMENTS_RECORD"), "3");
    EXPECT_EQ(cell(rows, 1, "LAST AMENDED_RECORD"), "yesterday");
    EXPECT_EQ(cell(rows, 1, "START_ISO_RECORD"), "x");
    EXPECT_EQ(cell(rows, 1, "DOWNLOADED_ISO_RECORD"), "y");
    EXPECT_EQ(cell(rows, 1, "STOP_ISO_RECORD_RECORD"), "z");
}

TEST(JobCsv, TimesInIso8601BesideTheUnitsText) {
    JobRecord job(kSummary);
    // Start and stop dates are stored as a two-digit year, the day and a month abbreviation;
    // together with a time they give a full ISO date and time.
    job.SetJobValue("STARTDATE", "09-20-JAN");
    job.SetJobValue("STARTTIME", "18:15:00");
    job.SetJobValue("STOPDATE", "09-21-JAN");
    job.SetJobValue("STOPTIME", "bad");
    // A DOWNLOADED text that is no date, and a day the month does not have, both leave their ISO
    // cells empty while the original text is still written.
    JobRecord unreadable({"DOWNLOADED=yesterday", "STARTDATE=09-30-FEB"});
    // A comma separator has no effect on the time columns.
    const auto rows = ParseCsv(JobsToCsv({job, unreadable}, 5.0, ","));
    EXPECT_EQ(cell(rows, 1, "DOWNLOADED"), "2009 21 JAN  18:15:54");
    EXPECT_EQ(cell(rows, 1, "DOWNLOADED_ISO"), "2009-01-21T18:15:54");
    EXPECT_EQ(cell(rows, 1, "START_ISO"), "2009-01-20T18:15:00");
    EXPECT_EQ(cell(rows, 1, "STOP_ISO"), "2009-01-21") << "a date alone without its time";
    EXPECT_EQ(cell(rows, 2, "DOWNLOADED"), "yesterday");
    EXPECT_EQ(cell(rows, 2, "DOWNLOADED_ISO"), "");
    EXPECT_EQ(cell(rows, 2, "START_ISO"), "");
}

TEST(JobCsv, EveryStoredNumberIsWrittenWithAPoint) {
    JobRecord job(kSummary);
    // Each line is split at its first '=' into key and value; the values carry decimal commas,
    // surrounding whitespace or no number at all.
    for (const char* line :
         {"M3A=24,0", "TEMPMIN=-5,5", "BPAVG= 101.3\t", "FINALWT=1,250\t", "QSET=n/a"})
        job.SetJobValue(std::string(line).substr(0, std::string(line).find('=')),
                        std::string(line).substr(std::string(line).find('=') + 1));
    // Both separators give the same output: stored numbers are trimmed and written with a point,
    // and DELTAWT is still computed from the comma-written FINALWT.
    for (const char* separator : {".", ","}) {
        const auto rows = ParseCsv(JobsToCsv({job}, 5.0, separator));
        EXPECT_EQ(cell(rows, 1, "M3A"), "24.0") << separator;
        EXPECT_EQ(cell(rows, 1, "TEMPMIN"), "-5.5") << separator;
        EXPECT_EQ(cell(rows, 1, "BPAVG"), "101.3") << separator;
        EXPECT_EQ(cell(rows, 1, "FINALWT"), "1.250") << separator;
        EXPECT_EQ(cell(rows, 1, "QSET"), "n/a") << "text that is no number stays";
        EXPECT_EQ(cell(rows, 1, "DELTAWT"), "0.250") << separator;
    }
}

// A job still awaiting either weight has no concentrations to export, as the library lists it:
// blank cells, not the weight gain of minus the initial weight.
TEST(JobCsv, ConcentrationsBlankWhileAWeightIsAwaited) {
    // Each case leaves a weight missing, zero or unreadable. The flow columns do not depend on the
    // weights, so FLOWDEV keeps its -14.2.
    const struct {
        const char* name;
        const char* finalWt;
        const char* initialWt;
    } cases[] = {{"final empty", "", "115912.698"},
                 {"initial zero", "1.250", "0.000"},
                 {"final not a number", "pending", "1.000"}};
    for (const auto& c : cases) {
        JobRecord job(kSummary);
        job.SetJobValue("FINALWT", c.finalWt);
        job.SetJobValue("INITIALWT", c.initialWt);
        const auto rows = ParseCsv(JobsToCsv({job}, 5.0, "."));
        for (const char* column : {"DELTAWT", "ACTCONC", "STDCONC"})
            EXPECT_EQ(cell(rows, 1, column), "") << c.name << " " << column;
        EXPECT_EQ(cell(rows, 1, "FLOWDEV"), "-14.2") << c.name;
    }
}
