/*
 * Checks how the settings file at SettingsFilePath(), in the folder ExeDir names, is loaded into
 * and saved from the global Config. Each test points ExeDir at a fresh folder of its own and
 * writes the file with WriteFileSafely. It then calls LoadSettings and checks Config. Saving tests
 * then change Config, call SaveSettings and read the file back. The cases expect loading to fall
 * back to defaults on missing, binary or oddly cased files. Saving must keep lines it does not
 * know, refuse values holding line breaks and raise TVrxError when the file cannot be written.
 */
#include "SafeFile.h"
#include "VrxError.h"
#include "uVRXCommon.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include <filesystem>

namespace {
class Settings : public testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("vrx-settings-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        // SettingsFilePath is built from ExeDir, so pointing ExeDir here with a trailing slash
        // puts the settings file in this test's folder.
        ExeDir = m_dir.string() + "/";
    }
    void TearDown() override {
        // Full owner rights come back first, so remove_all can enter and clear the folder whatever
        // a test left.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(m_dir);
    }
    void writeIni(const std::string& bytes) { WriteFileSafely(SettingsFilePath(), bytes); }
    std::string readIni() { return ReadWholeFile(SettingsFilePath()).value_or("<missing>"); }

    std::filesystem::path m_dir;
};
} // namespace

TEST_F(Settings, MissingFileGivesDefaultsAndIsNotCreated) {
    // Port is set beforehand so the comparison shows that loading resets fields the file does not
    // hold.
    Config.Port = 9;
    LoadSettings();
    TConfigRecord expected;
    expected.Prefix = "JOB";
    expected.Base = "YYMMDD";
    expected.Suffix = "9999";
    expected.JobDir = "JOBS";
    EXPECT_EQ(Config, expected);
    // Loading only reads, so with no file it creates none.
    EXPECT_FALSE(FileExists(SettingsFilePath()));
}

TEST_F(Settings, ReadsEveryFieldAndKeepsEmptyValues) {
    // An empty PREFIX stays empty instead of taking the default JOB. PORT=abc reads as 0, and
    // THEME=0x1 as 1, so numbers accept a base prefix.
    writeIni("[Job File]\nPREFIX=\nBASE=MMDD\nSUFFIX=99\n[Defaults]\nJOBCODE=J1\nSITENAME=Site\n"
             "STATIONCODE=S\nOPERATORS=Ann\nUSER1=u1\nUSER2=u2\n[Settings]\nLANGUAGE=1\n"
             "JOBDIR=/data/jobs\nPORT=abc\nTHEME=0x1\n[Help]\nENGLISH=en.pdf\nSPANISH=es.pdf\n");
    LoadSettings();
    EXPECT_EQ(Config.Prefix, "");
    EXPECT_EQ(Config.Base, "MMDD");
    EXPECT_EQ(Config.Suffix, "99");
    EXPECT_EQ(Config.JobCode, "J1");
    EXPECT_EQ(Config.Operators, "Ann");
    EXPECT_EQ(Config.User2, "u2");
    EXPECT_EQ(Config.Language, 1);
    EXPECT_EQ(Config.JobDir, "/data/jobs");
    EXPECT_EQ(Config.Port, 0);
    EXPECT_EQ(Config.Theme, 1);
    EXPECT_EQ(Config.HelpEnglish, "en.pdf");
    EXPECT_EQ(Config.HelpSpanish, "es.pdf");
}

