#include "JobCsv.h"

#include "Concentration.h"
#include "Cp1252.h"
#include "JobFile.h"
#include "JobHistory.h"
#include "StrngLib.h"

#include <optional>
#include <set>

namespace {
// The record keys every table has, and whether their values are numbers.
const struct {
    const char* key;
    bool numeric;
} kKnownKeys[] = {
    {"JOBFILE", false},   {"JOBDIR", false},   {"NAME", false},        {"MODEL", false},
    {"VERSION", false},   {"SN", false},       {"DOWNLOADED", false},  {"PUMPTIME", false},
    {"M3A", true},        {"M3S", true},       {"ET", false},          {"QSET", true},
    {"TEMPMIN", true},    {"TEMPMAX", true},   {"TEMPAVG", true},      {"BPMIN", true},
    {"BPMAX", true},      {"BPAVG", true},     {"FLOWAVG", true},      {"STARTDATE", false},
    {"STARTTIME", false}, {"STOPDATE", false}, {"STOPTIME", false},    {"CODE", false},
    {"JOBCODE", false},   {"SITENAME", false}, {"STATIONCODE", false}, {"OPERATORS", false},
    {"USER1", false},     {"USER2", false},    {"FILTERID", false},    {"FINALWT", true},
    {"INITIALWT", true}};

// What a job's computed cells are worked out from, once per row.
struct JobFigures {
    const JobRecord& Job;
    TConcentrations Concentrations;
    std::optional<TFlowCheck> Flow;
    std::string_view Separator;
};

// A value as the job window shows it, written with a decimal point; a concentration the
// window shows as "ERR" or "N/A" has no number to give.
std::string withPoint(std::string text, std::string_view separator) {
    if (text == "ERR" || text == "N/A")
        return {};
    if (const size_t at = text.find(separator); at != std::string::npos)
        text.replace(at, separator.size(), ".");
    return text;
}

// The computed columns, in order: their names are reserved (see JobCsv.h).
const struct {
    const char* name;
    bool numeric;
    std::string (*cell)(const JobFigures&);
} kComputedColumns[] = {
    {"DELTAWT", true,
     [](const JobFigures& f) { return withPoint(f.Concentrations.DeltaWt, f.Separator); }},
    {"ACTCONC", true,
     [](const JobFigures& f) { return withPoint(f.Concentrations.ActConc, f.Separator); }},
    {"STDCONC", true,
     [](const JobFigures& f) { return withPoint(f.Concentrations.StdConc, f.Separator); }},
    {"FLOWDEV", true,
     [](const JobFigures& f) {
         return f.Flow ? FormatFlowDeviation(f.Flow->DeviationPercent, ".") : std::string();
     }},
    {"FLOWCHECK", false,
     [](const JobFigures& f) {
         return !f.Flow                    ? std::string()
                : f.Flow->OutsideTolerance ? std::string("outside tolerance")
                                           : std::string("within tolerance");
     }},
    {"Amendments", true,
     [](const JobFigures& f) { return std::to_string(AmendmentSummary(f.Job).Count); }},
    {"Last amended", false,
     [](const JobFigures& f) { return Cp1252ToUtf8(AmendmentSummary(f.Job).LastAmended); }},
    {"Changed outside", false,
     [](const JobFigures& f) { return TrailCheckText(CheckJobTrail(f.Job)); }},
};

JobFigures figuresOf(const JobRecord& job, double tolerancePercent, std::string_view separator) {
    const auto weight = [&](const char* key) {
        return ParseStoredNumber(Trim(job.GetJobValue(key)), separator).value_or(0.0);
    };
    return {job,
            ComputeConcentrations(job, weight("FINALWT"), weight("INITIALWT"), separator,
                                  MissingM3S::ShowNA),
            ComputeFlowCheck(job, tolerancePercent, separator), separator};
}

// A key (upper-cased) that must not go out under its own name: a computed column's name,
// followed by any number of the suffix.
bool isReserved(std::string_view key) {
    for (const auto& computed : kComputedColumns) {
        std::string_view rest = key;
        if (!rest.starts_with(computed.name))
            continue;
        rest.remove_prefix(std::string_view(computed.name).size());
        while (rest.starts_with(kRecordKeySuffix))
            rest.remove_prefix(kRecordKeySuffix.size());
        if (rest.empty())
            return true;
    }
    return false;
}

// One column of the table: its name in the header and where its cells come from.
struct Column {
    std::string Name; // UTF-8
    std::string Key;  // the record key as the first job holding it spells it (Windows-1252)
};

// The columns of the keys beyond the known ones, in order of first appearance.
std::vector<Column> otherKeyColumns(const std::vector<JobRecord>& jobs) {
    std::set<std::string> seen;
    for (const auto& known : kKnownKeys)
        seen.insert(known.key);
    std::vector<Column> columns;
    for (const JobRecord& job : jobs)
        for (size_t i = 0; i < job.Count(); ++i) {
            if (job.Line(i).find('=') == std::string::npos)
                continue;
            const std::string key = UpperCase(job.KeyAt(i));
            if (key.empty() || !seen.insert(key).second)
                continue;
            const std::string name = isReserved(key) ? key + std::string(kRecordKeySuffix) : key;
            columns.push_back({Cp1252ToUtf8(name), job.KeyAt(i)});
        }
    return columns;
}

// Whether a cell is a plain decimal number: a sign, digits, at most one separator.
bool isPlainNumber(std::string_view text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    size_t digits = 0, separators = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if ((c == '.' || c == ',') && ++separators == 1)
            continue;
        else
            return false;
    }
    return digits > 0;
}

