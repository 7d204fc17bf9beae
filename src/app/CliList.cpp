// vrxlink-cli list: every job under a data folder as the library window lists it, one row a
// line, columns separated by tabs after a header line, with the window's search and filters.
// Rows, values and filters come from the library the window uses, so both list the same jobs.
#include "CliList.h"

#include "CliLibraryFilter.h"
#include "QtText.h"

#include <iostream>

namespace {
// A cell on one line: tabs and line breaks in a job's texts would split the row.
std::string cell(QString text) {
    for (QChar& c : text)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return ToUtf8(text);
}
} // namespace

int commandList(const QStringList& args) {
    const TLibraryFilterOptions filters;
    TOptions o(QString("list [FOLDER] ") + kLibraryFilterSynopsis,
               "List every job (.VLA file, any letter case) under a folder, subfolders "
               "included, as VRX Link's Job Library lists it: a header line, then one job a "
               "line, columns separated by tabs. Values are worked out as the job window works "
               "them out, with the locale's decimal separator; the flow column says \"outside "
               "tolerance\" when it is. Filters combine; with --from or --to, a job whose start "
               "date does not read is left out. A file that cannot be read or holds NUL bytes "
               "is no job: it is named on standard error.",
               "The folder; the data folder of the settings when none is given.", filters.All());
    if (!o.parse(args, false, true))
        return o.status;
    const auto found = LibraryJobsForCli(o.parser, filters);
    if (const int* status = std::get_if<int>(&found))
        return *status;
    const TCliLibraryJobs& jobs = std::get<TCliLibraryJobs>(found);
    std::string out;
    for (int c = 0; c < kLibraryColumnCount; ++c)
        out += (c ? "\t" : "") + ToUtf8(LibraryColumnName(static_cast<TLibraryColumn>(c)));
    out += "\n";
    for (const TLibraryRow* row : jobs.Kept()) {
        for (int c = 0; c < kLibraryColumnCount; ++c)
            out += (c ? "\t" : "") + cell(LibraryCellText(*row, static_cast<TLibraryColumn>(c),
                                                          kLibraryOutsideWords));
        out += "\n";
    }
    std::cout << out; // a failed write is told, with its reason, when the run ends
    return jobs.Scan.Skipped.empty() ? kExitOk : kExitSomeSkipped;
}
