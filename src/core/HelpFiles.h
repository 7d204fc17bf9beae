// The user guide as the program's help file: where the guide lies relative to the running
// executable, and what Help opens when the settings name no help file of their own.
#pragma once

#include <optional>
#include <string>

struct UserGuidePages {
    std::string english; // file system paths (UTF-8)
    std::string spanish;
};

// The guide's folder relative to the executable's folder; the same in the build folder
// (bin/ beside share/) and in an installed program (prefix/bin beside prefix/share). It lies
// outside share/doc, which minimal systems leave out.
inline constexpr const char* kUserGuideFromExecutable = "../share/vrxlink/guide";

// The folder of the running executable, set once at start; empty where no guide is to be
// found (the command line, tests that bring their own help files).
extern std::string ExecutableDir;

// The English and Spanish pages under `executableDir`/kUserGuideFromExecutable, when both
// exist.
std::optional<UserGuidePages> FindUserGuide(const std::string& executableDir);

// The file system path Help opens for `language` (0 English, 1 Spanish): the settings' entry
// of that language (stored text) when it names a file, since a lab's own help file wins; else
// the guide's page found from `executableDir`, looked up at every use so that it follows the
// program when the package is upgraded or moved. Empty when there is neither.
std::string HelpFileTarget(int language, const std::string& storedEnglish,
                           const std::string& storedSpanish, const std::string& executableDir);
