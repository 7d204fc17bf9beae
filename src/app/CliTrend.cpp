// vrxlink-cli trend: the library's Trends view without a window. The jobs of a folder, kept by
// the list command's filters, become the concentration-by-site or flow-by-sampler chart, drawn
// by the chart view the window uses (on the offscreen platform) into a PNG or an SVG file.
#include "CliTrend.h"

#include "CliLibraryFilter.h"
#include "LangTrends.h"
#include "QtText.h"
#include "SafeFile.h"
#include "TrendChart.h"
#include "TrendStatistics.h"
#include "TrendThinning.h"
#include "uVRXCommon.h"

namespace {
// The picture's size in pixels: a page-wide figure that stays legible in a report.
const QSize kPictureSize(1200, 700);
// The title and band colour, as the program's teal theme gives it.
const QColor kAccent("#00727a");

// Only the exact lowercase words are taken; an unset --by gives an empty value and so nullopt.
std::optional<TTrendKind> kindOf(const QString& by) {
    if (by == "site")
        return TTrendKind::SiteConcentration;
    if (by == "sampler")
        return TTrendKind::SamplerFlow;
    return std::nullopt;
}
} // namespace

int commandTrend(const QStringList& args) {
    const TLibraryFilterOptions filters;
    const QCommandLineOption by("by",
                                "What to draw: site (concentration by site) or sampler "
                                "(flow by sampler).",
                                "site|sampler");
    const QCommandLineOption png("png",
                                 "Write the chart as a PNG picture to <file>; \"-\" is "
                                 "standard output.",
                                 "file");
    const QCommandLineOption svg("svg",
                                 "Write the chart as an SVG picture to <file>; \"-\" is "
                                 "standard output.",
                                 "file");
    const QCommandLineOption csv("csv",
                                 "Write the points drawn to <file> as CSV (date, series, value, "
                                 "job file, flags); \"-\" is standard output.",
                                 "file");
    TOptions o(QString("trend [FOLDER] --by site|sampler ") + kLibraryFilterSynopsis +
                   " [--png OUT.png] [--svg OUT.svg] [--csv OUT.csv|-]",
               "Draw the jobs under a folder, kept by the same filters as the list command, as "
               "VRX Link's Trends view draws them: Std. Conc. by site, or the flow's deviation "
               "from the set flow by sampler serial number, against the start date. Points of "
               "runs outside the flow tolerance are hollow; the captions above the chart say "
               "which jobs are not drawn, and why, and which samplers' last 3 runs all lie "
               "outside. Jobs with a negative weight gain, a volume of zero or less, or a start "
               "date after their download or before 1990 are not drawn. Texts in the language "
               "of the settings, dates in the locale's format; the CSV has ISO dates and a "
               "point for decimals.",
               "The folder; the data folder of the settings when none is given.",
               QList<QCommandLineOption>{by, png, svg, csv} + filters.All());
    // No names are required (filesOptional): without a folder, the data folder of the settings is
    // used.
    if (!o.parse(args, false, true))
        return o.status;
    // An unset --by reads as empty here and is refused like any other word.
    const QString kind = o.parser.value(by);
    if (kind != "site" && kind != "sampler")
        return fail(kExitUsage, "--by wants site or sampler");
    // At least one of the three outputs must be asked for; any mix of them may be given.
    if (!o.parser.isSet(png) && !o.parser.isSet(svg) && !o.parser.isSet(csv))
        return fail(kExitUsage, "give --png, --svg or --csv");
    // The folder is scanned only after every option has been checked, so a usage error reads no
    // job. The result is either a finished exit status, returned as it is, or the jobs.
    const auto found = LibraryJobsForCli(o.parser, filters);
    if (const int* status = std::get_if<int>(&found))
        return *status;
    const TCliLibraryJobs& jobs = std::get<TCliLibraryJobs>(found);
    // The rows point into jobs, which lives until the function returns, so they stay valid for
    // every use below.
    const std::vector<const TLibraryRow*> rows = jobs.Kept();
    TsiLang texts = MakeTrendsTable();
    // A Language of 1 gives Spanish chart texts; any other value gives English.
    texts.SetLanguage(Config.Language == 1 ? kLanguageSpanish : kLanguageEnglish);
    TTrendSettings settings;
    // The tolerance, reference value and caption, and schedule come from the settings alone; no
    // option of this command changes them.
    settings.TolerancePercent = Config.FlowTolerance;
    settings.ReferenceValue = Config.TrendReference.Value;
    settings.ReferenceCaption = FromBytes(Config.TrendReference.Caption);
    settings.ScheduleDays = Config.TrendScheduleDays;
    // The kind is mapped from the --by text checked above, so only these two cases are possible.
    TTrendData data =
        MakeTrendData(kind == "site" ? TTrendKind::SiteConcentration : TTrendKind::SamplerFlow,
                      rows, settings, texts, QLocale::system());
    // No more points per series than the picture has pixels across, as the window draws.
    ThinTrendData(data, kPictureSize.width(), texts, QLocale::system());

    // The CSV is written before any picture and holds the points after thinning, so it lists
    // exactly what the chart draws; a failed CSV write stops the run before any picture is made.
    if (o.parser.isSet(csv))
        if (const int status = saveOutput(outputPath(o.parser.value(csv)), TrendPointsCsv(data)))
            return status;
    // PNG comes before SVG, each drawn by a fresh view laid out from the same data. A failed save
    // returns at once, so a PNG already written stays when the SVG fails.
    for (const QCommandLineOption* picture : {&png, &svg}) {
        if (!o.parser.isSet(*picture))
            continue;
        TTrendChartView view;
        view.SetData(data, texts, QLocale::system(), kAccent);
        // The SVG carries the chart's title as its own title; the PNG has only the pixels.
        const QByteArray bytes =
            picture == &png ? view.PngBytes(kPictureSize) : view.SvgBytes(kPictureSize, data.Title);
        if (const int status = saveOutput(outputPath(o.parser.value(*picture)), bytes.toStdString()))
            return status;
    }
    // The status depends only on files skipped by the scan: a run that draws no job at all still
    // exits 0.
    return jobs.Scan.Skipped.empty() ? kExitOk : kExitSomeSkipped;
}

