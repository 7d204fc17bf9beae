#include "HelpFiles.h"

#include "IniFile.h"
#include "SafeFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
const UserGuidePages kPages{"/opt/vrx/share/doc/vrxlink/guide/en/index.html",
                            "/opt/vrx/share/doc/vrxlink/guide/es/index.html"};

struct HelpEntriesCase {
    const char* name;
    std::string settings;
    bool entriesAdded;
};

class HelpEntries : public testing::TestWithParam<HelpEntriesCase> {};
} // namespace

TEST_P(HelpEntries, NameTheGuideOnlyWhenNoHelpFileIsNamed) {
    const HelpEntriesCase& c = GetParam();
    const std::string after = WithDefaultHelpEntries(c.settings, kPages);
    if (!c.entriesAdded) {
        EXPECT_EQ(after, c.settings);
        return;
    }
    const IniFile ini(after);
    EXPECT_EQ(ini.ReadString("Help", "ENGLISH", ""), kPages.english);
    EXPECT_EQ(ini.ReadString("Help", "SPANISH", ""), kPages.spanish);
    // Every line that was there stays as it was.
    const std::string before = c.settings.substr(0, c.settings.find("[Help]"));
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_NE(after.find("[Help]\r\nENGLISH="), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HelpEntries,
    testing::Values(HelpEntriesCase{"NoFile", "", true},
                    HelpEntriesCase{"DemoFolder",
                                    "[Settings]\r\nPORT=1\r\n[Ports]\r\nCOM1=/tmp/unit\r\n", true},
                    HelpEntriesCase{"EmptyEntries",
                                    "[Settings]\r\nLANGUAGE=1\r\n[Help]\r\nENGLISH=\r\n"
                                    "SPANISH=  \r\n",
                                    true},
                    HelpEntriesCase{"LabEnglishFile", "[Help]\r\nENGLISH=/lab/help.pdf\r\n", false},
                    HelpEntriesCase{"LabSpanishAddress",
                                    "[Settings]\r\nLANGUAGE=1\r\n[help]\r\n"
                                    "spanish=https://lab.example/ayuda\r\n",
                                    false},
                    HelpEntriesCase{"LabBothFiles",
                                    "[Help]\r\nENGLISH=C:\\help\\en.chm\r\nSPANISH=C:\\help\\"
                                    "es.chm\r\n",
                                    false}),
    [](const testing::TestParamInfo<HelpEntriesCase>& info) { return info.param.name; });

TEST(HelpEntriesPath, GuideInAFolderWindows1252CannotHoldIsNotWritten) {
    const UserGuidePages pages{"/opt/\xe6\x96\x87/guide/en/index.html",
                               "/opt/\xe6\x96\x87/guide/es/index.html"};
    EXPECT_EQ(WithDefaultHelpEntries("", pages), "");
    // Accented letters Windows-1252 holds are stored as its bytes.
    const UserGuidePages accented{"/opt/espa\xc3\xb1ol/en/index.html",
                                  "/opt/espa\xc3\xb1ol/es/index.html"};
    EXPECT_EQ(IniFile(WithDefaultHelpEntries("", accented)).ReadString("Help", "SPANISH", ""),
              "/opt/espa\xf1ol/es/index.html");
}

class UserGuideFolder : public testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("vrx-guide-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "bin");
        m_guide = m_root / "share/doc/vrxlink/guide";
        for (const char* lang : {"en", "es"}) {
            fs::create_directories(m_guide / lang);
            std::ofstream(m_guide / lang / "index.html") << "<html></html>";
        }
    }
    void TearDown() override {
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_root);
    }
    std::string bin() const { return (m_root / "bin").string(); }
    std::string settings() const { return (m_root / "VRXLink.INI").string(); }
    fs::path m_root;
    fs::path m_guide;
};

TEST_F(UserGuideFolder, IsFoundBesideTheExecutableWithBothLanguages) {
    const auto pages = FindUserGuide(bin());
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->english, (m_guide / "en/index.html").string());
    EXPECT_EQ(pages->spanish, (m_guide / "es/index.html").string());
    fs::remove(m_guide / "es/index.html");
    EXPECT_FALSE(FindUserGuide(bin()));
    EXPECT_FALSE(FindUserGuide(""));
}

TEST_F(UserGuideFolder, FirstStartWritesTheEntriesOnceAndKeepsALabsOwn) {
    AddDefaultHelpEntries(settings(), bin());
    const auto written = ReadWholeFile(settings());
    ASSERT_TRUE(written);
    EXPECT_EQ(IniFile(*written).ReadString("Help", "ENGLISH", ""),
              (m_guide / "en/index.html").string());

    const std::string own = "[Help]\r\nENGLISH=/lab/en.html\r\nSPANISH=/lab/es.html\r\n";
    WriteFileSafely(settings(), own);
    AddDefaultHelpEntries(settings(), bin());
    EXPECT_EQ(ReadWholeFile(settings()), own);
}

TEST_F(UserGuideFolder, NothingIsWrittenWithoutTheGuide) {
    fs::remove_all(m_root / "share");
    AddDefaultHelpEntries(settings(), bin());
    EXPECT_FALSE(FileExists(settings()));
}

TEST_F(UserGuideFolder, AnUnreadableSettingsFileIsLeftAlone) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    std::ofstream(settings()) << "[Settings]\r\nPORT=3\r\n";
    fs::permissions(settings(), fs::perms::none);
    AddDefaultHelpEntries(settings(), bin());
    fs::permissions(settings(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadWholeFile(settings()), "[Settings]\r\nPORT=3\r\n");
}
