// Jobs as one table, the rows and columns that every export writes: the CSV (JobCsv.h) and
// the xlsx workbook (JobXlsx.h) take the same table, so that their columns and values agree.
// One row per job; every record key a column, plus the run's times in ISO 8601 and the
// weight gain, the concentrations and the flow check worked out as the job window works them
// out. Text is UTF-8: record keys and values are converted from Windows-1252, JOBFILE and
// JOBDIR give the file's real name (JobFileNameUtf8, JobDirUtf8).
//
// Columns, in this order:
//  1. the known keys, always present, with the times read from the unit's text beside it:
//     JOBFILE, JOBDIR, NAME, MODEL, VERSION, SN, DOWNLOADED, DOWNLOADED_ISO, PUMPTIME, M3A,
//     M3S, ET, QSET, TEMPMIN, TEMPMAX, TEMPAVG, BPMIN, BPMAX, BPAVG, FLOWAVG, STARTDATE,
//     STARTTIME, START_ISO, STOPDATE, STOPTIME, STOP_ISO, CODE, JOBCODE, SITENAME,
//     STATIONCODE, OPERATORS, USER1, USER2, FILTERID, FINALWT, INITIALWT. The ISO columns hold
//     "2009-01-21T18:15:54" (a date alone when the time does not read; empty when the date
//     does not), local time of the unit's clock;
//  2. the computed values: DELTAWT (mg), ACTCONC and STDCONC (µg/m³; empty when the volume
//     is missing, zero or unreadable), FLOWDEV (per cent, signed, one decimal; empty when
//     either flow is missing or unreadable), FLOWCHECK ("outside tolerance",
//     "within tolerance", or empty with FLOWDEV), Amendments (how many amendments the job's
//     history records, JobHistory.h), Last amended (the time of the last one, ISO 8601,
//     empty when there is none) and Changed outside (TrailCheckText: empty when the history
//     checks out, else "yes" and the fields named);
//  3. every other key (the NOTE lines among them), in order of first appearance.
// Keys are upper-cased; a key's cell holds its first line's value, empty when the job has
// none. Every number is written with a decimal point: a stored number (a weight, a volume, a
// flow, a temperature, a pressure) as stored with its separator made a point, whatever the
// locale that saved it (the job file keeps its own text); text in a number's column that is
// no number stays as it stands.
//
// Column names are unique in any letter case. The names of the computed and ISO columns are
// reserved, so that a reader mapping columns by name always finds them: a record key named
// like one, in any letter case, goes out with "_RECORD" appended (a key "deltawt" or
// "AMENDMENTS" becomes the column DELTAWT_RECORD or AMENDMENTS_RECORD). A key that already
// reads like such a name gains one more (DELTAWT_RECORD becomes DELTAWT_RECORD_RECORD).
#pragma once

#include "JobRecord.h"
#include "UnitTime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The suffix of a record key renamed because a computed column holds its name.
inline constexpr std::string_view kRecordKeySuffix = "_RECORD";

// What a column holds: identifiers and free text, numbers, or the run's times.
enum class TJobCellKind { Text, Number, DateTime };

struct TJobCell {
    std::string Text;                  // as the CSV writes it, UTF-8
    std::optional<double> Number;      // a number column's value, when its text is one
    std::optional<TUnitDateTime> When; // a time column's value, when the unit's text reads
};

struct TJobTableColumn {
    std::string Name; // UTF-8
    TJobCellKind Kind;
};

struct TJobTable {
    std::vector<TJobTableColumn> Columns;
    std::vector<std::vector<TJobCell>> Rows; // one cell per column
};

// `separator` is the locale's decimal separator, which weights saved on this machine use;
// a point and a comma are read as well. `tolerancePercent` is the flow check's tolerance.
TJobTable MakeJobTable(const std::vector<JobRecord>& jobs, double tolerancePercent,
                       std::string_view separator);

// The header's names, in order (UTF-8).
std::vector<std::string> JobTableColumnNames(const std::vector<JobRecord>& jobs);
