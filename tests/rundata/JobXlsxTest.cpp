// The workbook export read back as a spreadsheet program reads it: openpyxl (Debian's
// python3-openpyxl) lists every cell with the type it was stored as, and LibreOffice, when
// installed, turns it back into CSV.
#include "JobXlsx.h"
#include "CsvText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Jobs whose texts a spreadsheet guessing types would change: leading zeros, a text that
// reads as a number, a date, a boolean and a time.
const std::vector<std::string> kTricky = {"NAME=VRX VELA Air Sampling System",
                                          "MODEL=VELA",
                                          "VERSION=2.10",
                                          "SN=00099",
                                          "DOWNLOADED=2009 21 JAN  18:15:54",
                                          "PUMPTIME=0062:58",
                                          "M3A=24.0",
                                          "M3S=24,0",
                                          "ET=0000:00",
                                          "QSET=16.7",
                                          "FLOWAVG=16.7",
                                          "TEMPMIN=-5,5",
                                          "STARTDATE=09-20-JAN",
                                          "STARTTIME=18:15:00",
                                          "STOPDATE=09-21-JAN",
                                          "STOPTIME=",
                                          "CODE=002",
                                          "JOBCODE=1E5",
                                          "SITENAME=1/2",
                                          "STATIONCODE=TRUE",
                                          "OPERATORS=12:30",
                                          "USER1==SUM(A1)",
                                          "FILTERID=0012345",
                                          "FINALWT=151,300\t",
                                          "INITIALWT=150.000",
                                          "NOTE0=two\tcells? no",
                                          "AMENDMENTS=7"};

// Runs the command through the shell and returns everything it printed on standard output, read
// 4096 bytes at a time until fread gives zero. A command that cannot be started gives an empty
// string, and the LibreOffice test treats that as "not installed". The unique_ptr has pclose as
// its deleter, so the pipe is closed, and the command waited for, on every return.
std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), n);
    return out;
}

// A new folder created by mkdtemp under the system temp directory. It is removed, with everything
// in it, when the object goes out of scope, so each test keeps its workbook, CSV and LibreOffice
// profile apart from other tests.
struct TempFolder {
    fs::path Path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "xlsx-test-XXXXXX").string();
        // mkdtemp overwrites the six X's inside the buffer it is given, so the pattern must be a
        // writable std::string passed through data().
        Path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
};

// The workbook of the jobs, saved in the folder.
fs::path writeWorkbook(const TempFolder& folder, const std::vector<JobRecord>& jobs) {
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function returning void.
    // On failure an empty file is still written, so readBack finds no cells and the caller's
    // ASSERT on empty cells stops the test.
    std::string error;
    const auto workbook = JobTableToXlsx(MakeJobTable(jobs, 5.0, "."), error);
    EXPECT_TRUE(workbook) << error;
    const fs::path file = folder.Path / "jobs.xlsx";
    // Binary mode writes the workbook's bytes unchanged.
    std::ofstream(file, std::ios::binary) << (workbook ? workbook->Bytes : std::string());
    return file;
}

// The column letters of a zero-based index: A, B, ..., Z, AA, ...
std::string columnLetters(size_t index) {
    std::string letters;
    // Counts in base 26 with digits 1 to 26 and no zero. For index 27, n = 28 gives 'B', then n =
    // 27 / 26 = 1 gives 'A', so the result is "AB". For index 25, n = 26 gives 'Z' and then n
    // becomes 0.
    for (size_t n = index + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}

// What readBack collects from the script's output. Facts holds one- or two-field lines by their
// first field, Cells holds cell references such as "B2", and Widths holds column letters.
struct SheetFacts {
    std::map<std::string, std::string> Facts;                         // sheet, freeze, filter
    std::map<std::string, std::pair<std::string, std::string>> Cells; // type, value
    std::map<std::string, double> Widths;
};

// Runs XLSX_CELLS_SCRIPT with XLSX_PYTHON on the file, which is single-quoted for the shell. Each
// output line is split at tabs and sorted by how many fields it has. Lines of any other shape are
// dropped.
SheetFacts readBack(const fs::path& file) {
    SheetFacts facts;
    std::istringstream lines(
        run(std::string(XLSX_PYTHON) + " " + XLSX_CELLS_SCRIPT + " '" + file.string() + "'"));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // A tab left inside a value would split it into extra fields, and the cell would then be
        // missing from Cells.
        if (fields.size() == 4 && fields[0] == "cell")
            facts.Cells[fields[1]] = {fields[2], fields[3]};
        else if (fields.size() == 3 && fields[0] == "width")
            facts.Widths[fields[1]] = std::stod(fields[2]);
        else if (fields.size() == 2)
            facts.Facts[fields[0]] = fields[1];
        else if (fields.size() == 1)
            facts.Facts[fields[0]] = "";
    }
    return facts;
}
} // namespace