TEST_F(Settings, OddFilesLoadWithoutCrashing) {
    std::string binary;
    // 512 bytes of i * 7, wrapped into char, make a file that is not text.
    for (int i = 0; i < 512; ++i)
        binary += char(i * 7);
    for (const std::string& bytes :
         {std::string(), binary, std::string("[Settings]\r PORT=5\r port=6\r"),
          std::string("[SeTtInGs]\npOrT=0x10\nLanguage=7\n"),
          "[Defaults]\nSITENAME=" + std::string(100000, 's') + "\n"}) {
        writeIni(bytes);
        LoadSettings();
    }
    // The 100000-byte site name is kept to 2047 bytes.
    EXPECT_EQ(Config.SiteName.size(), 2047u);
    writeIni("[Settings]\r PORT=5\r port=6\r");
    LoadSettings();
    // Bare carriage returns end lines and leading spaces are dropped. Of PORT=5 and port=6, the
    // first wins.
    EXPECT_EQ(Config.Port, 5);
    writeIni("[SeTtInGs]\npOrT=0x10\nLanguage=7\n");
    LoadSettings();
    // Section and key names match in any case, and 0x10 reads as 16.
    EXPECT_EQ(Config.Port, 16);
    EXPECT_EQ(Config.Language, 7);
}

TEST_F(Settings, AFolderInPlaceOfTheFileGivesDefaultsAndCannotBeSaved) {
    // A folder where the file should be loads like a missing file, but saving over it throws.
    std::filesystem::create_directory(SettingsFilePath());
    LoadSettings();
    EXPECT_EQ(Config.Prefix, "JOB");
    EXPECT_THROW(SaveSettings(), TVrxError);
}

TEST_F(Settings, SaveKeepsHelpWindowPositionAndUnknownLines) {
    const std::string untouched = "[Help]\r\nENGLISH=help.pdf\r\n[MainForm]\r\nFlags=0\r\n"
                                  "NormalPos=1,2,3,4\r\n[Ports]\r\nCOM7=/dev/ttyUSB3\r\n";
    // The unknown key and the line without an equals sign stay in place in [Settings], with PORT
    // changed where it stood. The other sections come back byte for byte.
    writeIni("[Settings]\r\nPORT=1\r\nCUSTOM=kept\r\nno equals here\r\n" + untouched);
    LoadSettings();
    Config.Port = 3;
    Config.Language = 7;
    SaveSettings();
    const std::string saved = readIni();
    EXPECT_NE(saved.find("[Settings]\r\nPORT=3\r\nCUSTOM=kept\r\nno equals here\r\n"),
              std::string::npos);
    EXPECT_NE(saved.find(untouched), std::string::npos);
    LoadSettings();
    EXPECT_EQ(Config.Port, 3);
    EXPECT_EQ(Config.Language, 7);
    EXPECT_EQ(Config.HelpEnglish, "help.pdf");
}

TEST_F(Settings, SaveCreatesTheFileInSectionOrder) {
    LoadSettings();
    SaveSettings();
    // With no file, saving writes the three sections in this order with CRLF line ends. Keys such
    // as FLOWTOLERANCE and TALKLOG are not added.
    EXPECT_EQ(readIni(),
              "[Job File]\r\nPREFIX=JOB\r\nBASE=YYMMDD\r\nSUFFIX=9999\r\n[Defaults]\r\n"
              "JOBCODE=\r\nSITENAME=\r\nSTATIONCODE=\r\nOPERATORS=\r\nUSER1=\r\nUSER2=\r\n"
              "[Settings]\r\nLANGUAGE=0\r\nJOBDIR=JOBS\r\nPORT=0\r\nTHEME=0\r\n");
}

TEST_F(Settings, FailedSaveRaisesUnableToWrite) {
    writeIni("[Settings]\r\nPORT=1\r\n");
    // The folder does not exist, so the save fails, and the message must start with the settings
    // path.
    ExeDir = (m_dir / "missing-folder").string() + "/";
    try {
        SaveSettings();
        FAIL() << "no error raised";
    } catch (const TVrxError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Unable to write to " + SettingsFilePath(), 0), 0u)
            << e.what();
    }
}

