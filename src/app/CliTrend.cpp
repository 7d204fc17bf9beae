// vrxlink-cli trend: the library's Trends view without a window. The jobs of a folder, kept by
// the list command's filters, become the concentration-by-site or flow-by-sampler chart, drawn
// by the chart view the window uses (on the offscreen platform) into a PNG or an SVG file.
#include "CliTrend.h"

#include "CliLibraryFilter.h"
#include "LangTrends.h"
#include "QtText.h"
#include "SafeFile.h"
#include "TrendChart.h"
#include "TrendThinning.h"
#include "uVRXCommon.h"

namespace {
// The picture's size in pixels: a page-wide figure that stays legible in a report.
const QSize kPictureSize(1200, 700);
// The title and band colour, as the program's teal theme gives it.
const QColor kAccent("#00727a");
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
    TOptions o(QString("trend [FOLDER] --by site|sampler ") + kLibraryFilterSynopsis +
                   " --png OUT.png | --svg OUT.svg",
               "Draw the jobs under a folder, kept by the same filters as the list command, as "
               "VRX Link's Trends view draws them: Std. Conc. by site, or the flow's deviation "
               "from the set flow by sampler serial number, against the start date. Points of "
               "runs outside the flow tolerance are hollow; the captions above the chart say "
               "which jobs are not drawn and which samplers' last 3 runs all lie outside. Texts "
               "in the language of the settings, dates in the locale's format.",
               "The folder; the data folder of the settings when none is given.",
               QList<QCommandLineOption>{by, png, svg} + filters.All());
    if (!o.parse(args, false, true))
        return o.status;
    const QString kind = o.parser.value(by);
    if (kind != "site" && kind != "sampler")
        return fail(kExitUsage, "--by wants site or sampler");
    if (o.parser.isSet(png) == o.parser.isSet(svg))
        return fail(kExitUsage, "give one of --png and --svg");
    const auto found = LibraryJobsForCli(o.parser, filters);
    if (const int* status = std::get_if<int>(&found))
        return *status;
    const TCliLibraryJobs& jobs = std::get<TCliLibraryJobs>(found);
    const std::vector<const TLibraryRow*> rows = jobs.Kept();
    TsiLang texts = MakeTrendsTable();
    texts.SetLanguage(Config.Language == 1 ? kLanguageSpanish : kLanguageEnglish);
    const TTrendSettings settings{Config.FlowTolerance, Config.TrendReference.Value,
                                  FromBytes(Config.TrendReference.Caption)};
    TTrendData data =
        MakeTrendData(kind == "site" ? TTrendKind::SiteConcentration : TTrendKind::SamplerFlow,
                      rows, settings, texts, QLocale::system());
    // No more points per series than the picture has pixels across, as the window draws.
    ThinTrendData(data, kPictureSize.width(), texts, QLocale::system());

    TTrendChartView view;
    view.SetData(data, texts, QLocale::system(), kAccent);
    const bool asPng = o.parser.isSet(png);
    const QByteArray bytes =
        asPng ? view.PngBytes(kPictureSize) : view.SvgBytes(kPictureSize, data.Title);
    if (const int status =
            saveOutput(outputPath(o.parser.value(asPng ? png : svg)), bytes.toStdString()))
        return status;
    return jobs.Scan.Skipped.empty() ? kExitOk : kExitSomeSkipped;
}
