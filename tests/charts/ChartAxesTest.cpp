// The trend charts' value ticks, date ticks and SVG sizes, by tables of cases.
#include "ChartAxes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// The tick labels as the axis writes them: printf's "%.<decimals>f" of each tick.
std::vector<std::string> labelsOf(const TValueAxisTicks& t) {
    std::vector<std::string> labels;
    // Each tick is worked out afresh as Min plus i steps rather than by adding Step again and
    // again, and printing with the axis's own Decimals rounds away the small floating error: 3 *
    // 0.2 is 0.6000000000000001, which "%.1f" writes as "0.6".
    for (int i = 0; i < t.TickCount; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", t.Decimals, t.Min + i * t.Step);
        labels.push_back(text);
    }
    return labels;
}
} // namespace

// NiceValueAxis is given 7 for every case, and each case checks three things: the exact labels,
// that the axis covers the data, and that the Decimals chosen never make two neighbouring ticks
// print alike. For "quarter steps", 0 to 1.4 takes steps of 0.25, so two decimals are needed and
// the top tick, 1.50, is above 1.4. A flat range still gets a spread: 0 to 0 gives the same six
// ticks as 0 to 0.903, and 20 to 20 gives 18 to 22.
TEST(ChartAxes, ValueTicksWithTheDecimalsTheRangeNeeds) {
    const struct {
        const char* name;
        double low, high;
        std::vector<std::string> labels;
    } cases[] = {
        {"small concentrations", 0, 0.903, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {"empty chart", 0, 0, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {"flow band", -5.5, 5.5, {"-6", "-4", "-2", "0", "2", "4", "6"}},
        {"tens", 0, 57, {"0", "10", "20", "30", "40", "50", "60"}},
        {"quarter steps", 0, 1.4, {"0.00", "0.25", "0.50", "0.75", "1.00", "1.25", "1.50"}},
        {"one value", 20, 20, {"18", "19", "20", "21", "22"}},
        {"thousands", -15500, 300, {"-20000", "-15000", "-10000", "-5000", "0", "5000"}},
    };
    for (const auto& c : cases) {
        const TValueAxisTicks t = NiceValueAxis(c.low, c.high, 7);
        EXPECT_EQ(labelsOf(t), c.labels) << c.name;
        // The axis may widen but never clip the data: in "flow band" the range -5.5 to 5.5 becomes
        // ticks from -6 to 6.
        EXPECT_LE(t.Min, c.low) << c.name;
        EXPECT_GE(t.Max, c.high) << c.name;
        // Every label differs from its neighbours: none reads "0, 1, 1, 2, 2".
        const auto labels = labelsOf(t);
        for (size_t i = 1; i < labels.size(); ++i)
            EXPECT_NE(labels[i - 1], labels[i]) << c.name;
    }
}

// DateTicks labels each tick for the given locale and flags which ticks fall on a year start. In
// "quarters across a year end", 3 Aug 2023 to 1 Aug 2024 with at most 5 ticks gives quarter
// starts, and only Jan 2024 is a year start. In "years", all five ticks fall on 1 January, so all
// five are flagged. Short ranges fall back to days: 3 to 20 April with at most 6 ticks gives one
// tick every five days, starting on 6 April.
TEST(ChartAxes, DateTicksOnMonthAndYearStartsWithFourDigitYears) {
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    const struct {
        const char* name;
        QDate from, to;
        int most;
        const QLocale* locale;
        QStringList labels;
        int yearStarts;
    } cases[] = {
        {"months",
         QDate(2024, 1, 15),
         QDate(2024, 6, 20),
         12,
         &english,
         {"Feb 2024", "Mar 2024", "Apr 2024", "May 2024", "Jun 2024"},
         0},
        {"quarters across a year end",
         QDate(2023, 8, 3),
         QDate(2024, 8, 1),
         5,
         &english,
         {"Oct 2023", "Jan 2024", "Apr 2024", "Jul 2024"},
         1},
        {"years",
         QDate(2019, 5, 1),
         QDate(2024, 3, 1),
         6,
         &english,
         {"2020", "2021", "2022", "2023", "2024"},
         5},
        {"Spanish months",
         QDate(2024, 11, 10),
         QDate(2025, 2, 10),
         12,
         &spanish,
         {"dic 2024", "ene 2025", "feb 2025"},
         1},
        {"days of a short range",
         QDate(2024, 4, 3),
         QDate(2024, 4, 20),
         6,
         &english,
         {"6 Apr 2024", "11 Apr 2024", "16 Apr 2024"},
         0},
        {"every day of a week",
         QDate(2024, 4, 3),
         QDate(2024, 4, 6),
         6,
         &english,
         {"3 Apr 2024", "4 Apr 2024", "5 Apr 2024", "6 Apr 2024"},
         0},
    };
    for (const auto& c : cases) {
        const auto ticks = DateTicks(c.from, c.to, c.most, *c.locale);
        QStringList labels;
        int yearStarts = 0;
        for (const TDateTick& t : ticks) {
            labels << t.Label;
            yearStarts += t.YearStart;
            // The ends count as inside: "every day of a week" expects ticks on both 3 and 6 April.
            EXPECT_GE(t.Date, c.from) << c.name;
            EXPECT_LE(t.Date, c.to) << c.name;
        }
        EXPECT_EQ(labels, c.labels) << c.name << ": " << labels.join(" | ").toStdString();
        EXPECT_EQ(yearStarts, c.yearStarts) << c.name;
        // The most argument caps the number of ticks the case may get back.
        EXPECT_LE(int(ticks.size()), c.most) << c.name;
    }
    // YearStarts gives the 1 January dates within the range, including the end date when it is
    // itself a year start. So 1 Mar 2021 to 1 Jan 2023 gives 2022 and 2023 but not 2021.
    EXPECT_EQ(YearStarts(QDate(2021, 3, 1), QDate(2023, 1, 1)),
              std::vector<QDate>({QDate(2022, 1, 1), QDate(2023, 1, 1)}));
}

// PixelSizedSvg turns the root's millimetre width and height into the pixel numbers of the QSize
// it is given. It keeps the viewBox and the layout around it, maps the family "Sans Serif" to the
// generic sans-serif, and adds sans-serif as a fallback after a named family, with the name in
// quotes.
TEST(ChartAxes, SvgSizedInPixelsWithAGenericFontFamily) {
    const QByteArray svg =
        "<?xml version=\"1.0\"?>\n<svg width=\"423.333mm\" height=\"246.944mm\"\n viewBox=\"0 0 "
        "1200 700\" xmlns=\"http://www.w3.org/2000/svg\">\n<g font-family=\"Sans Serif\">"
        "<text font-family=\"DejaVu Sans\" width=\"3mm\">a</text></g></svg>\n";
    const QByteArray out = PixelSizedSvg(svg, QSize(1200, 700));
    EXPECT_TRUE(out.contains("<svg width=\"1200\" height=\"700\"\n viewBox=\"0 0 1200 700\""))
        << out.toStdString();
    // No millimetre size is left on the root element.
    EXPECT_FALSE(out.contains("mm\" height")) << out.toStdString();
    EXPECT_TRUE(out.contains("font-family=\"sans-serif\"")) << out.toStdString();
    EXPECT_TRUE(out.contains("font-family=\"'DejaVu Sans', sans-serif\"")) << out.toStdString();
    // Only the picture's own size changes.
    EXPECT_TRUE(out.contains("width=\"3mm\"")) << out.toStdString();
}
