/*
 * Checks how library rows become trend charts: each test writes generated job files into a
 * temporary folder, scans it once with ScanLibrary, then hands pointers to the scanned rows to
 * MakeTrendData with a chart kind, settings and a text table. The results are checked for series
 * names and sizes, point order, hollow points, the counts of jobs left out, captions and the
 * reference line. DescribeTrendPoint is checked in two languages and locales. In each test, write
 * must run before trend, because trend reads the rows that write stored.
 */
#include "TrendSeries.h"

#include "LangTrends.h"
#include "LibraryScan.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// One job file's fields. By default a job is weighed and its average flow equals the set flow, so
// it lies inside any tolerance.
struct TJob {
    QString name;
    QString site;
    QString serial;
    QString startDate; // as the unit writes it, "09-21-JAN"
    bool weighed = true;
    double flowAverage = 16.7; // set flow 16.7: 18.4 is 10 % above
};

QByteArray jobBytes(const TJob& job) {
    // With M3S 25 and a gain of 0.5 mg (150.500 - 150.000), the standard concentration is 500 µg /
    // 25 m³ = 20 µg/m³, the value checked on Site J. An unweighed job keeps INITIALWT but leaves
    // FINALWT empty.
    const QString text =
        QString("MODEL=VELAXT\r\nSN=%1\r\nDOWNLOADED=2009 31 DEC  18:15:54\r\nPUMPTIME=24:00\r\n"
                "M3A=24.000\r\nM3S=25.000\r\nET=1440\r\nQSET=16.7\r\nFLOWAVG=%2\r\n"
                "STARTDATE=%3\r\nSTARTTIME=10:00:00\r\nSITENAME=%4\r\n%5")
            .arg(job.serial)
            .arg(job.flowAverage, 0, 'f', 1)
            .arg(job.startDate, job.site,
                 job.weighed ? "FINALWT=150.500\r\nINITIALWT=150.000\r\n"
                             : "FINALWT=\r\nINITIALWT=150.000\r\n");
    // Latin-1 gives one byte per character, so names such as "Río Seco" reach the file as single
    // bytes and must read back unchanged.
    return text.toLatin1();
}

// A generated data folder: the jobs given, read the way the library reads them.
class TrendFolder : public testing::Test {
protected:
    // The row count must equal the job count, so even an undated, unweighed or zero-flow job still
    // yields a row; the trend code decides what to leave out.
    void write(const std::vector<TJob>& jobs) {
        ASSERT_TRUE(m_dir.isValid());
        for (const TJob& job : jobs) {
            QFile file(m_dir.path() + "/" + job.name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(jobBytes(job));
        }
        TLibraryContext context;
        context.DataFolder = m_dir.path();
        m_scan = ScanLibrary(context);
        ASSERT_EQ(m_scan.Rows.size(), jobs.size());
    }
    // The pointers point into m_scan.Rows, so they are valid only until the next write. The locale
    // is always English, which is why even the Spanish captions show "2.5".
    TTrendData trend(TTrendKind kind, const TTrendSettings& settings = {},
                     int language = kLanguageEnglish) {
        std::vector<const TLibraryRow*> rows;
        for (const TLibraryRow& row : m_scan.Rows)
            rows.push_back(&row);
        TsiLang texts = MakeTrendsTable();
        texts.SetLanguage(language);
        return MakeTrendData(kind, rows, settings, texts, QLocale(QLocale::English));
    }

    QTemporaryDir m_dir;
    TLibraryScan m_scan;
};

// Writing each series as "Name=count" lets one list comparison check both the order and the sizes.
QStringList namesOf(const TTrendData& data) {
    QStringList names;
    for (const TTrendSeries& s : data.Series)
        names << QString("%1=%2").arg(s.Name).arg(s.Points.size());
    return names;
}

// Marks points outside the flow tolerance with " hollow", so one comparison checks both the order
// and the hollow flags.
QStringList filesOf(const TTrendSeries& series) {
    QStringList files;
    for (const TTrendPoint& p : series.Points)
        files << p.File + (p.OutsideTolerance ? " hollow" : "");
    return files;
}
} // namespace

