// vrxlink-cli list: every job under a data folder as the library window lists it, one row a
// line, columns separated by tabs after a header line, with the window's search and filters.
// Rows, values and filters come from the library the window uses, so both list the same jobs.
#include "CliList.h"

#include "CliSupport.h"
#include "Cp1252.h"
#include "LibraryModel.h"
#include "LibraryScan.h"
#include "QtText.h"
#include "SystemLocale.h"
#include "uVRXCommon.h"

#include <QDir>

#include <filesystem>
#include <iostream>

namespace {
// A cell on one line: tabs and line breaks in a job's texts would split the row.
std::string cell(QString text) {
    for (QChar& c : text)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return ToUtf8(text);
}

std::optional<QDate> dateOption(const QCommandLineParser& parser, const QCommandLineOption& o) {
    if (!parser.isSet(o))
        return QDate();
    const QDate date = QDate::fromString(parser.value(o), Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}
} // namespace

int commandList(const QStringList& args) {
    const QCommandLineOption search("search",
                                    "Keep the jobs whose any column contains <text>, without "
                                    "regard to letter case and accents (jose finds José).",
                                    "text");
    const QCommandLineOption awaiting("awaiting-weights",
                                      "Keep the jobs whose final or initial weight is missing "
                                      "or zero.");
    const QCommandLineOption outside("flow-outside",
                                     "Keep the jobs whose average flow strayed from the set "
                                     "flow by more than the flow tolerance of the settings.");
    const QCommandLineOption from("from", "Keep the jobs started on <date> (YYYY-MM-DD) or later.",
                                  "date");
    const QCommandLineOption to("to", "Keep the jobs started on <date> (YYYY-MM-DD) or earlier.",
                                "date");
    TOptions o("list [FOLDER] [--search TEXT] [--awaiting-weights] [--flow-outside] "
               "[--from DATE] [--to DATE]",
               "List every job (.VLA file, any letter case) under a folder, subfolders "
               "included, as VRX Link's Job Library lists it: a header line, then one job a "
               "line, columns separated by tabs. Values are worked out as the job window works "
               "them out, with the locale's decimal separator; the flow column says \"outside "
               "tolerance\" when it is. Filters combine; with --from or --to, a job whose start "
               "date does not read is left out. A file that cannot be read or holds NUL bytes "
               "is no job: it is named on standard error.",
               "The folder; the data folder of the settings when none is given.",
               {search, awaiting, outside, from, to});
    if (!o.parse(args, false, true))
        return o.status;
    const QStringList folders = o.parser.positionalArguments();
    if (folders.size() > 1)
        return fail(kExitUsage, "one folder at most (see --help)");
    const auto fromDate = dateOption(o.parser, from);
    const auto toDate = dateOption(o.parser, to);
    if (!fromDate || !toDate)
        return fail(kExitUsage, "--from and --to want a date as YYYY-MM-DD");

    TLibraryContext context;
    context.DataFolder = folders.isEmpty()
                             ? QDir::cleanPath(FromUtf8(
                                   std::filesystem::absolute(Cp1252ToUtf8(Config.JobDir)).string()))
                             : callerPath(folders.first());
    context.TolerancePercent = Config.FlowTolerance;
    context.Separator = LocaleDecimalSeparator();
    if (!QFileInfo(context.DataFolder).isDir())
        return fail(kExitFileError, ToUtf8(context.DataFolder) + " is no folder");

    const TLibraryScan scan = ScanLibrary(context);
    for (const TLibrarySkip& skip : scan.Skipped)
        std::cerr << "vrxlink-cli: skipped " << ToUtf8(skip.FilePath) << ": " << ToUtf8(skip.Reason)
                  << "\n";
    const TLibraryMatcher matcher({o.parser.value(search), o.parser.isSet(awaiting),
                                   o.parser.isSet(outside), *fromDate, *toDate});
    std::string out;
    for (int c = 0; c < kLibraryColumnCount; ++c)
        out += (c ? "\t" : "") + ToUtf8(LibraryColumnName(static_cast<TLibraryColumn>(c)));
    out += "\n";
    for (const TLibraryRow& row : scan.Rows) {
        if (!matcher.Matches(row))
            continue;
        for (int c = 0; c < kLibraryColumnCount; ++c)
            out += (c ? "\t" : "") +
                   cell(LibraryCellText(row, static_cast<TLibraryColumn>(c), kLibraryOutsideWords));
        out += "\n";
    }
    if (!(std::cout << out << std::flush))
        return fail(kExitFileError, "cannot write the list to standard output");
    return scan.Skipped.empty() ? kExitOk : kExitSomeSkipped;
}
