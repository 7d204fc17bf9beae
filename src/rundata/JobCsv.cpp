#include "JobCsv.h"

namespace {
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

std::vector<std::string> JobCsvColumns(const std::vector<JobRecord>& jobs) {
    return JobTableColumnNames(jobs);
}

std::string JobTableToCsv(const TJobTable& table, CsvFlavour flavour) {
    const auto field = [flavour](const std::string& text, bool numeric) {
        return CsvField(flavour == CsvFlavour::Spreadsheet ? forSpreadsheet(text, numeric) : text);
    };
    std::string out = flavour == CsvFlavour::Spreadsheet ? "\xEF\xBB\xBF" : "";
    for (size_t c = 0; c < table.Columns.size(); ++c)
        out += (c ? "," : "") + field(table.Columns[c].Name, false);
    out += "\r\n";
    for (const std::vector<TJobCell>& row : table.Rows) {
        for (size_t c = 0; c < row.size(); ++c)
            out +=
                (c ? "," : "") + field(row[c].Text, table.Columns[c].Kind == TJobCellKind::Number);
        out += "\r\n";
    }
    return out;
}

std::string JobsToCsv(const std::vector<JobRecord>& jobs, double tolerancePercent,
                      std::string_view separator, CsvFlavour flavour) {
    return JobTableToCsv(MakeJobTable(jobs, tolerancePercent, separator), flavour);
}
