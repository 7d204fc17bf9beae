// The trend statistics and the rules that leave runs out, against folders of generated job
// files whose concentrations are known: each expected figure is worked out here from the
// generated values by a computation of its own (rank counting, not the code's sorting), never
// from what the code returns.
#include "TrendStatistics.h"

#include "LibraryScan.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {
const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

struct TRun {
    QString site = "Lab";
    QString serial = "00001";
    QDate start = QDate(2021, 3, 1);
    QString downloaded = "2029 31 DEC  18:00:00";
    QString finalWt = "150.020"; // mg; 150.000 initial and 1 m³ make 20 µg/m³
    QString initialWt = "150.000";
    QString m3s = "1.000";
    QString m3a = "1.000";
    QString flowAverage = "16.7"; // set flow 16.7
    QString startText;            // as the unit writes it; from `start` when empty
};

QByteArray jobBytes(const TRun& run) {
    const QString start = run.startText.isEmpty()
                              ? QString("%1-%2-%3")
                                    .arg(run.start.year() % 100, 2, 10, QChar('0'))
                                    .arg(run.start.day(), 2, 10, QChar('0'))
                                    .arg(kMonths[run.start.month() - 1])
                              : run.startText;
    return QString("MODEL=VELAXT\r\nSN=%1\r\nDOWNLOADED=%2\r\nM3A=%3\r\nM3S=%4\r\nQSET=16.7\r\n"
                   "FLOWAVG=%5\r\nSTARTDATE=%6\r\nSTARTTIME=10:00:00\r\nSITENAME=%7\r\n"
                   "FINALWT=%8\r\nINITIALWT=%9\r\n")
        .arg(run.serial, run.downloaded, run.m3a, run.m3s, run.flowAverage, start, run.site,
             run.finalWt, run.initialWt)
        .toLatin1();
}

// A run of `micrograms` µg/m³ (a whole number) on `start`.
TRun runOf(int micrograms, const QDate& start, const QString& site = "Lab") {
    TRun run;
    run.site = site;
    run.start = start;
    run.finalWt = QString::number(150.0 + micrograms / 1000.0, 'f', 3);
    return run;
}

class StatisticsFolder : public testing::Test {
protected:
    void write(const std::vector<TRun>& runs) {
        ASSERT_TRUE(m_dir.isValid());
        int n = 0;
        for (const TRun& run : runs) {
            QFile file(m_dir.path() + QString("/RUN%1.VLA").arg(n++, 5, 10, QChar('0')));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(jobBytes(run));
        }
        TLibraryContext context;
        context.DataFolder = m_dir.path();
        m_scan = ScanLibrary(context);
        ASSERT_EQ(m_scan.Rows.size(), runs.size());
    }
    std::vector<const TLibraryRow*> rows() const {
        std::vector<const TLibraryRow*> all;
        for (const TLibraryRow& row : m_scan.Rows)
            all.push_back(&row);
        return all;
    }
    const TLibraryRow& rowOf(int n) const {
        const QString name = QString("RUN%1.VLA").arg(n, 5, 10, QChar('0'));
        for (const TLibraryRow& row : m_scan.Rows)
            if (row.Text(TLibraryColumn::File) == name)
                return row;
        throw std::runtime_error("no such row");
    }

    QTemporaryDir m_dir;
    TLibraryScan m_scan;
};

// The k-th highest value, found by counting how many values lie above each candidate.
double kthHighestByCounting(const std::vector<int>& values, size_t k) {
    for (const int candidate : values) {
        size_t above = 0, same = 0;
        for (const int v : values) {
            above += v > candidate;
            same += v == candidate;
        }
        if (above < k && k <= above + same)
            return candidate;
    }
    return NAN;
}

// A spread of whole values with repeats, in no order.
std::vector<int> valuesFor(int n) {
    std::vector<int> values;
    for (int i = 0; i < n; ++i)
        values.push_back((i * 37 + 11) % 97 + (i % 5 == 0 ? 100 : 0));
    return values;
}
} // namespace

