// Key presses as a person makes them: sent through the X server (xdotool) to the window that
// has the input focus, so they take the same path as a keyboard's, focus handling included.
// Only meaningful on the xcb platform under Xvfb (the tests registered with add_xvfb_test).
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Shows and activates the window and puts the focus in the field, as a click would.
inline bool FocusForReal(QWidget* window, QWidget* field) {
    window->show();
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    field->setFocus(Qt::MouseFocusReason);
    return QTest::qWaitFor([field] { return field->hasFocus(); }, 2000);
}

// Keys named as xdotool names them: "ctrl+p", "Escape", "Tab", "1", "period".
// Returns once the X server has them and the window has had time to handle them.
inline bool PressRealKeys(const QStringList& keys, int settleMs = 200) {
    const int rc = QProcess::execute("xdotool", QStringList{"key", "--delay", "30"} + keys);
    QTest::qWait(settleMs);
    return rc == 0;
}
