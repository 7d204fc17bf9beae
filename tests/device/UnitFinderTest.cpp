// Which ports a search for a unit may ask, and the line a person reads for each port's outcome.
#include "UnitFinder.h"

#include <gtest/gtest.h>

#include <set>

namespace {
// ports is appended after the [Ports] heading. present lists the device paths the exists check
// reports, and expected lists the COM numbers that should be asked, in order.
struct SearchCase {
    const char* name;
    const char* ports; // the [Ports] section's lines
    std::set<std::string> present;
    std::vector<int> expected;
};

class PortsToSearchTest : public testing::TestWithParam<SearchCase> {};

TEST_P(PortsToSearchTest, AsksOnlyUsbAndMappedPortsThatArePresent) {
    const SearchCase& c = GetParam();
    // PORT=1 selects a port, yet /dev/ttyS0 is still never asked.
    const IniFile settings(std::string("[Settings]\r\nPORT=1\r\n[Ports]\r\n") + c.ports);
    // The presence check looks only at the case's set, so the result does not depend on this
    // machine's devices.
    const auto exists = [&](const std::string& path) { return c.present.count(path) > 0; };
    EXPECT_EQ(PortsToSearch(settings, exists), c.expected);
}

// ttyUSBn is asked as COM 33+n (ttyUSB3 is 36) and ttyACMn as COM 65+n (ttyACM1 is 66). Mapped
// ports are asked whatever their path, missing ones are skipped, and ttyUSB5 mapped as COM2 is
// asked only as 2, not also as 38.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortsToSearchTest,
    testing::Values(SearchCase{"OnBoardPortsAreNeverAsked", "", {"/dev/ttyS0", "/dev/ttyS4"}, {}},
                    SearchCase{"UsbAndAcmAdaptersAreAsked",
                               "",
                               {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB3", "/dev/ttyACM1"},
                               {33, 36, 66}},
                    SearchCase{
                        "MappedPortsAreAskedWhateverTheirDevice",
                        "COM7=/tmp/unit-link\r\nCOM150=/dev/serial/by-id/usb-FTDI_A601X3Z1\r\n",
                        {"/tmp/unit-link", "/dev/serial/by-id/usb-FTDI_A601X3Z1", "/dev/ttyS1"},
                        {7, 150}},
                    SearchCase{"MappedPortsThatAreMissingAreNotAsked",
                               "COM7=/tmp/unit-link\r\n",
                               {"/dev/ttyUSB1"},
                               {34}},
                    SearchCase{"ADeviceUnderTwoNamesIsAskedOnce",
                               "COM2=/dev/ttyUSB5\r\n",
                               {"/dev/ttyUSB5", "/dev/ttyS1"},
                               {2}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    TUnitProbe probe;
    const char* expected;
};

class ProbeLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ProbeLineTest, SaysWhatThePortGave) {
    // The labels are given in Spanish, which shows that ProbeLine takes its wording from these
    // texts.
    const TProbeLineTexts texts{"número de serie", "sin respuesta", "no se pudo abrir"};
    EXPECT_EQ(ProbeLine(GetParam().probe, texts), GetParam().expected);
}

using Outcome = TUnitProbe::Outcome;
// An answer gives "COMn: model, label serial", or just the model when there is no serial.
// NotOpened appends its reason in parentheses. "\xba" is split from "7" because a hex escape would
// otherwise take the 7 as a further digit; 0xBA becomes º.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeLineTest,
    testing::Values(
        LineCase{"Answered",
                 {40, Outcome::Answered, "VELAXT", "01234", ""},
                 "COM40: VELAXT, número de serie 01234"},
        LineCase{"AnsweredWithoutSerialNumber",
                 {41, Outcome::Answered, "KX250", "", ""},
                 "COM41: KX250"},
        LineCase{"UnitBytesBecomeUtf8",
                 {42, Outcome::Answered, "VELA",
                  "N\xba"
                  "7",
                  ""},
                 "COM42: VELA, número de serie Nº7"},
        LineCase{"NoAnswer", {43, Outcome::NoAnswer, "", "", ""}, "COM43: sin respuesta"},
        LineCase{"NotOpened",
                 {44, Outcome::NotOpened, "", "", "Can't open specified device /dev/ttyUSB0"},
                 "COM44: no se pudo abrir (Can't open specified device /dev/ttyUSB0)"}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
