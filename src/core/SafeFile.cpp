#include "SafeFile.h"

#include "VrxError.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <vector>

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

SafeSaveHooks& hooks() {
    static SafeSaveHooks installed;
    return installed;
}

void observe(SaveStep step, const std::string& path) {
    if (hooks().Observe)
        hooks().Observe(step, path);
}

constexpr std::string_view kTempMark = ".vrxsave-";
// A temporary being copied into a name claimed by creating it: the copy is finished from it
// when a stopped save left it part-way.
constexpr std::string_view kClaimMark = ".vrxclaim-";
constexpr size_t kTempUniqueLength = 6; // mkstemp's XXXXXX
constexpr size_t kUsualLongestName = 255;

bool isUniqueLetter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The mark of an own temporary's name ("" when it is none of ours).
std::string_view markOf(const std::string& entryName) {
    for (const std::string_view mark : {kTempMark, kClaimMark}) {
        const size_t tail = mark.size() + kTempUniqueLength;
        if (entryName.size() > tail + 1 && entryName[0] == '.' &&
            std::string_view(entryName).substr(entryName.size() - tail, mark.size()) == mark &&
            std::all_of(entryName.end() - std::ptrdiff_t(kTempUniqueLength), entryName.end(),
                        isUniqueLetter))
            return mark;
    }
    return {};
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

size_t longestNameIn(const std::filesystem::path& folder) {
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 32 ? size_t(longest) : kUsualLongestName;
}

// "." + the file's name, cut at a whole UTF-8 character so that the mark and the unique
// letters still fit in a name of `longest` bytes, + the mark and the unique part.
std::string temporaryName(const std::string& fileName, std::string_view mark,
                          std::string_view unique, size_t longest) {
    const size_t room = longest - 1 - mark.size() - unique.size();
    size_t cut = std::min(fileName.size(), room);
    while (cut > 0 && cut < fileName.size() && (uint8_t(fileName[cut]) & 0xC0) == 0x80)
        --cut;
    return "." + fileName.substr(0, cut) + std::string(mark) + std::string(unique);
}

// What a save is asked to write to.
enum class TargetKind { Regular, Stream, Refused };
struct Target {
    TargetKind Kind = TargetKind::Regular;
    std::filesystem::path Path; // a regular file: the one replaced, links followed
    int Descriptor = -1;        // an open file of this process named by the path
    std::optional<std::string> Refusal;
};

// Standard output and the process's other open files, as the system names them: written into
// as they stand, never replaced. -1 when the path names none.
int descriptorNamed(const std::string& path) {
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!path.starts_with(prefix) || path.size() == prefix.size() ||
            path.size() > prefix.size() + 6)
            continue;
        const std::string digits = path.substr(prefix.size());
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::stoi(digits);
    }
    return -1;
}

Target examine(const std::string& given) {
    Target target;
    target.Descriptor = descriptorNamed(given);
    if (target.Descriptor >= 0) {
        target.Kind = TargetKind::Stream;
        target.Path = given;
        return target;
    }
    struct stat info {};
    if (::stat(given.c_str(), &info) != 0) {
        const int err = errno;
        target.Path = followLinks(given); // a link to a file not made yet makes that file
        if (err != ENOENT) {
            target.Kind = TargetKind::Refused;
            target.Refusal = SystemErrorText(err);
        }
        return target;
    }
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
        target.Kind = TargetKind::Stream;
        target.Path = given;
        return target;
    }
    target.Path = followLinks(given);
    if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0)
        target.Refusal = "the file is read-only";
    else if (S_ISREG(info.st_mode) && ::access(target.Path.c_str(), W_OK) != 0)
        target.Refusal = SystemErrorText(errno);
    else if (S_ISDIR(info.st_mode))
        target.Refusal = SystemErrorText(EISDIR);
    else if (!S_ISREG(info.st_mode))
        target.Refusal = "it is not a regular file, a character device or a named pipe";
    if (target.Refusal)
        target.Kind = TargetKind::Refused;
    return target;
}

