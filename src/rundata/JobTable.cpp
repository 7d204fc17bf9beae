/*
 * Builds the export table of jobs. otherKeyColumns scans every job for keys outside the fixed
 * list, and columnsOf puts the fixed columns before them. MakeJobTable then fills one row per job
 * in that column order. For each row, figuresOf works out the concentrations and the flow check
 * once, and each fixed column either reads its key through knownCell or calls its cell function on
 * those figures. The fixed column table alone sets the column order, the kinds and the names that
 * isReserved protects.
 */
#include "JobTable.h"

#include "Concentration.h"
#include "Cp1252.h"
#include "JobFile.h"
#include "JobHistory.h"
#include "NumberText.h"
#include "StoredNumber.h"
#include "StrngLib.h"

#include <set>

namespace {
// What a job's cells are worked out from, once per row.
struct JobFigures {
    // A reference, so the figures are used only while the row's record exists, within one row's
    // loop.
    const JobRecord& Job;
    TConcentrations Concentrations;
    std::optional<TFlowCheck> Flow;
    std::string_view Separator;
};

// A value as the job window shows it, written with a decimal point; a concentration the
// window shows as "ERR" or "N/A" has no number to give.
TJobCell computedNumber(std::string text, std::string_view separator) {
    // These two markers give a wholly empty cell, with neither text nor number.
    if (text == "ERR" || text == "N/A")
        return {};
    // Only the first separator becomes a point: with the separator ",", the text "12,345" becomes
    // "12.345" and reads as 12.345.
    if (const size_t at = text.find(separator); at != std::string::npos)
        text.replace(at, separator.size(), ".");
    TJobCell cell{text, ParseLocaleNumber(text, "."), std::nullopt};
    return cell;
}

TJobCell textCell(std::string text) {
    return {std::move(text), std::nullopt, std::nullopt};
}

TJobCell timeCell(const std::optional<TUnitDateTime>& when) {
    // With no time, the cell gets an empty text and no When, so an unreadable time leaves it
    // blank.
    return {when ? IsoText(*when) : std::string(), std::nullopt, when};
}

// The columns the table always has, in order. A column without a cell function holds the
// record's key of its name; one with a function is worked out, and its name is reserved.
const struct FixedColumn {
    const char* name;
    TJobCellKind kind;
    // A null function means the cell is the record's value under the column's name; a non-null one
    // marks a computed column, whose name isReserved protects.
    TJobCell (*cell)(const JobFigures&);
} kFixedColumns[] = {
    {"JOBFILE", TJobCellKind::Text, nullptr},
    {"JOBDIR", TJobCellKind::Text, nullptr},
    {"NAME", TJobCellKind::Text, nullptr},
    {"MODEL", TJobCellKind::Text, nullptr},
    {"VERSION", TJobCellKind::Text, nullptr},
    {"SN", TJobCellKind::Text, nullptr},
    {"DOWNLOADED", TJobCellKind::Text, nullptr},
    {"DOWNLOADED_ISO", TJobCellKind::DateTime,
     [](const JobFigures& f) {
         return timeCell(ReadUnitTimeStamp(f.Job.GetJobValue("DOWNLOADED")));
     }},
    {"PUMPTIME", TJobCellKind::Text, nullptr},
    {"M3A", TJobCellKind::Number, nullptr},
    {"M3S", TJobCellKind::Number, nullptr},
    {"ET", TJobCellKind::Text, nullptr},
    {"QSET", TJobCellKind::Number, nullptr},
    {"TEMPMIN", TJobCellKind::Number, nullptr},
    {"TEMPMAX", TJobCellKind::Number, nullptr},
    {"TEMPAVG", TJobCellKind::Number, nullptr},
    {"BPMIN", TJobCellKind::Number, nullptr},
    {"BPMAX", TJobCellKind::Number, nullptr},
    {"BPAVG", TJobCellKind::Number, nullptr},
    {"FLOWAVG", TJobCellKind::Number, nullptr},
    {"STARTDATE", TJobCellKind::Text, nullptr},
    {"STARTTIME", TJobCellKind::Text, nullptr},
    {"START_ISO", TJobCellKind::DateTime,
     [](const JobFigures& f) {
         return timeCell(
             ReadJobDate(f.Job.GetJobValue("STARTDATE"), f.Job.GetJobValue("STARTTIME"),
                                     f.Job.GetJobValue("DOWNLOADED")));
     }},
    {"STOPDATE", TJobCellKind::Text, nullptr},
    {"STOPTIME", TJobCellKind::Text, nullptr},
    {"STOP_ISO", TJobCellKind::DateTime,
     [](const JobFigures& f) {
         return timeCell(
             ReadJobDate(f.Job.GetJobValue("STOPDATE"), f.Job.GetJobValue("STOPTIME"),
                                     f.Job.GetJobValue("DOWNLOADED")));
     }},
    {"CODE", TJobCellKind::Text, nullptr},
    {"JOBCODE", TJobCellKind::Text, nullptr},
    {"SITENAME", TJobCellKind::Text, nullptr},
    {"STATIONCODE", TJobCellKind::Text, nullptr},
    {"OPERATORS", TJobCellKind::Text, nullptr},
    {"USER1", TJobCellKind::Text, nullptr},
    {"USER2", TJobCellKind::Text, nullptr},
    {"FILTERID", TJobCellKind::Text, nullptr},
    {"FINALWT", TJobCellKind::Number, nullptr},
    {"INITIALWT", TJobCellKind::Number, nullptr},
    {"DELTAWT", TJobCellKind::Number,
     [](const JobFigures& f) { return computedNumber(f.Concentrations.DeltaWt, f.Separator); }},
    {"ACTCONC", TJobCellKind::Number,
     [](const JobFigures& f) { return computedNumber(f.Concentrations.ActConc, f.Separator); }},
    {"STDCONC", TJobCellKind::Number,
     [](const JobFigures& f) { return computedNumber(f.Concentrations.StdConc, f.Separator); }},
    {"FLOWDEV", TJobCellKind::Number,
     [](const JobFigures& f) {
         // The deviation is written with a point and read back with a point, so its text and its
         // number agree whatever the locale's separator.
         return f.Flow ? computedNumber(FormatFlowDeviation(f.Flow->DeviationPercent, "."), ".")
                       : TJobCell();
     }},
    {"FLOWCHECK", TJobCellKind::Text,
     [](const JobFigures& f) {
         // Empty exactly when FLOWDEV is, since both depend on whether a flow check could be made.
         return textCell(!f.Flow                    ? std::string()
                         : f.Flow->OutsideTolerance ? std::string("outside tolerance")
                                                    : std::string("within tolerance"));
     }},
    {"Amendments", TJobCellKind::Number,
     [](const JobFigures& f) {
         const size_t count = AmendmentSummary(f.Job).Count;
         // The count is always a number, zero included.
         return TJobCell{std::to_string(count), double(count), std::nullopt};
     }},
    {"Last amended", TJobCellKind::Text,
     [](const JobFigures& f) {
         return textCell(Cp1252ToUtf8(AmendmentSummary(f.Job).LastAmended));
     }},
    {"Changed outside", TJobCellKind::Text,
     [](const JobFigures& f) { return textCell(TrailCheckText(CheckJobTrail(f.Job))); }},
};

// A missing or unreadable weight counts as 0 in the concentrations.
JobFigures figuresOf(const JobRecord& job, double tolerancePercent, std::string_view separator) {
    const auto weight = [&](const char* key) {
        return StoredJobNumber(job, key, separator).value_or(0.0);
    };
    return {job, ListedConcentrations(job, weight("FINALWT"), weight("INITIALWT"), separator),
            ComputeFlowCheck(job, tolerancePercent, separator), separator};
}

// A key (upper-cased) that must not go out under its own name: a worked-out column's name in
// any letter case, followed by any number of the suffix.
bool isReserved(std::string_view key) {
    // Only computed columns reserve their names, and the key must come upper-cased.
    // "DELTAWT_RECORD_RECORD" loses "DELTAWT" and both suffixes, leaves nothing and is reserved;
    // "DELTAWTX" leaves "X" and is not.
    for (const FixedColumn& fixed : kFixedColumns) {
        if (!fixed.cell)
            continue;
        const std::string name = UpperCase(fixed.name);
        std::string_view rest = key;
        if (!rest.starts_with(name))
            continue;
        rest.remove_prefix(name.size());
        while (rest.starts_with(kRecordKeySuffix))
            rest.remove_prefix(kRecordKeySuffix.size());
        if (rest.empty())
            return true;
    }
    return false;
}

// A column of a key beyond the known ones: its name in the header and the record key as the
// first job holding it spells it (Windows-1252).
struct OtherColumn {
    std::string Name;
    std::string Key;
};

// The columns of the keys beyond the known ones, in order of first appearance.
std::vector<OtherColumn> otherKeyColumns(const std::vector<JobRecord>& jobs) {
    std::set<std::string> seen;
    // Seeding with the known key names keeps those keys from appearing twice. Computed names are
    // left out, so a key spelled like one still comes through, renamed.
    for (const FixedColumn& fixed : kFixedColumns)
        if (!fixed.cell)
            seen.insert(fixed.name);
    std::vector<OtherColumn> columns;
    for (const JobRecord& job : jobs)
        for (size_t i = 0; i < job.Count(); ++i) {
            // A line without "=" has no key; a line "=x" has an empty key and is skipped below.
            if (job.Line(i).find('=') == std::string::npos)
                continue;
            const std::string key = UpperCase(job.KeyAt(i));
            // Keys are compared upper-cased, so "note1" in one job and "NOTE1" in another share
            // one column.
            if (key.empty() || !seen.insert(key).second)
                continue;
            // Renames cannot collide: a job with both DELTAWT and DELTAWT_RECORD gives
            // DELTAWT_RECORD and DELTAWT_RECORD_RECORD, because the second key is reserved too.
            const std::string name = isReserved(key) ? key + std::string(kRecordKeySuffix) : key;
            // The key keeps the first job's spelling, and GetJobValue ignores case, so other jobs'
            // spellings still match it.
            columns.push_back({Cp1252ToUtf8(name), job.KeyAt(i)});
        }
    return columns;
}

// Other keys are always text columns, whatever their values look like.
std::vector<TJobTableColumn> columnsOf(const std::vector<OtherColumn>& others) {
    std::vector<TJobTableColumn> columns;
    for (const FixedColumn& fixed : kFixedColumns)
        columns.push_back({fixed.name, fixed.kind});
    for (const OtherColumn& other : others)
        columns.push_back({other.Name, TJobCellKind::Text});
    return columns;
}

// A known key's cell; the file's location by its real name.
TJobCell knownCell(const JobRecord& job, const FixedColumn& column, std::string_view separator) {
    const std::string_view key = column.name;
    // JOBFILE and JOBDIR come from the helpers, not from the stored Windows-1252 value.
    if (key == "JOBFILE")
        return textCell(JobFileNameUtf8(job));
    if (key == "JOBDIR")
        return textCell(JobDirUtf8(job));
    const std::string value = job.GetJobValue(key);
    // When a number column's value reads as no stored number, its text goes out unchanged, with no
    // number.
    if (column.kind == TJobCellKind::Number)
        if (const auto withPoint = StoredNumberWithPoint(value, separator))
            return {*withPoint, ReadStoredNumber(value, separator), std::nullopt};
    return textCell(Cp1252ToUtf8(value));
}
} // namespace

