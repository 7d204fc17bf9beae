// The job library's Trends view against a generated data folder: it draws the rows the library
// shows, names the job under the mouse, opens the job of a clicked point, exports PNG and SVG,
// speaks Spanish; and vrxlink-cli trend writes the same charts without a display.
#include "JobFolderMaker.h"
#include "JobLibraryWindow.h"
#include "TestFiles.h"
#include "WindowTestEnv.h"
#include "fJobLibrary.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <QAreaSeries>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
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
        if (trends && !QTest::qWaitForWindowExposed(trends))
            return nullptr;
        return trends;
    }
    int runCli(const QStringList& args) {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VRXLINK_HOME", m_env->folder.path());
        cli.setProcessEnvironment(env);
        cli.start(VRXLINK_CLI, QStringList{"trend", m_folder} + args);
        if (!cli.waitForFinished(60000))
            return -1;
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
        const TTrendData& rio = trends->chtTrend->Data();
        QCOMPARE(rio.Series.size(), size_t(1));
        QCOMPARE(rio.Series[0].Name, QString::fromUtf8("Río Seco"));

        QTest::mouseClick(trends->rbBySampler, Qt::LeftButton);
        QCOMPARE(trends->chtTrend->Data().Kind, TTrendKind::SamplerFlow);
        QVERIFY(trends->chtTrend->accessibleDescription().startsWith("Flow by sampler"));
        // 50 samplers, 16 named in the legend: the title says how many are not.
        library->edtSearch->clear();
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
        QPointer<QAreaSeries> band;
        for (QAbstractSeries* series : trends->chtTrend->chart()->series())
            if (auto* area = qobject_cast<QAreaSeries*>(series))
                band = area;
        QVERIFY(band);
        const QPointer<QLineSeries> upper = band->upperSeries();
        const QPointer<QLineSeries> lower = band->lowerSeries();
        QVERIFY(upper && lower);
        QTest::mouseClick(trends->rbBySite, Qt::LeftButton);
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
        const QLocale locale = QLocale::system();
        for (QRadioButton* chart : {trends->rbBySite, trends->rbBySampler})
            for (const int width : {1400, 1000, 560}) {
                QTest::mouseClick(chart, Qt::LeftButton);
                trends->resize(width, 640);
                QTest::qWait(50);
                const QString where = QString("%1 at %2 px").arg(chart->objectName()).arg(width);
                int dates = 0;
                for (QGraphicsItem* item : trends->chtTrend->scene()->items()) {
                    auto* label = dynamic_cast<QGraphicsTextItem*>(item);
                    if (!label || !label->isVisible())
                        continue;
                    const QString text = label->toPlainText();
                    QVERIFY2(!text.contains(QChar(0x2026)) && !text.endsWith("..."),
                             qPrintable(where + ": " + text));
                    dates += locale.toDate(text, QLocale::ShortFormat).isValid();
                }
                QVERIFY2(dates >= 2, qPrintable(where));
            }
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
    }
};

QTEST_MAIN(TrendsViewTest)
#include "TrendsViewTest.moc"
