// Jobs as one CSV table for spreadsheets and laboratory systems: one row per job, every record
// key a column, plus the weight gain, the concentrations and the flow check worked out as the
// job window works them out. RFC 4180: fields separated by commas, quoted when they hold a
// comma, a quote or a line break, quotes doubled, rows ended by CR LF. Text is UTF-8: record
// keys and values are converted from Windows-1252, JOBFILE and JOBDIR give the file's real
// name (JobFileNameUtf8, JobDirUtf8).
//
// Columns, in this order:
//  1. the known keys, always present: JOBFILE, JOBDIR, NAME, MODEL, VERSION, SN, DOWNLOADED,
//     PUMPTIME, M3A, M3S, ET, QSET, TEMPMIN, TEMPMAX, TEMPAVG, BPMIN, BPMAX, BPAVG, FLOWAVG,
//     STARTDATE, STARTTIME, STOPDATE, STOPTIME, CODE, JOBCODE, SITENAME, STATIONCODE,
//     OPERATORS, USER1, USER2, FILTERID, FINALWT, INITIALWT;
//  2. the computed values: DELTAWT (mg), ACTCONC and STDCONC (µg/m³; empty when the volume
//     is missing, zero or unreadable), FLOWDEV (per cent, signed, one decimal; empty when
//     either flow is missing or unreadable), FLOWCHECK ("outside tolerance",
//     "within tolerance", or empty with FLOWDEV), Amendments (how many amendments the job's
//     history records, JobHistory.h), Last amended (the time of the last one, ISO 8601,
//     empty when there is none) and Changed outside (TrailCheckText: empty when the history
//     checks out, else "yes" and the fields named);
//  3. every other key (the NOTE lines among them), in order of first appearance.
// Keys are upper-cased; a key's cell holds its first line's value as it stands, empty when
// the job has none. Computed numbers are written with a decimal point; stored weights keep
// the separator they were saved with.
//
// The computed columns' names are reserved, so that a reader mapping columns by name always
// finds the computed values: a record key named like one, in any letter case, goes out with
// "_RECORD" appended (a key "deltawt" becomes the column DELTAWT_RECORD). A key that already
// reads like such a name gains one more (DELTAWT_RECORD becomes DELTAWT_RECORD_RECORD), so
// column names are always unique.
#pragma once

#include "JobRecord.h"

#include <string>
#include <string_view>
#include <vector>

// The suffix of a record key renamed because a computed column holds its name.
inline constexpr std::string_view kRecordKeySuffix = "_RECORD";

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

// One field as RFC 4180 writes it.
std::string CsvField(std::string_view text);
