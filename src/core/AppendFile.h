// Appending to a log file that grows for years: each piece is written with one system call
// at the end of the file, so a process killed at any moment leaves whole pieces behind and
// a second writer (another copy of the program) cannot interleave inside one. Nothing is
// read or rewritten, so an append costs the same however long the file has grown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Appends the bytes to the file at path (UTF-8), creating it (and the folders above it) when
// missing. The system's reason when it cannot, else nothing.
std::optional<std::string> TryAppendToFile(const std::string& path, std::string_view bytes);
