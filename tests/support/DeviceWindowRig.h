// A device window's surroundings for its tests: a fresh program folder whose settings map
// COM5 to vrxlink-sim on a real pseudo-terminal (COM7 to a device that does not exist), the
// main window that owns the link and the language dispatcher, the device operations a device
// window is handed, and the simulator's transcript of every byte it received.
#pragma once

#include "DeviceOperations.h"
#include "WindowTestEnv.h"
#include "fVRXLink.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>

class DeviceWindowRig {
public:
    explicit DeviceWindowRig(const QStringList& simArgs,
                             const std::string& settings = "[Settings]\r\nPORT=5\r\n") {
        m_sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_sim.start(VRXLINK_SIM,
                    QStringList{"--link", env.path("unit"), "--transcript", transcriptPath()} +
                        simArgs);
        // It prints its terminal's path once the link is in place.
        if (!m_sim.waitForReadyRead(5000))
            QTest::qFail("vrxlink-sim did not start", __FILE__, __LINE__);
        env.writeSettings(settings + "[Ports]\r\nCOM5=" + env.path("unit").toStdString() +
                          "\r\nCOM7=/nonexistent/ttyVRX\r\n");
        main = std::make_unique<TfrmVRXLink>();
        main->show();
        main->Link().SetTimingsForTests(kQueryTimeout, std::chrono::milliseconds(20));
        device.emplace(main->DeviceOperations());
    }
    ~DeviceWindowRig() {
        device.reset();
        main.reset();
        m_sim.terminate();
        if (!m_sim.waitForFinished(3000))
            m_sim.kill();
    }
    DeviceWindowRig(const DeviceWindowRig&) = delete;
    DeviceWindowRig& operator=(const DeviceWindowRig&) = delete;

    // Every byte the unit has received so far.
    QByteArray received() const {
        QFile file(transcriptPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The unit's answer to a listing command, with its blanks removed, line by line.
    QStringList listing(const std::string& command) {
        if (!main->Link().QueryDevice(command, true))
            return {};
        QStringList lines;
        for (const std::string& line : main->Link().ReplyLines)
            lines << QString::fromStdString(line).remove(' ');
        return lines;
    }

    static QByteArray frame(const QByteArray& command) { return "\x01" + command + "\r"; }
    static QByteArray frames(const QList<QByteArray>& commands) {
        QByteArray bytes;
        for (const QByteArray& command : commands)
            bytes += frame(command);
        return bytes;
    }
    static QByteArray query(const QByteArray& command) { return "\x01\r\x01\r" + frame(command); }

    WindowTestEnv env;
    std::unique_ptr<TfrmVRXLink> main;
    std::optional<TDeviceOperations> device;

private:
    QString transcriptPath() const { return env.path("transcript.bin"); }
    QProcess m_sim;
};
