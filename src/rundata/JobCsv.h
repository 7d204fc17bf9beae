// Jobs as one CSV table for spreadsheets and laboratory systems: the job table (JobTable.h,
// which says what its columns hold) written as RFC 4180: fields separated by commas, quoted
// when they hold a comma, a quote or a line break, quotes doubled, rows ended by CR LF, UTF-8.
#pragma once

#include "JobTable.h"

#include <string>
#include <string_view>
#include <vector>

enum class CsvFlavour {
    // Plain RFC 4180 for programs.
    Plain,
    // For opening in a spreadsheet: a UTF-8 byte-order mark first, so that the spreadsheet
    // reads UTF-8, and an apostrophe before every text cell that begins with "=", "+", "-",
    // "@", tab or CR, so that it shows the text and never runs it as a formula (job texts are
    // free and files are shared). Numbers in the numeric columns stay numbers.
    Spreadsheet,
};

// The header's names, in order (UTF-8).
std::vector<std::string> JobCsvColumns(const std::vector<JobRecord>& jobs);

// `separator` is the locale's decimal separator, which weights saved on this machine use;
// a point is read as well. `tolerancePercent` is the flow check's tolerance.
std::string JobsToCsv(const std::vector<JobRecord>& jobs, double tolerancePercent,
                      std::string_view separator, CsvFlavour flavour = CsvFlavour::Plain);

// The table as CSV.
std::string JobTableToCsv(const TJobTable& table, CsvFlavour flavour = CsvFlavour::Plain);

// One field as RFC 4180 writes it.
std::string CsvField(std::string_view text);
