// Hands a document or link to the desktop's opener (xdg-open) and keeps listening for its
// exit status without holding up the windows: the desktop's own "open" only says whether an
// opener started, so a missing browser or a viewer that refuses would pass unnoticed.
#pragma once

#include <QString>

#include <functional>

// The program that opens documents for the desktop; found on PATH.
inline constexpr const char* kDesktopOpener = "xdg-open";

// Starts the opener on `target` (a file path or a URL). `failed` runs once, from the event
// loop, when the opener cannot be started, crashes or exits with a status other than 0.
void OpenWithDesktop(const QString& target, std::function<void()> failed);
