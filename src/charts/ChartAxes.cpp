/*
 * Works out the trend charts' axes as plain values, with no widget and no shared state.
 * NiceValueAxis widens a degenerate range, then searches round steps until the bounds, rounded
 * outwards, give few enough ticks. DateTicks tries ever coarser month or year spacings, or round
 * days when the range holds fewer than two month starts, and labels each tick in the locale's
 * words. YearStarts lists the Januaries inside a range, and PixelSizedSvg rewrites an SVG's size
 * attributes and font families as text.
 */
#include "ChartAxes.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
// The round step at or above `raw`: 1, 2, 2.5 or 5 times a power of ten.
double niceStep(double raw) {
    // power is the power of ten at or below raw: raw 0.37 gives 0.1, and the loop tries 0.1, 0.2,
    // 0.25, then 0.5, which is returned. raw must be above zero, which NiceValueAxis ensures by
    // widening an empty range. The 1e-9 slack keeps a raw value that is already round, such as 0.2
    // after a division, from moving up to the next step.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= raw * (1 - 1e-9))
            return m * power;
    return 10 * power;
}

// Decimals that write every multiple of `step` exactly: 0.25 needs two, 0.5 one, 5 none.
int decimalsOf(double step) {
    // step 0.25 scales to 0.25, then 2.5, then 25, which is whole, so two decimals; the tolerance
    // is relative to the scaled value.
    for (int decimals = 0; decimals < 12; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * scaled)
            return decimals;
    }
    return 12;
}
} // namespace

TValueAxisTicks NiceValueAxis(double low, double high, int maxTicks) {
    // At least two ticks, so the division below is by at least one.
    maxTicks = std::max(maxTicks, 2);
    // Non-finite bounds collapse to 0..0, which the next step widens to 0..1.
    if (!std::isfinite(low) || !std::isfinite(high))
        low = high = 0;
    if (high < low)
        std::swap(low, high);
    // A range of one value is widened: 0 gives [0, 1], 50 gives [45, 55] and -50 gives [-55, -45].
    if (high - low < 1e-12) {
        const double half = low == 0 ? 1.0 : std::abs(low) * 0.1;
        low = low == 0 ? 0 : low - half;
        high += half;
    }
    TValueAxisTicks ticks;
    // For 0..37 with at most 7 ticks, raw 37/6 ≈ 6.17 rounds to a step of 10: Min 0, Max 40, 5
    // ticks.
    double step = niceStep((high - low) / (maxTicks - 1));
    for (;;) {
        // The 1e-9 keeps a bound that is already a multiple of the step from being pushed one step
        // outwards by rounding error.
        ticks.Min = std::floor(low / step + 1e-9) * step;
        ticks.Max = std::ceil(high / step - 1e-9) * step;
        ticks.TickCount = int(std::lround((ticks.Max - ticks.Min) / step)) + 1;
        if (ticks.TickCount <= maxTicks)
            break;
        // Rounding outwards can add ticks: 0.5..10.5 with 6 ticks gets step 2, bounds 0..12 and 7
        // ticks, so the step moves past 2 (the 1.01 keeps niceStep from returning the same one) to
        // 2.5, giving 0..12.5 with 6 ticks.
        step = niceStep(step * 1.01);
    }
    ticks.Step = step;
    ticks.Decimals = decimalsOf(step);
    if (ticks.Min == 0)
        ticks.Min = 0; // never "-0"
    return ticks;
}

namespace {
// Months counted from January of year 0: March 2024 is 2024*12 + 2 = 24290.
int monthIndex(const QDate& date) {
    return date.year() * 12 + date.month() - 1;
}

// Inverts monthIndex: 24290 / 12 = 2024, and 24290 % 12 = 2 gives month 3.
QDate monthStart(int index) {
    return QDate(index / 12, index % 12 + 1, 1);
}

// Ticks at the first of every `months` months, aligned so that years fall on ticks.
std::vector<QDate> monthTicks(const QDate& from, const QDate& to, int months) {
    std::vector<QDate> dates;
    // A from that is not a 1st starts at the next month, so every tick lies on or after from.
    int index = monthIndex(from) + (from.day() == 1 ? 0 : 1);
    // Rounding up to a multiple of months puts every January on a tick whenever months divides 12.
    // From 15 Feb 2024 with months 3: index 24290 (March) % 3 = 2, so 1 is added, giving April;
    // ticks then fall in January, April, July and October.
    index += (months - index % months) % months;
    // The first of to's month is never after to, so the last tick stays within the range.
    for (; index <= monthIndex(to); index += months)
        dates.push_back(monthStart(index));
    return dates;
}

// With days 5, ticks fall on the 1st, 6th, ... 31st; a tick with fewer than days/2 days left in
// its month is dropped: the 31st (31 + 2 > 31), but not the 26th of February (26 + 2 ≤ 28).
std::vector<QDate> dayTicks(const QDate& from, const QDate& to, int days) {
    std::vector<QDate> dates;
    for (QDate d = from; d <= to; d = d.addDays(1))
        if ((d.day() - 1) % days == 0 && (days == 1 || d.day() + days / 2 <= d.daysInMonth()))
            dates.push_back(d);
    return dates;
}
} // namespace

