// Statistics of the library's runs per site (concentration) or per sampler (flow deviation),
// as an air-quality report gives them: the valid runs and those left out by reason, the
// completeness against the lab's sampling schedule over the period, mean, median, the 98th
// percentile as the US rule for PM2.5 ranks it, the maximum, the runs above the reference
// value, and for samplers the flow's drift per month and the first run outside the tolerance.
// Pure functions without widgets: the Trends view's table and `vrxlink-cli stats` show the
// same figures.
#pragma once

#include "RunValidity.h"
#include "TrendSeries.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

// The lab's schedule when the settings name none: one run every 6 days.
inline constexpr int kDefaultScheduleDays = 6;
// A month of the drift, in days: a twelfth of the mean Gregorian year.
inline constexpr double kDaysPerMonth = 365.2425 / 12;

// The arithmetic mean; nothing for no values.
std::optional<double> MeanOf(const std::vector<double>& values);
// The middle value, or the mean of the two middle values of an even count.
std::optional<double> MedianOf(std::vector<double> values);
// The ceil(n/50)-th highest value: with up to 50 runs the highest, 51 to 100 the second.
std::optional<double> Percentile98Of(std::vector<double> values);
// Runs a schedule of one every `everyDays` days holds from `from` to `to`, both included, the
// first on `from`; 0 for an empty period or no schedule.
int ExpectedRuns(const QDate& from, const QDate& to, int everyDays);
// The least-squares slope of values against their dates, per month; nothing with fewer than
// two distinct dates.
std::optional<double> SlopePerMonth(const std::vector<std::pair<QDate, double>>& points);

struct TStatisticsOptions {
    TTrendKind Kind = TTrendKind::SiteConcentration; // per site, or per sampler
    TConcBasis Basis = TConcBasis::Standard;
    // The period; an invalid end is taken from the earliest or latest valid run of all groups.
    QDate From;
    QDate To;
    int ScheduleDays = kDefaultScheduleDays;
    std::optional<double> Reference; // runs above it are counted (sites)
};

struct TGroupStatistics {
    QString Key; // the site's name or the sampler's serial number, as the job files give it
    int Valid = 0;
    // Runs of the group left out, by TRunFault (index 0, None, stays 0).
    std::array<int, kRunFaultCount> LeftOut{};
    // Sites only: the runs the lab's schedule expects over the period, and the share valid
    // (at most 100 %, also when more runs were made than the schedule asks).
    int Expected = 0;
    std::optional<double> CompletenessPercent;
    std::optional<double> Mean;
    std::optional<double> Median;
    std::optional<double> Percentile98;
    std::optional<double> Maximum;
    std::optional<int> AboveReference; // with a reference value only
    // Samplers only: the drift, and the first run outside the library's flow tolerance.
    std::optional<double> DriftPercentPerMonth;
    QDate FirstOutside;
};

struct TStatistics {
    QDate From; // the period the figures cover
    QDate To;
    std::vector<TGroupStatistics> Groups; // by key
};

// The statistics of `rows`: a row whose start lies outside a given period is not counted at
// all; one left out for a fault is counted under its group and reason.
TStatistics MakeStatistics(const std::vector<const TLibraryRow*>& rows,
                           const TStatisticsOptions& options);

// The statistics as CSV (RFC 4180, UTF-8, a point for decimals, ISO dates), one row per site
// or sampler under a header of English column names.
std::string StatisticsCsv(const TStatistics& statistics, TTrendKind kind);
