// The Trends view on a real X display, driven by keys a person presses: from the job library
// Alt+N opens it, what the X server shows of it is what the window painted (not a black or
// stale picture), Alt+M and Alt+S switch the chart and the screen follows, Esc closes it.
#include "JobFolderMaker.h"
#include "RealKeys.h"
#include "TrendsView.h"
#include "WindowTestEnv.h"
#include "fJobLibrary.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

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
} // namespace

class TrendsRealKeysTest : public QObject {
    Q_OBJECT

private slots:
    void chartsShownAndSwitchedWithKeys() {
        WindowTestEnv env;
        const QString folder = env.path("JOBS");
        QVERIFY(jobfolder::WriteJobs(folder, 120));
        Config.JobDir = folder.toStdString();
        TfrmVRXLink main;
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));

        QVERIFY(PressRealKeys({"ctrl+l"}));
        QPointer<TfrmJobLibrary> library = main.findChild<TfrmJobLibrary*>();
        QVERIFY(library);
        QVERIFY(QTest::qWaitForWindowActive(library));
        QVERIFY(QTest::qWaitFor(
            [&] { return library->findChild<QProgressBar*>("prgScan")->isHidden(); }, 10000));

        QVERIFY(PressRealKeys({"alt+n"}, 400));
        QPointer<TfrmTrends> trends = library->findChild<TfrmTrends*>();
        QVERIFY(trends);
        QVERIFY(QTest::qWaitForWindowActive(trends));
        QCOMPARE(trends->chtTrend->Data().Kind, TTrendKind::SiteConcentration);
        QVERIFY2(ShownAsPainted(trends), qPrintable(QString::number(ShareShownAsPainted(trends))));

        QVERIFY(PressRealKeys({"alt+m"}, 400));
        QVERIFY(trends->rbBySampler->isChecked());
        QCOMPARE(trends->chtTrend->Data().Kind, TTrendKind::SamplerFlow);
        QVERIFY2(ShownAsPainted(trends), qPrintable(QString::number(ShareShownAsPainted(trends))));

        QVERIFY(PressRealKeys({"alt+s"}, 400));
        QCOMPARE(trends->chtTrend->Data().Kind, TTrendKind::SiteConcentration);

        // The points from the keyboard: Tab reaches the chart past the export buttons; Right
        // takes the earliest point, End the latest, each named below the chart; Enter opens
        // the chosen point's job.
        QVERIFY(trends->rbBySite->hasFocus());
        QVERIFY(PressRealKeys({"Tab", "Tab", "Tab"}));
        QVERIFY(trends->chtTrend->hasFocus());
        QVERIFY(PressRealKeys({"Right"}));
        auto chosen = trends->chtTrend->KeyPoint();
        QVERIFY(chosen);
        const TTrendData& data = trends->chtTrend->Data();
        const QDateTime earliest = data.Series[chosen->first].Points[chosen->second].Start;
        for (const TTrendSeries& series : data.Series)
            for (const TTrendPoint& point : series.Points)
                QVERIFY(point.Start >= earliest);
        QCOMPARE(trends->lblPoint->text(),
                 trends->chtTrend->PointDescription(chosen->first, chosen->second));
        QVERIFY(PressRealKeys({"End", "Left"}));
        chosen = trends->chtTrend->KeyPoint();
        QVERIFY(chosen);
        const TTrendPoint point = data.Series[chosen->first].Points[chosen->second];
        QCOMPARE(trends->lblPoint->text(),
                 trends->chtTrend->PointDescription(chosen->first, chosen->second));
        QVERIFY(PressRealKeys({"Return"}, 400));
        auto* job = main.findChild<TfrmJob*>();
        QVERIFY(job);
        QVERIFY(QTest::qWaitForWindowExposed(job));
        QCOMPARE(job->findChild<QLineEdit*>("edtSiteName")->text(), point.Site);
        // Job n's file is JOBnnnnnn.VLA and its job code Jn.
        const int n = QFileInfo(point.FilePath).completeBaseName().mid(3).toInt();
        QCOMPARE(job->findChild<QLineEdit*>("edtJobCode")->text(), QString("J%1").arg(n));
        job->close();
        QVERIFY(FocusForReal(trends, trends->chtTrend));

        QVERIFY(PressRealKeys({"Escape"}));
        QVERIFY(QTest::qWaitFor([&] { return trends.isNull(); }, 2000));
        QVERIFY(library);
    }
};

QTEST_MAIN(TrendsRealKeysTest)
#include "TrendsRealKeysTest.moc"