// Mean, median, 98th percentile and maximum of 1 to 366 runs of one site, each worked out from
// the generated values independently.
TEST_F(StatisticsFolder, FiguresOfOneSiteAgainstAnIndependentComputation) {
    for (const int n : {1, 2, 7, 50, 51, 100, 101, 366}) {
        SCOPED_TRACE(n);
        m_dir.remove();
        m_dir = QTemporaryDir();
        const std::vector<int> values = valuesFor(n);
        std::vector<TRun> runs;
        for (int i = 0; i < n; ++i)
            runs.push_back(runOf(values[size_t(i)], QDate(2020, 1, 1).addDays(i)));
        write(runs);
        TStatisticsOptions options;
        options.ScheduleDays = 1;
        const TStatistics s = MakeStatistics(this->rows(), options);
        ASSERT_EQ(s.Groups.size(), 1u);
        const TGroupStatistics& g = s.Groups[0];
        EXPECT_EQ(g.Key, "Lab");
        EXPECT_EQ(g.Valid, n);
        long sum = 0;
        for (const int v : values)
            sum += v;
        EXPECT_NEAR(*g.Mean, double(sum) / n, 1e-9);
        // The median: the value with as many at or above it as at or below it, or the mean of
        // the two middle ranks.
        const double median = n % 2 == 1 ? kthHighestByCounting(values, size_t(n / 2 + 1))
                                         : (kthHighestByCounting(values, size_t(n / 2)) +
                                            kthHighestByCounting(values, size_t(n / 2 + 1))) /
                                               2;
        EXPECT_DOUBLE_EQ(*g.Median, median);
        // The US rule: with 1 to 50 runs the highest, 51 to 100 the second highest, ...
        const size_t rank = n <= 50 ? 1 : n <= 100 ? 2 : n <= 150 ? 3 : n <= 200 ? 4 : 8;
        EXPECT_DOUBLE_EQ(*g.Percentile98, kthHighestByCounting(values, rank));
        EXPECT_DOUBLE_EQ(*g.Maximum, kthHighestByCounting(values, 1));
        EXPECT_EQ(s.From, QDate(2020, 1, 1));
        EXPECT_EQ(s.To, QDate(2020, 1, 1).addDays(n - 1));
        EXPECT_EQ(g.Expected, n);
        EXPECT_DOUBLE_EQ(*g.CompletenessPercent, 100.0);
        EXPECT_FALSE(g.AboveReference.has_value());
        // Daily runs on a schedule of one run a week: complete, not seven times complete.
        options.ScheduleDays = 7;
        const TGroupStatistics weekly = MakeStatistics(this->rows(), options).Groups.at(0);
        EXPECT_EQ(weekly.Expected, (n + 6) / 7);
        EXPECT_DOUBLE_EQ(*weekly.CompletenessPercent, 100.0);
    }
}

TEST(TrendStatistics, PercentileRanksAndMedians) {
    const struct {
        std::vector<double> values;
        double median;
        double percentile98;
    } cases[] = {
        {{5}, 5, 5},
        {{1, 3}, 2, 3},
        {{9, 1, 5}, 5, 9},
        {{4, 4, 1, 1}, 2.5, 4},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(*MedianOf(c.values), c.median);
        EXPECT_DOUBLE_EQ(*Percentile98Of(c.values), c.percentile98);
    }
    EXPECT_FALSE(MeanOf({}).has_value());
    EXPECT_FALSE(MedianOf({}).has_value());
    EXPECT_FALSE(Percentile98Of({}).has_value());
}

