// The job library on a real X display, driven by keys a person presses: Ctrl+L in the main
// window opens it with the cursor in the search field, typing narrows the rows at once, Down
// and Enter open the job, Esc closes the library.
#include "JobFolderMaker.h"
#include "RealKeys.h"
#include "WindowTestEnv.h"
#include "fJobLibrary.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTableView>
#include <QTest>

class JobLibraryRealKeysTest : public QObject {
    Q_OBJECT

private slots:
    void searchTypedAndJobOpenedWithKeys() {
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
        QVERIFY(library->edtSearch->hasFocus());
        QCOMPARE(library->Rows().rowCount(), 120);

        // "Harbour Road" is the site of every fifth job from the third.
        QVERIFY(PressRealKeys({"h", "a", "r", "b", "o", "u", "r"}));
        QCOMPARE(library->edtSearch->text(), "harbour");
        QCOMPARE(library->Rows().rowCount(), 24);

        QVERIFY(PressRealKeys({"Down"}));
        QVERIFY(library->grdJobs->hasFocus());
        QVERIFY(PressRealKeys({"Return"}, 400));
        auto* job = main.findChild<TfrmJob*>();
        QVERIFY(job);
        QVERIFY(QTest::qWaitForWindowExposed(job));
        QCOMPARE(job->findChild<QLineEdit*>("edtSiteName")->text(), "Harbour Road");
        job->close();

        library->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(library));
        QVERIFY(PressRealKeys({"Escape"}));
        QVERIFY(QTest::qWaitFor([&] { return library.isNull(); }, 2000));
    }
};

QTEST_MAIN(JobLibraryRealKeysTest)
#include "JobLibraryRealKeysTest.moc"