std::vector<std::string> JobTableColumnNames(const std::vector<JobRecord>& jobs) {
    // Takes the same column steps as MakeJobTable, so the names match its columns without working
    // out any row.
    std::vector<std::string> names;
    for (const TJobTableColumn& column : columnsOf(otherKeyColumns(jobs)))
        names.push_back(column.Name);
    return names;
}

TJobTable MakeJobTable(const std::vector<JobRecord>& jobs, double tolerancePercent,
                       std::string_view separator) {
    // Columns are found across all jobs before any row is built, so every row has one cell per
    // column, even for keys only some jobs hold.
    const std::vector<OtherColumn> others = otherKeyColumns(jobs);
    TJobTable table;
    table.Columns = columnsOf(others);
    table.Rows.reserve(jobs.size());
    for (const JobRecord& job : jobs) {
        std::vector<TJobCell> cells;
        cells.reserve(table.Columns.size());
        // Worked out once per job and shared by every computed cell of the row.
        const JobFigures figures = figuresOf(job, tolerancePercent, separator);
        for (const FixedColumn& fixed : kFixedColumns)
            cells.push_back(fixed.cell ? fixed.cell(figures) : knownCell(job, fixed, separator));
        for (const OtherColumn& other : others)
            cells.push_back(textCell(Cp1252ToUtf8(job.GetJobValue(other.Key))));
        table.Rows.push_back(std::move(cells));
    }
    return table;
}
