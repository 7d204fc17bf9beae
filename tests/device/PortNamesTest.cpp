/*
 * Tests how COM port numbers map to serial device paths, and the text and advice shown about those
 * ports. Numbers without an entry in the ports section fall into three fixed ranges of 32, while a
 * mapped entry, matched without regard to case, takes precedence. Device access is judged from its
 * mode, owning group and any access control list group rights, from which the advice decides
 * whether to name a group to join. Some tests create files under the test temp directory and
 * remove them afterwards.
 */
#include "PortNames.h"
#include "PortDescription.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

struct PathCase {
    int port;
    const char* path;
};

class DevicePath : public testing::TestWithParam<PathCase> {};

TEST_P(DevicePath, FixedRanges) {
    // An empty IniFile leaves only the fixed ranges: 1 to 32 map to ttyS, 33 to 64 to ttyUSB, 65
    // to 96 to ttyACM, each counting from 0, and any other number to an empty path.
    EXPECT_EQ(DevicePathForPort(GetParam().port, IniFile("")), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Ports, DevicePath,
                         testing::Values(PathCase{1, "/dev/ttyS0"}, PathCase{32, "/dev/ttyS31"},
                                         PathCase{33, "/dev/ttyUSB0"},
                                         PathCase{64, "/dev/ttyUSB31"},
                                         PathCase{65, "/dev/ttyACM0"},
                                         PathCase{96, "/dev/ttyACM31"}, PathCase{97, ""},
                                         PathCase{0, ""}, PathCase{-1, ""}),
                         [](const auto& info) {
                             // Test names must be identifiers, so a negative port becomes Minus
                             // and its magnitude: -1 gives Minus1, 0 gives COM0.
                             const int port = info.param.port;
                             return (port < 0 ? "Minus" : "COM") + std::to_string(std::abs(port));
                         });

TEST(PortNames, MappedNameWinsWhateverItsCase) {
    // The lower-case key com7 still maps port 7, and the spaces around the COM33 key and value are
    // not kept. Port 8 has no entry and falls back to ttyS7.
    const IniFile mapped("[ports]\ncom7=/dev/serial/by-id/usb-x\nCOM33 = /dev/pts/4 \n");
    EXPECT_EQ(DevicePathForPort(7, mapped), "/dev/serial/by-id/usb-x");
    EXPECT_EQ(DevicePathForPort(33, mapped), "/dev/pts/4");
    EXPECT_EQ(DevicePathForPort(8, mapped), "/dev/ttyS7");
}

TEST(PortNames, ListsPresentDevicesInNumberOrder) {
    const IniFile mapped("[Ports]\nCOM120=/dev/pts/4\nCOM7=/dev/serial/by-id/usb-x\n");
    const std::set<std::string> present = {"/dev/ttyS0", "/dev/ttyUSB1", "/dev/serial/by-id/usb-x",
                                           "/dev/pts/4", "/dev/ttyS6"};
    // A port is listed when the probe reports its path present, one name per line in number order:
    // ttyUSB1 gives COM34. The section named Ports still supplies COM7 and COM120, and ttyS6 is
    // left out because COM7 is mapped away from it.
    EXPECT_EQ(ListPortNames(mapped, [&](const std::string& p) { return present.count(p) > 0; }),
              "COM1\nCOM7\nCOM34\nCOM120\n");
}

TEST(PortNames, DeviceExistence) {
    EXPECT_TRUE(SerialDeviceExists("/dev/null"));
    EXPECT_FALSE(SerialDeviceExists("/nonexistent/ttyVRX"));
    EXPECT_FALSE(SerialDeviceExists(""));
}

TEST(PortNames, OpenFailureNamesDeviceAndReason) {
    // The message is the path followed by the reason in parentheses, whether the third argument is
    // false or true.
    EXPECT_EQ(PortOpenFailure("/nonexistent/ttyVRX", "No such file or directory", false),
              "Can't open specified device /nonexistent/ttyVRX (No such file or directory)");
    // A lock held elsewhere is no matter of the user's group.
    EXPECT_EQ(PortOpenFailure("/dev/null", "Permission error while locking the device", true),
              "Can't open specified device /dev/null (Permission error while locking the device)");
}

// The Setup window's port line: what is known is named, what is not is left out.
struct PortLineCase {
    const char* name;
    TPortDescription port;
    const char* line;
};
class PortLine : public testing::TestWithParam<PortLineCase> {};
TEST_P(PortLine, NamesWhatIsKnown) {
    // The four texts cover a missing device, the serial number label, group advice with %s for the
    // group, and the no-group case. A line starts with the path, adds an arrow and the second path
    // when given, then an em dash before what is known.
    EXPECT_EQ(PortDescriptionLine(GetParam().port,
                                  {"not connected", "serial number",
                                   "join the group '%s' to use this port", "no group may"}),
              GetParam().line);
}
const TPortAdvice kNoAdvice{};
const TPortAdvice kJoinDialout{TPortAdvice::Kind::JoinGroup, "dialout"};
const TPortAdvice kNoGroup{TPortAdvice::Kind::NoGroup, ""};
INSTANTIATE_TEST_SUITE_P(
    Ports, PortLine,
    testing::Values(
        PortLineCase{"NoDevice", {"", "", "", "", kNoAdvice, false}, ""},
        PortLineCase{"Missing",
                     {"/dev/ttyUSB0", "", "", "", kNoAdvice, false},
                     "/dev/ttyUSB0 \u2014 not connected"},
        PortLineCase{"BareNode", {"/dev/ttyS0", "", "", "", kNoAdvice, true}, "/dev/ttyS0"},
        PortLineCase{"UsbAdapter",
                     {"/dev/ttyUSB0", "", "FT232R USB UART", "A600ABCD", kNoAdvice, true},
                     "/dev/ttyUSB0 \u2014 FT232R USB UART, serial number A600ABCD"},
        PortLineCase{
            "StableNameAndGroup",
            {"/dev/serial/by-id/usb-FTDI-if00", "/dev/ttyUSB1", "", "", kJoinDialout, true},
            "/dev/serial/by-id/usb-FTDI-if00 \u2192 /dev/ttyUSB1 \u2014 join the "
            "group 'dialout' to use this port"},
        PortLineCase{"NoGroupMayUseIt",
                     {"/dev/ttyS0", "", "", "", kNoGroup, true},
                     "/dev/ttyS0 \u2014 no group may"}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused device names its group only when that group may read and write it.
struct AdviceCase {
    const char* name;
    TDeviceAccess access;
    TPortAdvice::Kind kind;
    const char* group;
};
class Advice : public testing::TestWithParam<AdviceCase> {};
TEST_P(Advice, NamesAGroupOnlyWhenItMayUseTheDevice) {
    // Only a group that may both read and write yields JoinGroup. 0640 and 0620 give NoGroup, and
    // 0666 needs no advice. With access control list group rights, 06 keeps JoinGroup, while 04
    // gives NoGroup despite mode 0660.
    const TPortAdvice advice = AdviceForAccess(GetParam().access);
    EXPECT_EQ(advice.kind, GetParam().kind);
    EXPECT_EQ(advice.group, GetParam().group);
}
INSTANTIATE_TEST_SUITE_P(
    Modes, Advice,
    testing::Values(
        AdviceCase{
            "OwnerGroupReadWrite", {0660, "dialout", {}}, TPortAdvice::Kind::JoinGroup, "dialout"},
        AdviceCase{"OwnerOnlyRootRoot", {0600, "root", {}}, TPortAdvice::Kind::NoGroup, ""},
        AdviceCase{"GroupMayOnlyRead", {0640, "tty", {}}, TPortAdvice::Kind::NoGroup, ""},
        AdviceCase{"GroupMayOnlyWrite", {0620, "tty", {}}, TPortAdvice::Kind::NoGroup, ""},
        AdviceCase{"WorldWritable", {0666, "dialout", {}}, TPortAdvice::Kind::None, ""},
        AdviceCase{"AclGivesGroupReadWrite",
                   {0660, "dialout", 06u},
                   TPortAdvice::Kind::JoinGroup,
                   "dialout"},
        AdviceCase{
            "AclTakesGroupRightsAway", {0660, "dialout", 04u}, TPortAdvice::Kind::NoGroup, ""}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
std::string aclBytes(std::initializer_list<std::pair<unsigned, unsigned>> entries) {
    // A four-byte header, then eight bytes per pair: the tag and the rights, each padded to two
    // bytes, and an id of all ones.
    std::string bytes{'\x02', '\0', '\0', '\0'};
    for (const auto& [tag, rights] : entries)
        bytes += std::string{char(tag), '\0', char(rights), '\0', '\xff', '\xff', '\xff', '\xff'};
    return bytes;
}
} // namespace

TEST(PortNames, AclGroupRightsAreTheGroupEntryWithinTheMask) {
    // A 0x04 entry of 6 gives 6, and an added 0x10 entry of 4 limits the result to 4. Without a
    // 0x04 entry, with a bare header starting with 0x01, or with no bytes, there is no result.
    EXPECT_EQ(AclGroupRights(aclBytes({{0x01, 6}, {0x04, 6}, {0x20, 0}})), 6u);
    EXPECT_EQ(AclGroupRights(aclBytes({{0x01, 6}, {0x04, 6}, {0x10, 4}, {0x20, 0}})), 4u);
    EXPECT_EQ(AclGroupRights(aclBytes({{0x01, 6}, {0x20, 0}})), std::nullopt);
    EXPECT_EQ(AclGroupRights(std::string("\x01\0\0\0", 4)), std::nullopt);
    EXPECT_EQ(AclGroupRights(""), std::nullopt);
}

// A real node without an access control list: its mode and group are read as they are.
TEST(PortNames, AccessOfAnAclFreeNodeIsItsMode) {
    const std::string node = testing::TempDir() + "vrx-access-tty";
    {
        std::FILE* f = std::fopen(node.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    struct stat info {};
    ASSERT_EQ(::stat(node.c_str(), &info), 0);
    const group* owner = ::getgrgid(info.st_gid);
    ASSERT_NE(owner, nullptr);
    // Each mode set by chmod must come back exactly, so the reported mode holds only permission
    // bits.
    for (const unsigned mode : {0600u, 0660u, 0666u}) {
        ASSERT_EQ(::chmod(node.c_str(), mode), 0);
        const auto access = ReadDeviceAccess(node);
        ASSERT_TRUE(access);
        EXPECT_EQ(access->mode, mode);
        EXPECT_EQ(access->group, owner->gr_name);
        EXPECT_EQ(access->aclGroupRights, std::nullopt);
    }
    std::remove(node.c_str());
    EXPECT_EQ(ReadDeviceAccess(node), std::nullopt);
}

// Root may open anything, and a missing device or one the user may use needs no advice.
TEST(PortNames, NoAdviceWhenTheUserMayOpen) {
    EXPECT_EQ(AdviceForRefusedDevice("/nonexistent/ttyVRX").kind, TPortAdvice::Kind::None);
    EXPECT_EQ(AdviceForRefusedDevice("/dev/null").kind, TPortAdvice::Kind::None);
    const std::string locked = testing::TempDir() + "vrx-locked-tty";
    {
        std::FILE* f = std::fopen(locked.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // Mode 0 refuses everyone but root, so the expected kind depends on the effective user id. Its
    // group has no rights either, so a non-root user gets NoGroup.
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    EXPECT_EQ(AdviceForRefusedDevice(locked).kind,
              ::geteuid() == 0 ? TPortAdvice::Kind::None : TPortAdvice::Kind::NoGroup);
    std::remove(locked.c_str());
}
