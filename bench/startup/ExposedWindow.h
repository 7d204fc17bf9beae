// The child's side of the start-up benchmark: shows a window, waits until the X server has
// mapped it and asked it to paint, and prints that moment on the clock the parent reads too
// (CLOCK_MONOTONIC, in nanoseconds).
#pragma once

#include <QLabel>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <cstdio>

inline int ShowUntilExposed(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const auto exposed = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(exposed).count()));
    std::fflush(stdout);
    return 0;
}

// The yardstick: a bare window holding one line of text.
inline void MakeOneLineWindow(QWidget& window) {
    window.resize(640, 480);
    new QLabel("VRX Link", &window);
}