TEST(JobXlsx, EveryCellReadsBackWithItsValueAndType) {
    TempFolder folder;
    const JobRecord tricky(kTricky);
    const JobRecord plain({"SN=1", "FINALWT=junk", "M3A=", "DOWNLOADED=soon"});
    // The table is built here as well, only to learn the column order and count that the workbook
    // uses.
    const TJobTable table = MakeJobTable({tricky, plain}, 5.0, ".");
    const SheetFacts sheet = readBack(writeWorkbook(folder, {tricky, plain}));
    // Stops here when openpyxl or the export gave nothing, before the .at() lookups below would
    // throw.
    ASSERT_FALSE(sheet.Cells.empty()) << "openpyxl read nothing";
    EXPECT_EQ(sheet.Facts.at("sheet"), "Jobs");
    EXPECT_EQ(sheet.Facts.at("freeze"), "A2");
    // The filter spans the header row and both job rows. With 30 columns, for example, it reads
    // "A1:AD3".
    EXPECT_EQ(sheet.Facts.at("filter"), "A1:" + columnLetters(table.Columns.size() - 1) + "3");

    // Expected type and value of each cell of the first job, by column name.
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"VERSION", {"text", "2.10"}},
        {"SN", {"text", "00099"}},
        {"DOWNLOADED", {"text", "2009 21 JAN  18:15:54"}},
        {"DOWNLOADED_ISO", {"date", "2009-01-21T18:15:54"}},
        {"PUMPTIME", {"text", "0062:58"}},
        {"M3A", {"number", "24.0"}},
        {"M3S", {"number", "24.0"}},
        {"TEMPMIN", {"number", "-5.5"}},
        {"START_ISO", {"date", "2009-01-20T18:15:00"}},
        {"STOP_ISO", {"date", "2009-01-21T00:00:00"}},
        {"CODE", {"text", "002"}},
        {"JOBCODE", {"text", "1E5"}},
        {"SITENAME", {"text", "1/2"}},
        {"STATIONCODE", {"text", "TRUE"}},
        {"OPERATORS", {"text", "12:30"}},
        {"USER1", {"text", "=SUM(A1)"}},
        {"FILTERID", {"text", "0012345"}},
        {"FINALWT", {"number", "151.3"}},
        {"INITIALWT", {"number", "150.0"}},
        {"DELTAWT", {"number", "1.3"}},
        {"ACTCONC", {"number", "54.167"}},
        {"FLOWDEV", {"number", "0.0"}},
        {"FLOWCHECK", {"text", "within tolerance"}},
        {"Amendments", {"number", "0.0"}},
        {"NOTE0", {"text", "two\\tcells? no"}},
        {"AMENDMENTS_RECORD", {"text", "7"}},
    };
    // Maps each column name to its index. It is filled in the same loop that checks every header
    // in row 1 is the name, stored as text.
    std::map<std::string, size_t> columnOf;
    for (size_t c = 0; c < table.Columns.size(); ++c) {
        columnOf[table.Columns[c].Name] = c;
        const auto header = sheet.Cells.find(columnLetters(c) + "1");
        // A column with no recorded width counts as 0, so the width check below fails for it.
        ASSERT_NE(header, sheet.Cells.end()) << table.Columns[c].Name;
        EXPECT_EQ(header->second, std::make_pair(std::string("text"), table.Columns[c].Name));
        // Every column is as wide as its header at least.
        EXPECT_GE(sheet.Widths.count(columnLetters(c)) ? sheet.Widths.at(columnLetters(c)) : 0,
                  double(table.Columns[c].Name.size()))
            << table.Columns[c].Name;
    }
    // Checks each expected cell in the first job's row, row 2. Numbers are compared after stod
    // within 1e-9, so "24" and "24.0" both match. Text must match exactly.
    for (const auto& [column, cell] : expected) {
        ASSERT_TRUE(columnOf.count(column)) << column;
        const std::string at = columnLetters(columnOf.at(column)) + "2";
        ASSERT_TRUE(sheet.Cells.count(at)) << column << " is empty";
        const auto& [type, value] = sheet.Cells.at(at);
        EXPECT_EQ(type, cell.first) << column;
        if (type == "number")
            EXPECT_NEAR(std::stod(value), std::stod(cell.second), 1e-9) << column;
        else
            EXPECT_EQ(value, cell.second) << column;
    }
    // The second job: a number column holding no number keeps its text; empty cells stay
    // empty, and a time stamp that does not read gives no date.
    const auto second = [&](const char* column) {
        // A cell the script did not list is reported as ("empty", "").
        const auto at = sheet.Cells.find(columnLetters(columnOf.at(column)) + "3");
        return at == sheet.Cells.end() ? std::make_pair(std::string("empty"), std::string())
                                       : at->second;
    };
    EXPECT_EQ(second("SN"), std::make_pair(std::string("text"), std::string("1")));
    EXPECT_EQ(second("FINALWT"), std::make_pair(std::string("text"), std::string("junk")));
    EXPECT_EQ(second("M3A").first, "empty");
    EXPECT_EQ(second("DOWNLOADED_ISO").first, "empty");
    EXPECT_EQ(second("ACTCONC").first, "empty");
}

