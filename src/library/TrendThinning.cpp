#include "TrendThinning.h"

#include <algorithm>
#include <limits>

namespace {
// A point's start in seconds on the local calendar: enough to place it along the date axis,
// and far cheaper than a time zone's reckoning for each of 100,000 points.
qint64 secondsOf(const TTrendPoint& point) {
    return point.Start.date().toJulianDay() * 86400 +
           point.Start.time().msecsSinceStartOfDay() / 1000;
}

// The points of one series kept: per span of the date range, the lowest and the highest (in
// date order; one point when they are the same).
std::vector<TTrendPoint> thinned(std::vector<TTrendPoint> points, qint64 from, qint64 to,
                                 int spans) {
    if (points.size() <= size_t(2 * spans))
        return points;
    std::vector<TTrendPoint> kept;
    kept.reserve(size_t(2 * spans));
    const double width = std::max<double>(1.0, double(to - from) / spans);
    size_t first = 0;
    while (first < points.size()) {
        const auto spanOf = [&](const TTrendPoint& p) {
            return std::min(spans - 1, int(double(secondsOf(p) - from) / width));
        };
        const int span = spanOf(points[first]);
        size_t end = first, low = first, high = first;
        while (end < points.size() && spanOf(points[end]) == span) {
            if (points[end].Value < points[low].Value)
                low = end;
            if (points[end].Value > points[high].Value)
                high = end;
            ++end;
        }
        kept.push_back(std::move(points[std::min(low, high)]));
        if (low != high)
            kept.push_back(std::move(points[std::max(low, high)]));
        first = end;
    }
    return kept;
}
} // namespace

void ThinTrendData(TTrendData& data, int pixelsAcross, const TsiLang& texts,
                   const QLocale& locale) {
    const int spans = std::max(1, pixelsAcross / 2);
    size_t total = 0;
    bool needed = false;
    qint64 from = std::numeric_limits<qint64>::max(), to = std::numeric_limits<qint64>::min();
    for (const TTrendSeries& s : data.Series) {
        total += s.Points.size();
        needed = needed || s.Points.size() > size_t(2 * spans);
        if (!s.Points.empty()) {
            from = std::min(from, secondsOf(s.Points.front()));
            to = std::max(to, secondsOf(s.Points.back()));
        }
    }
    if (!needed)
        return;
    size_t drawn = 0;
    for (TTrendSeries& s : data.Series) {
        s.Points = thinned(std::move(s.Points), from, to, spans);
        drawn += s.Points.size();
    }
    data.Captions << QString::fromStdString(texts.GetTextOrDefault("rsThinned"))
                         .arg(locale.toString(qulonglong(drawn)),
                              locale.toString(qulonglong(total)));
}
