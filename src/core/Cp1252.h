// The one meeting point of Windows-1252 bytes (files, settings, the serial line) and
// UTF-8 (language tables, the windows). Windows convert here and nowhere else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters without a Windows-1252 byte become "?".
std::string Utf8ToCp1252(std::string_view utf8);
// Whether Windows-1252 holds every character of a UTF-8 text (false for invalid UTF-8).
bool FitsCp1252(std::string_view utf8);
// Appends one Unicode code point to a UTF-8 text.
void AppendUtf8(std::string& out, char32_t cp);

// Paths: the settings file and job records keep them in Windows-1252, as files from other
// computers do, while the file system names files in UTF-8. A stored path is converted at the
// moment it touches the file system, and a path from the file system when it is stored.
inline std::string FileSystemPath(std::string_view storedPath) {
    return Cp1252ToUtf8(storedPath);
}
// Nothing when Windows-1252 cannot hold the path.
std::optional<std::string> StoredPath(std::string_view fileSystemPath);
