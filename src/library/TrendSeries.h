// The trend charts' data, worked out from library rows without any widget: which jobs become
// which points of which series, which are left out and why, which are drawn hollow, and the
// captions above the chart. The charts (src/charts) draw exactly what is made here, for the
// library's Trends view and for `vrxlink-cli trend` alike.
#pragma once

#include "LibraryRow.h"
#include "siLang.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <optional>
#include <vector>

enum class TTrendKind {
    SiteConcentration, // Std. Conc. against the start date, a series per site
    SamplerFlow,       // flow deviation from the set flow against the start date, per serial
};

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
};

struct TTrendSeries {
    QString Name;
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
};

TTrendData MakeTrendData(TTrendKind kind, const std::vector<const TLibraryRow*>& rows,
                         const TTrendSettings& settings, const TsiLang& texts,
                         const QLocale& locale);

// A point told in words, for its tooltip and for screen readers: file, site, date, value and,
// when outside the tolerance, that it is drawn hollow.
QString DescribeTrendPoint(TTrendKind kind, const TTrendPoint& point, const TsiLang& texts,
                           const QLocale& locale);

// A figure with at most `decimals` decimals and none trailing, in the locale ("5", "2,5").
QString TrendNumber(double value, const QLocale& locale, int decimals = 2);
