#include "EditStamp.h"

#include "Cp1252.h"
#include "uVRXCommon.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

std::string IsoTimeWithOffset(const QDateTime& moment) {
    const int offset = moment.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return moment.toString("yyyy-MM-ddTHH:mm:ss").toStdString() + zone;
}

std::string LoginName() {
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"})
        if (const QString name = qEnvironmentVariable(variable); !name.isEmpty())
            return name.toStdString();
    if (const passwd* entry = getpwuid(getuid()))
        return entry->pw_name;
    return std::to_string(getuid());
}

std::string HostName() {
    return QSysInfo::machineHostName().toStdString();
}

TEditStamp CurrentEditStamp() {
    return {IsoTimeWithOffset(QDateTime::currentDateTime()), Utf8ToCp1252(LoginName())};
}

TJobOrigin DownloadOrigin(const std::string& portName, const std::string& devicePath) {
    return {CurrentEditStamp(), Utf8ToCp1252(HostName()), kProgramVersion, portName,
            Utf8ToCp1252(devicePath)};
}
