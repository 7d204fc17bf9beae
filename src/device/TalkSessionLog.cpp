/*
 * Turns the terminal's traffic into log lines and appends them to one file per unit and day.
 * Received checks each reply line for a serial number and keeps the latest one, which later
 * entries carry and which names their file. append builds the path from the entry's date and the
 * kept serial and hands the line to TryAppendToFile. Text is escaped so that each entry stays one
 * line.
 */
#include "TalkSessionLog.h"

#include "AppendFile.h"
#include "CalibrationLog.h"
#include "Cp1252.h"
#include "EditStamp.h"
#include "ParamSet.h"
#include "RunSummaryParser.h"
#include "StrngLib.h"
#include "TalkFrame.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {
// The bytes as UTF-8 with every control byte written \xNN and a backslash \\.
std::string escaped(const std::string& bytes) {
    std::string out;
    std::string plain;
    // Plain bytes are collected into runs and converted from Windows-1252 together; flushing
    // before each escape keeps the bytes in their order.
    const auto flush = [&] {
        out += Cp1252ToUtf8(plain);
        plain.clear();
    };
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (IsTalkControlByte(b) || c == '\\') {
            flush();
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", unsigned(b));
            // A backslash becomes two backslashes, and a byte the check picks is written by its
            // value, so 27 gives \x1B.
            out += c == '\\' ? "\\\\" : code;
        } else {
            plain += c;
        }
    }
    flush();
    return out;
}
} // namespace

std::optional<std::string> SerialInReplyLine(const std::string& line) {
    // The "show" listing's lines are read as the calibration listing reads them: blanks out.
    std::string listed = line;
    // All blanks are removed before looking for '=', so "SN = 00099" becomes "SN=00099".
    std::erase(listed, ' ');
    if (listed.find('=') != std::string::npos) {
        const TNameValue entry = SplitNameValue(listed);
        // An '=' line with another name or an empty value gives nothing and is not tried as a
        // summary line.
        if (SameText(entry.Name, "SN") && !entry.Value.empty())
            return entry.Value;
        return std::nullopt;
    }
    // The summary's line is read as the run summary parser reads it.
    std::string rest = Trim(line);
    // In the summary form the first word must be "SN", and the next word is the serial.
    if (TakeWord(rest) != "SN")
        return std::nullopt;
    std::string serial = TakeWord(rest);
    return serial.empty() ? std::nullopt : std::optional<std::string>(serial);
}

std::string TalkLogFileName(const std::string& serial, const QDate& day) {
    // The stem of the calibration log's path, taken with an empty folder, gives the unit's part of
    // the name, so both logs name a unit alike.
    const std::string unitStem =
        std::filesystem::path(CalLogPath("", Cp1252ToUtf8(serial))).stem().string();
    return unitStem + "_" + day.toString(Qt::ISODate).toStdString() + ".txt";
}

std::string TalkLogLine(const QDateTime& when, const std::string& port, const std::string& serial,
                        bool sent, const std::string& text) {
    return IsoTimeWithOffset(when) + "\t" + escaped(port) + "\t" + escaped(serial) + "\t" +
           (sent ? ">" : "<") + "\t" + escaped(text) + "\n";
}

TTalkSessionLog::TTalkSessionLog(std::string folder, std::string port)
    : m_folder(std::move(folder)), m_port(std::move(port)) {}

std::string TTalkSessionLog::FilePath(const QDateTime& when) const {
    // The file follows the entry's own date, so a session running past midnight goes on in the
    // next day's file.
    return (std::filesystem::path(m_folder) / TalkLogFileName(m_serial, when.date())).string();
}

std::optional<std::string> TTalkSessionLog::Sent(const std::string& command,
                                                 const QDateTime& when) {
    return append(true, command, when);
}

std::optional<std::string> TTalkSessionLog::Received(const std::string& line,
                                                     const QDateTime& when) {
    // The line that tells the serial number is the first of the unit's own file.
    if (const auto serial = SerialInReplyLine(line))
        m_serial = *serial;
    return append(false, line, when);
}

std::optional<std::string> TTalkSessionLog::append(bool sent, const std::string& text,
                                                   const QDateTime& when) {
    return TryAppendToFile(FilePath(when), TalkLogLine(when, m_port, m_serial, sent, text));
}
