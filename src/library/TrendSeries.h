// The trend charts' data, worked out from library rows without any widget: which jobs become
// which points of which series, which are left out and why, which are drawn hollow, and the
// captions above the chart. The charts (src/charts) draw exactly what is made here, for the
// library's Trends view and for `vrxlink-cli trend` alike.
#pragma once

#include "LibraryRow.h"
#include "RunValidity.h"
#include "siLang.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QStringList>

#include <optional>
#include <vector>

enum class TTrendKind {
    SiteConcentration, // Std. Conc. against the start date, a series per site
    SamplerFlow,       // flow deviation from the set flow against the start date, per serial
};

// Each run a point, or the mean of each calendar month or year of a series a point (drawn on
// the month's or the year's middle day).
enum class TTrendAveraging { EachRun, MonthlyMean, AnnualMean };

// How many sites get a series of their own; the jobs of the others share "Other sites".
inline constexpr int kTrendLargestSites = 10;
// A sampler whose last this many runs all lie outside the flow tolerance is named.
inline constexpr int kTrendLastRuns = 3;

struct TTrendPoint {
    QDateTime Start;
    double Value = 0;
    // The run's flow strayed beyond the tolerance: its volume, and so its concentration, is
    // in doubt. Drawn hollow.
    bool OutsideTolerance = false;
    // The job: its file (absolute, to open it; and as the library shows it), site and serial.
    QString FilePath;
    QString File;
    QString Site;
    QString Serial;
    // The runs a mean stands for; 1 for a run. A mean names no job file.
    int Runs = 1;
};

struct TTrendSeries {
    QString Name;
    // A series that gathers the points of this many sites ("Other sites"): drawn as points
    // without a line, since a line would join points of different sites. 0 for one site.
    int MergedSeries = 0;
    // Points by start date, earliest first.
    std::vector<TTrendPoint> Points;
};

struct TTrendReferenceLine {
    double Value = 0;
    QString Name;
};

struct TTrendData {
    TTrendKind Kind = TTrendKind::SiteConcentration;
    QString Title;
    QString ValueAxis;
    QString DateAxis;
    // Largest first (sites by number of jobs, "Other sites" last); samplers by serial number.
    std::vector<TTrendSeries> Series;
    // Shown above the chart: jobs left out, samplers whose last runs all lie outside, the
    // reference line.
    QStringList Captions;
    // Jobs not drawn: without both weights (concentration only), and without a start date or
    // a value.
    int WithoutWeights = 0;
    int WithoutValue = 0;
    // Jobs not drawn because their figures cannot be right (RunValidity).
    int ImplausibleDate = 0;
    int NegativeGain = 0;
    int BadVolume = 0;
    TConcBasis Basis = TConcBasis::Standard;
    TTrendAveraging Averaging = TTrendAveraging::EachRun;
    // The flow tolerance in per cent; the flow chart draws the band ±Tolerance.
    double TolerancePercent = 5;
    std::optional<TTrendReferenceLine> Reference;
};

// What the trend needs besides the rows: the flow tolerance, the reference line of the
// settings (concentration only; its caption may be empty), the texts in the reader's
// language and the locale numbers and dates are written in.
struct TTrendSettings {
    double TolerancePercent = 5;
    std::optional<double> ReferenceValue;
    QString ReferenceCaption;
    // What the person chose to see: the concentration's basis, points per run or means, the
    // period of the start dates (an invalid end leaves it open), and the sites or serial
    // numbers the person chose not to see (a site that comes later is shown).
    TConcBasis Basis = TConcBasis::Standard;
    TTrendAveraging Averaging = TTrendAveraging::EachRun;
    QDate From{};
    QDate To{};
    QSet<QString> Hidden{};
    // The lab's schedule, one run every this many days, for the statistics' completeness.
    int ScheduleDays = 6;
};

TTrendData MakeTrendData(TTrendKind kind, const std::vector<const TLibraryRow*>& rows,
                         const TTrendSettings& settings, const TsiLang& texts,
                         const QLocale& locale);

// Every site (or serial number, for the flow) of the rows once, sorted: the series a person
// may show or hide, hidden ones included.
QStringList TrendSeriesKeys(TTrendKind kind, const std::vector<const TLibraryRow*>& rows);

// A point told in words, for its tooltip and for screen readers: file, site, date, value and,
// when outside the tolerance, that it is drawn hollow.
QString DescribeTrendPoint(TTrendKind kind, const TTrendPoint& point, const TsiLang& texts,
                           const QLocale& locale);

// The points drawn, as CSV (RFC 4180, UTF-8): ISO start date, series, value with a point for
// decimals, job file, flags ("outside flow tolerance", "mean of N runs", "merged series"),
// series by series as the chart draws them.
std::string TrendPointsCsv(const TTrendData& data);

// A figure with at most `decimals` decimals and none trailing, in the locale ("5", "2,5").
QString TrendNumber(double value, const QLocale& locale, int decimals = 2);
