// Serial port names as the user sees them ("COM" and a number) and the Linux devices behind
// them: a [Ports] entry of the settings file wins; otherwise COM1-32 are /dev/ttyS0-31,
// COM33-64 /dev/ttyUSB0-31 and COM65-96 /dev/ttyACM0-31. Also the text that tells the user
// why a device could not be opened. Knows nothing of the port itself.
#pragma once

#include "IniFile.h"

#include <functional>
#include <optional>
#include <string>

inline constexpr int kHighestPortNumber = 96;
// Mapped names may use numbers beyond the fixed ranges, up to this one.
inline constexpr int kHighestMappedPortNumber = 999;

// The device path of port n, or "" when the number has none.
std::string DevicePathForPort(int port, const IniFile& settings);

// "COMn" lines, in number order, of the ports whose device exists.
std::string ListPortNames(const IniFile& settings,
                          const std::function<bool(const std::string& path)>& deviceExists);

// Whether the device node exists; for the on-board ports (/dev/ttyS*) also whether the
// kernel found a UART behind it, since their nodes exist whether or not there is one.
bool SerialDeviceExists(const std::string& path);

// What a device node's permissions say about who may use it.
struct TDeviceAccess {
    unsigned mode = 0; // permission bits of the node
    std::string group; // the owning group's name (or number when it has no name)
    // The owning group's rights as an access control list grants them (its entry limited by
    // the list's mask), when the node has such a list; the mode's group bits are then the mask.
    std::optional<unsigned> aclGroupRights;
};

// The node's permissions; nothing when it cannot be looked at.
std::optional<TDeviceAccess> ReadDeviceAccess(const std::string& path);

// The owning group's rwx bits from the bytes of a "system.posix_acl_access" attribute;
// nothing when the bytes hold no such list.
std::optional<unsigned> AclGroupRights(const std::string& attribute);

// What a person refused the device can do about it.
struct TPortAdvice {
    enum class Kind {
        None,      // permissions are not what stands in the way (or nothing does)
        JoinGroup, // the owning group may read and write: join it
        NoGroup,   // no group may: an administrator must allow one (udev rule)
    };
    Kind kind = Kind::None;
    std::string group; // for JoinGroup
};

// The advice for a device with these permissions whose opening was refused. A group is named
// only when its members may read and write the device; a device everybody may use gets none,
// since then something other than its permissions refused.
TPortAdvice AdviceForAccess(const TDeviceAccess& access);

// The advice when this user may not open the device for want of permission; None when the
// user may open it or the device is missing.
TPortAdvice AdviceForRefusedDevice(const std::string& path);

// "Can't open specified device <path> (<reason>)". When the opening was refused for want of
// permission and the user may indeed not use the device, also what to do about it: join the
// group that may use it (usually dialout), or ask the administrator for a udev rule when the
// device allows no group.
std::string PortOpenFailure(const std::string& path, const std::string& reason,
                            bool permissionRefused);