TEST(TrendStatistics, ExpectedRunsOfASchedule) {
    const struct {
        QDate from, to;
        int every;
        int expected;
    } cases[] = {
        {QDate(2024, 1, 1), QDate(2024, 12, 31), 6, 61}, // 366 days: days 0, 6, ..., 360
        {QDate(2023, 1, 1), QDate(2023, 12, 31), 6, 61}, // 365 days: day 360 is the last
        {QDate(2023, 1, 1), QDate(2023, 12, 31), 3, 122},
        {QDate(2023, 1, 1), QDate(2023, 1, 1), 6, 1},
        {QDate(2023, 1, 1), QDate(2023, 1, 6), 6, 1},
        {QDate(2023, 1, 1), QDate(2023, 1, 7), 6, 2},
        {QDate(2023, 1, 2), QDate(2023, 1, 1), 6, 0},
        {QDate(), QDate(2023, 1, 1), 6, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpectedRuns(c.from, c.to, c.every), c.expected)
            << c.from.toString(Qt::ISODate).toStdString() << " every " << c.every;
}

TEST(TrendStatistics, DriftIsTheLeastSquaresSlopePerMonth) {
    // +1 % every 10 days is 3.04... % a month; a flat line none; one date alone gives nothing.
    std::vector<std::pair<QDate, double>> rising;
    for (int i = 0; i < 6; ++i)
        rising.push_back({QDate(2022, 1, 1).addDays(10 * i), 0.5 + i});
    EXPECT_NEAR(*SlopePerMonth(rising), 365.2425 / 12 / 10, 1e-9);
    EXPECT_NEAR(*SlopePerMonth({{QDate(2022, 1, 1), 2}, {QDate(2022, 3, 1), 2}}), 0, 1e-12);
    EXPECT_FALSE(SlopePerMonth({{QDate(2022, 1, 1), 2}, {QDate(2022, 1, 1), 4}}).has_value());
    EXPECT_FALSE(SlopePerMonth({{QDate(2022, 1, 1), 2}}).has_value());
}

// Runs outside the period are not counted at all; runs left out are counted by reason, per
// site; completeness is against the schedule over the period; runs above the reference.
TEST_F(StatisticsFolder, PeriodInvalidRunsAndReference) {
    std::vector<TRun> runs = {
        runOf(10, QDate(2022, 12, 31)), // before the period
        runOf(20, QDate(2023, 1, 1)),         runOf(40, QDate(2023, 1, 7)),
        runOf(60, QDate(2023, 1, 13)),        runOf(80, QDate(2023, 1, 19)),
        runOf(90, QDate(2023, 2, 1)), // after the period
        runOf(30, QDate(2023, 1, 2), "Hill"),
    };
    TRun negative = runOf(0, QDate(2023, 1, 3));
    negative.finalWt = "145.000";
    TRun noVolume = runOf(20, QDate(2023, 1, 4));
    noVolume.m3s = "0";
    TRun negativeVolume = runOf(20, QDate(2023, 1, 5));
    negativeVolume.m3s = "-7";
    TRun unweighed = runOf(20, QDate(2023, 1, 6));
    unweighed.finalWt = "";
    TRun afterDownload = runOf(20, QDate(2023, 1, 8));
    afterDownload.downloaded = "2023 07 JAN  12:00:00";
    runs.insert(runs.end(), {negative, noVolume, negativeVolume, unweighed, afterDownload});
    write(runs);

    TStatisticsOptions options;
    options.From = QDate(2023, 1, 1);
    options.To = QDate(2023, 1, 31);
    options.Reference = 50;
    const TStatistics s = MakeStatistics(rows(), options);
    ASSERT_EQ(s.Groups.size(), 2u);
    const TGroupStatistics& hill = s.Groups[0];
    const TGroupStatistics& lab = s.Groups[1];
    EXPECT_EQ(hill.Key, "Hill");
    EXPECT_EQ(hill.Valid, 1);
    EXPECT_EQ(lab.Valid, 4);
    EXPECT_DOUBLE_EQ(*lab.Mean, 50);
    EXPECT_DOUBLE_EQ(*lab.Median, 50);
    EXPECT_DOUBLE_EQ(*lab.Maximum, 80);
    EXPECT_EQ(*lab.AboveReference, 2);
    EXPECT_EQ(lab.LeftOut[size_t(TRunFault::NegativeGain)], 1);
    EXPECT_EQ(lab.LeftOut[size_t(TRunFault::BadVolume)], 2);
    EXPECT_EQ(lab.LeftOut[size_t(TRunFault::MissingWeights)], 1);
    EXPECT_EQ(lab.LeftOut[size_t(TRunFault::ImplausibleDate)], 1);
    // 31 days at one run every 6 days: 1, 7, 13, 19, 25, 31 January.
    EXPECT_EQ(lab.Expected, 6);
    EXPECT_NEAR(*lab.CompletenessPercent, 100.0 * 4 / 6, 1e-9);
    EXPECT_EQ(s.From, QDate(2023, 1, 1));
    EXPECT_EQ(s.To, QDate(2023, 1, 31));

    // The actual concentration uses M3A, which these runs all have: the two runs without a
    // standard volume count there.
    options.Basis = TConcBasis::Actual;
    const TStatistics actual = MakeStatistics(rows(), options);
    EXPECT_EQ(actual.Groups[1].Valid, 6);
    EXPECT_EQ(actual.Groups[1].LeftOut[size_t(TRunFault::BadVolume)], 0);

    const std::string csv = StatisticsCsv(s, TTrendKind::SiteConcentration);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "Site,From,To,Valid runs,Expected runs,Completeness (%),Mean (µg/m³),"
              "Median (µg/m³),98th percentile (µg/m³),Maximum (µg/m³),Above reference,"
              "Left out: missing weights,Left out: no start date or value,Left out: implausible "
              "date,Left out: negative weight gain,Left out: zero or negative volume");
    EXPECT_NE(csv.find("\r\nLab,2023-01-01,2023-01-31,4,6,66.7,50,50,80,80,2,1,0,1,1,2\r\n"),
              std::string::npos)
        << csv;
}

