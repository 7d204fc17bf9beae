#include "ProgramIdentity.h"

#include "FocusFrame.h"
#include "ProgramIconPixels.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

void ApplyProgramIdentity() {
    QApplication::setApplicationName("VRX Link");
    QApplication::setApplicationDisplayName("VRX Link");
    QGuiApplication::setDesktopFileName(kDesktopEntryName);
    // The icon the package installs, built into the program so that a copy run from where it
    // was built shows it too.
    QIcon icon;
    for (const TIconPixels& pixels : kProgramIconPixels)
        icon.addPixmap(
            QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels.argb), pixels.size,
                                      pixels.size, QImage::Format_ARGB32_Premultiplied)));
    QApplication::setWindowIcon(icon);
    InstallFocusFrame();
}
