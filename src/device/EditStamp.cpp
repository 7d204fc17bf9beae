/*
 * Reads the time, the account and the computer's name from the system and turns them into the text
 * that job records hold. IsoTimeWithOffset formats every time here. CurrentEditStamp pairs the
 * current time with LoginName converted to Windows-1252. DownloadOrigin adds the host name,
 * kProgramVersion, the port's name and its device path to that stamp. FileTimeStamp uses the
 * current time when the file's time is unknown.
 */
#include "EditStamp.h"

#include "Cp1252.h"
#include "uVRXCommon.h"

#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

std::string IsoTimeWithOffset(const QDateTime& moment) {
    const int offset = moment.offsetFromUtc();
    // The offset is in seconds and may be negative; splitting its absolute value keeps hours and
    // minutes positive, so -5400 s gives 90 minutes and is written "-01:30".
    const int minutes = std::abs(offset) / 60;
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return moment.toString("yyyy-MM-ddTHH:mm:ss").toStdString() + zone;
}

// The account the process acts as, never what the environment claims: USER and LOGNAME are
// whatever the caller set.
std::string LoginName() {
    if (const passwd* entry = getpwuid(geteuid()))
        return entry->pw_name;
    // Without an account entry, the effective user id's number is returned as text.
    return std::to_string(geteuid());
}

std::string AccountFullName(const std::string& login) {
    const passwd* entry = getpwnam(login.c_str());
    if (!entry || !entry->pw_gecos)
        return {};
    std::string name = entry->pw_gecos;
    // Everything before the first comma of the GECOS field is kept; with no comma, npos keeps the
    // whole field.
    name = name.substr(0, name.find(','));
    // A full name equal to the login adds nothing, so empty is returned.
    return name == login ? std::string() : name;
}

std::string FileTimeStamp(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    // A missing file, or a time that is not valid, falls back to the current time.
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    return IsoTimeWithOffset(modified.isValid() ? modified : QDateTime::currentDateTime());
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
