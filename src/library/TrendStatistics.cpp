/*
 * Works out per-site or per-sampler statistics from library rows using the same fault rules as the
 * trend charts, and writes them as CSV. MakeStatistics keeps rows inside the period and groups
 * them by site or serial, counting each left-out run by its fault. summarise then fills each
 * group's figures from its valid runs: mean, median, 98th percentile, maximum, plus completeness
 * and values above the reference for sites, or drift and first run outside the tolerance for
 * samplers. StatisticsCsv writes one row per group, leaving a field empty where a figure is
 * absent.
 */
#include "TrendStatistics.h"

#include "JobCsv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numeric>

std::optional<double> MeanOf(const std::vector<double>& values) {
    if (values.empty())
        return std::nullopt;
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

std::optional<double> MedianOf(std::vector<double> values) {
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // For {1, 3, 5, 7} the two middle values give (3 + 5) / 2 = 4.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::optional<double> Percentile98Of(std::vector<double> values) {
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end(), std::greater<>());
    // Up to 50 values give rank 1, the maximum. 51 values give rank 2, and 120 give (120 + 49) /
    // 50 = 3, the third highest.
    const size_t rank = (values.size() + 49) / 50; // ceil(n / 50), counted from the highest
    return values[rank - 1];
}

int ExpectedRuns(const QDate& from, const QDate& to, int everyDays) {
    if (!from.isValid() || !to.isValid() || to < from || everyDays <= 0)
        return 0;
    // Both ends count: January 1 to 31 is 31 days, and with everyDays 6 that gives (31 + 5) / 6 =
    // 6 expected runs.
    const qint64 days = from.daysTo(to) + 1;
    return int((days + everyDays - 1) / everyDays);
}

// A least-squares slope of value against day, scaled to a month by kDaysPerMonth. The sums do not
// depend on the points' order. There is no result for fewer than two points, or when every point
// falls on the same day.
std::optional<double> SlopePerMonth(const std::vector<std::pair<QDate, double>>& points) {
    if (points.size() < 2)
        return std::nullopt;
    // Days counted from the first point keep the sums small and exact.
    const qint64 origin = points.front().first.toJulianDay();
    double sx = 0, sy = 0;
    for (const auto& [date, value] : points) {
        sx += double(date.toJulianDay() - origin);
        sy += value;
    }
    const double n = double(points.size());
    const double mx = sx / n, my = sy / n;
    double sxx = 0, sxy = 0;
    for (const auto& [date, value] : points) {
        const double dx = double(date.toJulianDay() - origin) - mx;
        sxx += dx * dx;
        sxy += dx * (value - my);
    }
    if (sxx == 0)
        return std::nullopt;
    return sxy / sxx * kDaysPerMonth;
}

namespace {
// A group's figures together with the raw valid runs they are worked out from.
struct TGroupRuns {
    TGroupStatistics Statistics;
    std::vector<std::pair<QDate, double>> Runs;  // valid runs as (start date, value)
    std::vector<std::pair<QDate, bool>> Outside; // valid runs: beyond the flow tolerance?
};

void summarise(TGroupRuns& group, const TStatisticsOptions& options, const QDate& from,
               const QDate& to) {
    TGroupStatistics& s = group.Statistics;
    std::vector<double> values;
    values.reserve(group.Runs.size());
    for (const auto& run : group.Runs)
        values.push_back(run.second);
    // Valid counts only faultless runs; the left-out ones were tallied in LeftOut as the group was
    // filled.
    s.Valid = int(values.size());
    // The schedule is a site's: a sampler moves between sites and runs as often as it is sent.
    if (options.Kind == TTrendKind::SiteConcentration) {
        s.Expected = ExpectedRuns(from, to, options.ScheduleDays);
        // Runs beyond the schedule make the period complete, never more than complete.
        if (s.Expected > 0)
            s.CompletenessPercent = std::min(100.0, 100.0 * s.Valid / s.Expected);
    }
    s.Mean = MeanOf(values);
    s.Median = MedianOf(values);
    s.Percentile98 = Percentile98Of(values);
    if (!values.empty())
        s.Maximum = *std::max_element(values.begin(), values.end());
    if (options.Kind == TTrendKind::SiteConcentration) {
        if (options.Reference)
            s.AboveReference = int(std::count_if(values.begin(), values.end(),
                                                 [&](double v) { return v > *options.Reference; }));
        return;
    }
    std::sort(group.Runs.begin(), group.Runs.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    s.DriftPercentPerMonth = SlopePerMonth(group.Runs);
    // Pairs sort by date first, so the first pair flagged true is the earliest run outside the
    // tolerance.
    std::sort(group.Outside.begin(), group.Outside.end());
    for (const auto& [date, outside] : group.Outside)
        if (outside) {
            s.FirstOutside = date;
            break;
        }
}
} // namespace

TStatistics MakeStatistics(const std::vector<const TLibraryRow*>& rows,
                           const TStatisticsOptions& options) {
    const bool bySite = options.Kind == TTrendKind::SiteConcentration;
    const auto inPeriod = [&](const TLibraryRow& row) {
        // A row without a start date is let through here so that its fault is counted as left out.
        if (!row.StartDate.isValid())
            return true; // counted as left out: it has no date to fall outside the period by
        return (!options.From.isValid() || row.StartDate >= options.From) &&
               (!options.To.isValid() || row.StartDate <= options.To);
    };
    std::map<QString, TGroupRuns> groups;
    QDate first, last;
    for (const TLibraryRow* row : rows) {
        if (!inPeriod(*row))
            continue;
        // The group is created before the fault check, so a site or sampler whose runs are all
        // left out still appears, with Valid 0.
        TGroupRuns& group = groups[bySite ? row->Site() : row->Serial()];
        const TRunFault fault = bySite ? ConcentrationFault(*row, options.Basis) : FlowFault(*row);
        if (fault != TRunFault::None) {
            ++group.Statistics.LeftOut[size_t(fault)];
            continue;
        }
        const double value =
            bySite ? *ValidConcentration(*row, options.Basis) : *row->FlowDeviationPercent;
        group.Runs.emplace_back(row->StartDate, value);
        group.Outside.emplace_back(row->StartDate, row->FlowOutsideTolerance);
        // first and last come only from valid runs. Where the options leave the period open, they
        // supply From and To for every group's expected runs.
        first = first.isValid() ? std::min(first, row->StartDate) : row->StartDate;
        last = last.isValid() ? std::max(last, row->StartDate) : row->StartDate;
    }
    TStatistics statistics;
    // With no valid runs and an open period, From and To stay invalid. Expected is then 0, and
    // completeness is left empty.
    statistics.From = options.From.isValid() ? options.From : first;
    statistics.To = options.To.isValid() ? options.To : last;
    for (auto& [key, group] : groups) {
        group.Statistics.Key = key;
        summarise(group, options, statistics.From, statistics.To);
        statistics.Groups.push_back(std::move(group.Statistics));
    }
    return statistics;
}

namespace {
// A figure with up to `decimals` decimals and a point, none trailing; empty for nothing.
std::string figure(const std::optional<double>& value, int decimals = 3) {
    if (!value || !std::isfinite(*value))
        return {};
    // The buffer is ample for std::to_chars in fixed notation; the result is cut at written.ptr.
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, *value, std::chars_format::fixed, decimals);
    std::string text(buffer, written.ptr);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // A rounded negative zero such as -0.000 is reduced to "-0" and then written as "0".
    return text == "-0" ? "0" : text;
}

std::string isoDate(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string();
}
} // namespace