// Twelve sites with 13, 12, ... 2 weighed jobs: the ten largest get series of their own, the
// two smallest share "Other sites"; jobs without both weights are left out and counted.
TEST_F(TrendFolder, TenLargestSitesAndOtherSitesWithoutTheUnweighedJobs) {
    // Site k gets 13 - k jobs with start dates 28 - n January, so a higher n means an earlier
    // date. Sites K and L have 3 + 2 = 5 jobs, which share "Other sites".
    std::vector<TJob> jobs;
    for (int site = 0; site < 12; ++site)
        for (int n = 0; n < 13 - site; ++n)
            jobs.push_back(
                {QString("S%1N%2.VLA").arg(site, 2, 10, QChar('0')).arg(n, 2, 10, QChar('0')),
                 QString("Site %1").arg(QChar('A' + site)), "00001",
                 QString("09-%1-JAN").arg(28 - n, 2, 10, QChar('0'))});
    // All 37 unweighed jobs belong to Site A, yet it still shows 13 points: these jobs are only
    // counted, never drawn.
    for (int n = 0; n < 37; ++n)
        jobs.push_back({QString("UNWEIGHED%1.VLA").arg(n), "Site A", "00001", "09-01-FEB", false});
    write(jobs);

    const TTrendData data = trend(TTrendKind::SiteConcentration);
    EXPECT_EQ(namesOf(data), QStringList({"Site A=13", "Site B=12", "Site C=11", "Site D=10",
                                          "Site E=9", "Site F=8", "Site G=7", "Site H=6",
                                          "Site I=5", "Site J=4", "Other sites (2 sites)=5"}));
    EXPECT_EQ(data.WithoutWeights, 37);
    EXPECT_EQ(data.Captions, QStringList({"37 jobs without weights not drawn"}));
    EXPECT_EQ(data.Title, "Concentration by site");
    EXPECT_EQ(data.ValueAxis, QString::fromUtf8("Std. Conc. (µg/m³)"));
    // Points run by start date; Std. Conc. is the weight gained over the standard volume.
    const TTrendSeries& siteJ = data.Series[9];
    // Site J's jobs n = 3..0 start on 25..28 January, so sorting by date reverses the file order.
    EXPECT_EQ(filesOf(siteJ),
              QStringList({"S09N03.VLA", "S09N02.VLA", "S09N01.VLA", "S09N00.VLA"}));
    EXPECT_EQ(siteJ.Points[0].Start, QDateTime(QDate(2009, 1, 25), QTime(10, 0)));
    EXPECT_DOUBLE_EQ(siteJ.Points[0].Value, 20.0);
    EXPECT_FALSE(data.Reference.has_value());
}

