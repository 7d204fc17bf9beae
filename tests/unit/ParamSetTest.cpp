/*
 * Tests the helpers for parameter-set files. They split "name=value" lines, find the first value
 * of a name, force the .VPS extension, format entries as CR LF lines, split file bytes back into
 * lines, and write and read the files. The file tests run in a temporary folder of their own for
 * each test. They check that a failed or refused save leaves the earlier file as it was, and that
 * errors carry the system's reason text.
 */
#include "ParamSet.h"

#include "VrxError.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>

// One row of the split table: the input line and the name and value expected from it.
struct SplitCase {
    const char* line;
    const char* name;
    const char* value;
};

class NameValueSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(NameValueSplit, NameBeforeTheFirstEqualsSign) {
    const TNameValue split = SplitNameValue(GetParam().line);
    EXPECT_EQ(split.Name, GetParam().name);
    EXPECT_EQ(split.Value, GetParam().value);
}

// The split happens at the first '=' only; blanks are kept on both sides, and a line without '='
// gives an empty name and value.
INSTANTIATE_TEST_SUITE_P(Lines, NameValueSplit,
                         testing::Values(SplitCase{"FlowCal=1.000", "FlowCal", "1.000"},
                                         SplitCase{"Pump=", "Pump", ""}, SplitCase{"=5", "", "5"},
                                         SplitCase{"no equals sign", "", ""},
                                         SplitCase{"A=b=c", "A", "b=c"},
                                         SplitCase{" Flow Cal = 2 ", " Flow Cal ", " 2 "},
                                         SplitCase{"", "", ""}));

// Names match whatever their letter case, and the earliest matching line wins, so "flowcal=2.000"
// is never reached; a missing name gives an empty string.
TEST(FirstValueOf, TheFirstLineOfANameWinsWhateverItsLetterCase) {
    const std::vector<std::string> lines = {"?", "FlowCal=1.000", "flowcal=2.000", "Mode=0"};
    EXPECT_EQ(FirstValueOf(lines, "FLOWCAL"), "1.000");
    EXPECT_EQ(FirstValueOf(lines, "flowcal"), "1.000");
    EXPECT_EQ(FirstValueOf(lines, "Mode"), "0");
    EXPECT_EQ(FirstValueOf(lines, "Missing"), "");
    EXPECT_EQ(FirstValueOf(lines, "?"), "") << "a line without \"=\" has no name";
}

struct ExtensionCase {
    const char* chosen;
    const char* used;
};

class ParamSetExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ParamSetExtension, ReplacesWhateverExtensionWasChosen) {
    EXPECT_EQ(WithParamSetExtension(GetParam().chosen), GetParam().used);
}

// Only a dot after the last '/' starts an extension, so "/data/v1.2/set" gets ".VPS" appended; an
// extension that already reads VPS in any letter case is kept as written.
INSTANTIATE_TEST_SUITE_P(
    Names, ParamSetExtension,
    testing::Values(ExtensionCase{"set.txt", "set.VPS"}, ExtensionCase{"set", "set.VPS"},
                    ExtensionCase{"/data/CalData/old.txt", "/data/CalData/old.VPS"},
                    ExtensionCase{"unit.7.cal", "unit.7.VPS"},
                    ExtensionCase{"/data/v1.2/set", "/data/v1.2/set.VPS"},
                    ExtensionCase{"set.", "set.VPS"}, ExtensionCase{"set.VPS", "set.VPS"},
                    ExtensionCase{"set.vps", "set.vps"}, ExtensionCase{"set.Vps", "set.Vps"}));

TEST(ParamSetFormat, OneTrimmedLineForEachEntryEndedByCrLf) {
    EXPECT_EQ(FormatParamSet({{"FlowCal", "1.000"}, {"BatteryType", "0"}}),
              "FlowCal=1.000\r\nBatteryType=0\r\n");
    // Name and value are each trimmed before joining; an empty value still gives "Pump=" with its
    // line end.
    EXPECT_EQ(FormatParamSet({{" FlowCal ", " 1.02 "}, {"Pump", ""}}), "FlowCal=1.02\r\nPump=\r\n");
    EXPECT_EQ(FormatParamSet({}), "");
}

TEST(ParamSetFormat, KeepsWindows1252BytesAsTheyAre) {
    const std::string name = "Temp\xB5"; // "µ" in Windows-1252
    const std::string bytes = FormatParamSet({{name, "\xE9t\xE9"}});
    EXPECT_EQ(bytes, "Temp\xB5=\xE9t\xE9\r\n");
    EXPECT_EQ(ParamSetLines(bytes), std::vector<std::string>{"Temp\xB5=\xE9t\xE9"});
}

