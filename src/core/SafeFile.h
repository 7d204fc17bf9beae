// Reading whole files and saving them safely: a save goes to a temporary file in the same
// folder, is flushed to disk and moved into place, then the folder is flushed so that the
// move survives a power cut; a failed save leaves the previous file whole. A file that must
// be new is claimed atomically, never replacing one another saver wrote a moment before.
// Only a regular file is ever replaced: a character device, a named pipe or standard output
// is written into directly, and a file its owner made read-only is refused. Every save in a
// folder removes the temporaries that stopped saves left there.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// The file's bytes, or nothing (with errno set) when it cannot be opened or read. Only a plain
// file (or a link to one) is read: anything else fails with EINVAL at once, so that a pipe or
// a device named like a file never holds the reader. A file over `largest` bytes fails with
// EFBIG before any of it is read.
std::optional<std::string> ReadWholeFile(const std::string& path,
                                         size_t largest = std::string().max_size());

// Writes a temporary file beside the target, flushes it and renames it over the target, so a
// failed save leaves the old file whole. A symbolic link is followed: the file it points to
// is the one replaced. A character device or a named pipe is written into directly, and so
// is standard output, named "/dev/stdout" (or "/dev/fd/1"); a folder, a socket, a block
// device and a read-only file are refused. The reason when the file cannot be written, else
// nothing.
std::optional<std::string> TryWriteFileSafely(const std::string& path, const std::string& bytes);

// The same for a file made while it is written: `produce` writes it into the temporary, an
// open file descriptor, and gives the reason when it fails.
using FileProducer = std::function<std::optional<std::string>(int fd)>;
std::optional<std::string> TryWriteFileSafelyFrom(const std::string& path,
                                                  const FileProducer& produce);

// The message of every writer whose save failed: "Unable to save <file>: <reason>".
std::string SaveFailureText(const std::string& path, const std::string& reason);

// Throws TVrxError with SaveFailureText when the file cannot be written.
void WriteFileSafely(const std::string& path, const std::string& bytes);

// Given a name found taken at the moment of claiming it, the next name to try; nothing when
// the save must fail instead.
using NextFreeName = std::function<std::optional<std::string>(const std::string& taken)>;

// Where a claim saved the bytes (the last name tried), or the system's reason it did not.
struct ClaimOutcome {
    std::string Path;
    std::optional<std::string> Error;
};

// Saves bytes under a name that must be new: written and flushed as TryWriteFileSafely does,
// then the name is claimed atomically, so a file that appeared there meanwhile is never
// replaced. A taken name goes to `next` for another; without one the claim fails ("File
// exists"). Where the folder refuses both a rename that must not replace and a hard link (as
// network shares often do), the name is claimed by creating it exclusively and the bytes are
// copied into it from the temporary, which stays until the copy is whole: a later save in the
// folder finishes a copy that a stopped save left part-way.
ClaimOutcome TryClaimFileSafely(const std::string& path, const std::string& bytes,
                                const NextFreeName& next = {});

// A temporary of the program's own: "." + the file's name + ".vrxsave-" and the six letters
// or digits that make it unique. The file's name is cut (at a whole character) where the
// whole would be longer than the folder allows, so that any name it allows can be saved.
bool IsOwnTemporary(const std::string& entryName);
// The temporary's name for a file named `fileName` in a folder that allows names of at most
// `longestName` bytes, with "XXXXXX" for the unique part.
std::string TemporaryNameFor(const std::string& fileName, size_t longestName = 255);

// A temporary untouched for this long is a leftover of a save that was stopped; a younger
// one may belong to a save still running in another process. Any save removes the leftovers
// of its folder, whatever file they belonged to.
constexpr std::chrono::minutes kLeftoverTemporaryAge{10};

// What tests watch and change in a save. FileSynced comes with the temporary written and
// flushed, before it is moved or copied into place: a test may hold the save there.
enum class SaveStep { FileSynced, Moved, FolderSynced };
struct SafeSaveHooks {
    std::function<void(SaveStep step, const std::string& path)> Observe;
    bool RefuseRenameNoReplace = false; // behave as a file system without RENAME_NOREPLACE
    bool RefuseLink = false;            // ... and without hard links
};
void SetSafeSaveHooks(SafeSaveHooks hooks);

bool FileExists(const std::string& path);
// A plain file (or a link to one) this process may read.
bool IsReadableFile(const std::string& path);

// The system's text for an errno value, in English (plain ASCII) whatever the locale.
std::string SystemErrorText(int err);
