#include "CalibrationLog.h"
#include "EditStamp.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {
const TCalLogEntry kCommon{"2026-12-13T05:00:00+01:00", "ana", "VELA", "00099", {}, {}, {}, {}};

TCalLogEntry change(std::string parameter, std::string before, std::string sent,
                    std::string after) {
    return {kCommon.When,         kCommon.Login,     kCommon.Model,   kCommon.Serial,
            std::move(parameter), std::move(before), std::move(sent), std::move(after)};
}

TEST(CalibrationLog, SetGivesBeforeSentAndAfterOfEachCommand) {
    const std::vector<std::string> before = {"FlowCal=1.025", "Name=Lab \xE9", "Tcal=1.000"};
    const std::vector<std::string> after = {"FlowCal=1.020", "Name=Lab \xE8", "Tcal=1.000"};
    EXPECT_EQ(CalSetEntries({"FlowCal=1.02", "Name=Lab \xE8", "Gone=1"}, before, after, kCommon),
              (std::vector<TCalLogEntry>{change("FlowCal", "1.025", "1.02", "1.020"),
                                         change("Name", "Lab \u00E9", "Lab \u00E8", "Lab \u00E8"),
                                         change("Gone", "", "1", "")}));
}

TEST(CalibrationLog, SaveAndRestoreGiveTheValuesTheyChangedOrOneRow) {
    const std::vector<std::string> before = {"FlowCal=1.020", "Tcal=1.100", "Tcal=9"};
    const std::vector<std::string> after = {"FlowCal=1.025", "Tcal=1.100", "Tcal=8"};
    EXPECT_EQ(CalUnitCommandEntries("restore", before, after, kCommon),
              (std::vector<TCalLogEntry>{change("FlowCal", "1.020", "restore", "1.025")}));
    EXPECT_EQ(CalUnitCommandEntries("save", after, after, kCommon),
              (std::vector<TCalLogEntry>{change("", "", "save", "")}));
}

TEST(CalibrationLog, AppendsRowsThatReadBackExactly) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("vrx-callog-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(folder);
    const std::string path = CalLogPath(folder, "SN 7/1");
    EXPECT_EQ(path, folder + "/SN_7_1.csv");
    const std::vector<TCalLogEntry> first = {change("Name", "a,b", "say \"hi\"", "x\r\ny")};
    const std::vector<TCalLogEntry> second = {change("Tcal", "1", "2", "2")};
    AppendCalLog(path, first);
    AppendCalLog(path, second);
    EXPECT_EQ(ReadCalLog(path), (std::vector<TCalLogEntry>{first[0], second[0]}));
    std::filesystem::remove_all(folder);
}

TEST(EditStamp, IsoTimeCarriesTheOffsetFromUtc) {
    const QDate day(2026, 12, 13);
    const QTime time(5, 1, 2);
    EXPECT_EQ(IsoTimeWithOffset(QDateTime(day, time, QTimeZone(3600))),
              "2026-12-13T05:01:02+01:00");
    EXPECT_EQ(IsoTimeWithOffset(QDateTime(day, time, QTimeZone(-(3 * 3600 + 1800)))),
              "2026-12-13T05:01:02-03:30");
    EXPECT_EQ(IsoTimeWithOffset(QDateTime(day, time, QTimeZone::utc())),
              "2026-12-13T05:01:02+00:00");
}
} // namespace
