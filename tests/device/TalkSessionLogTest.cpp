// The terminal's session log without a port: which reply lines tell the serial number, the
// file of a unit's day, the entries' fields and escapes, and appends to the right files.
#include "TalkSessionLog.h"
#include "SafeFile.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// Both times carry a fixed offset of one hour, so each timestamp ends in "+01:00", and they fall
// on different dates, one second apart across midnight, so one unit's entries split into two day
// files.
const QDateTime kEvening(QDate(2026, 12, 13), QTime(22, 15, 3), QTimeZone(3600));
const QDateTime kNextMorning(QDate(2026, 12, 14), QTime(0, 0, 1), QTimeZone(3600));
} // namespace

// The serial is the first word after "SN" with an optional "=", matched in any case, and blanks
// inside it are dropped ("0 0099" gives "00099"); "SNR", a bare "SN" and "SN = " with nothing
// after it give no serial.
TEST(TalkSessionLog, TheSerialNumberComesFromTheSummaryOrTheListing) {
    const struct {
        const char* line;
        std::optional<std::string> serial;
    } cases[] = {
        {"        SN 00099", "00099"},
        {"SN 12A-7 more words", "12A-7"},
        {"sn 4711", "4711"},
        {"SN = 00099", "00099"},
        {"SN=00099", "00099"},
        {"Sn =  0 0099", "00099"},
        {"SN", std::nullopt},
        {"SN = ", std::nullopt},
        {"SNR = 5", std::nullopt},
        {"        Version 1.3.01", std::nullopt},
        {"BatteryType = 1", std::nullopt},
        {"?", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialInReplyLine(c.line), c.serial) << c.line;
}

// The name is the serial, an underscore, the ISO date and ".txt": an empty serial becomes
// "unknown", and each slash, blank or dot becomes an underscore, so ".." gives "__" plus the
// separating underscore.
TEST(TalkSessionLog, OneFilePerUnitAndDay) {
    const struct {
        std::string serial;
        QDate day;
        const char* name;
    } cases[] = {
        {"00099", QDate(2026, 12, 13), "00099_2026-12-13.txt"},
        {"", QDate(2026, 1, 2), "unknown_2026-01-02.txt"},
        {"A/B C", QDate(2027, 3, 4), "A_B_C_2027-03-04.txt"},
        {"..", QDate(2027, 3, 4), "___2027-03-04.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TalkLogFileName(c.serial, c.day), c.name) << c.serial;
}

// The fields are the ISO time with its offset, the port, the serial (empty while unknown), ">" for
// sent or "<" for received, and the text. Bytes are read as Windows-1252 and written as UTF-8
// (0xE9 becomes é, 0x80 becomes €, 0xFF becomes ÿ). Tab, NUL, CR and other control bytes become
// "\x" and two uppercase hex digits, and a backslash is doubled, so a typed "a\x01" cannot be
// taken for an escaped byte.
TEST(TalkSessionLog, AnEntryIsOneLineOfTabSeparatedFields) {
    const struct {
        const char* name;
        bool sent;
        std::string serial;
        std::string text;
        std::string line;
    } cases[] = {
        {"sent", true, "00099", "flowcal=12.5",
         "2026-12-13T22:15:03+01:00\tCOM5\t00099\t>\tflowcal=12.5\n"},
        {"received before the serial is known", false, "", "?",
         "2026-12-13T22:15:03+01:00\tCOM5\t\t<\t?\n"},
        {"blanks kept", false, "00099", "  Temp  18.1 ",
         "2026-12-13T22:15:03+01:00\tCOM5\t00099\t<\t  Temp  18.1 \n"},
        {"Windows-1252 as UTF-8", false, "00099", "\xE9t\xE9 \x80",
         "2026-12-13T22:15:03+01:00\tCOM5\t00099\t<\t\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\n"},
        {"control bytes escaped", false, "00099", std::string("\x01\t\x00\xFF\r", 5),
         "2026-12-13T22:15:03+01:00\tCOM5\t00099\t<\t\\x01\\x09\\x00\xC3\xBF\\x0D\n"},
        {"backslash escaped", true, "00099", "a\\x01",
         "2026-12-13T22:15:03+01:00\tCOM5\t00099\t>\ta\\\\x01\n"},
        {"empty line", false, "00099", "", "2026-12-13T22:15:03+01:00\tCOM5\t00099\t<\t\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TalkLogLine(kEvening, "COM5", c.serial, c.sent, c.text), c.line) << c.name;
}

TEST(TalkSessionLog, EntriesGoToTheFileOfTheUnitAndDay) {
    // The folder is named by the process id so that runs of the test at the same time do not share
    // files. Its parent is removed before the test and again at its end.
    const fs::path folder =
        fs::temp_directory_path() / ("talklog-" + std::to_string(::getpid())) / "TalkLogs";
    fs::remove_all(folder.parent_path());
    TTalkSessionLog log(folder.string(), "COM5");
    // Each call returns no value when the entry was written.
    EXPECT_EQ(log.Sent("summary", kEvening), std::nullopt);
    EXPECT_EQ(log.Received("?", kEvening), std::nullopt);
    // The line that tells the serial is itself written under that serial, into the 00099 file and
    // not the unknown one.
    EXPECT_EQ(log.Received("        SN 00099", kEvening), std::nullopt);
    EXPECT_EQ(log.Serial(), "00099");
    EXPECT_EQ(log.Received("\x01", kEvening), std::nullopt);
    // The serial is kept past midnight, and the new date opens the file 00099_2026-12-14.txt.
    EXPECT_EQ(log.Sent("show", kNextMorning), std::nullopt);
    // After the unit is forgotten, entries go back to the unknown file of the day.
    log.ForgetUnit();
    EXPECT_EQ(log.Sent("go", kNextMorning), std::nullopt);

    const auto read = [&](const char* name) {
        return ReadWholeFile((folder / name).string()).value_or("<missing>");
    };
    EXPECT_EQ(read("unknown_2026-12-13.txt"), "2026-12-13T22:15:03+01:00\tCOM5\t\t>\tsummary\n"
                                              "2026-12-13T22:15:03+01:00\tCOM5\t\t<\t?\n");
    EXPECT_EQ(read("00099_2026-12-13.txt"),
              "2026-12-13T22:15:03+01:00\tCOM5\t00099\t<\t        SN 00099\n"
              "2026-12-13T22:15:03+01:00\tCOM5\t00099\t<\t\\x01\n");
    EXPECT_EQ(read("00099_2026-12-14.txt"), "2026-12-14T00:00:01+01:00\tCOM5\t00099\t>\tshow\n");
    EXPECT_EQ(read("unknown_2026-12-14.txt"), "2026-12-14T00:00:01+01:00\tCOM5\t\t>\tgo\n");

    // A folder that cannot be made: the reason comes back, nothing is thrown.
    WriteFileSafely((folder.parent_path() / "blocked").string(), "x");
    // "blocked" is a plain file, so the folder beneath it cannot be made. Sent returns the
    // system's reason as text, which here contains "Not a directory".
    TTalkSessionLog blocked((folder.parent_path() / "blocked" / "TalkLogs").string(), "COM5");
    const auto failure = blocked.Sent("go", kEvening);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find("Not a directory"), std::string::npos) << *failure;
    fs::remove_all(folder.parent_path());
}
