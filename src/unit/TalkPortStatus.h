// The terminal's status line: which port it talks through (the COM name and the device
// behind it) and what state the port is in.
#pragma once

#include <string>

enum class TTalkPortState { NotConfigured, Open, OpenFailed, Unplugged };

// reason is the system's message, used for OpenFailed only. Texts are UTF-8 apart from the
// device path and the reason, which are passed through as they are.
std::string TalkPortStatusText(TTalkPortState state, int port, const std::string& devicePath,
                               const std::string& reason = {});
