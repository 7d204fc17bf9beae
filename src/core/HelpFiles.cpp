/*
 * Decides which file Help opens: the settings' help path for the language, converted from
 * Windows-1252 for the file system, or else the guide page found beside the executable.
 * HelpFileTarget calls FindUserGuide on every use, so nothing is cached between calls.
 */
#include "HelpFiles.h"

#include "Cp1252.h"
#include "SafeFile.h"
#include "StrngLib.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string ExecutableDir;

std::optional<UserGuidePages> FindUserGuide(const std::string& executableDir) {
    if (executableDir.empty())
        return std::nullopt;
    std::error_code ec;
    // weakly_canonical folds the ".." of the guide's relative location into one absolute path; any
    // error from it means no guide.
    const fs::path folder =
        fs::weakly_canonical(fs::path(executableDir) / kUserGuideFromExecutable, ec);
    if (ec)
        return std::nullopt;
    UserGuidePages pages{(folder / "en/index.html").string(), (folder / "es/index.html").string()};
    // Both pages must be readable, so a guide missing one language counts as no guide at all.
    if (!IsReadableFile(pages.english) || !IsReadableFile(pages.spanish))
        return std::nullopt;
    return pages;
}

std::string HelpFileTarget(int language, const std::string& storedEnglish,
                           const std::string& storedSpanish, const std::string& executableDir) {
    if (language != 0 && language != 1)
        return {};
    const std::string& stored = language == 0 ? storedEnglish : storedSpanish;
    if (!Trim(stored).empty())
        return FileSystemPath(stored);
    const auto guide = FindUserGuide(executableDir);
    if (!guide)
        return {};
    return language == 0 ? guide->english : guide->spanish;
}
