// What the desktop shows of the program, shared by all its windows and set once on the
// application before the first window: its name, the desktop entry it belongs to (so that a
// window manager or a Wayland shell shows the entry's name and icon), the program's icon on
// every window, and the keyboard focus drawn plainly.
#pragma once

// The desktop entry's name, as installed under share/applications (without ".desktop").
inline constexpr const char* kDesktopEntryName = "org.vrxlink.VRXLink";

void ApplyProgramIdentity();
