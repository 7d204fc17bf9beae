#include "UnitFinder.h"

#include "Cp1252.h"
#include "PortNames.h"
#include "SafeFile.h"
#include "StrngLib.h"
#include "uVRXCommon.h"

#include <filesystem>
#include <set>

namespace {
// The node a path leads to (the path itself when it leads nowhere just now).
std::string deviceNode(const std::string& path) {
    std::error_code error;
    const std::filesystem::path device = std::filesystem::canonical(path, error);
    return error ? path : device.string();
}

// Judged by the node a link leads to, so a name under /dev/serial/by-id counts as the adapter
// it names.
bool isUsbSerialDevice(const std::string& path) {
    const std::string name = std::filesystem::path(deviceNode(path)).filename().string();
    return StartsWithText(path, "/dev/serial/") || StartsWithText(name, "ttyUSB") ||
           StartsWithText(name, "ttyACM");
}
} // namespace

std::vector<int> PortsToSearch(const IniFile& settings,
                               const std::function<bool(const std::string& path)>& deviceExists) {
    std::vector<int> ports;
    std::set<std::string> asked; // a device reached under two names is asked once
    for (int n = 1; n <= kHighestMappedPortNumber; ++n) {
        const std::string path = DevicePathForPort(n, settings);
        if (path.empty() || !deviceExists(path))
            continue;
        const bool mapped = settings.Read("Ports", "COM" + std::to_string(n)).has_value();
        if ((mapped || isUsbSerialDevice(path)) && asked.insert(deviceNode(path)).second)
            ports.push_back(n);
    }
    return ports;
}

std::vector<TUnitProbe> FindUnits(TDeviceLink& link, const std::vector<int>& ports,
                                  const TDeviceLink::SummaryParser& parse,
                                  std::chrono::milliseconds timeout) {
    std::vector<TUnitProbe> found;
    if (link.ExchangeRunning())
        return found;
    for (const int port : ports) {
        TUnitProbe probe;
        probe.port = port;
        if (link.QueryPort(port, "summary", timeout)) {
            const JobRecord summary = parse(link.ReplyLines);
            probe.model = Trim(summary.GetJobValue("MODEL"));
            probe.serialNumber = Trim(summary.GetJobValue("SN"));
            // A reply without the unit's version line is not a unit's summary.
            if (summary.FindJobKey("VERSION") >= 0 && !probe.model.empty())
                probe.outcome = TUnitProbe::Outcome::Answered;
        } else if (!link.LastComError.empty()) {
            probe.outcome = TUnitProbe::Outcome::NotOpened;
            probe.reason = link.LastComError;
        }
        found.push_back(std::move(probe));
    }
    return found;
}

std::vector<TUnitProbe> SearchForUnits(TDeviceLink& link, const TDeviceLink::SummaryParser& parse) {
    const IniFile settings(ReadWholeFile(SettingsFilePath()).value_or(""));
    return FindUnits(link, PortsToSearch(settings, SerialDeviceExists), parse);
}

std::string ProbeLine(const TUnitProbe& probe, const TProbeLineTexts& texts) {
    std::string line = "COM" + std::to_string(probe.port) + ": ";
    switch (probe.outcome) {
    case TUnitProbe::Outcome::Answered:
        // The unit's words are Windows-1252 bytes; the line is UTF-8.
        line += Cp1252ToUtf8(probe.model);
        if (!probe.serialNumber.empty())
            line += ", " + texts.serialCaption + " " + Cp1252ToUtf8(probe.serialNumber);
        break;
    case TUnitProbe::Outcome::NoAnswer:
        line += texts.noAnswer;
        break;
    case TUnitProbe::Outcome::NotOpened:
        line += texts.notOpened + " (" + probe.reason + ")";
        break;
    }
    return line;
}
