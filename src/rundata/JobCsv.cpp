#include "JobCsv.h"

#include "Concentration.h"
#include "Cp1252.h"
#include "StrngLib.h"

#include <set>

namespace {
const std::vector<std::string> kKnownKeys = {
    "JOBFILE",  "JOBDIR",   "NAME",     "MODEL",   "VERSION",  "SN",          "DOWNLOADED",
    "PUMPTIME", "M3A",      "M3S",      "ET",      "QSET",     "TEMPMIN",     "TEMPMAX",
    "TEMPAVG",  "BPMIN",    "BPMAX",    "BPAVG",   "FLOWAVG",  "STARTDATE",   "STARTTIME",
    "STOPDATE", "STOPTIME", "CODE",     "JOBCODE", "SITENAME", "STATIONCODE", "OPERATORS",
    "USER1",    "USER2",    "FILTERID", "FINALWT", "INITIALWT"};
const std::vector<std::string> kComputed = {"DELTAWT", "ACTCONC", "STDCONC", "FLOWDEV",
                                            "FLOWCHECK"};

// A value as the job window shows it, written with a decimal point; a concentration the
// window shows as "ERR" or "N/A" has no number to give.
std::string withPoint(std::string text, std::string_view separator) {
    if (text == "ERR" || text == "N/A")
        return {};
    if (const size_t at = text.find(separator); at != std::string::npos)
        text.replace(at, separator.size(), ".");
    return text;
}

std::vector<std::string> computedCells(const JobRecord& job, double tolerancePercent,
                                       std::string_view separator) {
    const auto weight = [&](const char* key) {
        return ParseStoredNumber(Trim(job.GetJobValue(key)), separator).value_or(0.0);
    };
    const TConcentrations c = ComputeConcentrations(job, weight("FINALWT"), weight("INITIALWT"),
                                                    separator, MissingM3S::ShowNA);
    std::vector<std::string> cells = {withPoint(c.DeltaWt, separator),
                                      withPoint(c.ActConc, separator),
                                      withPoint(c.StdConc, separator)};
    if (const auto flow = ComputeFlowCheck(job, tolerancePercent, separator)) {
        cells.push_back(FormatFlowDeviation(flow->DeviationPercent, "."));
        cells.push_back(flow->OutsideTolerance ? "outside tolerance" : "within tolerance");
    } else {
        cells.insert(cells.end(), {"", ""});
    }
    return cells;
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

std::vector<std::string> JobCsvColumns(const std::vector<JobRecord>& jobs) {
    std::vector<std::string> columns = kKnownKeys;
    columns.insert(columns.end(), kComputed.begin(), kComputed.end());
    std::set<std::string> seen(kKnownKeys.begin(), kKnownKeys.end());
    for (const JobRecord& job : jobs)
        for (size_t i = 0; i < job.Count(); ++i) {
            if (job.Line(i).find('=') == std::string::npos)
                continue;
            const std::string key = UpperCase(job.KeyAt(i));
            if (!key.empty() && seen.insert(key).second)
                columns.push_back(key);
        }
    return columns;
}

std::string JobsToCsv(const std::vector<JobRecord>& jobs, double tolerancePercent,
                      std::string_view separator) {
    const std::vector<std::string> columns = JobCsvColumns(jobs);
    const auto writeRow = [](std::string& out, const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i)
            out += (i ? "," : "") + CsvField(cells[i]);
        out += "\r\n";
    };
    std::string out;
    writeRow(out, columns);
    for (const JobRecord& job : jobs) {
        std::vector<std::string> cells;
        cells.reserve(columns.size());
        for (const std::string& key : kKnownKeys)
            cells.push_back(Cp1252ToUtf8(job.GetJobValue(key)));
        for (std::string& cell : computedCells(job, tolerancePercent, separator))
            cells.push_back(std::move(cell));
        for (size_t i = cells.size(); i < columns.size(); ++i)
            cells.push_back(Cp1252ToUtf8(job.GetJobValue(columns[i])));
        writeRow(out, cells);
    }
    return out;
}