TEST_F(Settings, AByteOrderMarkDoesNotHideTheFirstSection) {
    writeIni("\xEF\xBB\xBF[Job File]\r\nPREFIX=ABC\r\n[Settings]\r\nPORT=3\r\n");
    LoadSettings();
    EXPECT_EQ(Config.Prefix, "ABC");
    SaveSettings();
    const std::string saved = readIni();
    // The byte order mark stays at the start, and [Job File] is recognised behind it, so the save
    // updates that section instead of adding a second one.
    EXPECT_EQ(saved.rfind("\xEF\xBB\xBF[Job File]\r\nPREFIX=ABC\r\n", 0), 0u) << saved;
    EXPECT_EQ(saved.find("[Job File]"), saved.rfind("[Job File]")) << "one section only";
}

TEST_F(Settings, ALineBreakInAValueIsRefusedAndTheFileStaysWhole) {
    writeIni("[Settings]\r\nPORT=3\r\n");
    LoadSettings();
    // Each value would start a new line, and the first two would start a new section. The save
    // throws, and the file is left byte for byte as it was.
    for (const std::string pasted : {"North\r\n[Settings]", "North\n[Settings]", "North\r"}) {
        Config.SiteName = pasted;
        EXPECT_THROW(SaveSettings(), TVrxError) << pasted;
        EXPECT_EQ(readIni(), "[Settings]\r\nPORT=3\r\n");
    }
}

// A settings file kept elsewhere and linked into the program folder stays a link, and the
// file it points to is the one updated.
TEST_F(Settings, SavingThroughASymbolicLinkUpdatesItsTarget) {
    std::filesystem::create_directories(m_dir / "shared");
    WriteFileSafely((m_dir / "shared" / "real.ini").string(), "[Settings]\r\nPORT=3\r\n");
    // The link's relative target resolves against the folder the link is in.
    std::filesystem::create_symlink("shared/real.ini", SettingsFilePath());
    LoadSettings();
    EXPECT_EQ(Config.Port, 3);
    Config.Port = 7;
    SaveSettings();
    EXPECT_TRUE(std::filesystem::is_symlink(SettingsFilePath()));
    EXPECT_NE(ReadWholeFile((m_dir / "shared" / "real.ini").string())->find("PORT=7"),
              std::string::npos);
    // shared holds only real.ini, so the save's temporary, made beside it, is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir / "shared"),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file left behind";
}

// The flow check's tolerance has a key of its own, written by hand; the Setup window's save
// keeps it as it stands.
TEST_F(Settings, FlowToleranceReadFromItsKeyWithFiveAsDefault) {
    // Spaces are trimmed and a comma works as the decimal point. Zero counts, while empty,
    // negative, non-numeric, percent-suffixed and infinite values all give 5.
    const struct {
        const char* line;
        double tolerance;
    } cases[] = {
        {"", 5.0},
        {"FLOWTOLERANCE=4\n", 4.0},
        {"FLOWTOLERANCE= 2.5 \n", 2.5},
        {"FLOWTOLERANCE=2,5\n", 2.5},
        {"FLOWTOLERANCE=0\n", 0.0},
        {"FLOWTOLERANCE=\n", 5.0},
        {"FLOWTOLERANCE=-1\n", 5.0},
        {"FLOWTOLERANCE=ten\n", 5.0},
        {"FLOWTOLERANCE=5%\n", 5.0},
        {"FLOWTOLERANCE=inf\n", 5.0},
    };
    for (const auto& c : cases) {
        writeIni(std::string("[Settings]\nPORT=3\n") + c.line);
        LoadSettings();
        EXPECT_EQ(Config.FlowTolerance, c.tolerance) << c.line;
    }
    writeIni("[Settings]\nPORT=3\nFLOWTOLERANCE=7.5\n");
    LoadSettings();
    Config.Port = 4;
    // Saving from the Setup window leaves the hand-written 7.5 as it was written.
    SaveSettings();
    EXPECT_NE(ReadWholeFile(SettingsFilePath()).value().find("FLOWTOLERANCE=7.5"),
              std::string::npos);
}

