// The yardstick as a program of its own, linked with Qt Widgets alone: what a person would
// compare VRX Link with, its libraries' loading included.
#include "ExposedWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    MakeOneLineWindow(window);
    return ShowUntilExposed(window);
}
