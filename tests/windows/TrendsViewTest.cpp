// The job library's Trends view against a generated data folder: it draws the rows the library
// shows, names the job under the mouse, opens the job of a clicked point, exports PNG and SVG,
// speaks Spanish; and vrxlink-cli trend writes the same charts without a display.
#include "CsvText.h"
#include "JobFolderMaker.h"
#include "JobLibraryWindow.h"
#include "TestFiles.h"
#include "WindowTestEnv.h"
#include "fJobLibrary.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <QAreaSeries>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {
constexpr int kJobs = 120;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TrendsViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> m_env;
    std::unique_ptr<TfrmVRXLink> m_main;
    QString m_folder;

    TfrmJobLibrary* openLibrary() { return OpenScannedJobLibrary(*m_main); }
    TfrmTrends* openTrends(TfrmJobLibrary* library) {
        QTest::mouseClick(library->btnTrends, Qt::LeftButton);
        auto* trends = library->findChild<TfrmTrends*>();
        if (trends && (!QTest::qWaitForWindowExposed(trends) || !drawn(library)))
            return nullptr;
        return trends;
    }
    // The chart is worked out off the window's thread once the rows settle: waits until the
    // rows shown are drawn.
    bool drawn(TfrmJobLibrary* library) {
        return QTest::qWaitFor([library] { return !library->TrendsPending(); }, 10000);
    }
    int runCli(const QStringList& args) { return runCliOn(m_folder, args); }
    int runCliOn(const QString& folder, const QStringList& args, const QString& command = "trend",
                 QByteArray* output = nullptr) {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VRXLINK_HOME", m_env->folder.path());
        cli.setProcessEnvironment(env);
        cli.start(VRXLINK_CLI, QStringList{command, folder} + args);
        if (!cli.waitForFinished(120000))
            return -1;
        if (output)
            *output = cli.readAllStandardOutput();
        return cli.exitCode();
    }

