// The terminal's session log: every command the terminal sends and every line the unit
// answers, each with its time (ISO 8601 with the UTC offset), the port and the unit's serial
// number once the unit has told it, appended to a text file per unit and day in the program
// folder's "TalkLogs" (UTF-8, one line per entry, fields separated by tabs):
//
//     2026-12-13T22:15:03+01:00<TAB>COM5<TAB>00099<TAB>><TAB>show
//     2026-12-13T22:15:03+01:00<TAB>COM5<TAB>00099<TAB><<TAB>FlowCal = 1.025
//
// ">" marks a command sent, "<" a line received. Control bytes show as \xNN and a backslash
// as \\, so that each entry stays one line whatever the unit sends. Each entry is appended
// whole with one write, so a program killed in the middle of a reply leaves whole lines.
#pragma once

#include <QDateTime>

#include <optional>
#include <string>

inline constexpr const char* kTalkLogFolder = "TalkLogs";

// The serial number a reply line tells (Windows-1252, as sent): the "SN" line of the run
// summary ("        SN 00099") or of the "show" listing ("SN = 00099"); nothing otherwise.
std::optional<std::string> SerialInReplyLine(const std::string& line);

// The file of a unit's day: the serial number as the calibration log names a unit's file
// ("unknown" before the unit has told it), "_" and the date: "00099_2026-12-13.txt".
std::string TalkLogFileName(const std::string& serial, const QDate& day);

// One entry with its line end; text and serial are Windows-1252 bytes as on the line.
std::string TalkLogLine(const QDateTime& when, const std::string& port, const std::string& serial,
                        bool sent, const std::string& text);

class TTalkSessionLog {
public:
    // folder: where the files go (UTF-8); port: the name the user knows it by ("COM5").
    TTalkSessionLog(std::string folder, std::string port);

    // Each gives the system's reason when the entry could not be written.
    std::optional<std::string> Sent(const std::string& command, const QDateTime& when);
    std::optional<std::string> Received(const std::string& line, const QDateTime& when);
    // Another unit may come on the line (after an adapter was unplugged): its serial number
    // is unknown until it tells it.
    void ForgetUnit() { m_serial.clear(); }

    const std::string& Serial() const { return m_serial; }
    const std::string& Folder() const { return m_folder; }
    // The file an entry made at `when` goes to.
    std::string FilePath(const QDateTime& when) const;

private:
    std::optional<std::string> append(bool sent, const std::string& text, const QDateTime& when);

    std::string m_folder;
    std::string m_port;
    std::string m_serial;
};
