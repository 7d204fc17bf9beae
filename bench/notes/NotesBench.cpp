// Measures opening a job file whose notes hold long lines, from the Open command to the job
// window shown and a key typed into it handled: a line without blanks of 256 KiB and 1 MiB,
// 1 MiB of words, and a file of three 1 MiB lines. Prints the median of the runs per case.
// Usage: bench_notes [runs per case, default 3]
#include "WindowTestEnv.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
QByteArray jobFile(const QList<QByteArray>& notes) {
    QByteArray bytes = "NAME=VRX VELA Air Sampling System\r\nVERSION=1.2.01\r\nSN=00099\r\n"
                       "M3A=1.000\r\nM3S=1.000\r\nFINALWT=1.250\r\nINITIALWT=1.000\r\n";
    for (int i = 0; i < notes.size(); ++i)
        bytes += "NOTE" + QByteArray::number(i) + "=" + notes[i] + "\r\n";
    return bytes;
}

QByteArray words(int size) {
    QByteArray text;
    while (text.size() < size)
        text += "sample ";
    return text.left(size);
}

// Milliseconds from Open to a key handled in the shown job window; -1 when it did not open.
qint64 openAndType(TfrmVRXLink& main, WindowTestEnv& env, const QString& path) {
    env.dialogs.fileAnswers = {path.toStdString()};
    QElapsedTimer clock;
    clock.start();
    main.actOpen->trigger();
    const auto jobs = main.findChildren<TfrmJob*>();
    if (jobs.isEmpty() || !jobs.back()->isVisible())
        return -1;
    TfrmJob* job = jobs.back();
    QApplication::processEvents();
    auto* field = job->findChild<QLineEdit*>("edtJobCode");
    QTest::keyClicks(field, "A");
    QApplication::processEvents();
    const qint64 elapsed = field->text().endsWith('A') ? clock.elapsed() : -1;
    job->DataChanged = false;
    job->close();
    job->deleteLater();
    QApplication::processEvents();
    return elapsed;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    WindowTestEnv env;
    TfrmVRXLink main;
    main.show();

    const struct {
        const char* name;
        QList<QByteArray> notes;
    } cases[] = {
        {"256 KiB line without blanks", {QByteArray(256 << 10, 'x')}},
        {"1 MiB line without blanks", {QByteArray(1 << 20, 'x')}},
        {"1 MiB line of words", {words(1 << 20)}},
        {"three 1 MiB lines without blanks",
         {QByteArray(1 << 20, 'x'), QByteArray(1 << 20, 'y'), QByteArray(1 << 20, 'z')}},
    };
    std::printf("%-34s %10s\n", "notes", "median ms");
    for (const auto& c : cases) {
        const QString path = env.path("NOTES.VLA");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(jobFile(c.notes)) < 0)
            return std::fprintf(stderr, "bench_notes: cannot write %s\n", qPrintable(path)), 1;
        file.close();
        std::vector<qint64> times;
        for (int i = 0; i < runs; ++i)
            times.push_back(openAndType(main, env, path));
        std::sort(times.begin(), times.end());
        std::printf("%-34s %10lld\n", c.name, static_cast<long long>(times[times.size() / 2]));
    }
    return 0;
}
