#include "AppendFile.h"

#include "SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

std::optional<std::string> TryAppendToFile(const std::string& path, std::string_view bytes) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code made;
    if (!parent.empty())
        std::filesystem::create_directories(parent, made);
    if (made)
        return SystemErrorText(made.value());
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return SystemErrorText(errno);
    std::optional<std::string> failure;
    // A regular file takes the whole piece in one write; the loop only finishes a write the
    // system cut short (a full disk), which then reports its reason.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failure = SystemErrorText(written < 0 ? errno : ENOSPC);
            break;
        }
        bytes.remove_prefix(size_t(written));
    }
    if (::close(fd) != 0 && !failure)
        failure = SystemErrorText(errno);
    return failure;
}