// Which job becomes which point, which is left out, which is hollow, in each chart.
TEST_F(TrendFolder, PointsLeftOutAndHollowByChart) {
    // There is one sampler and one site. OUTSIDE flows +10 %, UNWEIGHED has no final weight,
    // NODATE has a start that cannot be read, and NOFLOW has zero flow.
    write({{"IN.VLA", "Lab", "00007", "09-02-MAR"},
           {"OUTSIDE.VLA", "Lab", "00007", "09-03-MAR", true, 18.4},
           {"UNWEIGHED.VLA", "Lab", "00007", "09-04-MAR", false, 18.4},
           {"NODATE.VLA", "Lab", "00007", "someday"},
           {"NOFLOW.VLA", "Lab", "00007", "09-05-MAR", true, 0.0}});
    // The flow chart needs no weights, so UNWEIGHED is drawn there. Zero flow is -100 %, hence
    // hollow on both charts. The last three runs by date, OUTSIDE, UNWEIGHED and NOFLOW, are all
    // outside ±5 %, so the sampler is named.
    const struct {
        TTrendKind kind;
        QStringList points;
        int withoutWeights;
        int withoutValue;
        QStringList captions;
    } cases[] = {
        {TTrendKind::SiteConcentration,
         {"IN.VLA", "OUTSIDE.VLA hollow", "NOFLOW.VLA hollow"},
         1,
         1,
         {"1 job without weights not drawn", "1 job without a start date or value not drawn"}},
        {TTrendKind::SamplerFlow,
         {"IN.VLA", "OUTSIDE.VLA hollow", "UNWEIGHED.VLA hollow", "NOFLOW.VLA hollow"},
         0,
         1,
         {"1 job without a start date or value not drawn",
          QString::fromUtf8("Serial 00007: last 3 runs outside ±5 %")}},
    };
    for (const auto& c : cases) {
        const TTrendData data = trend(c.kind);
        ASSERT_EQ(data.Series.size(), 1u);
        EXPECT_EQ(filesOf(data.Series[0]), c.points);
        EXPECT_EQ(data.WithoutWeights, c.withoutWeights);
        EXPECT_EQ(data.WithoutValue, c.withoutValue);
        EXPECT_EQ(data.Captions, c.captions);
    }
    const TTrendData flow = trend(TTrendKind::SamplerFlow);
    EXPECT_EQ(flow.Series[0].Name, "Serial 00007");
    // (18.4 - 16.7) / 16.7 is 10.18 %, yet exactly 10.2 is expected, so point values carry one
    // decimal. Points[3] is NOFLOW.
    EXPECT_DOUBLE_EQ(flow.Series[0].Points[1].Value, 10.2);
    EXPECT_DOUBLE_EQ(flow.Series[0].Points[3].Value, -100.0);
}

// A sampler is named only when its last three runs, by start date, all lie outside.
TEST_F(TrendFolder, LastThreeRunsOutsideNameTheSampler) {
    // With a tolerance of 2.5 %, 18.4 is +10.2 % and 15.0 is -10.2 %, so both lie outside.
    const double in = 16.7, out = 18.4, low = 15.0;
    std::vector<TJob> jobs;
    const struct {
        const char* serial;
        std::vector<double> flows; // by start date
    } samplers[] = {
        {"00099", {in, out, out, low}},          // the last three outside, above and below: named
        {"00098", {out, out, out, in}},          // three outside, but not the last three
        {"00097", {out, out}},                   // too few runs
        {"00096", {in, in, out, out, out, out}}, // named
    };
    // Names count down (…-9, …-8) while dates count up from 1 April, so any ordering by file name
    // would give the wrong last three runs.
    for (const auto& s : samplers)
        for (size_t n = 0; n < s.flows.size(); ++n)
            // Files named in the reverse of their dates: the order is the start date's.
            jobs.push_back({QString("%1-%2.VLA").arg(s.serial).arg(9 - n), "Lab", s.serial,
                            QString("09-%1-APR").arg(n + 1, 2, 10, QChar('0')), true, s.flows[n]});
    write(jobs);
    TTrendSettings settings;
    settings.TolerancePercent = 2.5;
    const TTrendData data = trend(TTrendKind::SamplerFlow, settings);
    // Series come sorted by serial, not in the order the samplers were written. 00098 ends inside
    // the tolerance and 00097 has only two runs, so neither is named in the captions.
    EXPECT_EQ(namesOf(data), QStringList({"Serial 00096=6", "Serial 00097=2", "Serial 00098=4",
                                          "Serial 00099=4"}));
    EXPECT_EQ(data.Captions,
              QStringList({QString::fromUtf8("Serial 00096: last 3 runs outside ±2.5 %"),
                           QString::fromUtf8("Serial 00099: last 3 runs outside ±2.5 %")}));
    EXPECT_DOUBLE_EQ(data.TolerancePercent, 2.5);
}

