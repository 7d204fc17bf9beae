// The trend charts' axes worked out without a widget: a value axis whose ticks fall on round
// numbers, labelled with as many decimals as the step needs ("0.2", not "0"); date ticks on
// the first of a month or of a year (or of round days on a short range) with four-digit
// years in every language; and an SVG picture's size in pixels with a font family every
// browser knows. Tested by tables; TTrendChartView draws what is worked out here.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QSize>
#include <QString>

#include <vector>

struct TValueAxisTicks {
    double Min = 0;
    double Max = 1;
    double Step = 0.2;
    int TickCount = 6; // Min, Min + Step, ..., Max
    int Decimals = 1;  // the fewest that tell every tick apart
};

// Round ticks that hold [low, high] with at most `maxTicks` ticks; a range of one value, or
// none, is widened around it.
TValueAxisTicks NiceValueAxis(double low, double high, int maxTicks = 6);

struct TDateTick {
    QDate Date;
    QString Label;
    bool YearStart = false; // the tick is the first of January
};

// Ticks within [from, to] at the first of every 1, 2, 3 or 6 months or every 1, 2, 5, 10...
// years, the finest that gives at most `maxTicks`; a range too short for two month starts has
// ticks on round days. Labels in the locale's words: "2024", "Mar 2024", "5 Mar 2024".
std::vector<TDateTick> DateTicks(const QDate& from, const QDate& to, int maxTicks,
                                 const QLocale& locale);

// The first of January of every year after `from` up to `to`: where the chart marks a year's
// end.
std::vector<QDate> YearStarts(const QDate& from, const QDate& to);

// An SVG picture as QSvgGenerator writes it, with its size given in pixels (`size`) instead of
// millimetres, and each font family followed by the generic "sans-serif", so a browser shows
// it whole at its stated size in a sans font.
QByteArray PixelSizedSvg(const QByteArray& svg, const QSize& size);