// Holds SIGPIPE back from this thread while a pipe is written, so that a reader that went
// away gives the write an error ("Broken pipe") instead of ending the program.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe, &m_previous);
    }
    ~PipeSignalHeld() {
        sigset_t pending;
        sigpending(&pending);
        if (!m_wasPending && sigismember(&pending, SIGPIPE) == 1) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec none{0, 0};
            sigtimedwait(&pipe, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t m_previous{};
    bool m_wasPending = false;
};

// A device, a named pipe or an open file of the process: the bytes go straight in, as other
// tools write there; only the writes' and the close's status tell whether they arrived.
std::optional<std::string> writeInto(const Target& target, const FileProducer& produce) {
    PipeSignalHeld held;
    if (target.Descriptor >= 0) {
        std::fflush(nullptr); // what the program printed before comes first
        return produce(target.Descriptor);
    }
    const int fd = ::open(target.Path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return SystemErrorText(errno);
    std::optional<std::string> reason = produce(fd);
    if (::close(fd) != 0 && !reason)
        reason = SystemErrorText(errno);
    return reason;
}

// A temporary beside the target holding the bytes, flushed to disk: its name, or the reason.
struct TempFile {
    std::string Name;
    std::optional<std::string> Error;
};
TempFile writeTemporary(const std::filesystem::path& target, const FileProducer& produce) {
    TempFile temp;
    const std::filesystem::path folder = folderOf(target);
    temp.Name = (folder / temporaryName(target.filename().string(), kTempMark,
                                        std::string(kTempUniqueLength, 'X'), longestNameIn(folder)))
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

// Writes the bytes into an open file from `offset` on and flushes it: 0, or errno.
int writeAndSync(int fd, const std::string& bytes, size_t offset) {
    if (::lseek(fd, off_t(offset), SEEK_SET) < 0)
        return errno;
    if (!writeAll(fd, bytes.substr(offset)) || ::fsync(fd) != 0)
        return errno;
    return 0;
}

// A claimed name that a stopped save left part-way: the file claimed holds the first bytes of
// the claim's temporary (none at all when the save stopped at once) and is no older than it.
// The rest is copied in, so that the job the temporary holds is saved whole.
void finishStoppedClaim(const std::filesystem::path& folder, const std::string& tempName,
                        const struct stat& temp) {
    const std::string claimed =
        tempName.substr(1, tempName.size() - 1 - kClaimMark.size() - kTempUniqueLength);
    std::vector<std::string> names;
    if (tempName.size() < longestNameIn(folder)) {
        names.push_back(claimed);
    } else { // the name was cut: the file is one of the names it begins
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec))
            if (const std::string name = it->path().filename().string();
                name.starts_with(claimed) && markOf(name).empty())
                names.push_back(name);
    }
    for (const std::string& name : names) {
        const std::filesystem::path file = folder / name;
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_size >= temp.st_size || info.st_mtim.tv_sec < temp.st_mtim.tv_sec)
            continue;
        const auto whole = ReadWholeFile((folder / tempName).string());
        const auto part = ReadWholeFile(file.string());
        if (!whole || !part || !whole->starts_with(*part))
            continue;
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            writeAndSync(fd, *whole, part->size());
            ::close(fd);
        }
        return;
    }
}

// Removes the temporaries that saves stopped part-way left in the folder, whatever file they
// were for, after finishing a claimed name one of them was being copied into.
void removeLeftovers(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    const auto oldest = std::chrono::system_clock::now() - kLeftoverTemporaryAge;
    const auto oldestSeconds = std::chrono::system_clock::to_time_t(oldest);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string_view mark = markOf(name);
        struct stat info {};
        if (mark.empty() || ::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_mtim.tv_sec >= oldestSeconds)
            continue;
        if (mark == kClaimMark)
            finishStoppedClaim(folder, name, info);
        ::unlink(it->path().c_str());
    }
}

bool linksRefused(int err) {
    return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EXDEV || err == EMLINK;
}

