// The job library at scale: folders of 10,000 and 100,000 synthetic jobs (a tenth in a
// subfolder). Prints, with a warm cache,
//  - the time to list every job (ScanLibrary: read, record, values) against the time to read
//    the same files with plain reads, the time until the window has shown them all, and the
//    longest the window's thread was busy meanwhile (a key waits at most that long);
//  - the time of one search keystroke in the window (the filter over every row, the table and
//    the status line updated), for each letter of a word typed;
//  - the peak memory of the window with 10,000 jobs above that of the window on an empty
//    folder, each measured in a process of its own.
//  - at 100,000 jobs, with the Trends view closed and then open: the longest the window's
//    thread is busy at a time while 10,000 files are removed, a subfolder of 10,000 jobs is
//    moved out and back, and 10,000 files are copied in (by another thread, as another program
//    would), and how long after the last change the table is exact; a search keystroke with
//    the Trends view open; the time until the Trends view has drawn 100,000 jobs.
// Goals: listing at most 2x the plain reads, a keystroke at most 30 ms at 10,000 rows (and
// with Trends open at 100,000), at most 60 MB above the empty window at 10,000 rows; the
// window's thread never busy over 100 ms at a time while files change, the table exact within
// 5 s of the last change; Trends drawn within 1 s.
#include "DialogSeam.h"
#include "JobFolderMaker.h"
#include "ScriptedDialogs.h"
#include "fJobLibrary.h"
#include "fVRXLink.h"

#include "TrendsView.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <time.h>

namespace {
// The machine is shared: the fastest of a few runs is the figure least disturbed by others.
constexpr int kRuns = 3;

double plainReads(const QString& folder) {
    QElapsedTimer timer;
    timer.start();
    size_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.toStdString())) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        bytes += text.size();
    }
    if (bytes == 0)
        std::puts("(nothing read)");
    return timer.nsecsElapsed() / 1e6;
}

double listing(const TLibraryContext& context) {
    QElapsedTimer timer;
    timer.start();
    const TLibraryScan scan = ScanLibrary(context);
    if (scan.Rows.empty())
        std::puts("(no rows)");
    return timer.nsecsElapsed() / 1e6;
}

// The processor time of the calling thread: on a shared machine the wall time of a key also
// holds the time spent waiting for a processor.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

long peakKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// How long the window's thread goes without answering: the longest gap between the ticks of a
// 1 ms timer from Start on, the gap still open included.
class TBusyWatch {
public:
    TBusyWatch() {
        m_ticks.setInterval(1);
        QObject::connect(&m_ticks, &QTimer::timeout, &m_ticks, [this] {
            m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed() / 1e6);
            m_sinceTick.restart();
        });
    }
    void Start() {
        m_sinceTick.start();
        m_ticks.start();
    }
    double LongestMs() const { return std::max(m_longest, m_sinceTick.nsecsElapsed() / 1e6); }

private:
    QElapsedTimer m_sinceTick;
    double m_longest = 0;
    QTimer m_ticks;
};

// The library window on a folder, shown and filled; null when it did not fill in time.
// `longestBusyMs`, when given, receives the longest time the window's thread did not answer
// while filling: how long a key pressed then could wait.
TfrmJobLibrary* openWindow(TfrmVRXLink& main, const QString& folder,
                           double* longestBusyMs = nullptr) {
    TLibraryContext context;
    context.DataFolder = folder;
    TBusyWatch busy;
    auto* library = new TfrmJobLibrary(&main, context, main.JobWindowNeeds());
    library->show();
    busy.Start();
    auto* progress = library->findChild<QProgressBar*>("prgScan");
    QTest::qWait(1);
    if (!QTest::qWaitFor([progress] { return progress->isHidden(); }, 600000))
        return nullptr;
    QTest::qWait(20); // what the end of the scan sets off
    if (longestBusyMs)
        *longestBusyMs = busy.LongestMs();
    return library;
}