std::vector<TDateTick> DateTicks(const QDate& from, const QDate& to, int maxTicks,
                                 const QLocale& locale) {
    std::vector<TDateTick> ticks;
    // An invalid or reversed range gives no ticks.
    if (!from.isValid() || !to.isValid() || to < from)
        return ticks;
    maxTicks = std::max(maxTicks, 1);
    std::vector<QDate> dates;
    QString format;
    // Two or more month starts in range choose month or year spacing; the first spacing with few
    // enough ticks wins, and if even 1200 months gives too many, that last list is kept.
    if (monthTicks(from, to, 1).size() >= 2) {
        for (const int months : {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200}) {
            dates = monthTicks(from, to, months);
            // Spacings of 12 months or more land on Januaries, so the year alone names them.
            format = months >= 12 ? "yyyy" : "MMM yyyy";
            if (int(dates.size()) <= maxTicks)
                break;
        }
    } else {
        // When even 15-day ticks are too many, the month starts are used instead; the range holds
        // at most one of them.
        for (const int days : {1, 2, 5, 10, 15}) {
            dates = dayTicks(from, to, days);
            format = "d MMM yyyy";
            if (int(dates.size()) <= maxTicks)
                break;
        }
        if (int(dates.size()) > maxTicks)
            dates = monthTicks(from, to, 1);
    }
    for (const QDate& date : dates)
        ticks.push_back(
            {date, locale.toString(date, format), date.month() == 1 && date.day() == 1});
    return ticks;
}

std::vector<QDate> YearStarts(const QDate& from, const QDate& to) {
    std::vector<QDate> starts;
    if (!from.isValid() || !to.isValid())
        return starts;
    // from's own year is never listed, even when from is a first of January; to's year is listed,
    // as its January 1 is never after to.
    for (int year = from.year() + 1; year <= to.year(); ++year)
        starts.push_back(QDate(year, 1, 1));
    return starts;
}

QByteArray PixelSizedSvg(const QByteArray& svg, const QSize& size) {
    QString text = QString::fromUtf8(svg);
    // Only the first element's size: the picture's own.
    static const QRegularExpression width(R"(<svg([^>]*?)\swidth="[^"]*")");
    static const QRegularExpression height(R"(<svg([^>]*?)\sheight="[^"]*")");
    text.replace(width, QString(R"(<svg\1 width="%1")").arg(size.width()));
    text.replace(height, QString(R"(<svg\1 height="%1")").arg(size.height()));
    // "Sans Serif" is Qt's name for its sans font, which no browser knows: it falls back to a
    // serif. The generic family after the named one is what a browser without it uses.
    static const QRegularExpression family(R"re(font-family="([^"]*)")re");
    QString out;
    qsizetype at = 0;
    // The text is rebuilt piece by piece: the stretch before each match is copied, then the match
    // with its families rewritten. "Sans Serif" becomes "sans-serif", "DejaVu Sans" becomes
    // "'DejaVu Sans', sans-serif", and a list already holding sans-serif is kept as it is.
    for (auto match = family.globalMatch(text); match.hasNext();) {
        const auto m = match.next();
        out += QStringView(text).mid(at, m.capturedStart() - at);
        QString families = m.captured(1);
        if (families.compare("Sans Serif", Qt::CaseInsensitive) == 0)
            families = "sans-serif";
        else if (!families.contains("sans-serif"))
            families = "'" + families + "', sans-serif";
        out += QString(R"(font-family="%1")").arg(families);
        at = m.capturedEnd();
    }
    // The tail after the last match, or the whole text when nothing matched, is appended.
    out += QStringView(text).mid(at);
    return out.toUtf8();
}
