// What the system knows about the device behind a port name, so a person choosing a port
// can tell which adapter it is: its device path, the adapter's description and serial
// number (from the USB descriptors, where there are any), and what to do when the device
// exists but this user may not open it.
#pragma once

#include "IniFile.h"
#include "PortNames.h"

#include <string>

struct TPortDescription {
    std::string path;         // as configured or as the fixed range gives it; "" for none
    std::string device;       // the node it resolves to, when that differs from path
    std::string adapter;      // the adapter's description, "" when unknown
    std::string serialNumber; // "" when unknown
    TPortAdvice advice;       // what to do when this user may not open it
    bool exists = false;
};

TPortDescription DescribePort(int port, const IniFile& settings);

// One line for a person: the path (and the node behind it), the adapter, its serial number,
// and what to do when the port may not be opened. The texts come from the window's language.
struct TPortLineTexts {
    std::string missing;       // "not connected"
    std::string serialCaption; // "serial number"
    std::string groupSentence; // "join the group '%s' to use this port"
    std::string noGroup;       // the device allows no group; a udev rule can change that
};
std::string PortDescriptionLine(const TPortDescription& port, const TPortLineTexts& texts);