private slots:
    void init() {
        m_env = std::make_unique<WindowTestEnv>();
        m_folder = m_env->path("JOBS");
        QVERIFY(jobfolder::WriteJobs(m_folder, kJobs));
        Config.JobDir = m_folder.toStdString();
        m_main = std::make_unique<TfrmVRXLink>();
    }
    void cleanup() {
        m_main.reset();
        m_env.reset();
    }

    // Every listed job with both weights is a point of its site; the unweighed are counted.
    void drawsTheRowsTheLibraryShows() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        TfrmTrends* trends = openTrends(library);
        QVERIFY(trends);
        QCOMPARE(trends->windowTitle(), "Trends");
        const TTrendData& all = trends->chtTrend->Data();
        // Lab Norte's jobs all await their weights (JobFolderMaker): four sites are drawn.
        QCOMPARE(all.Series.size(), size_t(4));
        size_t points = 0;
        for (const TTrendSeries& s : all.Series)
            points += s.Points.size();
        QCOMPARE(points, size_t(kJobs - kJobs / 5));
        QCOMPARE(all.Captions,
                 QStringList({QString("%1 jobs without weights not drawn").arg(kJobs / 5)}));

        QTest::keyClicks(library->edtSearch, "rio seco");
        QVERIFY(drawn(library));
        const TTrendData& rio = trends->chtTrend->Data();
        QCOMPARE(rio.Series.size(), size_t(1));
        QCOMPARE(rio.Series[0].Name, QString::fromUtf8("Río Seco"));

        QTest::mouseClick(trends->rbBySampler, Qt::LeftButton);
        QVERIFY(drawn(library));
        QCOMPARE(trends->chtTrend->Data().Kind, TTrendKind::SamplerFlow);
        QVERIFY(trends->chtTrend->accessibleDescription().startsWith("Flow by sampler"));
        // 50 samplers, 16 named in the legend: the title says how many are not.
        library->edtSearch->clear();
        QVERIFY(drawn(library));
        QCOMPARE(trends->chtTrend->Data().Series.size(), size_t(50));
        QVERIFY2(trends->chtTrend->chart()->title().contains(
                     "34 more series not in the legend: hover a point to name it"),
                 qPrintable(trends->chtTrend->chart()->title()));
    }

    // A redraw frees every object the previous draw made: the flow chart's tolerance band
    // owns its two edges, and the chart that held the band goes with the redraw.
    void redrawFreesWhatThePreviousDrawMade() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        TfrmTrends* trends = openTrends(library);
        QVERIFY(trends);
        QTest::mouseClick(trends->rbBySampler, Qt::LeftButton);
        QVERIFY(drawn(library));
        QPointer<QAreaSeries> band;
        for (QAbstractSeries* series : trends->chtTrend->chart()->series())
            if (auto* area = qobject_cast<QAreaSeries*>(series))
                band = area;
        QVERIFY(band);
        const QPointer<QLineSeries> upper = band->upperSeries();
        const QPointer<QLineSeries> lower = band->lowerSeries();
        QVERIFY(upper && lower);
        QTest::mouseClick(trends->rbBySite, Qt::LeftButton);
        QVERIFY(drawn(library));
        QVERIFY(!band);
        QVERIFY(!upper);
        QVERIFY(!lower);
    }

    // Hovering a point names its job below the chart; clicking it opens the job window.
    void clickingAPointOpensItsJob() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        TfrmTrends* trends = openTrends(library);
        QVERIFY(trends);
        const TTrendPoint point = trends->chtTrend->Data().Series[2].Points[3];
        const auto at = trends->chtTrend->PointPosition(2, 3);
        QVERIFY(at);
        QWidget* viewport = trends->chtTrend->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, *at);
        auto* job = m_main->findChild<TfrmJob*>();
        QVERIFY(job);
        QVERIFY(job->isVisible());
        QCOMPARE(job->findChild<QLineEdit*>("edtSiteName")->text(), point.Site);
        QCOMPARE(job->findChild<QLineEdit*>("edtJobCode")->text(),
                 library->Library()
                     .Row(library->Library().RowOfFile(point.FilePath))
                     .Text(TLibraryColumn::JobCode));

        QTest::mouseMove(viewport, *at);
        QTRY_COMPARE(trends->lblPoint->text(), trends->chtTrend->PointDescription(2, 3));
        QVERIFY(trends->lblPoint->text().startsWith(point.File + QString::fromUtf8(" · ")));
    }

    void exportsPngAndSvg() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        TfrmTrends* trends = openTrends(library);
        QVERIFY(trends);
        const QString png = m_env->path("sites.png");
        const QString svg = m_env->path("sites.svg");
        m_env->dialogs.fileAnswers = {png.toStdString(), svg.toStdString()};
        QTest::mouseClick(trends->btnExportPng, Qt::LeftButton);
        QTest::mouseClick(trends->btnExportSvg, Qt::LeftButton);
        const QImage image(png);
        QCOMPARE(image.size(), QSize(1200, 700));
        const QByteArray drawing = readAll(svg);
        QVERIFY(drawing.contains("Start date"));
        QVERIFY(drawing.contains("Std. Conc. (µg/m³)"));
    }

    void speaksSpanish() {
        QVERIFY(m_main->siLangDispatcher1.SetActiveLanguage(kLanguageSpanish));
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        QCOMPARE(library->btnTrends->text(), "Te&ndencias...");
        TfrmTrends* trends = openTrends(library);
        QVERIFY(trends);
        QCOMPARE(trends->windowTitle(), "Tendencias");
        QCOMPARE(trends->chtTrend->Data().Title, QString::fromUtf8("Concentración por sitio"));
        QCOMPARE(trends->chtTrend->Data().DateAxis, "Fecha de inicio");
    }

    // The dates under the plot are never cut, however narrow the window and wide the legend:
    // fewer dates are shown instead. Spanish has the wider legend.
    void datesShownWholeAtAnyWidth() {
        // A site name of the job window's full 50 characters gets a series of its own.
        const QString longSite =
            QString::fromUtf8("Estación de Vigilancia Atmosférica Guadalquivir 01");
        QCOMPARE(longSite.size(), 50);
        for (int n = 1; n <= 3; ++n) {
            QFile file(m_folder + QString("/LONG%1.VLA").arg(n));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QString text = QString::fromLatin1(jobfolder::JobBytes(n));
            text.replace(QRegularExpression("SITENAME=[^\\r]*"), "SITENAME=" + longSite);
            QVERIFY(text.contains(longSite));
            QVERIFY(file.write(text.toLatin1()) > 0);
        }
        QVERIFY(m_main->siLangDispatcher1.SetActiveLanguage(kLanguageSpanish));
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        TfrmTrends* trends = openTrends(library);
        QVERIFY(trends);
        for (QRadioButton* chart : {trends->rbBySite, trends->rbBySampler})
            for (const int width : {1400, 1000, 560}) {
                QTest::mouseClick(chart, Qt::LeftButton);
                QVERIFY(drawn(library));
                trends->resize(width, 640);
                QVERIFY(drawn(library));
                QTest::qWait(50); // the chart drawn for this width laid out
                const QString where = QString("%1 at %2 px").arg(chart->objectName()).arg(width);
                int dates = 0;
                const QStringList shown = trends->chtTrend->DateLabels();
                for (QGraphicsItem* item : trends->chtTrend->scene()->items()) {
                    auto* label = dynamic_cast<QGraphicsTextItem*>(item);
                    if (!label || !label->isVisible())
                        continue;
                    const QString text = label->toPlainText();
                    QVERIFY2(!text.contains(QChar(0x2026)) && !text.endsWith("..."),
                             qPrintable(where + ": " + text));
                    // A date under the plot, with its four-digit year.
                    if (shown.contains(text)) {
                        QVERIFY2(QRegularExpression("\\b20[01][0-9]$").match(text).hasMatch(),
                                 qPrintable(where + ": " + text));
                        ++dates;
                    }
                }
                QVERIFY2(dates >= 2, qPrintable(where));
            }
    }

    // A series is drawn from no more points than the plot has pixels across, also after the
    // window is made wider or narrower: each width gets a chart thinned for it.
    void thinnedAgainForTheWindowsWidth() {
        constexpr int kMany = 6000; // 1,200 weighed runs at each of four sites
        QVERIFY(jobfolder::WriteJobs(m_folder, kMany));
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        TfrmTrends* trends = openTrends(library);
        QVERIFY(trends);
        const auto mostPoints = [trends] {
            size_t most = 0;
            for (const TTrendSeries& s : trends->chtTrend->Data().Series)
                most = std::max(most, s.Points.size());
            return int(most);
        };
        QCOMPARE(trends->width(), 1100);
        QVERIFY2(mostPoints() < trends->width(), qPrintable(QString::number(mostPoints())));
        trends->resize(2800, 820);
        QVERIFY(trends->IsDrawing());
        QVERIFY(drawn(library));
        QCOMPARE(mostPoints(), kMany / 5);
        const QString shots = qEnvironmentVariable("VRXLINK_SCREENSHOTS");
        if (!shots.isEmpty()) {
            QTest::qWait(50);
            trends->grab().save(shots + "/trends-wide.png");
        }
        trends->resize(1000, 820);
        QVERIFY(drawn(library));
        if (!shots.isEmpty()) {
            QTest::qWait(50);
            trends->grab().save(shots + "/trends-narrow.png");
        }
        QVERIFY2(mostPoints() < trends->width(), qPrintable(QString::number(mostPoints())));
        // A few pixels more or less are no reason to draw again.
        trends->resize(1020, 820);
        QVERIFY(!trends->IsDrawing());
    }

    // A folder an analyst meets: 200 sites, a run of 31 Dec 1999 downloaded in 2000, a run
    // with a negative final weight, one with a negative standard volume, one started after its
    // download. The points read back from the data CSV are exactly the valid runs, each once,
    // at its right date; the SVG beside it is sized in pixels with a generic font family and
    // gives no advice that only a window can follow.
    void pointsReadBackFromTheDataBesideThePicture() {
        const QString crowd = m_env->path("CROWD");
        QVERIFY(QDir().mkpath(crowd));
        const auto writeJob = [&](const QString& name, int n, const QString& site,
                                  const QList<std::pair<QString, QString>>& changes) {
            QString text = QString::fromLatin1(jobfolder::JobBytes(n));
            text.replace(QRegularExpression("SITENAME=[^\\r]*"), "SITENAME=" + site);
            text.replace(QRegularExpression("FINALWT=\\r\\nINITIALWT=0.000"),
                         "FINALWT=150.500\r\nINITIALWT=150.000");
            for (const auto& [from, to] : changes)
                text.replace(QRegularExpression(from), to);
            QFile file(crowd + "/" + name);
            return file.open(QIODevice::WriteOnly) && file.write(text.toLatin1()) > 0;
        };
        QStringList valid;
        for (int n = 1; n <= 200; ++n) {
            QVERIFY(writeJob(QString("SITE%1.VLA").arg(n, 3, 10, QChar('0')), n,
                             QString("Site %1").arg(n, 3, 10, QChar('0')), {}));
            valid << QString("SITE%1.VLA").arg(n, 3, 10, QChar('0'));
        }
        QVERIFY(writeJob("Y1999.VLA", 1, "Site 001",
                         {{"STARTDATE=[^\\r]*", "STARTDATE=99-31-DEC"},
                          {"DOWNLOADED=[^\\r]*", "DOWNLOADED=2000 02 JAN  09:00:00"}}));
        valid << "Y1999.VLA";
        QVERIFY(writeJob("NEGWT.VLA", 2, "Site 002", {{"FINALWT=[^\\r]*", "FINALWT=-5.000"}}));
        QVERIFY(writeJob("NEGVOL.VLA", 3, "Site 003", {{"M3S=[^\\r]*", "M3S=-7"}}));
        QVERIFY(writeJob("LATE.VLA", 4, "Site 004",
                         {{"DOWNLOADED=[^\\r]*", "DOWNLOADED=2000 02 JAN  09:00:00"}}));

        const QString csvPath = m_env->path("crowd.csv");
        const QString svgPath = m_env->path("crowd.svg");
        QCOMPARE(runCliOn(crowd, {"--by", "site", "--csv", csvPath, "--svg", svgPath}), 0);
        const auto rows = ParseCsv(readAll(csvPath).toStdString());
        QVERIFY(rows.size() > 1);
        QCOMPARE(rows[0],
                 (std::vector<std::string>{"Date", "Series", "Value", "Job file", "Flags"}));
        QStringList files;
        int merged = 0;
        QString mergedName;
        for (size_t r = 1; r < rows.size(); ++r) {
            const auto& row = rows[r];
            QCOMPARE(row.size(), size_t(5));
            files << QString::fromStdString(row[3]);
            const double value = std::stod(row[2]);
            QVERIFY2(value >= 0, row[3].c_str());
            if (row[4].find("merged series") != std::string::npos) {
                ++merged;
                mergedName = QString::fromStdString(row[1]);
            }
            if (row[3] == "Y1999.VLA")
                QCOMPARE(row[0].substr(0, 10), std::string("1999-12-31"));
        }
        files.sort();
        valid.sort();
        QCOMPARE(files, valid);
        // Ten sites of their own (Site 001 has two runs), the other 190 merged.
        QCOMPARE(merged, 201 - 11);
        QCOMPARE(mergedName, QString("Other sites (190 sites)"));

        const QByteArray drawing = readAll(svgPath);
        QVERIFY(drawing.contains("width=\"1200\" height=\"700\""));
        QVERIFY(!drawing.contains("mm\" height"));
        QVERIFY(!drawing.contains("font-family=\"Sans Serif\""));
        QVERIFY(drawing.contains("sans-serif"));
        QVERIFY(!drawing.contains("hover"));
        QVERIFY(drawing.contains("1 job with a negative weight gain not drawn"));
        QVERIFY(drawing.contains("1 job with a zero or negative volume not drawn"));
        QVERIFY(drawing.contains("1 job with an implausible date not drawn"));
        // The dates under the plot reach from 1999 to 2010 with four-digit years.
        QVERIFY(drawing.contains(">2000<") || drawing.contains(">2002<"));
        QVERIFY(!drawing.contains(">2099<") && !drawing.contains(">2100<"));

        QByteArray statistics;
        QCOMPARE(runCliOn(crowd, {"--by", "site", "--csv", "-"}, "stats", &statistics), 0);
        const auto table = ParseCsv(statistics.toStdString());
        QCOMPARE(table.size(), size_t(1 + 200));
        QCOMPARE(table[1][0], std::string("Site 001"));
        QCOMPARE(table[1][3], std::string("2"));
        QCOMPARE(table[2][0], std::string("Site 002"));
        QCOMPARE(table[2][3], std::string("1"));
        QCOMPARE(table[2][14], std::string("1")); // negative weight gain
    }

    // The view's statistics table and its data export: what the chart draws, per site.
    void statisticsTableAndDataExport() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        TfrmTrends* trends = openTrends(library);
        QVERIFY(trends);
        // Five sites: Lab Norte's jobs all await their weights, so its row counts them as
        // left out and has no valid run.
        QCOMPARE(trends->grdStatistics->rowCount(), 5);
        QCOMPARE(trends->grdStatistics->horizontalHeaderItem(0)->text(), "Site");
        QCOMPARE(trends->grdStatistics->horizontalHeaderItem(4)->text(), "Median");
        const int leftOutColumn = trends->grdStatistics->columnCount() - 1;
        int valid = 0, leftOut = 0;
        for (int r = 0; r < trends->grdStatistics->rowCount(); ++r) {
            valid += trends->grdStatistics->item(r, 1)->text().toInt();
            leftOut += trends->grdStatistics->item(r, leftOutColumn)->text().toInt();
            if (trends->grdStatistics->item(r, 0)->text() == "Lab Norte") {
                QCOMPARE(trends->grdStatistics->item(r, 1)->text(), "0");
                QCOMPARE(trends->grdStatistics->item(r, leftOutColumn)->text(),
                         QString::number(kJobs / 5));
            }
        }
        QCOMPARE(valid, kJobs - kJobs / 5);
        QCOMPARE(leftOut, kJobs / 5);
        const QString csv = m_env->path("points.csv");
        m_env->dialogs.fileAnswers = {csv.toStdString()};
        QTest::mouseClick(trends->btnExportData, Qt::LeftButton);
        QCOMPARE(readAll(csv).toStdString(), TrendPointsCsv(trends->chtTrend->Data()));
        QCOMPARE(ParseCsv(readAll(csv).toStdString()).size(), size_t(1 + valid));

        // Monthly means: fewer points, each the mean of its month's runs.
        trends->cbxAveraging->setCurrentIndex(1);
        QVERIFY(drawn(library));
        const TTrendData& means = trends->chtTrend->Data();
        QCOMPARE(means.Averaging, TTrendAveraging::MonthlyMean);
        int runs = 0, points = 0;
        for (const TTrendSeries& s : means.Series)
            for (const TTrendPoint& p : s.Points) {
                runs += p.Runs;
                ++points;
            }
        QCOMPARE(runs, valid);
        QVERIFY(points < valid);

        // Unticking a site leaves it out of the chart and the table.
        trends->cbxAveraging->setCurrentIndex(0);
        QVERIFY(drawn(library));
        const auto items =
            trends->lstSeries->findItems(QString::fromUtf8("Río Seco"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        items[0]->setCheckState(Qt::Unchecked);
        QVERIFY(drawn(library));
        QCOMPARE(trends->chtTrend->Data().Series.size(), size_t(3));
        QCOMPARE(trends->grdStatistics->rowCount(), 4);
        for (const TTrendSeries& s : trends->chtTrend->Data().Series)
            QVERIFY(s.Name != QString::fromUtf8("Río Seco"));

        // A site that comes later is shown and offered ticked; the unticked one stays hidden.
        QString newSite = QString::fromLatin1(jobfolder::JobBytes(1));
        newSite.replace(QRegularExpression("SITENAME=[^\\r]*"), "SITENAME=Cumbre Nueva");
        QFile newJob(m_folder + "/NEWSITE.VLA");
        QVERIFY(newJob.open(QIODevice::WriteOnly));
        QVERIFY(newJob.write(newSite.toLatin1()) > 0);
        newJob.close();
        QTRY_VERIFY(!trends->lstSeries->findItems("Cumbre Nueva", Qt::MatchExactly).isEmpty());
        QVERIFY(drawn(library));
        QCOMPARE(trends->lstSeries->findItems("Cumbre Nueva", Qt::MatchExactly)[0]->checkState(),
                 Qt::Checked);
        QCOMPARE(trends->lstSeries->findItems(QString::fromUtf8("Río Seco"), Qt::MatchExactly)[0]
                     ->checkState(),
                 Qt::Unchecked);
        QStringList drawnSeries;
        for (const TTrendSeries& s : trends->chtTrend->Data().Series)
            drawnSeries << s.Name;
        QVERIFY2(drawnSeries.contains("Cumbre Nueva") &&
                     !drawnSeries.contains(QString::fromUtf8("Río Seco")),
                 qPrintable(drawnSeries.join(", ")));

        QTest::mouseClick(trends->rbBySampler, Qt::LeftButton);
        QVERIFY(drawn(library));
        QCOMPARE(trends->grdStatistics->horizontalHeaderItem(0)->text(), "Serial No");
        QCOMPARE(trends->grdStatistics->rowCount(), 50);
    }

    void statisticsInSpanish() {
        QVERIFY(m_main->siLangDispatcher1.SetActiveLanguage(kLanguageSpanish));
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        TfrmTrends* trends = openTrends(library);
        QVERIFY(trends);
        QCOMPARE(trends->grdStatistics->horizontalHeaderItem(0)->text(), "Sitio");
        QCOMPARE(trends->grdStatistics->horizontalHeaderItem(5)->text(), "Percentil 98");
        QCOMPARE(trends->cbxAveraging->itemText(1), "Media mensual");
        QCOMPARE(trends->btnExportData->text(), "Exportar &datos...");
    }

    // The command line draws the same charts offscreen; the SVG holds the axis captions.
    void commandLineWritesPngAndSvg_data() {
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("valueAxis");
        QTest::newRow("site") << "site" << QString::fromUtf8("Std. Conc. (µg/m³)");
        QTest::newRow("sampler") << "sampler"
                                 << "Flow deviation from set (%)";
    }
    void commandLineWritesPngAndSvg() {
        QFETCH(QString, by);
        QFETCH(QString, valueAxis);
        const QString png = m_env->path("cli.png");
        const QString svg = m_env->path("cli.svg");
        QCOMPARE(runCli({"--by", by, "--png", png}), 0);
        QCOMPARE(runCli({"--by", by, "--flow-outside", "--svg", svg}), 0);
        QCOMPARE(QImage(png).size(), QSize(1200, 700));
        QVERIFY(QFileInfo(png).size() > 20000);
        const QByteArray drawing = readAll(svg);
        QVERIFY(drawing.size() > 20000);
        QVERIFY(drawing.contains("Start date"));
        QVERIFY(drawing.contains(valueAxis.toUtf8()));
        QCOMPARE(runCli({"--by", "week", "--png", png}), 2);
        QCOMPARE(runCli({"--by", by}), 2);
        QByteArray points;
        QCOMPARE(runCliOn(m_folder, {"--by", by, "--csv", "-"}, "trend", &points), 0);
        QVERIFY(points.startsWith("Date,Series,Value,Job file,Flags\r\n"));
    }
};

QTEST_MAIN(TrendsViewTest)
#include "TrendsViewTest.moc"
