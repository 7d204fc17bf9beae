#include "TrendSeries.h"

#include "Concentration.h"

#include <algorithm>
#include <map>

namespace {
QString text(const TsiLang& texts, const char* key) {
    return QString::fromStdString(texts.GetTextOrDefault(key));
}

// The "1 ..." or "%1 ..." message of a count.
QString countText(const TsiLang& texts, const char* one, const char* many, int count,
                  const QLocale& locale) {
    return count == 1 ? text(texts, one) : text(texts, many).arg(locale.toString(count));
}

QDateTime startOf(const TLibraryRow& row) {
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
    std::stable_sort(points.begin(), points.end(),
                     [](const TTrendPoint& a, const TTrendPoint& b) { return a.Start < b.Start; });
}

// Sites by number of jobs, largest first (ties by name); the eleventh and later share one
// series.
std::vector<TTrendSeries> bySite(std::map<QString, std::vector<TTrendPoint>> sites,
                                 const TsiLang& texts) {
    std::vector<TTrendSeries> series;
    for (auto& [name, points] : sites)
        series.push_back({name.isEmpty() ? text(texts, "rsNoSite") : name, std::move(points)});
    std::stable_sort(series.begin(), series.end(), [](const auto& a, const auto& b) {
        return a.Points.size() > b.Points.size();
    });
    if (series.size() > size_t(kTrendLargestSites)) {
        TTrendSeries other{text(texts, "rsOtherSites"), {}};
        for (size_t i = kTrendLargestSites; i < series.size(); ++i)
            other.Points.insert(other.Points.end(), series[i].Points.begin(),
                                series[i].Points.end());
        series.resize(kTrendLargestSites);
        series.push_back(std::move(other));
    }
    for (TTrendSeries& s : series)
        sortByStart(s.Points);
    return series;
}

std::vector<TTrendSeries> bySerial(std::map<QString, std::vector<TTrendPoint>> serials,
                                   const TsiLang& texts) {
    std::vector<TTrendSeries> series;
    for (auto& [serial, points] : serials) {
        sortByStart(points);
        series.push_back(
            {serial.isEmpty() ? text(texts, "rsNoSerial") : text(texts, "rsSerial").arg(serial),
             std::move(points)});
    }
    return series;
}

QString toleranceText(const TTrendSettings& settings, const QLocale& locale) {
    return QString::fromStdString(
        FormatTolerance(settings.TolerancePercent, locale.decimalPoint().toStdString()));
}

bool lastRunsOutside(const std::vector<TTrendPoint>& points) {
    return points.size() >= size_t(kTrendLastRuns) &&
           std::all_of(points.end() - kTrendLastRuns, points.end(),
                       [](const TTrendPoint& p) { return p.OutsideTolerance; });
}
} // namespace

QString TrendNumber(double value, const QLocale& locale, int decimals) {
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
    data.DateAxis = text(texts, "rsDateAxis");
    const bool bySiteKind = kind == TTrendKind::SiteConcentration;
    data.Title = text(texts, bySiteKind ? "rsSiteTitle" : "rsSamplerTitle");
    data.ValueAxis = text(texts, bySiteKind ? "rsConcAxis" : "rsFlowAxis");

    std::map<QString, std::vector<TTrendPoint>> groups;
    for (const TLibraryRow* row : rows) {
        if (bySiteKind && !row->WeightsPresent) {
            ++data.WithoutWeights;
            continue;
        }
        const std::optional<double> value = bySiteKind ? row->StdConc : row->FlowDeviationPercent;
        if (!value || !row->StartDate.isValid()) {
            ++data.WithoutValue;
            continue;
        }
        groups[bySiteKind ? row->Site() : row->Serial()].push_back(pointOf(*row, *value));
    }
    data.Series =
        bySiteKind ? bySite(std::move(groups), texts) : bySerial(std::move(groups), texts);

    if (data.WithoutWeights > 0)
        data.Captions << countText(texts, "rsNoWeights1", "rsNoWeightsN", data.WithoutWeights,
                                   locale);
    if (data.WithoutValue > 0)
        data.Captions << countText(texts, "rsNoValue1", "rsNoValueN", data.WithoutValue, locale);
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
    return data;
}

QString DescribeTrendPoint(TTrendKind kind, const TTrendPoint& point, const TsiLang& texts,
                           const QLocale& locale) {
    const QString value = kind == TTrendKind::SiteConcentration
                              ? TrendNumber(point.Value, locale) + " µg/m³"
                              : TrendNumber(point.Value, locale, 1) + " %";
    QStringList parts = {point.File, point.Site.isEmpty() ? text(texts, "rsNoSite") : point.Site,
                         locale.toString(point.Start, QLocale::ShortFormat), value};
    if (point.OutsideTolerance)
        parts << text(texts, "rsPointOutside");
    return parts.join(" · ");
}
