// The user guide's pages: every link and picture they name is a file of the repository (and
// every link into a page finds its anchor), nothing is fetched from elsewhere or run, and the
// English and Spanish pages have the same chapters and the same pictures, and the names of
// commands they quote are the ones the program shows in that language.
#include "LangAbout.h"
#include "LangBattery.h"
#include "LangJobLibrary.h"
#include "LangJobWindow.h"
#include "LangMainWindow.h"
#include "LangReport.h"
#include "LangRunSetup.h"
#include "LangSetup.h"
#include "LangTerminal.h"
#include "LangTrends.h"
#include "siLang.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {
const fs::path kGuide = GUIDE_DIR;
const fs::path kRepository = REPOSITORY_DIR;
const char* const kLanguages[] = {"en", "es"};

std::string readPage(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> matches(const std::string& text, const std::regex& pattern,
                                 int group = 1) {
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.push_back((*it)[group]);
    return found;
}

std::set<std::string> anchors(const std::string& page) {
    const auto ids = matches(page, std::regex(R"re(\sid="([^"]+)")re"));
    return {ids.begin(), ids.end()};
}

std::vector<std::string> chapters(const std::string& page) {
    return matches(page, std::regex(R"re(<h2 id="([^"]+)")re"));
}

std::set<std::string> pictures(const std::string& page) {
    const auto sources = matches(page, std::regex(R"re(<img[^>]*\ssrc="([^"]+)")re"));
    return {sources.begin(), sources.end()};
}

fs::path page(const char* language) {
    return kGuide / language / "index.html";
}
} // namespace

TEST(UserGuide, EveryLinkAndPictureIsAFileOfTheRepository) {
    const std::regex target(R"re(\s(href|src)="([^"]*)")re");
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const std::string text = readPage(page(language));
        ASSERT_FALSE(text.empty());
        const auto targets = matches(text, target, 2);
        EXPECT_GT(targets.size(), 20u);
        for (const std::string& link : targets) {
            SCOPED_TRACE(link);
            ASSERT_FALSE(link.empty());
            EXPECT_EQ(link.find(':'), std::string::npos) << "names something elsewhere";
            const size_t hash = link.find('#');
            const std::string file = link.substr(0, hash);
            const std::string anchor = hash == std::string::npos ? "" : link.substr(hash + 1);
            fs::path resolved = page(language);
            if (!file.empty()) {
                std::error_code ec;
                resolved = fs::canonical(page(language).parent_path() / file, ec);
                ASSERT_FALSE(ec) << "no such file";
                EXPECT_TRUE(fs::is_regular_file(resolved));
                const std::string relative = resolved.lexically_relative(kRepository).string();
                EXPECT_FALSE(relative.empty() || relative.starts_with(".."))
                    << "outside the repository";
            }
            if (!anchor.empty()) {
                EXPECT_TRUE(anchors(readPage(resolved)).contains(anchor)) << "no such anchor";
            }
        }
    }
}

TEST(UserGuide, RunsNothingAndFetchesNothing) {
    const std::regex active(R"re(<script|<iframe|<object|<embed|@import|url\(|\son[a-z]+=)re",
                            std::regex::icase);
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        EXPECT_FALSE(std::regex_search(readPage(page(language)), active));
    }
}

TEST(UserGuide, BothLanguagesHaveEveryChapterAndTheSamePictures) {
    const std::string english = readPage(page("en"));
    const std::string spanish = readPage(page("es"));
    EXPECT_EQ(chapters(english), chapters(spanish));
    const std::vector<std::string> required = {"purpose",  "install",  "connect",     "simulator",
                                               "download", "weighing", "jobs",        "library",
                                               "runsetup", "battery",  "calibration", "terminal",
                                               "setup",    "cli",      "errors",      "files"};
    const auto present = chapters(english);
    for (const std::string& chapter : required)
        EXPECT_NE(std::find(present.begin(), present.end(), chapter), present.end()) << chapter;
    EXPECT_EQ(pictures(english), pictures(spanish));
}

TEST(UserGuide, EveryPictureTakenIsShown) {
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        const auto shown = pictures(readPage(page(language)));
        const fs::path folder = kGuide / language / "pictures";
        ASSERT_TRUE(fs::is_directory(folder));
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_TRUE(shown.contains("pictures/" + entry.path().filename().string()))
                << entry.path();
    }
}

namespace {
// Every text a window of the program shows in `language`: each table entry's text there (its
// English text where it has none), without "&" accelerator marks or blanks around it, and the
// bold titles of the main window's command panels. The main window's actions carry no text
// of their own on screen, so their captions are left out.
std::set<std::string> onScreenTexts(int language) {
    std::set<std::string> texts;
    const std::regex bold(R"re(<B>([^<]+)</B>)re", std::regex::icase);
    for (const TsiLang& table :
         {MakeMainWindowTable(), MakeAboutTable(), MakeBatteryTable(), MakeJobWindowTable(),
          MakeReportTable(), MakeRunSetupTable(), MakeSetupTable(), MakeTerminalTable(),
          MakeJobLibraryTable(), MakeTrendsTable()}) {
        for (const TLangEntry& entry : table.Entries()) {
            if (entry.kind == TLangKind::Caption && entry.key.starts_with("act"))
                continue;
            std::string text = TsiLang::TextIn(entry, language);
            if (text.empty())
                text = entry.english;
            std::erase(text, '&');
            // Blanks around a caption do not show.
            text = std::regex_replace(text, std::regex(R"(^\s+|\s+$)"), "");
            texts.insert(text);
            for (const std::string& title : matches(text, bold))
                texts.insert(title);
            if (entry.kind == TLangKind::MultiLine)
                for (const std::string& item : ParseCommaList(text))
                    texts.insert(item);
        }
    }
    return texts;
}
} // namespace

// The guide marks the names of commands, buttons and windows as <strong class="command">;
// each must be what the program shows in the page's language, so a reader finds it on screen.
TEST(UserGuide, EveryCommandNameIsShownByTheProgramInThatLanguage) {
    const std::regex command(R"re(<strong class="command">([^<]+)</strong>)re");
    const std::pair<const char*, int> pages[] = {{"en", kLanguageEnglish},
                                                 {"es", kLanguageSpanish}};
    for (const auto& [language, number] : pages) {
        SCOPED_TRACE(language);
        const auto texts = onScreenTexts(number);
        const auto names = matches(readPage(page(language)), command);
        EXPECT_GT(names.size(), 10u);
        for (const std::string& name : names)
            EXPECT_TRUE(texts.contains(name)) << "not on screen: " << name;
    }
}