// The start's century is the download's; a start after its download, or before 1990, is an
// implausible date.
TEST_F(StatisticsFolder, CenturyFromTheDownloadAndImplausibleDates) {
    const struct {
        const char* start;
        const char* downloaded;
        QDate date;
        bool plausible;
    } cases[] = {
        {"99-31-DEC", "1999 31 DEC  18:00:00", QDate(1999, 12, 31), true},
        {"99-31-DEC", "2000 02 JAN  09:00:00", QDate(1999, 12, 31), true},
        {"00-01-JAN", "2000 02 JAN  09:00:00", QDate(2000, 1, 1), true},
        {"09-21-JAN", "2009 21 JAN  18:15:54", QDate(2009, 1, 21), true},
        {"09-22-JAN", "2009 21 JAN  18:15:54", QDate(2009, 1, 22), false}, // after the download
        {"89-01-JUN", "1995 01 JAN  09:00:00", QDate(1989, 6, 1), false},  // before 1990
        {"99-31-DEC", "no time stamp", QDate(2099, 12, 31), true},         // the old rule
    };
    std::vector<TRun> runs;
    for (const auto& c : cases) {
        TRun run;
        run.startText = c.start;
        run.downloaded = c.downloaded;
        runs.push_back(run);
    }
    write(runs);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TLibraryRow& row = rowOf(int(i));
        EXPECT_EQ(row.StartDate, cases[i].date) << cases[i].start << " " << cases[i].downloaded;
        EXPECT_EQ(PlausibleStart(row), cases[i].plausible) << cases[i].start;
        EXPECT_EQ(ConcentrationFault(row, TConcBasis::Standard),
                  cases[i].plausible ? TRunFault::None : TRunFault::ImplausibleDate);
    }
    EXPECT_EQ(ParseUnitStartDate("99-31-DEC", 2000), QDate(1999, 12, 31));
    EXPECT_EQ(ParseUnitStartDate("00-31-DEC", 2000), QDate(2000, 12, 31));
    EXPECT_EQ(ParseUnitStartDate("99-31-DEC", 1999), QDate(1999, 12, 31));
    EXPECT_EQ(ParseUnitStartDate("05-01-JAN", 2104), QDate(2005, 1, 1));
}

// Per sampler: the flow deviation's figures, its drift and the first run outside.
TEST_F(StatisticsFolder, SamplerDriftAndFirstRunOutside) {
    std::vector<TRun> runs;
    // 16.7 set: 16.7 (0 %), 17.0 (+1.8 %), 17.2 (+3.0 %), 17.6 (+5.4 %, outside), 17.9 (+7.2 %)
    const char* flows[] = {"16.7", "17.0", "17.2", "17.6", "17.9"};
    for (int i = 0; i < 5; ++i) {
        TRun run = runOf(20, QDate(2021, 1, 1).addDays(30 * i));
        run.serial = "00042";
        run.flowAverage = flows[i];
        runs.push_back(run);
    }
    write(runs);
    TStatisticsOptions options;
    options.Kind = TTrendKind::SamplerFlow;
    const TStatistics s = MakeStatistics(rows(), options);
    ASSERT_EQ(s.Groups.size(), 1u);
    const TGroupStatistics& g = s.Groups[0];
    EXPECT_EQ(g.Key, "00042");
    EXPECT_EQ(g.Valid, 5);
    EXPECT_DOUBLE_EQ(*g.Maximum, 7.2);
    EXPECT_EQ(g.FirstOutside, QDate(2021, 1, 1).addDays(90));
    // A sampler has no schedule of its own: no completeness.
    EXPECT_EQ(g.Expected, 0);
    EXPECT_FALSE(g.CompletenessPercent.has_value());
    // Independent slope: x in days 0, 30, ..., 120, mean 60; y 0, 1.8, 3.0, 5.4, 7.2.
    const double ys[] = {0, 1.8, 3.0, 5.4, 7.2};
    double meanY = 0;
    for (const double y : ys)
        meanY += y / 5;
    double sxy = 0, sxx = 0;
    for (int i = 0; i < 5; ++i) {
        sxy += (30.0 * i - 60) * (ys[i] - meanY);
        sxx += (30.0 * i - 60) * (30.0 * i - 60);
    }
    EXPECT_NEAR(*g.DriftPercentPerMonth, sxy / sxx * 365.2425 / 12, 1e-9);
    const std::string csv = StatisticsCsv(s, TTrendKind::SamplerFlow);
    EXPECT_NE(csv.find("Serial No,From,To,Valid runs"), std::string::npos);
    EXPECT_NE(csv.find(",2021-04-01,0,0\r\n"), std::string::npos) << csv;
}
