// The trend charts at scale: a folder of 10,000 synthetic jobs drawn as concentration by site
// and as flow by sampler, one after the other, 1,000 times each in one view laid out as on
// screen, as a Trends view left open redraws on every keystroke of a search and every arriving
// job. Prints the resident memory after the first few draws and after the last, and the time
// per draw. Goal: the memory after within 5 % of the memory before.
#include "JobFolderMaker.h"
#include "LangTrends.h"
#include "LibraryScan.h"
#include "TrendChart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {
constexpr int kJobs = 10000;
constexpr int kRedraws = 1000;
// Draws before the first figure: fonts, caches and the allocator's pools settle in them.
constexpr int kWarmUp = 10;

long residentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir root;
    const QString folder = root.path() + "/jobs";
    if (!jobfolder::WriteJobs(folder, kJobs)) {
        std::printf("cannot write %s\n", qPrintable(folder));
        return 1;
    }
    TLibraryContext context;
    context.DataFolder = folder;
    const TLibraryScan scan = ScanLibrary(context);
    std::vector<const TLibraryRow*> rows;
    for (const TLibraryRow& row : scan.Rows)
        rows.push_back(&row);
    const TsiLang texts = MakeTrendsTable();
    const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    TTrendSettings settings;
    settings.ReferenceValue = 35;
    const TTrendData sites =
        MakeTrendData(TTrendKind::SiteConcentration, rows, settings, texts, locale);
    const TTrendData flows = MakeTrendData(TTrendKind::SamplerFlow, rows, settings, texts, locale);
    size_t points = 0;
    for (const TTrendData* data : {&sites, &flows})
        for (const TTrendSeries& s : data->Series)
            points += s.Points.size();

    TTrendChartView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1000, 600);
    view.show();
    const auto drawBoth = [&] {
        for (const TTrendData* data : {&sites, &flows}) {
            view.SetData(*data, texts, locale, QColor("#00727a"));
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    for (int i = 0; i < kWarmUp; ++i)
        drawBoth();
    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRedraws; ++i)
        drawBoth();
    const double ms = timer.nsecsElapsed() / 1e6;
    const long after = residentKiB();
    std::printf("%d jobs (%zu points in both charts), each chart redrawn %d times: %.1f ms a "
                "draw\n",
                kJobs, points, kRedraws, ms / (2 * kRedraws));
    std::printf("resident memory: before %ld KiB, after %ld KiB, change %+.1f %% "
                "(goal within 5 %%)\n",
                before, after, 100.0 * (after - before) / before);
    return 0;
}
