// A terminal in a process of its own, for the test that kills it in the middle of a reply:
// opens the terminal on the settings of the program folder given, sends the command given
// and runs until it is killed. Boxes are answered by the scripted seam, never shown. A third
// argument "raw" turns the raw view on (for looking at the window).
#include "CommandHistory.h"
#include "DeviceLink.h"
#include "DialogSeam.h"
#include "ScriptedDialogs.h"
#include "fVRXTalk.h"
#include "uVRXCommon.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3 && argc != 4)
        return 2;
    ExeDir = argv[1];
    LoadSettings();
    ScriptedDialogs dialogs;
    InstallDialogs(&dialogs);
    TDeviceLink link(Config, [](std::string_view) { return std::string(); });
    CommandHistory history;
    TfrmVRXTalk talk(link, history);
    talk.show();
    if (argc == 4 && QString(argv[3]) == "raw")
        talk.chkRaw->setChecked(true);
    const QString command = QString::fromLocal8Bit(argv[2]);
    QTimer::singleShot(0, &talk, [&talk, command] {
        talk.edtCmd->setText(command);
        talk.btnSend->click();
    });
    return app.exec();
}
