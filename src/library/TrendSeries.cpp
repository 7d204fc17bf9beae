/*
 * Turns library rows into chart series, captions and CSV for the trend charts. MakeTrendData
 * groups rows by site or serial and drops hidden keys and rows outside the period. It counts each
 * remaining run's RunValidity fault and builds a point for every faultless run. bySite or bySerial
 * then orders the groups, and captions are added before any monthly or annual means replace the
 * points. TrendPointsCsv and DescribeTrendPoint only read the finished data, relying on a mean
 * point having an empty File and a Runs count.
 */
#include "TrendSeries.h"

#include "Concentration.h"
#include "JobCsv.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
QString text(const TsiLang& texts, const char* key) {
    return QString::fromStdString(texts.GetTextOrDefault(key));
}

// The "1 ..." or "%1 ..." message of a count.
QString countText(const TsiLang& texts, const char* one, const char* many, int count,
                  const QLocale& locale) {
    // A count of 1 takes the singular text, which gets no argument; any other count fills %1 with
    // the locale-formatted number.
    return count == 1 ? text(texts, one) : text(texts, many).arg(locale.toString(count));
}

QDateTime startOf(const TLibraryRow& row) {
    // A run with no readable start time is placed at midnight of its start day.
    return QDateTime(row.StartDate, row.StartTime.isValid() ? row.StartTime : QTime(0, 0));
}

TTrendPoint pointOf(const TLibraryRow& row, double value) {
    return {startOf(row),
            value,
            row.FlowOutsideTolerance,
            row.FilePath,
            row.Text(TLibraryColumn::File),
            row.Site(),
            row.Serial()};
}

void sortByStart(std::vector<TTrendPoint>& points) {
    // Stable, so runs with equal starts keep the order the rows came in.
    std::stable_sort(points.begin(), points.end(),
                     [](const TTrendPoint& a, const TTrendPoint& b) { return a.Start < b.Start; });
}

// Sites by number of jobs, largest first (ties by name); the eleventh and later share one
// series, named with the number of sites it holds.
std::vector<TTrendSeries> bySite(std::map<QString, std::vector<TTrendPoint>> sites,
                                 const TsiLang& texts, const QLocale& locale) {
    // The map hands groups over in key order, so the stable sort below leaves ties in name order.
    // An empty site name is shown as the rsNoSite text.
    std::vector<TTrendSeries> series;
    for (auto& [name, points] : sites)
        series.push_back({name.isEmpty() ? text(texts, "rsNoSite") : name, 0, std::move(points)});
    std::stable_sort(series.begin(), series.end(), [](const auto& a, const auto& b) {
        return a.Points.size() > b.Points.size();
    });
    // With 13 sites, merged is 3: series 11 to 13 are moved into one series with MergedSeries 3,
    // leaving 11 series in all.
    if (series.size() > size_t(kTrendLargestSites)) {
        const int merged = int(series.size()) - kTrendLargestSites;
        TTrendSeries other{text(texts, "rsOtherSites").arg(locale.toString(merged)), merged, {}};
        for (size_t i = kTrendLargestSites; i < series.size(); ++i)
            other.Points.insert(other.Points.end(), series[i].Points.begin(),
                                series[i].Points.end());
        series.resize(kTrendLargestSites);
        series.push_back(std::move(other));
    }
    // Sorting happens after the merge so that the points of the merged sites interleave by date.
    for (TTrendSeries& s : series)
        sortByStart(s.Points);
    return series;
}

std::vector<TTrendSeries> bySerial(std::map<QString, std::vector<TTrendPoint>> serials,
                                   const TsiLang& texts) {
    std::vector<TTrendSeries> series;
    for (auto& [serial, points] : serials) {
        // Series come out in serial-key order; an empty serial sorts first and is named
        // rsNoSerial.
        sortByStart(points);
        series.push_back(
            {serial.isEmpty() ? text(texts, "rsNoSerial") : text(texts, "rsSerial").arg(serial), 0,
             std::move(points)});
    }
    return series;
}

QString toleranceText(const TTrendSettings& settings, const QLocale& locale) {
    return QString::fromStdString(
        FormatTolerance(settings.TolerancePercent, locale.decimalPoint().toStdString()));
}

