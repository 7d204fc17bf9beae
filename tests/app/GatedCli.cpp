// Linked into the test build of vrxlink-cli only: every save waits at the gate file the
// environment names, so that a test can make two command lines save at the same moment.
#include "SaveGate.h"

namespace {
const bool g_gateInstalled = [] {
    SetSafeSaveHooks(SaveGateHooks());
    return true;
}();
} // namespace
