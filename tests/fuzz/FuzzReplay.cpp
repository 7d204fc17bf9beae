// Replays every file of a fuzz target's kept corpus through the target's property checks, so
// that the ordinary test run checks again what the fuzzer once found.
//   fuzz_replay <check name> <corpus folder>
#include "FuzzChecks.h"
#include "SafeFile.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 3) {
        std::cerr << "usage: fuzz_replay <check name> <corpus folder>\n";
        return 2;
    }
    const FuzzCheck* check = FindFuzzCheck(argv[1]);
    if (!check) {
        std::cerr << "no check named " << argv[1] << "\n";
        return 2;
    }
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(argv[2], ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // An empty or missing corpus would check nothing and pass.
    if (ec || files.empty()) {
        std::cerr << "no corpus files in " << argv[2] << "\n";
        return 2;
    }
    std::sort(files.begin(), files.end());
    int failures = 0;
    for (const fs::path& file : files) {
        const auto bytes = ReadWholeFile(file.string());
        if (!bytes) {
            std::cerr << file << ": cannot be read\n";
            ++failures;
            continue;
        }
        try {
            check->Check(*bytes);
        } catch (const std::exception& e) {
            std::cerr << file << ": " << e.what() << "\n";
            ++failures;
        }
    }
    std::cout << files.size() << " files replayed through " << argv[1] << ", " << failures
              << " failed\n";
    return failures == 0 ? 0 : 1;
}
