#include "HelpFiles.h"

#include "Cp1252.h"
#include "IniFile.h"
#include "SafeFile.h"

#include <filesystem>

namespace fs = std::filesystem;

std::optional<UserGuidePages> FindUserGuide(const std::string& executableDir) {
    if (executableDir.empty())
        return std::nullopt;
    std::error_code ec;
    const fs::path folder =
        fs::weakly_canonical(fs::path(executableDir) / kUserGuideFromExecutable, ec);
    if (ec)
        return std::nullopt;
    UserGuidePages pages{(folder / "en/index.html").string(), (folder / "es/index.html").string()};
    if (!IsReadableFile(pages.english) || !IsReadableFile(pages.spanish))
        return std::nullopt;
    return pages;
}

std::string WithDefaultHelpEntries(const std::string& settingsBytes, const UserGuidePages& pages) {
    IniFile ini(settingsBytes);
    // An entry left empty names nothing, so it is no help file of the lab's own.
    if (!ini.ReadString("Help", "ENGLISH", "").empty() ||
        !ini.ReadString("Help", "SPANISH", "").empty())
        return settingsBytes;
    const auto english = StoredPath(pages.english);
    const auto spanish = StoredPath(pages.spanish);
    if (!english || !spanish)
        return settingsBytes;
    ini.Write("Help", "ENGLISH", *english);
    ini.Write("Help", "SPANISH", *spanish);
    return ini.ToBytes();
}

void AddDefaultHelpEntries(const std::string& settingsPath, const std::string& executableDir) {
    const auto pages = FindUserGuide(executableDir);
    if (!pages)
        return;
    const auto existing = ReadWholeFile(settingsPath);
    if (!existing && FileExists(settingsPath))
        return;
    const std::string before = existing.value_or("");
    const std::string after = WithDefaultHelpEntries(before, *pages);
    if (after != before)
        TryWriteFileSafely(settingsPath, after);
}