// A child run: the window on `folder`, then its peak memory in KiB on standard output.
int memoryRun(const QString& folder) {
    TfrmVRXLink main;
    TfrmJobLibrary* library = openWindow(main, folder);
    if (!library)
        return 1;
    QTest::qWait(200);
    std::printf("%ld\n", peakKiB());
    return 0;
}

long childPeak(const QString& folder) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--memory", folder});
    child.waitForFinished(600000);
    return child.readAllStandardOutput().trimmed().toLong();
}

// The longest time the window's thread did not answer (between ticks of a 1 ms timer) from
// now until `done` holds, while `change` runs on a thread of its own; and the time from the end
// of `change` until `done` held.
struct TBusy {
    double longestMs = 0;
    double settledMs = -1;
};
// `quiet` then holds before the ticks end (the Trends view drawn the rows that came).
TBusy whileChanging(const std::function<void()>& change, const std::function<bool()>& done,
                    const std::function<bool()>& quiet) {
    TBusyWatch watch;
    std::atomic<bool> changed = false;
    QElapsedTimer sinceChanged;
    watch.Start();
    std::thread worker([&] {
        change();
        changed = true;
    });
    if (!QTest::qWaitFor([&] { return changed.load(); }, 600000))
        std::puts("(the change did not end)");
    sinceChanged.start();
    worker.join();
    const bool settled = QTest::qWaitFor(done, 120000);
    TBusy busy;
    busy.settledMs = settled ? sinceChanged.nsecsElapsed() / 1e6 : -1;
    if (!QTest::qWaitFor(quiet, 120000))
        std::puts("(the Trends view did not settle)");
    QTest::qWait(50); // what the last batch sets off
    busy.longestMs = watch.LongestMs();
    return busy;
}

void printBusy(const char* what, bool trends, const TBusy& busy) {
    std::printf("100000 jobs, Trends %s: %-30s window's thread busy at most %7.1f ms at a "
                "time (goal <= 100 ms); table exact %8.1f ms after the last change (goal <= "
                "5000 ms)\n",
                trends ? "open  " : "closed", what, busy.longestMs, busy.settledMs);
}

// 10,000 files removed and copied back in, and the archive subfolder (10,000 jobs) moved out
// of the folder and back, with the library open on it.
void measureChanges(TfrmJobLibrary* library, const QString& folder, const QString& outside,
                    bool trends) {
    const int all = library->Library().rowCount();
    const auto rowsAre = [library](int count) {
        return [library, count] { return library->Library().rowCount() == count; };
    };
    const auto drawn = [library] { return !library->TrendsPending(); };
    QStringList leaving;
    for (int n = 1; n <= all; n += 10)
        leaving << QString("%1/JOB%2.VLA").arg(folder).arg(n, 6, 10, QChar('0'));
    const auto removal = whileChanging(
        [&] {
            for (const QString& file : leaving)
                std::remove(QFile::encodeName(file).constData());
        },
        rowsAre(all - int(leaving.size())), drawn);
    printBusy("10,000 files removed:", trends, removal);
    const auto copy = whileChanging(
        [&] {
            for (int i = 0; i < leaving.size(); ++i) {
                QFile file(leaving[i]);
                if (file.open(QIODevice::WriteOnly))
                    file.write(jobfolder::JobBytes(1 + 10 * i));
            }
        },
        rowsAre(all), drawn);
    printBusy("10,000 files copied in:", trends, copy);
    const QByteArray archive = QFile::encodeName(folder + "/archive");
    const QByteArray away = QFile::encodeName(outside + "/archive");
    const auto out = whileChanging([&] { std::rename(archive.constData(), away.constData()); },
                                   rowsAre(all - all / 10), drawn);
    printBusy("10,000 jobs moved out:", trends, out);
    const auto back = whileChanging([&] { std::rename(away.constData(), archive.constData()); },
                                    rowsAre(all), drawn);
    printBusy("10,000 jobs moved back:", trends, back);
}