namespace {
// The reasons a chart of this kind leaves a run out, in the columns' order.
std::vector<TRunFault> faultsOf(TTrendKind kind) {
    // FlowFault only ever returns these two faults, so a flow table leaves out the other columns.
    if (kind == TTrendKind::SamplerFlow)
        return {TRunFault::NoStartOrValue, TRunFault::ImplausibleDate};
    return {TRunFault::MissingWeights, TRunFault::NoStartOrValue, TRunFault::ImplausibleDate,
            TRunFault::NegativeGain, TRunFault::BadVolume};
}

std::string faultColumn(TRunFault fault) {
    switch (fault) {
    case TRunFault::MissingWeights:
        return "Left out: missing weights";
    case TRunFault::NoStartOrValue:
        return "Left out: no start date or value";
    case TRunFault::ImplausibleDate:
        return "Left out: implausible date";
    case TRunFault::NegativeGain:
        return "Left out: negative weight gain";
    case TRunFault::BadVolume:
        return "Left out: zero or negative volume";
    case TRunFault::None:
        break;
    }
    return {};
}
} // namespace

std::string StatisticsCsv(const TStatistics& statistics, TTrendKind kind) {
    const bool bySite = kind == TTrendKind::SiteConcentration;
    const std::string unit = bySite ? " (µg/m³)" : " flow deviation (%)";
    std::vector<std::string> header = {bySite ? "Site" : "Serial No",
                                       "From",
                                       "To",
                                       "Valid runs",
                                       "Expected runs",
                                       "Completeness (%)",
                                       "Mean" + unit,
                                       "Median" + unit,
                                       "98th percentile" + unit,
                                       "Maximum" + unit};
    if (bySite) {
        header.push_back("Above reference");
    } else {
        header.push_back("Drift (% per month)");
        header.push_back("First outside tolerance");
    }
    // Fault columns follow faultsOf, and each data row below walks the same list, so headers and
    // values stay aligned.
    for (const TRunFault fault : faultsOf(kind))
        header.push_back(faultColumn(fault));
    std::string csv;
    const auto row = [&csv](const std::vector<std::string>& fields) {
        for (size_t i = 0; i < fields.size(); ++i)
            csv += (i ? "," : "") + CsvField(fields[i]);
        csv += "\r\n";
    };
    row(header);
    for (const TGroupStatistics& g : statistics.Groups) {
        std::vector<std::string> fields = {g.Key.toStdString(),
                                           isoDate(statistics.From),
                                           isoDate(statistics.To),
                                           std::to_string(g.Valid),
                                           g.Expected > 0 ? std::to_string(g.Expected)
                                                          : std::string(),
                                           figure(g.CompletenessPercent, 1),
                                           figure(g.Mean),
                                           figure(g.Median),
                                           figure(g.Percentile98),
                                           figure(g.Maximum)};
        if (bySite) {
            // Without a reference, the field is empty rather than 0.
            fields.push_back(g.AboveReference ? std::to_string(*g.AboveReference) : "");
        } else {
            fields.push_back(figure(g.DriftPercentPerMonth, 2));
            fields.push_back(isoDate(g.FirstOutside));
        }
        for (const TRunFault fault : faultsOf(kind))
            fields.push_back(std::to_string(g.LeftOut[size_t(fault)]));
        row(fields);
    }
    return csv;
}
