// The job library and its Trends view on a real X display, driven by keys a person presses:
// Ctrl+L in the main window opens the library with the cursor in the search field, typing
// narrows the rows at once, Down and Enter open the job, Esc closes the library. Alt+N opens
// the Trends view, which the X server shows as the window painted it; Alt+M and Alt+S switch
// the chart, Tab reaches the choice of means and the chart, the arrows walk its points, Enter
// opens a point's job and Esc closes the view. Alt+E exports the chosen jobs.
#include "JobFolderMaker.h"
#include "JobLibraryWindow.h"
#include "RealKeys.h"
#include "TrendsView.h"
#include "WindowTestEnv.h"
#include "fJobLibrary.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {
// Share of sampled pixels where the screen shows what the window itself painted. A few may
// differ where the text cursor or a tooltip blinks.
double ShareShownAsPainted(QWidget* window) {
    const QImage painted = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const QImage shown =
        QGuiApplication::primaryScreen()
            ->grabWindow(0, origin.x(), origin.y(), window->width(), window->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    if (shown.size() != painted.size())
        return 0;
    int same = 0, sampled = 0;
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < shown.width(); x += 7) {
            ++sampled;
            same += shown.pixel(x, y) == painted.pixel(x, y);
        }
    return sampled ? double(same) / sampled : 0;
}

bool ShownAsPainted(QWidget* window) {
    return QTest::qWaitFor([window] { return ShareShownAsPainted(window) > 0.97; }, 3000);
}

const std::pair<size_t, size_t> kNoPoint{0, 0};
} // namespace

class JobLibraryRealKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> m_env;
    std::unique_ptr<TfrmVRXLink> m_main;

    // The main window shown and active over a folder of 120 generated jobs, then Ctrl+L.
    TfrmJobLibrary* openLibrary() {
        m_env = std::make_unique<WindowTestEnv>();
        const QString folder = m_env->path("JOBS");
        if (!jobfolder::WriteJobs(folder, 120))
            return nullptr;
        Config.JobDir = folder.toStdString();
        m_main = std::make_unique<TfrmVRXLink>();
        if (!FocusForReal(m_main.get(), m_main.get()))
            return nullptr;
        return OpenScannedJobLibrary(*m_main, TKeyPath::RealDisplay);
    }

