// Measures how long VRX Link's main window takes to be shown, and the peak memory of the
// process meanwhile, against bare Qt windows in the same conditions: each run starts a fresh
// process that shows one window and ends once it is exposed, the kinds taking turns. The time
// runs from the spawn to the moment the window is exposed (mapped by the X server and asked to
// paint), which the child reports on its standard output; the time to the child's end, its
// teardown included, is printed beside it. Prints per run and the medians, and their ratios.
// The yardsticks:
// - a bare window, and a bare window holding one line of text (what any text costs: the fonts
//   that a window without text never loads), both shown by this program, so with VRX Link's
//   libraries loaded: against them, the ratio is what the main window itself costs;
// - the one-line window as a program of its own linked with Qt Widgets alone
//   (bench_startup_one_line, beside this one): against it, the ratio is what starting VRX Link
//   costs a person, the loading of its libraries (Qt Charts, Print Support, Serial Port, Svg,
//   OpenGL) included.
// Usage: bench_startup [number of runs of each, default 7]
#include "ExposedWindow.h"
#include "ProgramFolder.h"
#include "ProgramIdentity.h"
#include "QtDialogs.h"
#include "fVRXLink.h"
#include "uVRXCommon.h"

#include <QApplication>
#include <QTemporaryDir>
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
#include <filesystem>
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
        // As the program sets itself up before its first window.
        ApplyProgramIdentity();
        InstallDialogs(&dialogs);
        // As the program starts: in its program folder, which the parent made for the run.
        ExeDir = ResolveProgramFolder({std::getenv("VRXLINK_HOME"), "", "", ""});
        if (!EnterProgramFolder(ExeDir))
            return 1;
        window = std::make_unique<TfrmVRXLink>();
    } else {
        window = std::make_unique<QWidget>();
        if (kind == TWindowKind::BareWithText)
            MakeOneLineWindow(*window);
        else
            window->resize(640, 480);
    }
    return ShowUntilExposed(*window);
}

struct TRun {
    double ms;     // spawn to the window exposed
    double exitMs; // spawn to the child's end
    long peakKb;
};

TRun runChild(const char* program, const char* mode) {
    const TRun failed{-1, -1, -1};
    int out[2];
    if (pipe(out) != 0)
        return failed;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    char* args[] = {const_cast<char*>(program), const_cast<char*>(mode), nullptr};
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return failed;
    }
    std::string said;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || said.empty())
        return failed;
    const std::chrono::steady_clock::time_point exposed{
        std::chrono::nanoseconds(std::strtoll(said.c_str(), nullptr, 10))};
    return {std::chrono::duration<double, std::milli>(exposed - start).count(),
            std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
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

    // The one-line program is built beside this one.
    const std::string oneLineProgram =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_startup_one_line";

    std::printf("Start-up to window exposed, fresh process each, %d runs of each, platform %s\n",
                runs, std::getenv("QT_QPA_PLATFORM"));
    std::printf("%5s %20s %20s %20s %20s\n", "run", "bare", "one line of text", "one-line program",
                "VRX Link");
    std::printf("%5s %20s %20s %20s %20s\n", "", "(ms shown/exit, KiB)", "", "", "");
    std::vector<TRun> bare, text, program, full;
    for (int run = 1; run <= runs; ++run) {
        bare.push_back(runChild("/proc/self/exe", "--bare"));
        text.push_back(runChild("/proc/self/exe", "--text"));
        program.push_back(runChild(oneLineProgram.c_str(), "--text"));
        full.push_back(runChild("/proc/self/exe", "--main"));
        std::printf("%5d", run);
        for (const std::vector<TRun>* kind : {&bare, &text, &program, &full}) {
            const TRun& r = kind->back();
            if (r.ms < 0) {
                std::fprintf(stderr, "\nbench_startup: run %d failed to show a window\n", run);
                return 1;
            }
            std::printf(" %6.1f %6.1f %6ld", r.ms, r.exitMs, r.peakKb);
        }
        std::printf("\n");
    }
    struct TMedians {
        double ms, exitMs, peakKb;
    };
    const auto medians = [](const std::vector<TRun>& runs) {
        std::vector<double> ms, exitMs, peakKb;
        for (const TRun& r : runs) {
            ms.push_back(r.ms);
            exitMs.push_back(r.exitMs);
            peakKb.push_back(double(r.peakKb));
        }
        return TMedians{median(ms), median(exitMs), median(peakKb)};
    };
    const TMedians b = medians(bare), t = medians(text), p = medians(program), m = medians(full);
    for (const auto& [name, x] : {std::pair("bare", b), std::pair("one line of text", t),
                                  std::pair("one-line program", p), std::pair("VRX Link", m)})
        std::printf("median %-17s %7.1f ms to exposed, %7.1f ms to exit, %8.0f KiB peak\n", name,
                    x.ms, x.exitMs, x.peakKb);
    std::printf("ratio VRX Link / one line of text, the window's own cost: time to exposed %.2f, "
                "peak memory %.2f (goal <= 1.10 each); time to exit %.2f\n",
                m.ms / t.ms, m.peakKb / t.peakKb, m.exitMs / t.exitMs);
    std::printf("ratio VRX Link / one-line program, libraries included: time to exposed %.2f, "
                "peak memory %.2f; time to exit %.2f\n",
                m.ms / p.ms, m.peakKb / p.peakKb, m.exitMs / p.exitMs);
    std::printf("ratio VRX Link / bare window: time to exposed %.2f, peak memory %.2f\n",
                m.ms / b.ms, m.peakKb / b.peakKb);
    return 0;
}