// The label exists for PrintTo, so gtest names a failing case instead of dumping its raw bytes.
struct LinesCase {
    const char* label;
    std::string bytes;
    std::vector<std::string> lines;
};

void PrintTo(const LinesCase& c, std::ostream* out) {
    *out << c.label;
}

class ParamSetReading : public testing::TestWithParam<LinesCase> {};

TEST_P(ParamSetReading, SplitsAtAnyLineEnd) {
    EXPECT_EQ(ParamSetLines(GetParam().bytes), GetParam().lines);
}

// CR LF, a lone LF and a lone CR each end one line; a last line without an ending is still
// returned, an empty file gives no lines, and an empty line between two others is kept as "".
INSTANTIATE_TEST_SUITE_P(
    Files, ParamSetReading,
    testing::Values(LinesCase{"CR LF", "A=1\r\nB=2\r\n", {"A=1", "B=2"}},
                    LinesCase{"lone LF", "A=1\nB=2\n", {"A=1", "B=2"}},
                    LinesCase{"lone CR", "A=1\rB=2\r", {"A=1", "B=2"}},
                    LinesCase{"no end on the last line", "A=1\r\nB=2", {"A=1", "B=2"}},
                    LinesCase{"empty file", "", {}},
                    LinesCase{"blank line kept", "A=1\r\n\r\nB=2\r\n", {"A=1", "", "B=2"}}));

class ParamSetFiles : public testing::Test {
protected:
    // The process id and the test name make the folder unique, so parallel runs and separate tests
    // never share files; TearDown removes it with all its contents.
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("vps-test-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string path(const char* name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder;
};

TEST_F(ParamSetFiles, WrittenBytesAreReadBackAsTheyStand) {
    const std::string bytes = "FlowCal=1.000\r\nTemp\xB5=\r\n";
    // With true the save makes a new file and refuses an existing name (see the test below); the
    // folder is empty here, so it succeeds.
    WriteParamSetFile(path("set.VPS"), bytes, true);
    EXPECT_EQ(ReadParamSetFile(path("set.VPS")), bytes);
}

TEST_F(ParamSetFiles, AFailedSaveLeavesTheOldFileWhole) {
    const std::string old = "FlowCal=1.000\r\n";
    WriteParamSetFile(path("set.VPS"), old, true);
    // A file size limit makes the next write fail halfway, whatever rights the test has.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    // The 64-byte limit lies well below the 200 bytes written next, so that write cannot complete.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(WriteParamSetFile(path("set.VPS"), std::string(200, 'x'), false), TVrxError);
    ::setrlimit(RLIMIT_FSIZE, &before);
    // The old 15 bytes must still read back unchanged, so the failed save did not cut or overwrite
    // the existing file.
    EXPECT_EQ(ReadParamSetFile(path("set.VPS")), old);
}

TEST_F(ParamSetFiles, ANewNameNeverReplacesAFileThatAppearedMeanwhile) {
    // Chosen while free; another saver wrote the name before this save claimed it.
    WriteParamSetFile(path("set.VPS"), "FlowCal=1.000\r\n", true);
    try {
        WriteParamSetFile(path("set.VPS"), "FlowCal=2.000\r\n", true);
        ADD_FAILURE() << "the file was replaced";
    } catch (const TVrxError& e) {
        // The message is "Unable to save <path>: " followed by the system's reason text.
        EXPECT_EQ(std::string(e.what()), "Unable to save " + path("set.VPS") + ": File exists");
    }
    EXPECT_EQ(ReadParamSetFile(path("set.VPS")), "FlowCal=1.000\r\n");
    // Replacing is for a file the person chose to replace.
    WriteParamSetFile(path("set.VPS"), "FlowCal=3.000\r\n", false);
    EXPECT_EQ(ReadParamSetFile(path("set.VPS")), "FlowCal=3.000\r\n");
}

TEST_F(ParamSetFiles, AFileThatCannotBeReadNamesItsReason) {
    // Returns the error text, or "no error" when the read succeeds, so a missing throw shows as a
    // plain mismatch.
    const auto message = [](const std::string& file) {
        try {
            ReadParamSetFile(file);
        } catch (const TVrxError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // A read error reads "Unable to open <path>: " plus the system reason; a folder with the
    // file's name gives "Is a directory".
    EXPECT_EQ(message(path("missing.VPS")),
              "Unable to open " + path("missing.VPS") + ": No such file or directory");
    std::filesystem::create_directory(path("folder.VPS"));
    EXPECT_EQ(message(path("folder.VPS")),
              "Unable to open " + path("folder.VPS") + ": Is a directory");
}
