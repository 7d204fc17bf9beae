// A trend thinned for a plot of a given width: no series keeps more points than pixels across,
// each pixel column's lowest and highest stay (so every peak is drawn), series already small
// enough are left whole, and a caption tells how many points are drawn.
#include "TrendThinning.h"

#include "LangTrends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
TTrendSeries series(const QString& name, int points, double (*value)(int)) {
    TTrendSeries s{name, {}};
    const QDateTime start(QDate(2009, 1, 1), QTime(0, 0));
    for (int i = 0; i < points; ++i)
        s.Points.push_back({start.addSecs(qint64(i) * 3600), value(i), false,
                            QString("/d/%1.VLA").arg(i), QString("%1.VLA").arg(i), name, "1"});
    return s;
}
} // namespace

TEST(TrendThinning, AtMostAPointPerPixelWithEveryPeakKept) {
    TsiLang texts = MakeTrendsTable();
    const struct {
        const char* name;
        int points;
        int pixels;
        bool thinned;
    } cases[] = {
        {"smaller than the plot", 300, 1000, false},
        {"as many as pixels", 1000, 1000, false},
        {"a hundred thousand", 100000, 1000, true},
        {"narrow plot", 5000, 101, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTrendData data;
        data.Series.push_back(
            series("wave", c.points, [](int i) { return 50 + 40 * std::sin(i / 37.0); }));
        // One spike among many: the highest point of the whole series must be drawn.
        data.Series.push_back(
            series("spike", c.points, [](int i) { return i == 4321 % 300 ? 999.0 : 10.0; }));
        ThinTrendData(data, c.pixels, texts, QLocale(QLocale::English));
        size_t drawn = 0;
        for (const TTrendSeries& s : data.Series) {
            EXPECT_LE(s.Points.size(),
                      size_t(std::max(c.pixels, c.points > c.pixels ? 0 : c.points)));
            EXPECT_TRUE(
                std::is_sorted(s.Points.begin(), s.Points.end(),
                               [](const auto& a, const auto& b) { return a.Start < b.Start; }));
            drawn += s.Points.size();
        }
        const auto highest = [](const TTrendSeries& s) {
            return std::max_element(s.Points.begin(), s.Points.end(),
                                    [](const auto& a, const auto& b) { return a.Value < b.Value; })
                ->Value;
        };
        EXPECT_EQ(highest(data.Series[1]), 999.0);
        EXPECT_NEAR(highest(data.Series[0]), 90.0, c.points > 1000 ? 0.01 : 0.5);
        if (c.thinned) {
            ASSERT_EQ(data.Captions.size(), 1);
            EXPECT_EQ(data.Captions[0],
                      QString("%1 of %2 points drawn: the lowest and highest of each series per "
                              "pixel column")
                          .arg(QLocale(QLocale::English).toString(qulonglong(drawn)),
                               QLocale(QLocale::English).toString(qulonglong(2 * c.points))));
        } else {
            EXPECT_TRUE(data.Captions.isEmpty());
            EXPECT_EQ(drawn, size_t(2 * c.points));
        }
    }
}
