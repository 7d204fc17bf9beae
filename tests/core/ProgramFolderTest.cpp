/*
 * Checks how the program picks the folder it keeps its files in, and how it cleans that folder.
 * Each ResolveProgramFolder call gets four strings, which the cases show to be a home-variable
 * folder, the executable's folder, a data-home folder and a user home, tried in that order. The
 * chosen folder comes back with a trailing slash, and the cases expect it to exist afterwards. The
 * cleanup case enters the program folder and checks that deleting by extension reaches only that
 * folder.
 */
#include "ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class ProgramFolder : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs apart. An earlier run's folder with the same id is removed
        // first, so the checks see only what this run made.
        m_root = fs::temp_directory_path() / ("vrx-folder-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }
    fs::path m_root;
};

TEST_F(ProgramFolder, ChoosesHomeVariableThenExecutableFolderThenDataHome) {
    // The first field is taken even though the later ones are set too.
    EXPECT_EQ(ResolveProgramFolder({(m_root / "home").string(), "/usr/bin", "", "/h"}),
              (m_root / "home").string() + "/");
    EXPECT_TRUE(fs::is_directory(m_root / "home"));
    // With no home variable, the executable's folder is used because it exists.
    EXPECT_EQ(ResolveProgramFolder({"", m_root.string(), "", "/h"}), m_root.string() + "/");
    // A missing executable folder falls through to the data home with vrxlink added. An empty data
    // home then falls back to the user home plus .local/share/vrxlink.
    EXPECT_EQ(ResolveProgramFolder({"", "/nonexistent/bin", (m_root / "xdg").string(), "/h"}),
              (m_root / "xdg" / "vrxlink").string() + "/");
    EXPECT_EQ(ResolveProgramFolder({"", "/nonexistent/bin", "", (m_root / "user").string()}),
              (m_root / "user" / ".local/share/vrxlink").string() + "/");
    EXPECT_TRUE(fs::is_directory(m_root / "user" / ".local/share/vrxlink"));
}

// An installed copy keeps its data in the user's data folder even where bin/ is writable
// (root, or a prefix in the user's home); a portable copy beside it is left as it was.
TEST_F(ProgramFolder, InstalledCopyUsesTheDataFolderThoughBinIsWritable) {
    const fs::path bin = m_root / "prefix" / "bin";
    fs::create_directories(bin);
    fs::create_directories(m_root / "prefix" / "share" / "metainfo");
    std::ofstream(bin / kInstalledMarker) << "<component/>";
    const fs::path xdg = m_root / "xdg";
    EXPECT_EQ(ResolveProgramFolder({"", bin.string(), xdg.string(), "/h"}),
              (xdg / "vrxlink").string() + "/");
    EXPECT_TRUE(fs::is_directory(xdg / "vrxlink"));
    // bin/ is expected to be empty even after the marker was written through it, so the marker's
    // path must land outside bin/, in the share folder made above. Anything the resolver wrote
    // into bin/ would fail this check.
    EXPECT_TRUE(fs::is_empty(bin));

    const fs::path portable = m_root / "portable";
    fs::create_directories(portable);
    // Without the marker, a writable executable folder is chosen over the data home.
    EXPECT_EQ(ResolveProgramFolder({"", portable.string(), xdg.string(), "/h"}),
              portable.string() + "/");
}

TEST_F(ProgramFolder, CleanUpTouchesOnlyTheProgramFolder) {
    const fs::path startedFrom = m_root / "elsewhere";
    const fs::path program = m_root / "program";
    fs::create_directories(startedFrom);
    fs::create_directories(program);
    // OLD2.LOG being deleted shows that the extension match ignores case. notes.txt stays because
    // its extension differs.
    for (const auto& f : {startedFrom / "keep.log", program / "old.log", program / "OLD2.LOG",
                          program / "x.trc", program / "notes.txt"})
        std::ofstream(f) << "x";
    // Starting from another folder shows that the deletions follow the folder EnterProgramFolder
    // entered, not the starting one.
    fs::current_path(startedFrom);
    ASSERT_TRUE(EnterProgramFolder(program.string()));
    DeleteFilesWithExtension("log");
    DeleteFilesWithExtension("trc");
    EXPECT_TRUE(fs::exists(startedFrom / "keep.log"));
    EXPECT_FALSE(fs::exists(program / "old.log"));
    EXPECT_FALSE(fs::exists(program / "OLD2.LOG"));
    EXPECT_FALSE(fs::exists(program / "x.trc"));
    EXPECT_TRUE(fs::exists(program / "notes.txt"));
    // Leaving the tree before TearDown removes it keeps the current folder from pointing into a
    // removed folder.
    fs::current_path(m_root);
}
