// Takes a picture of every window of VRX Link for the user guide. It starts the program as
// main() does, from the program folder in $VRXLINK_HOME (whose settings name the port of a
// simulated unit and the language), runs each command of the main window and saves each
// window it opens as a PNG file. scripts/guide-pictures runs it once per language, against
// one simulated unit whose summary is a day-long run, so every picture shows the same run.
#include "JobHistoryView.h"
#include "MessageBoxes.h"
#include "ProgramFolder.h"
#include "ProgramIdentity.h"
#include "QtDialogs.h"
#include "TrendsView.h"
#include "fJobLibrary.h"
#include "fVRXJob.h"
#include "fVRXLink.h"
#include "uVRXCommon.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <iostream>

namespace {
QString g_outputFolder;
int g_failures = 0;

// Lets the window finish its work (replies from the unit, layouts, repaints).
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void save(QWidget* window, const QString& name) {
    const QString path = QDir(g_outputFolder).filePath(name + ".png");
    if (window->grab().save(path)) {
        std::cout << path.toStdString() << "\n";
    } else {
        std::cerr << "cannot save " << path.toStdString() << "\n";
        ++g_failures;
    }
}

void clickChild(QWidget* window, const char* name) {
    if (auto* button = window->findChild<QAbstractButton*>(name))
        button->click();
    else
        std::cerr << "no button " << name << " in " << window->objectName().toStdString() << "\n";
}

// Runs `open`, which shows a modal window and returns once it is closed; while it is open,
// waits for it to settle, runs `prepare` on it, saves its picture and closes it.
void captureModal(const QString& name, const std::function<void()>& open,
                  const std::function<void(QWidget*)>& prepare = {}, int settleMs = 800) {
    QPointer<QWidget> before = QApplication::activeModalWidget();
    bool captured = false;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || window == before)
            return;
        poll.stop();
        settle(settleMs);
        if (prepare)
            prepare(window);
        save(window, name);
        captured = true;
        window->close();
    });
    poll.start();
    open();
    poll.stop();
    if (!captured) {
        std::cerr << "no window opened for " << name.toStdString() << "\n";
        ++g_failures;
    }
}

TfrmJob* newestJobWindow(const QList<TfrmJob*>& known) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* job = qobject_cast<TfrmJob*>(widget); job && !known.contains(job))
            return job;
    return nullptr;
}

QList<TfrmJob*> jobWindows() {
    QList<TfrmJob*> jobs;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* job = qobject_cast<TfrmJob*>(widget))
            jobs << job;
    return jobs;
}

// The job library over the data folder, once every file is read, and its Trends view.
void takeLibraryPictures(TfrmVRXLink& main) {
    main.actLibrary->trigger();
    auto* library = main.findChild<TfrmJobLibrary*>();
    if (!library) {
        std::cerr << "Ctrl+L opened no job library\n";
        ++g_failures;
        return;
    }
    const auto* progress = library->findChild<QProgressBar*>("prgScan");
    for (int waited = 0; progress->isVisibleTo(library) && waited < 60000; waited += 100)
        settle(100);
    settle(300);
    save(library, "job-library");
    if (TfrmTrends* trends = library->OpenTrends()) {
        settle(800);
        save(trends, "trends");
        trends->close();
    } else {
        std::cerr << "the library opened no Trends view\n";
        ++g_failures;
    }
    library->close();
}

void takePictures(TfrmVRXLink& main) {
    settle(800);
    save(&main, "main-window");

    captureModal("setup", [&] { main.actSetup->trigger(); });
    captureModal("set-run", [&] { main.actRun->trigger(); });
    captureModal("set-battery", [&] { main.actBattery->trigger(); });
    captureModal("calibrate", [&] { main.actCal->trigger(); });
    captureModal(
        "terminal", [&] { main.actTalk->trigger(); },
        [](QWidget* talk) {
            clickChild(talk, "tbSummary");
            settle(2500);
            captureModal("command-list", [&] { clickChild(talk, "XiButton1"); });
        });
    captureModal("about", [&] { main.AdvOfficeStatusBar1Click(); });

    // A downloaded run with the filter's weights typed in, then saved, and its history.
    const int port = Config.Port;
    const QList<TfrmJob*> before = jobWindows();
    main.actDownload->trigger();
    if (TfrmJob* job = newestJobWindow(before)) {
        settle(500);
        job->findChild<QLineEdit*>("edtSiteName")->setText("Mill Lane");
        job->findChild<QLineEdit*>("edtFilterID")->setText("F-0412");
        job->findChild<QLineEdit*>("edtFinalWt")->setText("1.250");
        job->findChild<QLineEdit*>("edtInitialWt")->setText("1.000");
        settle(300);
        save(job, "job");
        if (job->btnSaveClick()) {
            job->btnHistoryClick();
            settle(300);
            if (QWidget* history = job->HistoryView()) {
                save(history, "history");
                history->close();
            }
        } else {
            std::cerr << "the job could not be saved\n";
            ++g_failures;
        }
        job->hide();
        job->deleteLater();
    } else {
        std::cerr << "Download opened no job window\n";
        ++g_failures;
    }

    // The library over the folder's jobs, the one just saved among them.
    takeLibraryPictures(main);

    // The box a Download without a configured port shows.
    Config.Port = 0;
    captureModal("error-no-port", [&] { main.actDownload->trigger(); });
    Config.Port = port;
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ApplyProgramIdentity();
    const QStringList args = QApplication::arguments();
    if (args.size() != 2 || env("VRXLINK_HOME").empty()) {
        std::cerr << "usage: VRXLINK_HOME=FOLDER vrxlink-guide-pictures OUTPUT_FOLDER\n";
        return 2;
    }
    g_outputFolder = args[1];
    QDir().mkpath(g_outputFolder);

    QtDialogs dialogs;
    InstallDialogs(&dialogs);
    ExeDir = ResolveProgramFolder({env("VRXLINK_HOME"), "", "", env("HOME")});
    if (!EnterProgramFolder(ExeDir)) {
        std::cerr << "cannot enter " << ExeDir << "\n";
        return 1;
    }

    TfrmVRXLink main;
    const QRect screen = main.screen()->availableGeometry();
    main.move(screen.center() - main.rect().center());
    main.show();
    QTimer::singleShot(0, [&] {
        takePictures(main);
        QApplication::quit();
    });
    app.exec();
    return g_failures == 0 ? 0 : 1;
}
