// Reading whole files and saving them safely: a save goes to a temporary file in the same
// folder, is flushed to disk and renamed over the old file, so a failed save leaves the
// previous file whole.
#pragma once

#include <optional>
#include <string>

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes a temporary file beside the target, flushes it and renames it over the target, so a
// failed save leaves the old file whole. A symbolic link is followed: the file it points to
// is the one replaced. The system's reason when the file cannot be written, else nothing.
std::optional<std::string> TryWriteFileSafely(const std::string& path, const std::string& bytes);

// Throws TVrxError "Unable to save <file>: <reason>" when the file cannot be written.
void WriteFileSafely(const std::string& path, const std::string& bytes);

bool FileExists(const std::string& path);
// A plain file (or a link to one) this process may read.
bool IsReadableFile(const std::string& path);

// The system's text for an errno value, in English (plain ASCII) whatever the locale.
std::string SystemErrorText(int err);