void measureTrends(TfrmJobLibrary* library, const QString& folder) {
    QTemporaryDir outside;
    measureChanges(library, folder, outside.path(), false);
    QElapsedTimer opening;
    opening.start();
    library->OpenTrends();
    if (!QTest::qWaitFor([library] { return !library->TrendsPending(); }, 600000))
        std::puts("(the Trends view did not draw)");
    std::printf("100000 jobs: Trends view open and drawn in %8.1f ms (goal <= 1000 ms)\n",
                opening.nsecsElapsed() / 1e6);
    measureChanges(library, folder, outside.path(), true);
}

void measure(int jobs, const QString& root, TfrmVRXLink& main) {
    const QString folder = root + QString("/jobs%1").arg(jobs);
    if (!jobfolder::WriteJobs(folder, jobs)) {
        std::printf("cannot write %s\n", qPrintable(folder));
        return;
    }
    TLibraryContext context;
    context.DataFolder = folder;
    plainReads(folder); // warms the cache
    double plain = 1e300, list = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        plain = std::min(plain, plainReads(folder));
        list = std::min(list, listing(context));
    }
    QElapsedTimer shown;
    shown.start();
    double busy = 0;
    TfrmJobLibrary* library = openWindow(main, folder, &busy);
    const double windowMs = shown.nsecsElapsed() / 1e6;
    std::printf("%7d jobs: plain reads %8.1f ms, listing %8.1f ms (%.2fx, goal <= 2x), "
                "window filled in %8.1f ms, its thread busy at most %6.1f ms at a time\n",
                jobs, plain, list, list / plain, windowMs, busy);
    if (!library)
        return;
    QLineEdit* search = library->edtSearch;
    double worst = 0, total = 0, worstCpu = 0, totalCpu = 0;
    const QString word = "jose";
    const auto press = [&](int key) {
        QElapsedTimer wall;
        const double cpuStart = threadCpuMs();
        wall.start();
        QTest::keyClick(search, static_cast<Qt::Key>(key));
        const double ms = wall.nsecsElapsed() / 1e6;
        const double cpu = threadCpuMs() - cpuStart;
        worst = std::max(worst, ms);
        total += ms;
        worstCpu = std::max(worstCpu, cpu);
        totalCpu += cpu;
    };
    const auto typeWord = [&](const char* when) {
        worst = total = worstCpu = totalCpu = 0;
        for (const QChar letter : word)
            press(letter.toUpper().unicode());
        for (int i = 0; i < word.size(); ++i)
            press(Qt::Key_Backspace);
        const int keys = 2 * static_cast<int>(word.size());
        std::printf("%7d jobs: search keystroke%s mean %6.1f ms, worst %6.1f ms; processor time "
                    "of the window's thread mean %6.1f ms, worst %6.1f ms (goal <= 30 ms)\n",
                    jobs, when, total / keys, worst, totalCpu / keys, worstCpu);
    };
    typeWord("");
    if (jobs == 100000) {
        measureTrends(library, folder);
        QTest::qWait(500);
        typeWord(" with Trends open");
    }
    library->close();
    QTest::qWait(50);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;
    InstallDialogs(&dialogs);
    if (argc == 3 && QString(argv[1]) == "--memory")
        return memoryRun(argv[2]);
    QTemporaryDir root;
    TfrmVRXLink main;
    for (int jobs : {10000, 100000})
        measure(jobs, root.path(), main);
    QDir().mkpath(root.path() + "/empty");
    const long empty = childPeak(root.path() + "/empty");
    const long full = childPeak(root.path() + "/jobs10000");
    std::printf("peak memory: empty window %ld KiB, with 10,000 jobs %ld KiB, above the empty "
                "window %.1f MB (goal <= 60 MB)\n",
                empty, full, (full - empty) / 1024.0);
    InstallDialogs(nullptr);
    return 0;
}
