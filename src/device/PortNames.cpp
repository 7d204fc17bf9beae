/*
 * Maps port numbers to device paths and checks whether a device is really present. It also works
 * out, from a node's mode bits and access control list, what a user refused the device can do.
 * AdviceForRefusedDevice first checks effective access. It then reads the node's permissions
 * through ReadDeviceAccess, which decodes the list with AclGroupRights, and lets AdviceForAccess
 * choose. PortOpenFailure adds that advice to the error text.
 */
#include "PortNames.h"

#include "SafeFile.h"
#include "StrngLib.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

std::string DevicePathForPort(int port, const IniFile& settings) {
    // A [Ports] entry wins even inside the fixed ranges. Otherwise COM1 gives /dev/ttyS0, COM33
    // /dev/ttyUSB0 and COM65 /dev/ttyACM0.
    if (const auto mapped = settings.Read("Ports", "COM" + std::to_string(port)))
        return *mapped;
    if (port >= 1 && port <= 32)
        return "/dev/ttyS" + std::to_string(port - 1);
    if (port >= 33 && port <= 64)
        return "/dev/ttyUSB" + std::to_string(port - 33);
    if (port >= 65 && port <= kHighestPortNumber)
        return "/dev/ttyACM" + std::to_string(port - 65);
    return {};
}

std::string ListPortNames(const IniFile& settings,
                          const std::function<bool(const std::string& path)>& deviceExists) {
    std::string names;
    // Numbers up to 999 are scanned because mapped names may lie beyond 96; numbers with no path
    // are skipped without calling deviceExists.
    for (int n = 1; n <= kHighestMappedPortNumber; ++n) {
        const std::string path = DevicePathForPort(n, settings);
        if (!path.empty() && deviceExists(path))
            names += "COM" + std::to_string(n) + "\n";
    }
    return names;
}

bool SerialDeviceExists(const std::string& path) {
    std::error_code error;
    const std::filesystem::path device = std::filesystem::canonical(path, error);
    if (error)
        return false;
    const std::string name = device.filename().string();
    // A node that resolves anywhere but to a /dev/ttyS name counts as present without further
    // checks.
    if (device.parent_path() != "/dev" || !StartsWithText(name, "ttyS"))
        return true;
    // The kernel reports UART type 0 for a node without hardware behind it.
    const auto type = ReadWholeFile("/sys/class/tty/" + name + "/type");
    // An unreadable type file counts as present; only a type of exactly "0" after trimming rules
    // the port out.
    return !type || Trim(*type) != "0";
}

std::optional<unsigned> AclGroupRights(const std::string& attribute) {
    // The kernel's layout: a 4-byte version (2), then 8-byte entries of a 16-bit tag, 16-bit
    // rights and a 32-bit id, little-endian.
    constexpr unsigned kVersion = 2, kGroupObject = 0x04, kMask = 0x10;
    // Reads a little-endian number of `bytes` bytes at `at`; the bytes 02 00 00 00 give 2.
    const auto field = [&](size_t at, size_t bytes) {
        unsigned value = 0;
        for (size_t i = 0; i < bytes; ++i)
            value |= unsigned(static_cast<unsigned char>(attribute[at + i])) << (8 * i);
        return value;
    };
    // The size must be 4 plus a multiple of 8, and the version must be 2; anything else gives
    // nothing.
    if (attribute.size() < 4 || (attribute.size() - 4) % 8 != 0 || field(0, 4) != kVersion)
        return std::nullopt;
    std::optional<unsigned> group;
    // Without a mask entry the group entry is not limited.
    unsigned mask = 07;
    for (size_t at = 4; at < attribute.size(); at += 8) {
        // Only the rwx bits of the rights are kept.
        const unsigned tag = field(at, 2), rights = field(at + 2, 2) & 07;
        if (tag == kGroupObject)
            group = rights;
        else if (tag == kMask)
            mask = rights;
    }
    if (!group)
        return std::nullopt;
    // A group entry of rw (6) under a mask of r (4) gives 4.
    return *group & mask;
}

std::optional<TDeviceAccess> ReadDeviceAccess(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    TDeviceAccess access;
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type.
    access.mode = info.st_mode & 07777;
    const group* owner = ::getgrgid(info.st_gid);
    access.group = owner ? owner->gr_name : std::to_string(info.st_gid);
    std::string attribute(1024, '\0');
    const ssize_t size =
        ::getxattr(path.c_str(), "system.posix_acl_access", attribute.data(), attribute.size());
    // A node without the attribute, or a failed read, gives a size of 0 or less and leaves
    // aclGroupRights empty, so the mode's group bits decide.
    if (size > 0) {
        attribute.resize(size_t(size));
        access.aclGroupRights = AclGroupRights(attribute);
    }
    return access;
}

TPortAdvice AdviceForAccess(const TDeviceAccess& access) {
    constexpr unsigned kReadWrite = 06;
    // When others may read and write, permissions are not what refused the opening.
    if ((access.mode & kReadWrite) == kReadWrite)
        return {};
    // Without a list the group bits of the mode decide: mode 0660 gives 6, read and write, so
    // JoinGroup.
    const unsigned groupRights = access.aclGroupRights.value_or((access.mode >> 3) & 07);
    if ((groupRights & kReadWrite) == kReadWrite)
        return {TPortAdvice::Kind::JoinGroup, access.group};
    return {TPortAdvice::Kind::NoGroup, {}};
}

TPortAdvice AdviceForRefusedDevice(const std::string& path) {
    // AT_EACCESS checks with the effective ids. Any failure other than EACCES, such as a missing
    // device, gives None.
    if (::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0 || errno != EACCES)
        return {};
    const auto access = ReadDeviceAccess(path);
    return access ? AdviceForAccess(*access) : TPortAdvice{};
}

std::string PortOpenFailure(const std::string& path, const std::string& reason,
                            bool permissionRefused) {
    std::string message = "Can't open specified device " + path + " (" + reason + ")";
    // A refusal can also come from a lock another program holds; then the user's rights are
    // not the matter.
    const TPortAdvice advice = permissionRefused ? AdviceForRefusedDevice(path) : TPortAdvice{};
    if (advice.kind == TPortAdvice::Kind::JoinGroup)
        message += ". The user must be a member of the group '" + advice.group + "' to use it.";
    else if (advice.kind == TPortAdvice::Kind::NoGroup)
        message += ". The device allows no group to use it; the administrator can allow one "
                   "with a udev rule.";
    return message;
}
