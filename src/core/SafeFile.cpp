#include "SafeFile.h"

#include "VrxError.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

std::string SystemErrorText(int err) {
    // In English whatever the desktop's language: the text goes into the program's own
    // messages, which hold Windows-1252 bytes, where a translated UTF-8 text would be garbled.
    static const locale_t english = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return english ? strerror_l(err, english) : std::strerror(err);
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t largest) {
    const auto fail = [](int fd, int err) {
        if (fd >= 0)
            ::close(fd);
        errno = err;
        return std::optional<std::string>();
    };
    // Plain system calls: a library lists thousands of small files, and a stream object per
    // file cost more than reading the file. Opened without blocking: a pipe would otherwise
    // wait here for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(fd, errno);
    if (S_ISDIR(info.st_mode))
        return fail(fd, EISDIR);
    if (!S_ISREG(info.st_mode))
        return fail(fd, EINVAL);
    if (uintmax_t(info.st_size) > largest)
        return fail(fd, EFBIG);
    // Blocking reads again for the plain file, which a network file system may otherwise
    // answer with "try again".
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return fail(fd, errno);
    std::string bytes;
    // The size is a hint: a file that grows while read is read to its end all the same.
    bytes.resize(size_t(info.st_size) + 1);
    size_t done = 0;
    for (;;) {
        if (done > largest)
            return fail(fd, EFBIG);
        if (done == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(fd, errno);
        if (n == 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

namespace {
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}
} // namespace

namespace {
// The file a path names: a symbolic link is followed (through a chain of them) so that the
// save updates the file it points to instead of replacing the link by a plain file.
std::filesystem::path followLinks(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    fs::path target = path;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec)
            break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}
} // namespace

namespace {
SafeSaveHooks& hooks() {
    static SafeSaveHooks installed;
    return installed;
}

void observe(SaveStep step, const std::string& path) {
    if (hooks().Observe)
        hooks().Observe(step, path);
}

constexpr std::string_view kTempMark = ".vrxsave-";
constexpr size_t kTempUniqueLength = 6; // mkstemp's XXXXXX

std::filesystem::path folderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// A temporary beside the target holding the bytes, flushed to disk: its name, or the reason.
struct TempFile {
    std::string Name;
    std::optional<std::string> Error;
};
TempFile writeTemporary(const std::filesystem::path& target, const FileProducer& produce) {
    TempFile temp;
    temp.Name = (folderOf(target) / ("." + target.filename().string() + std::string(kTempMark) +
                                     std::string(kTempUniqueLength, 'X')))
                    .string();
    const int fd = ::mkstemp(temp.Name.data());
    if (fd < 0) {
        temp.Error = SystemErrorText(errno);
        return temp;
    }
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    temp.Error = produce(fd);
    if (!temp.Error && ::fsync(fd) != 0)
        temp.Error = SystemErrorText(errno);
    if (::close(fd) != 0 && !temp.Error)
        temp.Error = SystemErrorText(errno);
    if (temp.Error) {
        ::unlink(temp.Name.c_str());
        return temp;
    }
    observe(SaveStep::FileSynced, temp.Name);
    return temp;
}

FileProducer bytesOf(const std::string& bytes) {
    return [&bytes](int fd) -> std::optional<std::string> {
        if (!writeAll(fd, bytes))
            return SystemErrorText(errno);
        return std::nullopt;
    };
}

// Lets a test hold this save, its temporary written, until the test opens the gate.
void waitAtGate() {
    const char* gate = std::getenv(kSaveGateVariable);
    if (!gate || !*gate)
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (::access(gate, F_OK) != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Flushes the folder's entries, so that a rename or link survives a power cut. A file
// system that cannot sync a folder (EINVAL) has nothing to flush.
std::optional<std::string> syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return SystemErrorText(errno);
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int err = errno;
    ::close(fd);
    if (!synced)
        return SystemErrorText(err);
    observe(SaveStep::FolderSynced, folder.string());
    return std::nullopt;
}

// Removes the temporaries of this file that saves stopped part-way left behind.
void removeLeftovers(const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    const std::string name = target.filename().string();
    const auto oldest = fs::file_time_type::clock::now() - kLeftoverTemporaryAge;
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statEc;
        if (IsOwnTemporaryOf(it->path().filename().string(), name) && it->is_regular_file(statEc) &&
            !it->is_symlink(statEc) && it->last_write_time(statEc) < oldest && !statEc)
            fs::remove(it->path(), statEc);
    }
}

// Claims `target` for the temporary without replacing a file of that name: 0, or errno
// (EEXIST when the name is taken).
int claimName(const std::string& temp, const std::string& target) {
    if (!hooks().RefuseRenameNoReplace &&
        ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!hooks().RefuseRenameNoReplace && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // Without RENAME_NOREPLACE: a hard link is made only where no file of the name exists.
    if (::link(temp.c_str(), target.c_str()) != 0)
        return errno;
    ::unlink(temp.c_str());
    return 0;
}

// After the temporary took its place: the folder flushed, older leftovers removed.
std::optional<std::string> finishSave(const std::filesystem::path& target) {
    observe(SaveStep::Moved, target.string());
    const auto reason = syncFolder(folderOf(target));
    removeLeftovers(target);
    return reason;
}
} // namespace

void SetSafeSaveHooks(SafeSaveHooks installed) {
    hooks() = std::move(installed);
}

bool IsOwnTemporaryOf(const std::string& entryName, const std::string& fileName) {
    const std::string prefix = "." + fileName + std::string(kTempMark);
    if (entryName.size() != prefix.size() + kTempUniqueLength || !entryName.starts_with(prefix))
        return false;
    return std::all_of(
        entryName.begin() + std::ptrdiff_t(prefix.size()), entryName.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
}

std::optional<std::string> TryWriteFileSafely(const std::string& path, const std::string& bytes) {
    return TryWriteFileSafelyFrom(path, bytesOf(bytes));
}

std::optional<std::string> TryWriteFileSafelyFrom(const std::string& givenPath,
                                                  const FileProducer& produce) {
    const std::filesystem::path target = followLinks(givenPath);
    const TempFile temp = writeTemporary(target, produce);
    if (temp.Error)
        return temp.Error;
    waitAtGate();
    if (::rename(temp.Name.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.Name.c_str());
        return SystemErrorText(err);
    }
    return finishSave(target);
}

ClaimOutcome TryClaimFileSafely(const std::string& path, const std::string& bytes,
                                const NextFreeName& next) {
    ClaimOutcome outcome{path, std::nullopt};
    const TempFile temp = writeTemporary(path, bytesOf(bytes));
    if (temp.Error) {
        outcome.Error = temp.Error;
        return outcome;
    }
    waitAtGate();
    // Bounded, so that a file system that keeps refusing names cannot hold the save for ever.
    for (int tries = 0; tries < 100000; ++tries) {
        const int err = claimName(temp.Name, outcome.Path);
        if (err == 0) {
            outcome.Error = finishSave(outcome.Path);
            return outcome;
        }
        const auto another = err == EEXIST && next ? next(outcome.Path) : std::nullopt;
        if (!another) {
            outcome.Error = SystemErrorText(err);
            break;
        }
        outcome.Path = *another;
    }
    if (!outcome.Error)
        outcome.Error = SystemErrorText(EEXIST);
    ::unlink(temp.Name.c_str());
    return outcome;
}

void WriteFileSafely(const std::string& path, const std::string& bytes) {
    if (const auto reason = TryWriteFileSafely(path, bytes))
        throw TVrxError("Unable to save " + path + ": " + *reason);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool IsReadableFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), R_OK) == 0;
}