// A cell as a spreadsheet must receive it: text that it would take for a formula gets an
// apostrophe before it.
std::string forSpreadsheet(std::string cell, bool numeric) {
    if (cell.empty() || std::string_view("=+-@\t\r").find(cell[0]) == std::string_view::npos ||
        (numeric && isPlainNumber(cell)))
        return cell;
    return "'" + cell;
}
} // namespace

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

namespace {
std::vector<std::string> header(const std::vector<Column>& others) {
    std::vector<std::string> names;
    for (const auto& known : kKnownKeys)
        names.push_back(known.key);
    for (const auto& computed : kComputedColumns)
        names.push_back(computed.name);
    for (const Column& column : others)
        names.push_back(column.Name);
    return names;
}

// A known key's cell; the file's location by its real name.
std::string knownCell(const JobRecord& job, std::string_view key) {
    if (key == "JOBFILE")
        return JobFileNameUtf8(job);
    if (key == "JOBDIR")
        return JobDirUtf8(job);
    return Cp1252ToUtf8(job.GetJobValue(key));
}
} // namespace

std::vector<std::string> JobCsvColumns(const std::vector<JobRecord>& jobs) {
    return header(otherKeyColumns(jobs));
}

std::string JobsToCsv(const std::vector<JobRecord>& jobs, double tolerancePercent,
                      std::string_view separator, CsvFlavour flavour) {
    const std::vector<Column> others = otherKeyColumns(jobs);
    std::vector<bool> numeric;
    for (const auto& known : kKnownKeys)
        numeric.push_back(known.numeric);
    for (const auto& computed : kComputedColumns)
        numeric.push_back(computed.numeric);
    numeric.resize(numeric.size() + others.size(), false);

    const auto writeRow = [&](std::string& out, std::vector<std::string> cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (flavour == CsvFlavour::Spreadsheet)
                cells[i] = forSpreadsheet(std::move(cells[i]), numeric[i]);
            out += (i ? "," : "") + CsvField(cells[i]);
        }
        out += "\r\n";
    };
    std::string out = flavour == CsvFlavour::Spreadsheet ? "\xEF\xBB\xBF" : "";
    writeRow(out, header(others));
    for (const JobRecord& job : jobs) {
        std::vector<std::string> cells;
        cells.reserve(numeric.size());
        for (const auto& known : kKnownKeys)
            cells.push_back(knownCell(job, known.key));
        const JobFigures figures = figuresOf(job, tolerancePercent, separator);
        for (const auto& computed : kComputedColumns)
            cells.push_back(computed.cell(figures));
        for (const Column& column : others)
            cells.push_back(Cp1252ToUtf8(job.GetJobValue(column.Key)));
        writeRow(out, std::move(cells));
    }
    return out;
}