// The means of each month or year of a series' points, each drawn on the period's middle
// day and standing for its runs; outside the tolerance when any of its runs is.
std::vector<TTrendPoint> means(const std::vector<TTrendPoint>& points, TTrendAveraging averaging) {
    // A monthly key is year*12 + month-1, so March 2021 is 24254 and decodes back to 2021 and
    // month 3. A yearly key is the year itself. The map's order makes the result chronological.
    std::map<int, std::vector<const TTrendPoint*>> periods;
    for (const TTrendPoint& p : points) {
        const QDate d = p.Start.date();
        periods[averaging == TTrendAveraging::MonthlyMean ? d.year() * 12 + d.month() - 1
                                                          : d.year()]
            .push_back(&p);
    }
    std::vector<TTrendPoint> result;
    for (const auto& [period, runs] : periods) {
        const bool monthly = averaging == TTrendAveraging::MonthlyMean;
        const QDate first = monthly ? QDate(period / 12, period % 12 + 1, 1) : QDate(period, 1, 1);
        const QDate last = monthly ? first.addMonths(1).addDays(-1) : QDate(period, 12, 31);
        TTrendPoint mean;
        // The middle day is reached by adding half the period's length in days. For March, 30/2 =
        // 15 gives March 16. For a year, 364/2 = 182 gives July 2. Each mean is drawn at noon.
        mean.Start = QDateTime(first.addDays(first.daysTo(last) / 2), QTime(12, 0));
        mean.Runs = int(runs.size());
        double sum = 0;
        for (const TTrendPoint* p : runs) {
            sum += p->Value;
            mean.OutsideTolerance |= p->OutsideTolerance;
        }
        mean.Value = sum / double(runs.size());
        // Site and serial come from the first run. FilePath and File stay empty, which
        // DescribeTrendPoint reads as "a mean".
        mean.Site = runs.front()->Site;
        mean.Serial = runs.front()->Serial;
        result.push_back(std::move(mean));
    }
    return result;
}

// The points are sorted earliest first, so the last kTrendLastRuns are the latest runs. A series
// with fewer points than that is never named.
bool lastRunsOutside(const std::vector<TTrendPoint>& points) {
    return points.size() >= size_t(kTrendLastRuns) &&
           std::all_of(points.end() - kTrendLastRuns, points.end(),
                       [](const TTrendPoint& p) { return p.OutsideTolerance; });
}
} // namespace

QString TrendNumber(double value, const QLocale& locale, int decimals) {
    // Zeros are stripped only after a decimal point, so 100 keeps its zeros. With 2 decimals, 2.50
    // becomes "2.5" and 5.00 becomes "5".
    QString figure = locale.toString(value, 'f', decimals);
    const QString point = locale.decimalPoint();
    if (figure.contains(point)) {
        while (figure.endsWith('0'))
            figure.chop(1);
        if (figure.endsWith(point))
            figure.chop(point.size());
    }
    return figure;
}

TTrendData MakeTrendData(TTrendKind kind, const std::vector<const TLibraryRow*>& rows,
                         const TTrendSettings& settings, const TsiLang& texts,
                         const QLocale& locale) {
    TTrendData data;
    data.Kind = kind;
    data.TolerancePercent = settings.TolerancePercent;
    data.Basis = settings.Basis;
    data.Averaging = settings.Averaging;
    data.DateAxis = text(texts, "rsDateAxis");
    const bool bySiteKind = kind == TTrendKind::SiteConcentration;
    data.Title = text(texts, bySiteKind ? "rsSiteTitle" : "rsSamplerTitle");
    data.ValueAxis = text(texts, !bySiteKind                              ? "rsFlowAxis"
                                 : settings.Basis == TConcBasis::Standard ? "rsConcAxis"
                                                                          : "rsActConcAxis");

    std::map<QString, std::vector<TTrendPoint>> groups;
    for (const TLibraryRow* row : rows) {
        // Hidden keys are skipped before faults are counted, so a hidden series' runs never reach
        // the left-out captions.
        const QString& key = bySiteKind ? row->Site() : row->Serial();
        if (settings.Hidden.contains(key))
            continue;
        // Only a readable start can fall outside the period. A row without one passes on and is
        // counted by its fault, usually NoStartOrValue.
        if (row->StartDate.isValid() &&
            ((settings.From.isValid() && row->StartDate < settings.From) ||
             (settings.To.isValid() && row->StartDate > settings.To)))
            continue;
        const TRunFault fault =
            bySiteKind ? ConcentrationFault(*row, settings.Basis) : FlowFault(*row);
        switch (fault) {
        case TRunFault::MissingWeights:
            ++data.WithoutWeights;
            continue;
        case TRunFault::NoStartOrValue:
            ++data.WithoutValue;
            continue;
        case TRunFault::ImplausibleDate:
            ++data.ImplausibleDate;
            continue;
        case TRunFault::NegativeGain:
            ++data.NegativeGain;
            continue;
        case TRunFault::BadVolume:
            ++data.BadVolume;
            continue;
        case TRunFault::None:
            break;
        }
        // A fault of None guarantees that both optionals are present.
        const double value =
            bySiteKind ? *ValidConcentration(*row, settings.Basis) : *row->FlowDeviationPercent;
        groups[key].push_back(pointOf(*row, value));
    }
    data.Series =
        bySiteKind ? bySite(std::move(groups), texts, locale) : bySerial(std::move(groups), texts);

    // Captions appear in this fixed order, and only for counts above zero.
    const struct {
        int count;
        const char* one;
        const char* many;
    } leftOut[] = {{data.WithoutWeights, "rsNoWeights1", "rsNoWeightsN"},
                   {data.WithoutValue, "rsNoValue1", "rsNoValueN"},
                   {data.ImplausibleDate, "rsImplausible1", "rsImplausibleN"},
                   {data.NegativeGain, "rsNegativeGain1", "rsNegativeGainN"},
                   {data.BadVolume, "rsBadVolume1", "rsBadVolumeN"}};
    for (const auto& l : leftOut)
        if (l.count > 0)
            data.Captions << countText(texts, l.one, l.many, l.count, locale);
    // Checked before averaging, so the last-runs rule looks at individual runs even when means are
    // drawn.
    if (!bySiteKind) {
        for (const TTrendSeries& s : data.Series)
            if (lastRunsOutside(s.Points))
                data.Captions << text(texts, "rsLastRunsOutside")
                                     .arg(s.Points.back().Serial, toleranceText(settings, locale));
    } else if (settings.ReferenceValue) {
        const QString name = settings.ReferenceCaption.isEmpty() ? text(texts, "rsReference")
                                                                 : settings.ReferenceCaption;
        data.Reference = TTrendReferenceLine{*settings.ReferenceValue, name};
        data.Captions << text(texts, "rsReferenceCaption")
                             .arg(name, TrendNumber(*settings.ReferenceValue, locale));
    }
    // Averaging replaces each series' points last, after every caption that depends on single runs
    // has been made. Names and MergedSeries stay as they were.
    if (settings.Averaging != TTrendAveraging::EachRun) {
        for (TTrendSeries& s : data.Series)
            s.Points = means(s.Points, settings.Averaging);
        data.Captions << text(texts, settings.Averaging == TTrendAveraging::MonthlyMean
                                         ? "rsMonthlyMeans"
                                         : "rsAnnualMeans");
    }
    return data;
}