TEST(JobXlsx, TextLongerThanACellHoldsIsCutAndCounted) {
    // The prefix names the key; the value itself is kXlsxCellCharacters + 10 characters long, so
    // exactly one cell overflows.
    const std::string longNote = "NOTE0=" + std::string(kXlsxCellCharacters + 10, 'n');
    std::string error;
    const auto workbook = JobTableToXlsx(MakeJobTable({JobRecord({longNote})}, 5.0, "."), error);
    ASSERT_TRUE(workbook) << error;
    EXPECT_EQ(workbook->CutCells, 1u);
}

// LibreOffice turns the workbook back into CSV with every identifier and text as it was.
TEST(JobXlsx, LibreOfficeRoundTripKeepsEveryIdentifier) {
    // `command -v` prints nothing when soffice is not on the PATH.
    if (run("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    TempFolder folder;
    const JobRecord tricky(kTricky);
    const fs::path file = writeWorkbook(folder, {tricky});
    // HOME points at the temp folder so that soffice makes its user profile there. The CSV lands
    // beside the workbook as jobs.csv.
    run("cd '" + folder.Path.string() + "' && HOME='" + folder.Path.string() +
        "' soffice --headless --convert-to csv:\"Text - txt - csv (StarCalc)\":44,34,76 "
        "jobs.xlsx >/dev/null 2>&1");
    std::ifstream in(folder.Path / "jobs.csv", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto rows = ParseCsv(text);
    // At least the header row and the job's row are needed. ParseCsv ends a row only at CR LF.
    ASSERT_GE(rows.size(), 2u) << text;
    // Finds the column in the header row and returns the job row's field. "(no column)" is
    // returned for a missing header, so the expectation fails and names the column.
    const auto cell = [&](const std::string& column) {
        const auto at = std::find(rows[0].begin(), rows[0].end(), column);
        return at == rows[0].end() ? std::string("(no column)")
                                   : rows[1].at(size_t(at - rows[0].begin()));
    };
    // Each exported text must equal the record's own text, so nothing may have been turned into a
    // number, date, boolean or formula.
    for (const char* column : {"VERSION", "SN", "CODE", "JOBCODE", "SITENAME", "STATIONCODE",
                               "OPERATORS", "USER1", "FILTERID", "DOWNLOADED", "PUMPTIME"})
        EXPECT_EQ(cell(column), tricky.GetJobValue(column)) << column;
}
