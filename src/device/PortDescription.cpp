#include "PortDescription.h"

#include "PortNames.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <filesystem>

TPortDescription DescribePort(int port, const IniFile& settings) {
    TPortDescription d;
    d.path = DevicePathForPort(port, settings);
    if (d.path.empty())
        return d;
    d.exists = SerialDeviceExists(d.path);
    if (!d.exists)
        return d;
    std::error_code error;
    const std::string node = std::filesystem::canonical(d.path, error).string();
    if (!error && node != d.path)
        d.device = node;
    // QSerialPortInfo looks a port up by its node name; a by-id link is not one.
    const QSerialPortInfo info(QString::fromStdString(d.device.empty() ? d.path : d.device));
    d.adapter = info.description().trimmed().toStdString();
    d.serialNumber = info.serialNumber().trimmed().toStdString();
    d.group = GroupNeededFor(d.path);
    return d;
}

std::string PortDescriptionLine(const TPortDescription& port, const std::string& missingText,
                                const std::string& serialCaption,
                                const std::string& groupSentence) {
    if (port.path.empty())
        return {};
    std::string line = port.path;
    if (!port.device.empty())
        line += " \u2192 " + port.device;
    if (!port.exists)
        return line + " \u2014 " + missingText;
    if (!port.adapter.empty())
        line += " \u2014 " + port.adapter;
    if (!port.serialNumber.empty())
        line += ", " + serialCaption + " " + port.serialNumber;
    if (!port.group.empty()) {
        std::string sentence = groupSentence;
        const size_t at = sentence.find("%s");
        if (at != std::string::npos)
            sentence.replace(at, 2, port.group);
        line += " \u2014 " + sentence;
    }
    return line;
}
