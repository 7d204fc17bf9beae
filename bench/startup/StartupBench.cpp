// Measures how long VRX Link's main window takes to be shown, and the peak memory of the
// process meanwhile, against a bare Qt window in the same conditions: each run starts a fresh
// process of this program that shows one or the other window and ends once it is exposed,
// the kinds taking turns. Prints per run and the medians, and their ratios.
// A third kind, the bare window holding one line of text, shows what any text costs: the
// fonts (fontconfig, FreeType, HarfBuzz) that a window without text never loads.
// Usage: bench_startup [number of runs of each, default 7]
#include "ProgramFolder.h"
#include "QtDialogs.h"
#include "fVRXLink.h"
#include "uVRXCommon.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {
// The child: shows one window and ends as soon as it is exposed.
enum class TWindowKind { Bare, BareWithText, Main };

int showOne(int argc, char** argv, TWindowKind kind) {
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    QtDialogs dialogs;
    if (kind == TWindowKind::Main) {
        InstallDialogs(&dialogs);
        // As the program starts: in its program folder, which the parent made for the run.
        ExeDir = ResolveProgramFolder({std::getenv("VRXLINK_HOME"), "", "", ""});
        if (!EnterProgramFolder(ExeDir))
            return 1;
        window = std::make_unique<TfrmVRXLink>();
    } else {
        window = std::make_unique<QWidget>();
        window->resize(640, 480);
        if (kind == TWindowKind::BareWithText)
            new QLabel("VRX Link", window.get());
    }
    window->show();
    return QTest::qWaitForWindowExposed(window.get()) ? 0 : 1;
}

struct TRun {
    double ms;
    long peakKb;
};

TRun runChild(const char* self, const char* mode) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    char* args[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    if (posix_spawn(&pid, self, nullptr, nullptr, args, environ) != 0)
        return {-1, -1};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {-1, -1};
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

template <typename T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return showOne(argc, argv, TWindowKind::Bare);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        return showOne(argc, argv, TWindowKind::BareWithText);
    if (argc > 1 && std::strcmp(argv[1], "--main") == 0)
        return showOne(argc, argv, TWindowKind::Main);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A program folder of its own with nothing prepared, as on a first start.
    QTemporaryDir home;
    setenv("VRXLINK_HOME", home.path().toLocal8Bit().constData(), 1);

    std::printf("Start-up to window exposed, fresh process each, %d runs of each, platform %s\n",
                runs, std::getenv("QT_QPA_PLATFORM"));
    std::printf("%5s %10s %10s %12s %10s %10s %12s\n", "run", "bare ms", "text ms", "VRX Link ms",
                "bare KiB", "text KiB", "VRX Link KiB");
    std::vector<double> bareMs, textMs, mainMs;
    std::vector<long> bareKb, textKb, mainKb;
    for (int run = 1; run <= runs; ++run) {
        const TRun bare = runChild("/proc/self/exe", "--bare");
        const TRun text = runChild("/proc/self/exe", "--text");
        const TRun full = runChild("/proc/self/exe", "--main");
        if (bare.ms < 0 || text.ms < 0 || full.ms < 0) {
            std::fprintf(stderr, "bench_startup: run %d failed to show its window\n", run);
            return 1;
        }
        bareMs.push_back(bare.ms);
        textMs.push_back(text.ms);
        mainMs.push_back(full.ms);
        bareKb.push_back(bare.peakKb);
        textKb.push_back(text.peakKb);
        mainKb.push_back(full.peakKb);
        std::printf("%5d %10.1f %10.1f %12.1f %10ld %10ld %12ld\n", run, bare.ms, text.ms, full.ms,
                    bare.peakKb, text.peakKb, full.peakKb);
    }
    const double timeRatio = median(mainMs) / median(bareMs);
    const double memoryRatio = double(median(mainKb)) / double(median(bareKb));
    std::printf("median: bare %.1f ms %ld KiB, VRX Link %.1f ms %ld KiB\n", median(bareMs),
                median(bareKb), median(mainMs), median(mainKb));
    std::printf("ratio VRX Link / bare: time %.2f, peak memory %.2f (goal <= 1.10 each)\n",
                timeRatio, memoryRatio);
    std::printf("bare with one line of text: %.1f ms %ld KiB, ratio to bare: time %.2f, peak "
                "memory %.2f\n",
                median(textMs), median(textKb), median(textMs) / median(bareMs),
                double(median(textKb)) / double(median(bareKb)));
    std::printf("ratio VRX Link / bare with text: time %.2f, peak memory %.2f\n",
                median(mainMs) / median(textMs), double(median(mainKb)) / double(median(textKb)));
    return 0;
}
