// Opening the Job Library as a person does, by Ctrl+L in the main window, and waiting until
// its scan of the data folder is over.
#pragma once

#include "RealKeys.h"
#include "fJobLibrary.h"
#include "fVRXLink.h"

#include <QProgressBar>
#include <QTest>

// How Ctrl+L reaches the main window: sent to it (offscreen), or pressed through the X server
// of a real display, where the main window must be shown and active.
enum class TKeyPath { Sent, RealDisplay };

// The library window once its rows are all read; nothing when it did not open, did not become
// the active window on a real display, or its scan did not end within 20 s.
inline TfrmJobLibrary* OpenScannedJobLibrary(TfrmVRXLink& main, TKeyPath path = TKeyPath::Sent) {
    if (path == TKeyPath::Sent)
        QTest::keyClick(&main, Qt::Key_L, Qt::ControlModifier);
    else if (!PressRealKeys({"ctrl+l"}))
        return nullptr;
    auto* library = main.findChild<TfrmJobLibrary*>();
    if (!library || (path == TKeyPath::RealDisplay && !QTest::qWaitForWindowActive(library)))
        return nullptr;
    auto* progress = library->findChild<QProgressBar*>("prgScan");
    if (!QTest::qWaitFor([&] { return progress->isHidden(); }, 20000))
        return nullptr;
    return library;
}
