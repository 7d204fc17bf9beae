// The properties every input read from outside must keep, one check per fuzz target. The fuzz
// targets run them on what libFuzzer makes up; the test suite replays every file of the kept
// corpus (fuzz/corpus/fuzz_<name>/) through the same checks, without a fuzzer.
#pragma once

#include <stdexcept>
#include <string_view>
#include <vector>

// A property an input broke; the message says which.
class PropertyFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct FuzzCheck {
    const char* Name; // the target is "fuzz_" + Name
    void (*Check)(std::string_view bytes);
};

const std::vector<FuzzCheck>& FuzzChecks();
// The check of that name, or nullptr.
const FuzzCheck* FindFuzzCheck(std::string_view name);
