/*
 * Tests how calibration changes become log rows and how those rows are kept in a CSV file for each
 * unit. Rows come from a command and two listings of name=value lines taken before and after it,
 * through CalSetEntries, CalUnitCommandEntries or CalTerminalEntries. Every row carries kCommon's
 * time, login, model and serial. The file tests append rows, or write pending rows with
 * BeginCalLog and replace them with CompleteCalLog, and then read the file back. The edit-stamp
 * tests check the login and the ISO time with a UTC offset.
 */
#include "CalibrationLog.h"
#include "EditStamp.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace {
// These are the fields shared by every expected row; the four change fields are left empty here
// and filled in by change().
const TCalLogEntry kCommon{"2026-12-13T05:00:00+01:00", "ana", "VELA", "00099", {}, {}, {}, {}};

// Builds an expected row from kCommon's time, login, model and serial, plus the parameter, the
// listed value before, the value sent and the listed value after.
TCalLogEntry change(std::string parameter, std::string before, std::string sent,
                    std::string after) {
    return {kCommon.When,         kCommon.Login,     kCommon.Model,   kCommon.Serial,
            std::move(parameter), std::move(before), std::move(sent), std::move(after)};
}

TEST(CalibrationLog, SetGivesBeforeSentAndAfterOfEachCommand) {
    // The listings hold CP1252 bytes (0xE9, 0xE8) but the rows hold UTF-8, so the Name row shows
    // the conversion. A name found in neither listing gets empty before and after values.
    const std::vector<std::string> before = {"FlowCal=1.025", "Name=Lab \xE9", "Tcal=1.000"};
    const std::vector<std::string> after = {"FlowCal=1.020", "Name=Lab \xE8", "Tcal=1.000"};
    // The rows follow the order of the commands, not the order of the listings.
    EXPECT_EQ(CalSetEntries({"FlowCal=1.02", "Name=Lab \xE8", "Gone=1"}, before, after, kCommon),
              (std::vector<TCalLogEntry>{change("FlowCal", "1.025", "1.02", "1.020"),
                                         change("Name", "Lab \u00E9", "Lab \u00E8", "Lab \u00E8"),
                                         change("Gone", "", "1", "")}));
}

TEST(CalibrationLog, SaveAndRestoreGiveTheValuesTheyChangedOrOneRow) {
    // The second Tcal lines differ between the listings, yet no Tcal row results. Only FlowCal,
    // whose value changed, is logged, with the command name in the sent field.
    const std::vector<std::string> before = {"FlowCal=1.020", "Tcal=1.100", "Tcal=9"};
    const std::vector<std::string> after = {"FlowCal=1.025", "Tcal=1.100", "Tcal=8"};
    EXPECT_EQ(CalUnitCommandEntries("restore", before, after, kCommon),
              (std::vector<TCalLogEntry>{change("FlowCal", "1.020", "restore", "1.025")}));
    // When nothing changed, a single row with an empty parameter and empty values still records
    // that the command was sent.
    EXPECT_EQ(CalUnitCommandEntries("save", after, after, kCommon),
              (std::vector<TCalLogEntry>{change("", "", "save", "")}));
}

TEST(CalibrationLog, AppendsRowsThatReadBackExactly) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("vrx-callog-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(folder);
    // The space and the slash in the serial become underscores, and .csv is added.
    const std::string path = CalLogPath(folder, "SN 7/1");
    EXPECT_EQ(path, folder + "/SN_7_1.csv");
    // A comma, quotes and a CR LF inside the fields check that the CSV quoting reads back the same
    // text.
    const std::vector<TCalLogEntry> first = {change("Name", "a,b", "say \"hi\"", "x\r\ny")};
    const std::vector<TCalLogEntry> second = {change("Tcal", "1", "2", "2")};
    // The second append adds to the file instead of replacing it, so both rows read back in order.
    AppendCalLog(path, first);
    AppendCalLog(path, second);
    EXPECT_EQ(ReadCalLog(path), (std::vector<TCalLogEntry>{first[0], second[0]}));
    std::filesystem::remove_all(folder);
}

// Rows written before the values go out, then completed: the rows before them stay, the
// pending ones are replaced by what was sent, in their place.
TEST(CalibrationLog, PendingRowsAreCompletedInTheirPlace) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("vrx-calpend-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(folder);
    const std::string path = CalLogPath(folder, "00099");
    const std::vector<TCalLogEntry> earlier = {change("Tcal", "1", "2", "2")};
    AppendCalLog(path, earlier);
    const std::vector<TCalLogEntry> pending = {change("FlowCal", "1.025", "1.02", ""),
                                               change("PumpSlope", "1.000", "1.1", "")};
    // The result is 1 here: the position where the pending rows begin, after the one earlier row.
    EXPECT_EQ(BeginCalLog(path, pending), 1u);
    EXPECT_EQ(ReadCalLog(path), (std::vector<TCalLogEntry>{earlier[0], pending[0], pending[1]}));
    // Only the first went out (the port failed after it).
    const std::vector<TCalLogEntry> done = {change("FlowCal", "1.025", "1.02", "1.020")};
    // Replaces the two pending rows that start at position 1 with the single row in done, so the
    // row of the unsent command is gone.
    CompleteCalLog(path, 1, pending.size(), done);
    EXPECT_EQ(ReadCalLog(path), (std::vector<TCalLogEntry>{earlier[0], done[0]}));
    std::filesystem::remove_all(folder);
}

