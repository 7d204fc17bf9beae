// The libFuzzer entry of one target: FUZZ_CHECK names its check in checks/FuzzChecks.cpp. A
// broken property throws PropertyFailure, which ends the run like a crash and keeps the input.
#include "FuzzChecks.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzCheck* const check = FindFuzzCheck(FUZZ_CHECK);
    if (!check)
        std::abort();
    check->Check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
