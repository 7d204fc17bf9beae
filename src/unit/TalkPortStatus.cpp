/*
 * Builds the status line from the port state, number, device path and failure reason.
 * NotConfigured returns its fixed text before the COM name is built, so the switch's case for it
 * only ends the switch.
 */
#include "TalkPortStatus.h"

std::string TalkPortStatusText(TTalkPortState state, int port, const std::string& devicePath,
                               const std::string& reason) {
    if (state == TTalkPortState::NotConfigured)
        return "No port configured: choose one in Setup/Configuration.";
    const std::string name = "COM" + std::to_string(port) + " (" +
                             (devicePath.empty() ? std::string("no device") : devicePath) + ")";
    switch (state) {
    case TTalkPortState::Open:
        return name + ": open";
    case TTalkPortState::OpenFailed:
        // Worked: port 3, empty path and empty reason give "COM3 (no device): could not be opened"
        // with no trailing colon.
        return name + ": could not be opened" + (reason.empty() ? "" : ": " + reason);
    case TTalkPortState::Unplugged:
        return name + ": unplugged; it reopens when the device comes back";
    case TTalkPortState::NotConfigured:
        break;
    }
    return name;
}