std::string TrendPointsCsv(const TTrendData& data) {
    std::string csv = "Date,Series,Value,Job file,Flags\r\n";
    for (const TTrendSeries& s : data.Series)
        for (const TTrendPoint& p : s.Points) {
            QStringList flags;
            if (p.OutsideTolerance)
                flags << "outside flow tolerance";
            // Every point of an averaged chart is flagged as a mean, even a mean of one run.
            if (p.Runs != 1 || data.Averaging != TTrendAveraging::EachRun)
                flags << QString("mean of %1 runs").arg(p.Runs);
            if (s.MergedSeries > 0)
                flags << "merged series";
            // Up to 6 decimals: as exact as the figures the records give, without a float's
            // binary tail.
            QString value = QString::number(p.Value, 'f', 6);
            // A value such as 12.340000 becomes "12.34". A tiny negative value that rounds to
            // -0.000000 ends as "-0" and is written as "0".
            while (value.endsWith('0'))
                value.chop(1);
            if (value.endsWith('.'))
                value.chop(1);
            if (value == "-0")
                value = "0";
            // Means carry a date only, since their time of noon is not a run's.
            const QString date = data.Averaging == TTrendAveraging::EachRun
                                     ? p.Start.toString(Qt::ISODate)
                                     : p.Start.date().toString(Qt::ISODate);
            const QStringList fields = {date, s.Name, value, p.File, flags.join("; ")};
            for (qsizetype i = 0; i < fields.size(); ++i)
                csv += (i ? "," : "") + CsvField(fields[i].toStdString());
            csv += "\r\n";
        }
    return csv;
}

QString DescribeTrendPoint(TTrendKind kind, const TTrendPoint& point, const TsiLang& texts,
                           const QLocale& locale) {
    // Concentration is shown with up to 2 decimals and flow deviation with 1.
    const QString value = kind == TTrendKind::SiteConcentration
                              ? TrendNumber(point.Value, locale) + " µg/m³"
                              : TrendNumber(point.Value, locale, 1) + " %";
    // An empty File marks a mean, which is described by its number of runs in place of a file
    // name.
    const QString first = point.File.isEmpty()
                              ? text(texts, "rsMeanOfRuns").arg(locale.toString(point.Runs))
                              : point.File;
    QStringList parts = {first, point.Site.isEmpty() ? text(texts, "rsNoSite") : point.Site,
                         locale.toString(point.Start, QLocale::ShortFormat), value};
    if (point.OutsideTolerance)
        parts << text(texts, "rsPointOutside");
    return parts.join(" · ");
}

QStringList TrendSeriesKeys(TTrendKind kind, const std::vector<const TLibraryRow*>& rows) {
    const bool bySite = kind == TTrendKind::SiteConcentration;
    // Every row counts here, whatever its fault or period, so a person can still show or hide a
    // series that currently draws nothing.
    QSet<QString> unique;
    for (const TLibraryRow* row : rows)
        unique.insert(bySite ? row->Site() : row->Serial());
    QStringList keys(unique.begin(), unique.end());
    keys.sort();
    return keys;
}
