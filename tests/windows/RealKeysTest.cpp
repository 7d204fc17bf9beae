// Hot keys on a real X display, typed as a person types them while the cursor is in a text
// field: each command runs once, and keys that are no command still reach the field once.
#include "RealKeys.h"
#include "JobHistoryView.h"
#include "WindowTestEnv.h"
#include "fVRXConfig.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

namespace {
size_t countKind(const ScriptedDialogs& dialogs, ShownDialog::Kind kind) {
    return size_t(std::count_if(dialogs.shown.begin(), dialogs.shown.end(),
                                [kind](const ShownDialog& d) { return d.kind == kind; }));
}
} // namespace

class RealKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> m_env;
    std::unique_ptr<TfrmVRXLink> m_main;

    TfrmJob* openJob() {
        auto* job = new TfrmJob(m_main.get());
        job->JobData.SetJobRecordText("NAME=VRX VELA Air Sampling System\r\nM3A=24.0\r\n"
                                      "M3S=23.5\r\nJOBFILE=JOB1.VLA\r\nJOBDIR=" +
                                      m_env->folder.path().toStdString() + "\r\n");
        return job;
    }

private slots:
    void init() {
        m_env = std::make_unique<WindowTestEnv>();
        m_main = std::make_unique<TfrmVRXLink>();
        m_main->show();
    }
    void cleanup() {
        m_main.reset();
        m_env.reset();
    }

    void jobWindowCommandsRunOnceFromAField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("kind");
        QTest::newRow("Ctrl+P in the job code") << "edtJobCode"
                                                << "ctrl+p" << int(ShownDialog::Kind::Print);
        QTest::newRow("Ctrl+H in a weight") << "edtFinalWt"
                                            << "ctrl+h" << int(ShownDialog::Kind::Plain);
        QTest::newRow("Ctrl+Shift+Q in the notes")
            << "memNotes"
            << "ctrl+shift+q" << int(ShownDialog::Kind::Plain);
        QTest::newRow("Esc on an unsaved job in the notes")
            << "memNotes"
            << "Escape" << int(ShownDialog::Kind::Task);
    }
    void jobWindowCommandsRunOnceFromAField() {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(int, kind);
        QPointer<TfrmJob> job = openJob();
        QVERIFY(FocusForReal(job, job->findChild<QWidget*>(field)));
        m_env->dialogs.taskAnswers = {2}; // Cancel, should "Save Changes?" be asked
        QVERIFY(PressRealKeys({keys}));
        QCOMPARE(countKind(m_env->dialogs, ShownDialog::Kind(kind)), size_t(1));
        QCOMPARE(m_env->dialogs.shown.size(), size_t(1));
        QVERIFY(job);
    }

    void keysThatAreNoCommandReachTheFieldOnce() {
        QPointer<TfrmJob> job = openJob();
        auto* notes = job->findChild<QPlainTextEdit*>("memNotes");
        QVERIFY(FocusForReal(job, notes));
        QVERIFY(PressRealKeys({"a", "7", "Return", "b"}));
        QCOMPARE(notes->toPlainText(), QString("a7\nb"));
        auto* code = job->findChild<QLineEdit*>("edtJobCode");
        QVERIFY(FocusForReal(job, code));
        code->clear();
        QVERIFY(PressRealKeys({"J", "minus", "2"}));
        QCOMPARE(code->text(), QString("J-2"));
        QVERIFY(m_env->dialogs.shown.empty());
    }

    // Text a job file cannot hold, pasted with the real keyboard's Ctrl+V (as an input method
    // commits it too), never reaches the field; the box names each character once and the rest
    // of the text arrives. (A keysym the keyboard map lacks reaches no X client reliably, so
    // the foreign characters come through the clipboard.)
    void aCharacterTheFileCannotHoldIsRefusedAsTyped() {
        QPointer<TfrmJob> job = openJob();
        auto* operators = job->findChild<QLineEdit*>("edtOperators");
        QVERIFY(FocusForReal(job, operators));
        operators->clear();
        QApplication::clipboard()->setText(QString::fromUtf8("北京 Team"));
        QVERIFY(PressRealKeys({"A", "ctrl+v", "n", "a"}));
        QCOMPARE(operators->text(), QString("A Teamna"));
        QCOMPARE(m_env->dialogs.tasks().size(), size_t(1));
        QVERIFY2(QString::fromStdString(m_env->dialogs.tasks()[0].task.content)
                     .endsWith(QString::fromUtf8("\"北\", \"京\"")),
                 m_env->dialogs.tasks()[0].task.content.c_str());
    }

    // Leaving a weight field shows the weight as the file stores it.
    void weightsShowThreeDecimalsOnceTheFieldIsLeft() {
        QPointer<TfrmJob> job = openJob();
        auto* finalWt = job->findChild<QLineEdit*>("edtFinalWt");
        auto* initialWt = job->findChild<QLineEdit*>("edtInitialWt");
        QVERIFY(FocusForReal(job, finalWt));
        QVERIFY(PressRealKeys({"1", "period", "2", "5", "Tab", "1", "Tab"}));
        QCOMPARE(finalWt->text(), QString("1.250"));
        QCOMPARE(initialWt->text(), QString("1.000"));
        QCOMPARE(job->findChild<QLabel*>("dspDeltaWt")->text(), QString("0.250  "));
        if (const QByteArray shot = qgetenv("VRXLINK_SCREENSHOTS"); !shot.isEmpty())
            job->grab().save(QString::fromLocal8Bit(shot) + "/job-weights.png");
    }

    // The History view from the keyboard: a weight typed and saved with Ctrl+S, then Tab from
    // the notes to History and Space open it with its list focused; Esc closes it alone.
    void historyViewFromTheKeyboard() {
        m_main->CreateTestJob();
        QPointer<TfrmJob> job = m_main->findChildren<TfrmJob*>().back();
        QVERIFY(FocusForReal(job, job->findChild<QLineEdit*>("edtFinalWt")));
        QVERIFY(PressRealKeys({"2", "period", "5", "ctrl+s"}));
        QVERIFY(!job->DataChanged);
        QVERIFY(FocusForReal(job, job->findChild<QPlainTextEdit*>("memNotes")));
        QVERIFY(PressRealKeys({"Tab"}));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(job->btnHistory));
        QVERIFY(PressRealKeys({"space"}, 400));

        TJobHistoryView* history = job->HistoryView();
        QVERIFY(history);
        QVERIFY(QTest::qWaitForWindowActive(history));
        QVERIFY(QTest::qWaitFor([history] { return history->lvHistory->hasFocus(); }, 2000));
        QTreeWidget* list = history->lvHistory;
        // The untouched initial weight is no entry: nobody entered it.
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(2), QString("Downloaded"));
        QCOMPARE(list->topLevelItem(1)->text(3), QString("Final Wt"));
        QCOMPARE(list->topLevelItem(1)->text(5), QString("2.500"));
        if (const QByteArray shot = qgetenv("VRXLINK_SCREENSHOTS"); !shot.isEmpty())
            history->grab().save(QString::fromLocal8Bit(shot) + "/job-history.png");

        QVERIFY(PressRealKeys({"Escape"}));
        QVERIFY(!history->isVisible());
        QVERIFY2(job && job->isVisible(), "Esc in the History view closes only the view");
        QVERIFY(m_env->dialogs.shown.empty());
    }

    void setupSavesOnceFromAField() {
        m_env->dialogs.taskAnswers = {};
        TfrmVRXConfig setup(m_main.get(), m_main->SetupNeeds(),
                            [] { return std::string("COM1\r\n"); });
        auto* site = setup.findChild<QLineEdit*>("edtSiteName");
        QVERIFY(site);
        QVERIFY(FocusForReal(&setup, site));
        QVERIFY(PressRealKeys({"N", "ctrl+s"}));
        QCOMPARE(site->text(), QString("N"));
        QCOMPARE(Config.SiteName, std::string("N"));
        // A second save would have found nothing changed and closed quietly; the one save
        // closes the window and asks nothing.
        QVERIFY(m_env->dialogs.tasks().empty());
        QVERIFY(!setup.isVisible());
    }

    void mainWindowHotKeyListOnce() {
        QVERIFY(FocusForReal(m_main.get(), m_main.get()));
        QVERIFY(PressRealKeys({"ctrl+shift+h"}));
        QCOMPARE(m_env->dialogs.plainMessages().size(), size_t(1));
    }
};

QTEST_MAIN(RealKeysTest)
#include "RealKeysTest.moc"