int commandStats(const QStringList& args) {
    const TLibraryFilterOptions filters;
    const QCommandLineOption by("by",
                                "Statistics per site (Std. Conc.) or per sampler (the flow's "
                                "deviation from the set flow).",
                                "site|sampler");
    const QCommandLineOption csv("csv", "Write the statistics to <file>; \"-\" is standard output.",
                                 "file");
    const QCommandLineOption actual("actual",
                                    "Per site, the concentration at actual conditions (M3A) "
                                    "instead of standard conditions (M3S).");
    const QCommandLineOption every(
        "every",
        "The lab's schedule, one run every <days> days, for the completeness; [Trends] "
        "SCHEDULEDAYS of the settings, or 6, when not given.",
        "days");
    // Unlike trend, --csv is the only output, so it is required below.
    TOptions o(QString("stats [FOLDER] --by site|sampler ") + kLibraryFilterSynopsis +
                   " [--actual] [--every DAYS] --csv OUT.csv|-",
               "Statistics of the jobs under a folder, kept by the same filters as the list "
               "command, one CSV row (UTF-8, ISO dates, a point for decimals) per site or "
               "sampler: valid runs, runs expected at the schedule over the period (--from to "
               "--to, or the first to the last valid run), completeness, mean, median, 98th "
               "percentile (the ceil(n/50)-th highest value), maximum and, per site, the runs "
               "above the reference value ([Trends] REFERENCE); per sampler, the flow's drift "
               "in % per month and the first run outside the flow tolerance. Runs left out are "
               "counted by reason: missing weights, no start date or value, implausible date "
               "(after the download or before 1990), negative weight gain, zero or negative "
               "volume.",
               "The folder; the data folder of the settings when none is given.",
               QList<QCommandLineOption>{by, csv, actual, every} + filters.All());
    if (!o.parse(args, false, true))
        return o.status;
    // A missing or unknown --by is refused before --csv is checked, so a run missing both reports
    // --by.
    const auto kind = kindOf(o.parser.value(by));
    if (!kind)
        return fail(kExitUsage, "--by wants site or sampler");
    if (!o.parser.isSet(csv))
        return fail(kExitUsage, "--csv OUT.csv is required (see --help)");
    TStatisticsOptions options;
    options.Kind = *kind;
    // The basis is set for both kinds; the help text gives it a meaning per site only, and
    // MakeStatistics receives it either way.
    options.Basis = o.parser.isSet(actual) ? TConcBasis::Actual : TConcBasis::Standard;
    // The setting is the default; a given --every replaces it after its check.
    options.ScheduleDays = Config.TrendScheduleDays;
    if (o.parser.isSet(every)) {
        bool ok = false;
        // toInt fails on "7.5" or "six", leaving ok false; "0" or "-3" parse but are refused as
        // under 1. Both end with the usage status 2.
        options.ScheduleDays = o.parser.value(every).toInt(&ok);
        if (!ok || options.ScheduleDays < 1)
            return fail(kExitUsage, "--every wants a whole number of days, 1 or more");
    }
    options.Reference = Config.TrendReference.Value;
    // As in trend, the folder is scanned only once every option is valid.
    const auto found = LibraryJobsForCli(o.parser, filters);
    if (const int* status = std::get_if<int>(&found))
        return *status;
    const TCliLibraryJobs& jobs = std::get<TCliLibraryJobs>(found);
    // The filter's dates become the period over which expected runs and completeness are counted.
    options.From = jobs.Filter.From;
    options.To = jobs.Filter.To;
    const TStatistics statistics = MakeStatistics(jobs.Kept(), options);
    if (const int status = saveOutput(outputPath(o.parser.value(csv)), StatisticsCsv(statistics, *kind)))
        return status;
    // As in trend, only skipped files turn the status into 8.
    return jobs.Scan.Skipped.empty() ? kExitOk : kExitSomeSkipped;
}