// A log that is there but cannot be read is never replaced: writing to it throws and leaves it.
TEST(CalibrationLog, AnUnreadableLogIsNeverReplaced) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("vrx-calbad-" + std::to_string(getpid())))
            .string();
    const std::string path = CalLogPath(folder, "00099");
    // A folder at the log's path is something that exists but cannot be read as a log.
    std::filesystem::create_directories(path); // a folder in the log's place
    EXPECT_THROW(BeginCalLog(path, {change("FlowCal", "1", "2", "")}), std::exception);
    EXPECT_THROW(AppendCalLog(path, {change("FlowCal", "1", "2", "")}), std::exception);
    // Both calls threw, and the folder is still there, neither removed nor overwritten.
    EXPECT_TRUE(std::filesystem::is_directory(path));
    std::filesystem::remove_all(folder);
}

struct TerminalCase {
    const char* name;
    const char* command;
    bool logged;
};

class TerminalCommand : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalCommand, IsLoggedWhenItChangesTheCalibration) {
    const std::vector<std::string> listing = {"FlowCal=1.025", "Mystery=4", "SN=00099"};
    EXPECT_EQ(IsCalibrationCommand(GetParam().command, listing), GetParam().logged);
}

// A name=value command is logged when its name, in any case, is in the listing or in the unit's
// command list. restore and reset, even with blanks around them, are logged as well. summary,
// show, save, unknown names and empty names are not.
const TerminalCase kTerminalCases[] = {
    {"ListedName", "FlowCal=1.02", true},
    {"ListedNameOtherCase", "flowcal=1.02", true},
    {"NameOnlyTheListingKnows", "Mystery=5", true},
    {"NameOfTheCommandListNotListed", "PumpSlope=1.1", true},
    {"Restore", "restore", true},
    {"ResetWithBlanks", " Reset ", true},
    {"Summary", "summary", false},
    {"Show", "show", false},
    {"Save", "save", false},
    {"UnknownName", "Nothing=1", false},
    {"NoName", "=1", false},
};
INSTANTIATE_TEST_SUITE_P(Terminal, TerminalCommand, testing::ValuesIn(kTerminalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalibrationLog, TerminalRowsGiveTheListedValueAndTheValueSent) {
    const std::vector<std::string> listing = {"FlowCal=1.025", "SN=00099"};
    // The before value comes from the listing; the after value stays empty until the unit answers.
    EXPECT_EQ(CalTerminalEntries("FlowCal=1.02", listing, kCommon),
              (std::vector<TCalLogEntry>{change("FlowCal", "1.025", "1.02", "")}));
    // A command without a name gives one row with only the sent field filled.
    EXPECT_EQ(CalTerminalEntries("Reset", listing, kCommon),
              (std::vector<TCalLogEntry>{change("", "", "Reset", "")}));
}

// Lines the unit sends after a terminal command complete its row with the value it kept.
TEST(CalibrationLog, TerminalRowsAreCompletedByTheUnitsAnswer) {
    struct Case {
        const char* name;
        std::vector<std::string> received;
        std::string after;
    };
    // The reply is searched for the row's name, ignoring case and the blanks around name and
    // value. Lines for other names are skipped, and a refusal or no reply leaves the after value
    // empty.
    const std::vector<Case> cases = {
        {"value answered", {"FlowCal=1.020"}, "1.020"},
        {"other case and blanks", {" FLOWCAL = 1.03 "}, "1.03"},
        {"a refusal", {"Invalid value"}, ""},
        {"another name first", {"Tcal=1.000", "FlowCal=1.040"}, "1.040"},
        {"nothing received", {}, ""},
    };
    const std::vector<TCalLogEntry> pending = {change("FlowCal", "1.025", "1.02", "")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CalTerminalCompleted(pending, c.received),
                  (std::vector<TCalLogEntry>{change("FlowCal", "1.025", "1.02", c.after)}));
    }
    const std::vector<TCalLogEntry> reset = {change("", "", "Reset", "")};
    // A row without a name is returned unchanged, whatever the unit answers.
    EXPECT_EQ(CalTerminalCompleted(reset, {"Calibration restored"}), reset);
}

// The login is the account the program runs as, whatever the environment says.
TEST(EditStamp, LoginIsTheAccountNotTheEnvironment) {
    // USER and LOGNAME are set to another name so that the test shows the login comes from the
    // effective user id, not from the environment.
    setenv("USER", "QA Manager", 1);
    setenv("LOGNAME", "QA Manager", 1);
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(LoginName(), account->pw_name);
    EXPECT_EQ(CurrentEditStamp().Login, account->pw_name);
}

TEST(EditStamp, IsoTimeCarriesTheOffsetFromUtc) {
    const QDate day(2026, 12, 13);
    const QTime time(5, 1, 2);
    // The offset is written as +hh:mm or -hh:mm, and UTC as +00:00.
    EXPECT_EQ(IsoTimeWithOffset(QDateTime(day, time, QTimeZone(3600))),
              "2026-12-13T05:01:02+01:00");
    EXPECT_EQ(IsoTimeWithOffset(QDateTime(day, time, QTimeZone(-(3 * 3600 + 1800)))),
              "2026-12-13T05:01:02-03:30");
    EXPECT_EQ(IsoTimeWithOffset(QDateTime(day, time, QTimeZone::utc())),
              "2026-12-13T05:01:02+00:00");
}
} // namespace
