// Measures what a streamed reading line costs the terminal once its reply list is full
// (the oldest line dropped for each new one), as a unit answering "d", "r" or "i" for hours
// makes it: the list filled to its cap, then batches of lines fed through the terminal's
// line capture as the port hands them over, plain, with timestamps shown, and with every
// line selected (the selection follows each dropped line); and the one scroll to the newest
// line that the list makes per stretch of lines while it follows them. The session log is on,
// as it is by default, so each line is also appended to the log; what that append costs on
// its own is measured last.
// Usage: bench_terminal [lines per batch, default 2000]
#include "CommandHistory.h"
#include "DeviceLink.h"
#include "ScriptedDialogs.h"
#include "TalkSessionLog.h"
#include "fVRXTalk.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
std::string readings(int first, int count) {
    std::string bytes;
    for (int i = first; i < first + count; ++i)
        bytes += "Flow  4.29 Temp  18.1 BP   753 DP 12.4 #" + std::to_string(i) + "\r\n";
    return bytes;
}

double msPerThousand(TfrmVRXTalk& talk, int& next, int batch) {
    const std::string bytes = readings(next, batch);
    next += batch;
    QElapsedTimer timer;
    timer.start();
    talk.DataCapture3.Feed(bytes);
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6 * 1000.0 / batch;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int batch = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    ScriptedDialogs dialogs;
    InstallDialogs(&dialogs);
    // The session log goes to a program folder of its own.
    QTemporaryDir folder;
    ExeDir = folder.path().toStdString() + "/";
    TDeviceLink link(Config, [](std::string_view) { return std::string(); });
    CommandHistory history;
    TfrmVRXTalk talk(link, history);
    talk.show();
    QApplication::processEvents();
    // Standing in for the port, which is not configured here.
    talk.DataCapture3.Active = true;

    int next = 0;
    QElapsedTimer fill;
    fill.start();
    talk.DataCapture3.Feed(readings(next, kMaxReplyLines));
    next += kMaxReplyLines;
    QApplication::processEvents();
    std::printf("filling %d lines: %.0f ms\n", kMaxReplyLines, double(fill.elapsed()));

    std::printf("at the cap, per 1000 lines: plain %.1f ms", msPerThousand(talk, next, batch));
    talk.chkTimestamps->setChecked(true);
    std::printf(", timestamps %.1f ms", msPerThousand(talk, next, batch));
    talk.ListBox1->selectAll();
    std::printf(", all selected %.1f ms\n", msPerThousand(talk, next, batch));
    // Following new lines: the list scrolls at most once per kFollowDelay, whatever came in.
    talk.DataCapture3.Feed(readings(next, 1));
    QElapsedTimer scroll;
    scroll.start();
    talk.ListBox1->scrollToBottom();
    std::printf("one scroll to the newest line at the cap: %.1f ms\n",
                double(scroll.nsecsElapsed()) / 1e6);
    std::printf("lines kept: %d\n", talk.ListBox1->count());

    TTalkSessionLog log(ExeDir + "appends", "COM5");
    const std::string line = "Flow  4.29 Temp  18.1 BP   753 DP 12.4 #123456";
    const QDateTime now = QDateTime::currentDateTime();
    QElapsedTimer appends;
    appends.start();
    for (int i = 0; i < batch; ++i)
        if (log.Received(line, now)) {
            std::printf("the session log could not be written\n");
            return 1;
        }
    std::printf("session log alone, per 1000 lines appended: %.1f ms\n",
                double(appends.nsecsElapsed()) / 1e6 * 1000.0 / batch);
    return 0;
}
