// Who is working on this computer, and when: the facts the job history and the calibration
// log record (ISO 8601 time with the UTC offset, the login name, the computer's name). Read
// from the system here so that the record and log code below stays free of Qt.
#pragma once

#include "JobHistory.h"

#include <QDateTime>

#include <string>

// "2026-12-13T05:01:02+01:00": local time with its offset from UTC.
std::string IsoTimeWithOffset(const QDateTime& moment);
// The login name of the account the program runs as (UTF-8), from the system's account
// database, and an account's full name where the system has one (else empty).
std::string LoginName();
std::string AccountFullName(const std::string& login);
// When the file at `path` was last written, as IsoTimeWithOffset gives it (now, when the file
// cannot be looked at).
std::string FileTimeStamp(const std::string& path);
// The computer's name (UTF-8).
std::string HostName();
// Now, and the login name, in Windows-1252 as a job record holds text.
TEditStamp CurrentEditStamp();
// Where a job downloaded now came from: this computer, this program, the port's name and
// the device it stands for.
TJobOrigin DownloadOrigin(const std::string& portName, const std::string& devicePath);
