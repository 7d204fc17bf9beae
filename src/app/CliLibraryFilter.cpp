/*
 * Turns the filter options and the folder argument shared by the library commands into a scanned
 * folder plus a filter. LibraryJobsForCli reads the filter first, so a bad date is reported before
 * the folder is looked at. It then resolves the folder with the settings' tolerance and the
 * locale's separator, scans it, and names each skipped file on standard error. Kept later runs the
 * filter over the scan's rows.
 */
#include "CliLibraryFilter.h"

#include "Cp1252.h"
#include "QtText.h"
#include "SystemLocale.h"
#include "uVRXCommon.h"

#include <QDir>

#include <filesystem>
#include <iostream>

namespace {
// An unset option gives a default-constructed QDate, which is not nullopt. Only a value that is
// set but not in ISO form, such as 12/31, gives nullopt.
std::optional<QDate> dateOption(const QCommandLineParser& parser, const QCommandLineOption& o) {
    if (!parser.isSet(o))
        return QDate();
    const QDate date = QDate::fromString(parser.value(o), Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// The filter the options ask for; nothing (and a usage error printed) for a date that does
// not read.
std::optional<TLibraryFilter> LibraryFilterOf(const QCommandLineParser& parser,
                                              const TLibraryFilterOptions& options) {
    // Both dates are read before either is checked, so one usage message covers a bad --from, a
    // bad --to, or both.
    const auto fromDate = dateOption(parser, options.from);
    const auto toDate = dateOption(parser, options.to);
    if (!fromDate || !toDate) {
        // The status that fail returns is dropped here; LibraryJobsForCli turns the nullopt into
        // kExitUsage.
        fail(kExitUsage, "--from and --to want a date as YYYY-MM-DD");
        return std::nullopt;
    }
    return TLibraryFilter{parser.value(options.search),
                          parser.isSet(options.awaiting),
                          parser.isSet(options.outside),
                          *fromDate,
                          *toDate,
                          parser.isSet(options.changedOutside)};
}

// The folder named (at most one; the settings' data folder when none), with the settings'
// tolerance and the locale's separator; a failure says why.
std::variant<TLibraryContext, TCliFailure> LibraryContextOf(const QStringList& folders) {
    // Two or more positional arguments are refused before any path is resolved.
    if (folders.size() > 1)
        return TCliFailure{kExitUsage, "one folder at most (see --help)"};
    TLibraryContext context;
    // With no folder given, the settings' folder is converted from CP1252 to UTF-8 and made
    // absolute against the current folder. A named folder is resolved against the folder the
    // caller ran from.
    context.DataFolder = folders.isEmpty()
                             ? QDir::cleanPath(FromUtf8(
                                   std::filesystem::absolute(Cp1252ToUtf8(Config.JobDir)).string()))
                             : callerPath(folders.first());
    context.TolerancePercent = Config.FlowTolerance;
    context.Separator = LocaleDecimalSeparator();
    // The check comes after the path is resolved, so the message names the full path that was
    // tried.
    if (!QFileInfo(context.DataFolder).isDir())
        return TCliFailure{kExitFileError, ToUtf8(context.DataFolder) + " is no folder"};
    return context;
}
} // namespace

TLibraryFilterOptions::TLibraryFilterOptions()
    : search("search",
             "Keep the jobs whose any column contains <text>, without regard to letter case and "
             "accents (jose finds José).",
             "text"),
      awaiting("awaiting-weights", "Keep the jobs whose final or initial weight is missing or "
                                   "zero."),
      outside("flow-outside", "Keep the jobs whose average flow strayed from the set flow by "
                              "more than the flow tolerance of the settings."),
      from("from", "Keep the jobs started on <date> (YYYY-MM-DD) or later.", "date"),
      to("to", "Keep the jobs started on <date> (YYYY-MM-DD) or earlier.", "date"),
      changedOutside("changed-outside", "Keep the jobs whose history does not check out: "
                                        "changed outside VRX Link (see verify).") {}

// The pointers point into Scan.Rows, so they stay valid only while this object lives and its rows
// are not changed. The matcher is built once per call.
std::vector<const TLibraryRow*> TCliLibraryJobs::Kept() const {
    const TLibraryMatcher matcher(Filter);
    std::vector<const TLibraryRow*> kept;
    for (const TLibraryRow& row : Scan.Rows)
        if (matcher.Matches(row))
            kept.push_back(&row);
    return kept;
}

std::variant<TCliLibraryJobs, int> LibraryJobsForCli(const QCommandLineParser& parser,
                                                     const TLibraryFilterOptions& options) {
    const auto filter = LibraryFilterOf(parser, options);
    if (!filter)
        return kExitUsage;
    const auto context = LibraryContextOf(parser.positionalArguments());
    if (const auto* failure = std::get_if<TCliFailure>(&context))
        return fail(failure->status, failure->message);
    // Skipped files do not stop the run; they are only reported, after the whole scan.
    TCliLibraryJobs jobs{ScanLibrary(std::get<TLibraryContext>(context)), *filter};
    for (const TLibrarySkip& skip : jobs.Scan.Skipped)
        std::cerr << "vrxlink-cli: skipped " << ToUtf8(skip.FilePath) << ": " << ToUtf8(skip.Reason)
                  << "\n";
    return jobs;
}