// The reference line comes from the settings; none without a value, a default name without a
// caption; never on the flow chart.
TEST_F(TrendFolder, ReferenceLineFromTheSettings) {
    write({{"A.VLA", "Lab", "00001", "09-02-MAR"}});
    const struct {
        std::optional<double> value;
        QString caption;
        TTrendKind kind;
        QStringList captions;
    } cases[] = {
        {std::nullopt, "Daily limit value", TTrendKind::SiteConcentration, {}},
        {50.0,
         "Daily limit value",
         TTrendKind::SiteConcentration,
         {QString::fromUtf8("Daily limit value: 50 µg/m³")}},
        {37.5,
         "",
         TTrendKind::SiteConcentration,
         {QString::fromUtf8("Reference line: 37.5 µg/m³")}},
        {50.0, "Daily limit value", TTrendKind::SamplerFlow, {}},
    };
    // Only the tolerance and the reference are set; everything else keeps its default. An empty
    // caption falls back to "Reference line".
    for (const auto& c : cases) {
        const TTrendData data =
            trend(c.kind, {.TolerancePercent = 5, .ReferenceValue = c.value,
                           .ReferenceCaption = c.caption});
        EXPECT_EQ(data.Captions, c.captions);
        // A reference exists exactly when one caption is expected, so a missing value or the flow
        // chart leaves both out.
        EXPECT_EQ(data.Reference.has_value(), c.captions.size() == 1);
        if (data.Reference) {
            EXPECT_EQ(data.Reference->Value, *c.value);
        }
    }
}

// Spanish texts, the language's number format in captions, and a point told in words.
TEST_F(TrendFolder, SpanishCaptionsAndPointDescription) {
    // All three jobs flow 18.4, outside ±2.5 %, but only B is weighed. The concentration chart
    // therefore draws B alone and counts two jobs without weights.
    write({{"A.VLA", "Río Seco", "00099", "09-02-MAR", false, 18.4},
           {"B.VLA", "Río Seco", "00099", "09-03-MAR", true, 18.4},
           {"C.VLA", "Río Seco", "00099", "09-04-MAR", false, 18.4}});
    TTrendSettings settings;
    settings.TolerancePercent = 2.5;
    const TTrendData flow = trend(TTrendKind::SamplerFlow, settings, kLanguageSpanish);
    EXPECT_EQ(flow.Title, "Caudal por muestreador");
    EXPECT_EQ(
        flow.Captions,
        QStringList({QString::fromUtf8("Serie 00099: últimas 3 mediciones fuera de ±2.5 %")}));
    const TTrendData site = trend(TTrendKind::SiteConcentration, {}, kLanguageSpanish);
    EXPECT_EQ(site.Captions, QStringList({QString::fromUtf8("2 trabajos sin pesos no dibujados")}));

    // The table is left in its default language, so the first description comes out in English.
    // With the English locale the start reads "3/3/09 10:00 AM".
    TsiLang texts = MakeTrendsTable();
    // B's 18.4 flow lies outside the default tolerance used on this chart, so the description says
    // it is drawn hollow.
    const TTrendPoint& point = site.Series[0].Points[0];
    EXPECT_EQ(
        DescribeTrendPoint(TTrendKind::SiteConcentration, point, texts, QLocale(QLocale::English)),
        QString::fromUtf8("B.VLA · Río Seco · 3/3/09 10:00 AM · 20 µg/m³ · outside flow "
                          "tolerance, drawn hollow"));
    texts.SetLanguage(kLanguageSpanish);
    // Unlike MakeTrendData, the description takes the locale it is given, so the Spanish locale
    // brings day-first dates, a 24-hour time and the decimal comma in "10,2".
    const QLocale spain(QLocale::Spanish, QLocale::Spain);
    EXPECT_EQ(DescribeTrendPoint(TTrendKind::SamplerFlow, flow.Series[0].Points[0], texts, spain),
              QString::fromUtf8("A.VLA · Río Seco · 2/3/09 10:00 · 10,2 % · fuera de tolerancia "
                                "de caudal, dibujado hueco"));
}
