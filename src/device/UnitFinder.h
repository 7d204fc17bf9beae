// Searching the serial ports for a unit when a person does not know which port it is on:
// each USB serial port, and each port the settings file maps, is asked in turn for the unit's
// run summary (the query the model check sends) with a short time-out. Only these ports are
// asked, and only when the person asks for the search; the on-board ports are left alone.
#pragma once

#include "DeviceLink.h"
#include "IniFile.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// How long a port may take to answer the search; a unit answers within a fraction of it.
inline constexpr std::chrono::milliseconds kFindUnitTimeout{1000};

// What one port gave.
struct TUnitProbe {
    enum class Outcome {
        Answered,  // a unit answered: its model and serial number
        NoAnswer,  // the port opened, but no unit's reply came
        NotOpened, // the port could not be opened: the reason
    };
    int port = 0;
    Outcome outcome = Outcome::NoAnswer;
    std::string model;
    std::string serialNumber;
    std::string reason;
};

// The port numbers to search, in number order: of the ports present, those mapped in the
// settings' [Ports] and those whose device is a USB serial adapter (/dev/ttyUSB*,
// /dev/ttyACM*, or a name under /dev/serial); a device that two names reach is asked under
// the first.
std::vector<int> PortsToSearch(const IniFile& settings,
                               const std::function<bool(const std::string& path)>& deviceExists);

// Asks each port in turn and tells what each gave. Window events are processed while it
// waits, as in every exchange; nothing is asked while the link is in another exchange.
std::vector<TUnitProbe> FindUnits(TDeviceLink& link, const std::vector<int>& ports,
                                  const TDeviceLink::SummaryParser& parse,
                                  std::chrono::milliseconds timeout = kFindUnitTimeout);

// FindUnits on the ports to search that the settings file and the machine have now.
std::vector<TUnitProbe> SearchForUnits(TDeviceLink& link, const TDeviceLink::SummaryParser& parse);

// One line (UTF-8) for a person per port: "COM40: VELA, serial number 00011", "COM41: no answer",
// "COM42: not opened (<reason>)". The texts come from the window's language.
struct TProbeLineTexts {
    std::string serialCaption; // "serial number"
    std::string noAnswer;      // "no answer"
    std::string notOpened;     // "not opened"
};
std::string ProbeLine(const TUnitProbe& probe, const TProbeLineTexts& texts);
