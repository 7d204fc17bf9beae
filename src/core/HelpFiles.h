// The user guide as the settings' help files: where the guide lies beside the executable,
// and the [Help] entries that name it when the settings file has none of its own.
#pragma once

#include <optional>
#include <string>

struct UserGuidePages {
    std::string english; // file system paths (UTF-8)
    std::string spanish;
};

// The guide's folder relative to the executable's folder; the same in the build folder
// (bin/ beside share/) and in an installed program (prefix/bin beside prefix/share).
inline constexpr const char* kUserGuideFromExecutable = "../share/doc/vrxlink/guide";

// The English and Spanish pages under `executableDir`/kUserGuideFromExecutable, when both
// exist.
std::optional<UserGuidePages> FindUserGuide(const std::string& executableDir);

// The settings text with [Help] ENGLISH= and SPANISH= naming the pages, when neither key
// holds a value (a lab's own help file always wins); else the text unchanged. A page whose
// path Windows-1252 cannot hold leaves the text unchanged too.
std::string WithDefaultHelpEntries(const std::string& settingsBytes, const UserGuidePages& pages);

// Writes those entries into the settings file at `settingsPath` (created when missing).
// Nothing happens when the guide is not installed, when the file already names help files,
// or when it cannot be read or written: Help then reports the missing help file itself.
void AddDefaultHelpEntries(const std::string& settingsPath, const std::string& executableDir);