private slots:
    void cleanup() {
        m_main.reset();
        m_env.reset();
    }

    void searchTypedAndJobOpenedWithKeys() {
        QPointer<TfrmJobLibrary> library = openLibrary();
        QVERIFY(library);
        QVERIFY(library->edtSearch->hasFocus());
        QCOMPARE(library->Rows().rowCount(), 120);

        // "Harbour Road" is the site of every fifth job from the third.
        QVERIFY(PressRealKeys({"h", "a", "r", "b", "o", "u", "r"}));
        QCOMPARE(library->edtSearch->text(), "harbour");
        QCOMPARE(library->Rows().rowCount(), 24);

        QVERIFY(PressRealKeys({"Down"}));
        QVERIFY(library->grdJobs->hasFocus());
        // Ctrl+Down sorts by the current cell's column (the file) from the highest; the chosen
        // row stays with its job.
        QVERIFY(PressRealKeys({"ctrl+Down"}));
        QCOMPARE(library->grdJobs->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(library->Rows().RowAt(0).Text(TLibraryColumn::File), "JOB000117.VLA");
        QVERIFY(PressRealKeys({"Return"}, 400));
        auto* job = m_main->findChild<TfrmJob*>();
        QVERIFY(job);
        QVERIFY(QTest::qWaitForWindowExposed(job));
        QCOMPARE(job->findChild<QLineEdit*>("edtSiteName")->text(), "Harbour Road");
        job->close();

        library->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(library));
        QVERIFY(PressRealKeys({"Escape"}));
        QVERIFY(QTest::qWaitFor([&] { return library.isNull(); }, 2000));
    }

    // Alt+E exports the chosen jobs, a workbook offered first.
    void exportedWithAltE() {
        QPointer<TfrmJobLibrary> library = openLibrary();
        QVERIFY(library);
        QVERIFY(PressRealKeys({"Down"}));
        QVERIFY(library->grdJobs->hasFocus());
        QVERIFY(PressRealKeys({"ctrl+a"}));
        const QString workbook = m_env->path("chosen.xlsx");
        m_env->dialogs.fileAnswers.push_back(workbook.toStdString());
        QVERIFY(PressRealKeys({"alt+e"}, 400));
        QVERIFY(!m_env->dialogs.shown.empty());
        const ShownDialog& asked = m_env->dialogs.shown.back();
        QCOMPARE(int(asked.kind), int(ShownDialog::Kind::SaveFile));
        QCOMPARE(asked.file.fileName, std::string("jobs.xlsx"));
        QVERIFY(QString::fromStdString(asked.file.filter).startsWith("Spreadsheet workbooks"));
        QFile file(workbook);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(4) == QByteArray("PK\x03\x04"));
    }

    // A start date typed in ISO form is the date typed.
    void startDateTypedWithKeys() {
        QPointer<TfrmJobLibrary> library = openLibrary();
        QVERIFY(library);
        library->chkFrom->setChecked(true);
        QVERIFY(FocusForReal(library, library->dtpFrom));
        library->dtpFrom->setSelectedSection(QDateTimeEdit::YearSection);
        QVERIFY(PressRealKeys({"2", "0", "0", "9", "minus", "0", "6", "minus", "0", "5"}));
        QCOMPARE(library->dtpFrom->date(), QDate(2009, 6, 5));
        int started = 0;
        for (int r = 0; r < library->Library().rowCount(); ++r)
            started += library->Library().Row(r).StartDate >= QDate(2009, 6, 5);
        QCOMPARE(library->Rows().rowCount(), started);
    }

    void trendsShownAndWalkedWithKeys() {
        QPointer<TfrmJobLibrary> library = openLibrary();
        QVERIFY(library);

        QVERIFY(PressRealKeys({"alt+n"}, 400));
        // On a loaded machine the key may reach the window later than the settling time.
        QVERIFY(
            QTest::qWaitFor([&] { return library->findChild<TfrmTrends*>() != nullptr; }, 5000));
        QPointer<TfrmTrends> trends = library->findChild<TfrmTrends*>();
        QVERIFY(trends);
        QVERIFY(QTest::qWaitForWindowActive(trends));
        QVERIFY(QTest::qWaitFor([&] { return !library->TrendsPending(); }, 5000));
        QCOMPARE(trends->chtTrend->Data().Kind, TTrendKind::SiteConcentration);
        QVERIFY2(ShownAsPainted(trends), qPrintable(QString::number(ShareShownAsPainted(trends))));

        QVERIFY(PressRealKeys({"alt+m"}, 400));
        QVERIFY(QTest::qWaitFor([&] { return !library->TrendsPending(); }, 5000));
        QVERIFY(trends->rbBySampler->isChecked());
        QCOMPARE(trends->chtTrend->Data().Kind, TTrendKind::SamplerFlow);
        QVERIFY2(ShownAsPainted(trends), qPrintable(QString::number(ShareShownAsPainted(trends))));

        QVERIFY(PressRealKeys({"alt+s"}, 400));
        QVERIFY(QTest::qWaitFor([&] { return !library->TrendsPending(); }, 5000));
        QCOMPARE(trends->chtTrend->Data().Kind, TTrendKind::SiteConcentration);

        // Tab reaches the choice of each run or means past the export buttons; Down there
        // draws monthly means, Up each run again.
        QVERIFY(trends->rbBySite->hasFocus());
        QVERIFY(PressRealKeys({"Tab", "Tab", "Tab", "Tab"}));
        QVERIFY(trends->cbxAveraging->hasFocus());
        QVERIFY(PressRealKeys({"Down"}, 400));
        QVERIFY(QTest::qWaitFor([&] { return !library->TrendsPending(); }, 5000));
        QCOMPARE(trends->chtTrend->Data().Averaging, TTrendAveraging::MonthlyMean);
        QVERIFY(PressRealKeys({"Up"}, 400));
        QVERIFY(QTest::qWaitFor([&] { return !library->TrendsPending(); }, 5000));
        QCOMPARE(trends->chtTrend->Data().Averaging, TTrendAveraging::EachRun);

        // Tab goes on to the chart past the basis and the period; Right takes the earliest
        // point, End and Left the one before the latest, each named below the chart.
        QVERIFY(PressRealKeys({"Tab", "Tab", "Tab"}));
        QVERIFY(trends->chtTrend->hasFocus());
        QVERIFY(PressRealKeys({"Right"}));
        QVERIFY(trends->chtTrend->KeyPoint());
        const TTrendData& data = trends->chtTrend->Data();
        const auto [firstSeries, firstPoint] = trends->chtTrend->KeyPoint().value_or(kNoPoint);
        const QDateTime earliest = data.Series[firstSeries].Points[firstPoint].Start;
        for (const TTrendSeries& series : data.Series)
            for (const TTrendPoint& point : series.Points)
                QVERIFY(point.Start >= earliest);
        QCOMPARE(trends->lblPoint->text(),
                 trends->chtTrend->PointDescription(firstSeries, firstPoint));
        QVERIFY(PressRealKeys({"End", "Left"}));
        QVERIFY(trends->chtTrend->KeyPoint());
        const auto [series, index] = trends->chtTrend->KeyPoint().value_or(kNoPoint);
        const TTrendPoint point = data.Series[series].Points[index];
        QCOMPARE(trends->lblPoint->text(), trends->chtTrend->PointDescription(series, index));

        // Enter opens the chosen point's job: job n's file is JOBnnnnnn.VLA, its job code Jn.
        QVERIFY(PressRealKeys({"Return"}, 400));
        auto* job = m_main->findChild<TfrmJob*>();
        QVERIFY(job);
        QVERIFY(QTest::qWaitForWindowExposed(job));
        QCOMPARE(job->findChild<QLineEdit*>("edtSiteName")->text(), point.Site);
        const int n = QFileInfo(point.FilePath).completeBaseName().mid(3).toInt();
        QCOMPARE(job->findChild<QLineEdit*>("edtJobCode")->text(), QString("J%1").arg(n));
        job->close();

        QVERIFY(FocusForReal(trends, trends->chtTrend));
        QVERIFY(PressRealKeys({"Escape"}));
        QVERIFY(QTest::qWaitFor([&] { return trends.isNull(); }, 2000));
        QVERIFY(library);
    }
};

QTEST_MAIN(JobLibraryRealKeysTest)
#include "JobLibraryRealKeysTest.moc"
