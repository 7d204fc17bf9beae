// For tests that force two savers to overlap: a save waits, with its temporary written and
// flushed, until a gate file exists (a minute at most) before moving it into place. The test
// process installs the wait through the save hooks; the command line it starts is a test
// build of vrxlink-cli that installs it when the environment names a gate file.
#pragma once

#include "SafeFile.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

constexpr const char* kSaveGateVariable = "VRXLINK_TEST_SAVE_GATE";

// Saves wait at the gate file the environment names when they reach it, none when it names
// none.
inline SafeSaveHooks SaveGateHooks() {
    SafeSaveHooks hooks;
    hooks.Observe = [](SaveStep step, const std::string&) {
        const char* gate = std::getenv(kSaveGateVariable);
        if (step != SaveStep::FileSynced || !gate || !*gate)
            return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (::access(gate, F_OK) != 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    return hooks;
}
