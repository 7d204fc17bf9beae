// The options the library commands share (list, trend): the folder, the search and the
// filters, parsed the same way for each, so both commands keep the same jobs.
#pragma once

#include "CliSupport.h"
#include "LibraryModel.h"
#include "LibraryScan.h"

#include <QCommandLineOption>

struct TLibraryFilterOptions {
    QCommandLineOption search;
    QCommandLineOption awaiting;
    QCommandLineOption outside;
    QCommandLineOption from;
    QCommandLineOption to;
    QCommandLineOption changedOutside;

    TLibraryFilterOptions();
    QList<QCommandLineOption> All() const {
        return {search, awaiting, outside, from, to, changedOutside};
    }
};

// The usage text of the filter options, for a synopsis.
inline constexpr const char* kLibraryFilterSynopsis =
    "[--search TEXT] [--awaiting-weights] [--flow-outside] [--from DATE] [--to DATE] "
    "[--changed-outside]";

// The jobs a library command works on: the folder's scan and the filter of its options.
struct TCliLibraryJobs {
    TLibraryScan Scan;
    TLibraryFilter Filter;
    // The scanned rows the filter keeps, in the scan's order.
    std::vector<const TLibraryRow*> Kept() const;
};

// Scans the folder named (each file that is no job named on standard error) with the filter
// the options ask for; the exit status, after its message, when an option or the folder fails.
std::variant<TCliLibraryJobs, int> LibraryJobsForCli(const QCommandLineParser& parser,
                                                     const TLibraryFilterOptions& options);
