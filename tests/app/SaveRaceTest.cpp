// Two savers into one shared data folder at the same moment: two vrxlink-cli downloads from
// two simulated units with different serial numbers, and the job window's Save against a
// download from the command line. A gate file holds each save with its temporary written
// until both savers have chosen their names, so every round is a real overlap. No job may be
// lost, each must be in a file of its own, and the name each saver reports must be the file
// holding its job. Each race is run in a local folder and on a share that refuses both a
// rename that must not replace and a hard link.
#include "RefusingShare.h"
#include "SafeFile.h"
#include "SaveGate.h"
#include "WindowTestEnv.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <thread>

namespace {
constexpr int kCliRounds = 150;
constexpr int kWindowRounds = 50;
// On the share every file operation goes through a file system written in Python, several
// times slower: fewer rounds, each still a forced overlap.
constexpr int kShareCliRounds = 40;
constexpr int kShareWindowRounds = 20;
constexpr auto kTemporariesWait = std::chrono::seconds(20);

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The serial number a job file holds ("SN=11111"), or "" when it holds none.
QString serialOf(const QByteArray& job) {
    const QRegularExpressionMatch m = QRegularExpression("(?m)^SN=(\\d+)\\r$").match(job);
    return m.hasMatch() ? m.captured(1) : QString();
}

struct RoundCounts {
    int rounds = 0;
    int overlaps = 0;  // rounds in which both savers had chosen their names before either saved
    int saved = 0;     // jobs reported saved
    int lost = 0;      // jobs reported saved that no file holds
    int wrongName = 0; // reported names that do not hold the saver's own job
};
} // namespace

class SaveRaceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> m_env;
    std::unique_ptr<TRefusingShare> m_share;
    QProcess m_simA, m_simB;

    QString jobs() const { return m_env->path(m_share ? "share" : "jobs"); }

    // The shared folder of the round: a local one, or the refusing share mounted on it.
    void chooseFolder() {
        QFETCH_GLOBAL(bool, onShare);
        if (!onShare)
            return;
        QDir().mkpath(m_env->path("backing"));
        QDir().mkpath(m_env->path("share"));
        m_share = std::make_unique<TRefusingShare>(m_env->path("backing").toStdString(),
                                                   m_env->path("share").toStdString());
        if (!m_share->Refusal().empty()) {
            const QString why = QString::fromStdString(m_share->Refusal());
            m_share.reset();
            QSKIP(qPrintable(why));
        }
    }

    void startSim(QProcess& sim, const QString& serial, const QString& link) {
        sim.start(VRXLINK_SIM, {"--link", link, "--fast", "--serial", serial});
        QVERIFY(sim.waitForReadyRead(5000));
    }
    // A program folder whose settings reach the unit at `link` and save into the shared folder.
    QString programFolder(const QString& name, const QString& link) {
        const QString folder = m_env->path(name);
        QDir().mkpath(folder);
        WriteFileSafely((folder + "/VRXLink.INI").toStdString(),
                        "[Settings]\r\nPORT=5\r\nJOBDIR=" + jobs().toStdString() +
                            "\r\n[Ports]\r\nCOM5=" + link.toStdString() + "\r\n");
        return folder;
    }
    std::unique_ptr<QProcess> startDownload(const QString& home, const QString& gate) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VRXLINK_HOME", home);
        environment.insert(kSaveGateVariable, gate);
        process->setProcessEnvironment(environment);
        process->start(VRXLINK_CLI_GATED, {"download"});
        return process;
    }
    // The saves' temporaries in the shared folder.
    int temporaries() const {
        const QRegularExpression own("^\\..+\\.vrx(save|claim)-[A-Za-z0-9]{6}$");
        int count = 0;
        for (const QString& name : QDir(jobs()).entryList(QDir::Files | QDir::Hidden))
            count += own.match(name).hasMatch() ? 1 : 0;
        return count;
    }
    // Waits until both savers hold a written temporary, then lets them go on: true when
    // both were there, so the round was a real overlap.
    bool openGateWhenBothWait(const QString& gate) const {
        const auto until = std::chrono::steady_clock::now() + kTemporariesWait;
        while (temporaries() < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const bool both = temporaries() >= 2;
        QFile(gate).open(QIODevice::WriteOnly);
        return both;
    }
    // Checks one saver's report: the file named holds its unit's job.
    void checkSaver(RoundCounts& counts, const QString& path, const QString& serial) const {
        ++counts.saved;
        if (serialOf(readFile(path)) != serial)
            ++counts.wrongName;
    }
    int jobFiles() const { return int(QDir(jobs()).entryList({"*.VLA"}, QDir::Files).size()); }
    // The jobs of a round (two) that no new file holds: each must be in a file of its own.
    int lostSince(int filesBefore) const { return std::max(0, 2 - (jobFiles() - filesBefore)); }
    static void report(const char* what, const RoundCounts& c) {
        qInfo("%s: %d rounds, %d forced overlaps, %d jobs saved, %d lost, %d reported names "
              "not holding their job",
              what, c.rounds, c.overlaps, c.saved, c.lost, c.wrongName);
    }

private slots:
    void initTestCase_data() {
        QTest::addColumn<bool>("onShare");
        QTest::newRow("local folder") << false;
        QTest::newRow("share refusing links") << true;
    }
    void init() {
        m_env = std::make_unique<WindowTestEnv>();
        // The window's saves in this process wait at the gate as the command lines' do.
        SetSafeSaveHooks(SaveGateHooks());
        chooseFolder();
        QDir().mkpath(jobs());
        startSim(m_simA, "11111", m_env->path("unitA"));
        startSim(m_simB, "22222", m_env->path("unitB"));
    }
    void cleanup() {
        qunsetenv(kSaveGateVariable);
        SetSafeSaveHooks({});
        for (QProcess* sim : {&m_simA, &m_simB}) {
            sim->terminate();
            if (!sim->waitForFinished(3000))
                sim->kill();
        }
        m_share.reset();
        m_env.reset();
    }

    void twoDownloadsAtOnceLoseNoJob() {
        const QString homeA = programFolder("homeA", m_env->path("unitA"));
        const QString homeB = programFolder("homeB", m_env->path("unitB"));
        RoundCounts counts;
        const int rounds = m_share ? kShareCliRounds : kCliRounds;
        for (int round = 0; round < rounds; ++round) {
            const int filesBefore = jobFiles();
            const QString gate = m_env->path("gate" + QString::number(round));
            const auto a = startDownload(homeA, gate);
            const auto b = startDownload(homeB, gate);
            counts.overlaps += openGateWhenBothWait(gate) ? 1 : 0;
            QVERIFY(a->waitForFinished(30000) && b->waitForFinished(30000));
            QCOMPARE(a->exitCode(), 0);
            QCOMPARE(b->exitCode(), 0);
            checkSaver(counts, QString::fromUtf8(a->readAllStandardOutput()).trimmed(), "11111");
            checkSaver(counts, QString::fromUtf8(b->readAllStandardOutput()).trimmed(), "22222");
            counts.lost += lostSince(filesBefore);
            ++counts.rounds;
        }
        report("two vrxlink-cli downloads", counts);
        QCOMPARE(counts.rounds, rounds);
        QCOMPARE(counts.overlaps, rounds);
        QCOMPARE(counts.lost, 0);
        QCOMPARE(counts.wrongName, 0);
        QCOMPARE(temporaries(), 0);
    }

    void jobWindowAndDownloadAtOnceLoseNoJob() {
        m_env->writeSettings("[Settings]\r\nPORT=5\r\nJOBDIR=" + jobs().toStdString() +
                             "\r\n[Ports]\r\nCOM5=" + m_env->path("unitA").toStdString() + "\r\n");
        const QString homeB = programFolder("homeB", m_env->path("unitB"));
        TfrmVRXLink main;
        main.show();
        RoundCounts counts;
        const int rounds = m_share ? kShareWindowRounds : kWindowRounds;
        for (int round = 0; round < rounds; ++round) {
            const int filesBefore = jobFiles();
            main.actDownload->trigger();
            auto* job = main.findChild<TfrmJob*>();
            QVERIFY(job);
            const QString gate = m_env->path("gate" + QString::number(round));
            const auto cli = startDownload(homeB, gate);
            bool overlapped = false;
            std::thread gatekeeper([&] { overlapped = openGateWhenBothWait(gate); });
            qputenv(kSaveGateVariable, gate.toUtf8());
            const bool saved = job->btnSaveClick();
            qunsetenv(kSaveGateVariable);
            gatekeeper.join();
            QVERIFY(saved);
            counts.overlaps += overlapped ? 1 : 0;
            QVERIFY(cli->waitForFinished(30000));
            QCOMPARE(cli->exitCode(), 0);
            checkSaver(counts, jobs() + "/" + job->lblJobFile->text(), "11111");
            checkSaver(counts, QString::fromUtf8(cli->readAllStandardOutput()).trimmed(), "22222");
            counts.lost += lostSince(filesBefore);
            ++counts.rounds;
            delete job;
        }
        report("job window and vrxlink-cli download", counts);
        QCOMPARE(counts.rounds, rounds);
        QCOMPARE(counts.overlaps, rounds);
        QCOMPARE(counts.lost, 0);
        QCOMPARE(counts.wrongName, 0);
        QCOMPARE(temporaries(), 0);
    }
};

QTEST_MAIN(SaveRaceTest)
#include "SaveRaceTest.moc"
