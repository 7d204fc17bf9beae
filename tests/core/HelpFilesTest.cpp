/*
 * Tests how the help target is chosen. A lab's own file or address from the settings for the
 * current language comes first; failing that, the installed user guide found from the executable's
 * folder; failing both, an empty string. The UserGuideFolder fixture builds a fake install under
 * the temp folder: a bin folder beside share/vrxlink/guide with en and es index pages. HelpTarget
 * reuses that fixture and adds a table of settings cases.
 */
#include "HelpFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class UserGuideFolder : public testing::Test {
protected:
    void SetUp() override {
        // All tests in the fixture share one pid-named root, which works because they run one
        // after another; remove_all clears anything left behind by an earlier run.
        m_root = fs::temp_directory_path() / ("vrx-guide-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "bin");
        m_guide = m_root / "share/vrxlink/guide";
        for (const char* lang : {"en", "es"}) {
            fs::create_directories(m_guide / lang);
            std::ofstream(m_guide / lang / "index.html") << "<html></html>";
        }
    }
    void TearDown() override {
        // Owner permissions are added back first, so that remove_all can enter every folder even
        // if they were narrowed.
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_root);
    }
    std::string bin() const { return (m_root / "bin").string(); }
    std::string settings() const { return (m_root / "VRXLink.INI").string(); }
    fs::path m_root;
    fs::path m_guide;
};

TEST_F(UserGuideFolder, IsFoundBesideTheExecutableWithBothLanguages) {
    // The guide counts only when both language pages exist: removing the Spanish page makes the
    // search fail, and so does an empty starting folder.
    const auto pages = FindUserGuide(bin());
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->english, (m_guide / "en/index.html").string());
    EXPECT_EQ(pages->spanish, (m_guide / "es/index.html").string());
    fs::remove(m_guide / "es/index.html");
    EXPECT_FALSE(FindUserGuide(bin()));
    EXPECT_FALSE(FindUserGuide(""));
}

struct HelpTargetCase {
    const char* name;
    int language;
    std::string english; // settings entries as stored (Windows-1252)
    std::string spanish;
    bool guideInstalled;
    std::string expected; // relative to the guide folder when it starts with "guide:"
};

class HelpTarget : public UserGuideFolder, public testing::WithParamInterface<HelpTargetCase> {};

TEST_P(HelpTarget, IsTheLabsOwnFileElseTheInstalledGuide) {
    const HelpTargetCase& c = GetParam();
    // Without the share tree there is no guide, so cases with blank entries expect an empty
    // string.
    if (!c.guideInstalled)
        fs::remove_all(m_root / "share");
    std::string expected = c.expected;
    // A leading "guide:" (six characters) is swapped for this fixture's guide folder, so the table
    // can stay free of temp paths.
    if (expected.rfind("guide:", 0) == 0)
        expected = (m_guide / expected.substr(6)).string();
    EXPECT_EQ(HelpFileTarget(c.language, c.english, c.spanish, bin()), expected);
}

// Blank entries count as absent, and so do entries made only of spaces. A language other than 0 or
// 1 gives an empty string even when both lab entries are set. The stored single byte in the
// Spanish entry is expected back as a two-byte UTF-8 sequence.
INSTANTIATE_TEST_SUITE_P(
    Settings, HelpTarget,
    testing::Values(HelpTargetCase{"EnglishGuide", 0, "", "", true, "guide:en/index.html"},
                    HelpTargetCase{"SpanishGuide", 1, "", "", true, "guide:es/index.html"},
                    HelpTargetCase{"BlankEntryIsNoFile", 1, "", "   ", true, "guide:es/index.html"},
                    HelpTargetCase{"LanguageOutOfRange", 2, "/lab/en.pdf", "/lab/es.pdf", true, ""},
                    HelpTargetCase{"LabEnglishFile", 0, "/lab/help.pdf", "", true, "/lab/help.pdf"},
                    HelpTargetCase{"LabSpanishAddress", 1, "", "https://lab.example/ayuda", true,
                                   "https://lab.example/ayuda"},
                    HelpTargetCase{"LabFileOfOtherLanguageOnly", 0, "", "/lab/es.pdf", true,
                                   "guide:en/index.html"},
                    HelpTargetCase{"StoredBytesBecomeUtf8", 1, "", "/lab/espa\xf1ol.pdf", false,
                                   "/lab/espa\xc3\xb1ol.pdf"},
                    HelpTargetCase{"NoEntryNoGuide", 0, "", "", false, ""}),
    [](const testing::TestParamInfo<HelpTargetCase>& info) { return info.param.name; });

TEST_F(UserGuideFolder, IsLookedUpFromWhereTheProgramIsNow) {
    // A program moved to another prefix finds the guide there, not where it first ran.
    const fs::path moved = m_root.string() + "-moved";
    // After the move the old bin path no longer exists, so it finds no guide, while the moved bin
    // finds the guide under the new root.
    fs::rename(m_root, moved);
    EXPECT_EQ(HelpFileTarget(0, "", "", (moved / "bin").string()),
              (moved / "share/vrxlink/guide/en/index.html").string());
    EXPECT_EQ(HelpFileTarget(0, "", "", bin()), "");
    // The tree is moved back so that TearDown removes it; EXPECT failures do not return early, so
    // this always runs.
    fs::rename(moved, m_root);
}
