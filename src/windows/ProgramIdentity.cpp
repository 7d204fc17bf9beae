#include "ProgramIdentity.h"

#include "FocusFrame.h"

#include <QApplication>
#include <QIcon>

void ApplyProgramIdentity() {
    QApplication::setApplicationName("VRX Link");
    QApplication::setApplicationDisplayName("VRX Link");
    QGuiApplication::setDesktopFileName(kDesktopEntryName);
    // The icon the package installs, built into the program so that a copy run from where it
    // was built shows it too.
    QApplication::setWindowIcon(QIcon(QString(":/icons/%1.svg").arg(kDesktopEntryName)));
    InstallFocusFrame();
}