// Claims `target` by creating it exclusively and copying the temporary's bytes into it, for a
// folder that allows neither a rename that must not replace nor a hard link. The temporary is
// renamed for the claim first and removed only when the copy is whole and flushed, so that a
// stopped save leaves what a later one needs to finish it.
int claimByCreating(std::string& temp, const std::filesystem::path& target,
                    const std::string& bytes) {
    const std::filesystem::path folder = folderOf(target);
    const std::string claimTemp =
        (folder / temporaryName(target.filename().string(), kClaimMark,
                                temp.substr(temp.size() - kTempUniqueLength),
                                longestNameIn(folder)))
            .string();
    if (claimTemp != temp) {
        if (::rename(temp.c_str(), claimTemp.c_str()) != 0)
            return errno;
        temp = claimTemp;
    }
    struct stat info {};
    const mode_t mode = ::stat(temp.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return errno;
    int err = writeAndSync(fd, bytes, 0);
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0) {
        ::unlink(target.c_str());
        return err;
    }
    ::unlink(temp.c_str());
    return 0;
}

// Claims `target` for the temporary without replacing a file of that name: 0, or errno
// (EEXIST when the name is taken).
int claimName(std::string& temp, const std::string& target, const std::string& bytes) {
    if (!hooks().RefuseRenameNoReplace &&
        ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!hooks().RefuseRenameNoReplace && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // Without RENAME_NOREPLACE: a hard link is made only where no file of the name exists.
    if (!hooks().RefuseLink && ::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    if (!hooks().RefuseLink && !linksRefused(errno))
        return errno;
    return claimByCreating(temp, target, bytes);
}

// After the temporary took its place: the folder flushed.
std::optional<std::string> finishSave(const std::filesystem::path& target) {
    observe(SaveStep::Moved, target.string());
    return syncFolder(folderOf(target));
}
} // namespace

void SetSafeSaveHooks(SafeSaveHooks installed) {
    hooks() = std::move(installed);
}

bool IsOwnTemporary(const std::string& entryName) {
    return !markOf(entryName).empty();
}

std::string TemporaryNameFor(const std::string& fileName, size_t longestName) {
    return temporaryName(fileName, kTempMark, std::string(kTempUniqueLength, 'X'), longestName);
}

std::optional<std::string> TryWriteFileSafely(const std::string& path, const std::string& bytes) {
    return TryWriteFileSafelyFrom(path, bytesOf(bytes));
}

std::optional<std::string> TryWriteFileSafelyFrom(const std::string& givenPath,
                                                  const FileProducer& produce) {
    const Target target = examine(givenPath);
    if (target.Kind == TargetKind::Stream)
        return writeInto(target, produce);
    if (target.Kind == TargetKind::Refused)
        return target.Refusal;
    removeLeftovers(folderOf(target.Path));
    const TempFile temp = writeTemporary(target.Path, produce);
    if (temp.Error)
        return temp.Error;
    if (::rename(temp.Name.c_str(), target.Path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.Name.c_str());
        return SystemErrorText(err);
    }
    return finishSave(target.Path);
}

ClaimOutcome TryClaimFileSafely(const std::string& path, const std::string& bytes,
                                const NextFreeName& next) {
    ClaimOutcome outcome{path, std::nullopt};
    const Target target = examine(path);
    if (target.Kind == TargetKind::Stream) {
        outcome.Error = writeInto(target, bytesOf(bytes));
        return outcome;
    }
    removeLeftovers(folderOf(path));
    TempFile temp = writeTemporary(path, bytesOf(bytes));
    if (temp.Error) {
        outcome.Error = temp.Error;
        return outcome;
    }
    // Bounded, so that a file system that keeps refusing names cannot hold the save for ever.
    for (int tries = 0; tries < 100000; ++tries) {
        const int err = claimName(temp.Name, outcome.Path, bytes);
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

std::string SaveFailureText(const std::string& path, const std::string& reason) {
    return "Unable to save " + path + ": " + reason;
}

void WriteFileSafely(const std::string& path, const std::string& bytes) {
    if (const auto reason = TryWriteFileSafely(path, bytes))
        throw TVrxError(SaveFailureText(path, *reason));
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool IsReadableFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), R_OK) == 0;
}