// The trend chart's reference line has a section of its own; there is none by default.
TEST_F(Settings, TrendReferenceReadFromItsSectionWithNoneAsDefault) {
    // The caption is trimmed, and it is read even when the value is refused. A comma decimal is
    // read; a negative value is not.
    const struct {
        const char* lines;
        std::optional<double> value;
        const char* caption;
    } cases[] = {
        {"", std::nullopt, ""},
        {"[Trends]\nREFERENCE=50\nREFERENCECAPTION= Daily limit value \n", 50.0,
         "Daily limit value"},
        {"[Trends]\nREFERENCE=37,5\n", 37.5, ""},
        {"[Trends]\nREFERENCE=fifty\nREFERENCECAPTION=Limit\n", std::nullopt, "Limit"},
        {"[Trends]\nREFERENCE=-3\n", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        writeIni(std::string("[Settings]\nPORT=3\n") + c.lines);
        LoadSettings();
        EXPECT_EQ(Config.TrendReference.Value, c.value) << c.lines;
        EXPECT_EQ(Config.TrendReference.Caption, c.caption) << c.lines;
    }
}

// The terminal's session log is on unless the settings turn it off by hand; the Setup
// window's save keeps the key as it stands.
TEST_F(Settings, TalkLogOnUnlessTurnedOff) {
    // Only 0, with spaces around it allowed, turns the log off. An empty value or other text
    // leaves it on.
    const struct {
        const char* line;
        bool on;
    } cases[] = {
        {"", true},
        {"TALKLOG=1\n", true},
        {"TALKLOG=0\n", false},
        {"TALKLOG= 0 \n", false},
        {"TALKLOG=\n", true},
        {"TALKLOG=off\n", true},
    };
    for (const auto& c : cases) {
        writeIni(std::string("[Settings]\nPORT=3\n") + c.line);
        LoadSettings();
        EXPECT_EQ(Config.TalkLog, c.on) << c.line;
    }
    writeIni("[Settings]\nPORT=3\nTALKLOG=0\n");
    LoadSettings();
    Config.Port = 4;
    SaveSettings();
    EXPECT_NE(ReadWholeFile(SettingsFilePath()).value().find("TALKLOG=0"), std::string::npos);
}

// How often the job library looks at a shared folder: 10 s unless set, never under 1 s.
TEST_F(Settings, LibraryCheckIntervalReadFromItsSectionWithTenSecondsAsDefault) {
    // Zero is raised to the floor of 1 s, while a negative or non-numeric value falls back to 10.
    const struct {
        const char* lines;
        double seconds;
    } cases[] = {
        {"", 10.0},
        {"[Library]\nCHECKEVERY=30\n", 30.0},
        {"[Library]\nCHECKEVERY=2,5\n", 2.5},
        {"[Library]\nCHECKEVERY=0\n", 1.0},
        {"[Library]\nCHECKEVERY=often\n", 10.0},
        {"[Library]\nCHECKEVERY=-5\n", 10.0},
    };
    for (const auto& c : cases) {
        writeIni(std::string("[Settings]\nPORT=3\n") + c.lines);
        LoadSettings();
        EXPECT_EQ(Config.LibraryCheckSeconds, c.seconds) << c.lines;
    }
}

// A German desktop translates the system's texts into UTF-8; the program's messages hold
// Windows-1252 bytes, so the reason they quote stays English.
TEST(SystemErrorText, StaysEnglishUnderATranslatedLocale) {
    // The current locale's name is copied, since a later setlocale may overwrite the text the call
    // returned.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale is installed";
    const std::string text = SystemErrorText(ENOENT);
    const std::string translated = std::strerror(ENOENT);
    // The locale is restored before any check, so a failure does not leave later tests running in
    // German.
    std::setlocale(LC_ALL, before.c_str());
    if (translated == "No such file or directory")
        GTEST_SKIP() << "the system's texts are not translated here";
    EXPECT_EQ(text, "No such file or directory");
}
