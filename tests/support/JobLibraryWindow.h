// Opening the Job Library as a person does, by Ctrl+L in the main window, and waiting until
// its scan of the data folder is over.
#pragma once

#include "fJobLibrary.h"
#include "fVRXLink.h"

#include <QProgressBar>
#include <QTest>

// The library window once its rows are all read; nothing when it did not open or its scan
// did not end within 20 s.
inline TfrmJobLibrary* OpenScannedJobLibrary(TfrmVRXLink& main) {
    QTest::keyClick(&main, Qt::Key_L, Qt::ControlModifier);
    auto* library = main.findChild<TfrmJobLibrary*>();
    if (!library)
        return nullptr;
    auto* progress = library->findChild<QProgressBar*>("prgScan");
    if (!QTest::qWaitFor([&] { return progress->isHidden(); }, 20000))
        return nullptr;
    return library;
}
