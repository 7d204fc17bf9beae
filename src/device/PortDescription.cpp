/*
 * Fills a TPortDescription for a port number, stopping early when there is no path or no device.
 * PortDescriptionLine then turns it into one line in the window's texts, skipping the fields that
 * are empty.
 */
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
    // canonical follows links such as a by-id name. device is set only when it resolves elsewhere,
    // so a plain node path leaves it empty.
    const std::string node = std::filesystem::canonical(d.path, error).string();
    if (!error && node != d.path)
        d.device = node;
    // QSerialPortInfo looks a port up by its node name; a by-id link is not one.
    const QSerialPortInfo info(QString::fromStdString(d.device.empty() ? d.path : d.device));
    d.adapter = info.description().trimmed().toStdString();
    d.serialNumber = info.serialNumber().trimmed().toStdString();
    // Advice is None when this user may open the device.
    d.advice = AdviceForRefusedDevice(d.path);
    return d;
}

std::string PortDescriptionLine(const TPortDescription& port, const TPortLineTexts& texts) {
    if (port.path.empty())
        return {};
    std::string line = port.path;
    // Line shape: "path → node — adapter, <serialCaption> number — advice".
    if (!port.device.empty())
        line += " \u2192 " + port.device;
    // A missing device shows only its path and the missing text; adapter, serial number and advice
    // are not looked at.
    if (!port.exists)
        return line + " \u2014 " + texts.missing;
    if (!port.adapter.empty())
        line += " \u2014 " + port.adapter;
    if (!port.serialNumber.empty())
        line += ", " + texts.serialCaption + " " + port.serialNumber;
    if (port.advice.kind == TPortAdvice::Kind::JoinGroup) {
        std::string sentence = texts.groupSentence;
        // Only the first "%s" takes the group name; a sentence without one is appended unchanged.
        const size_t at = sentence.find("%s");
        if (at != std::string::npos)
            sentence.replace(at, 2, port.advice.group);
        line += " \u2014 " + sentence;
    } else if (port.advice.kind == TPortAdvice::Kind::NoGroup) {
        line += " \u2014 " + texts.noGroup;
    }
    return line;
}
