// Appending to a log: pieces land whole and in order at the end, folders are made, failures
// give the system's reason, and two writers at once never cut into each other's pieces.
#include "AppendFile.h"
#include "SafeFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {
class AppendFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The pid and the test's name keep each test, and each simultaneous run, in a folder of
        // its own; remove_all first clears anything left by a run that died before TearDown.
        m_folder = fs::temp_directory_path() /
                   ("appendfile-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string path(const std::string& name) const { return (m_folder / name).string(); }

    fs::path m_folder;
};
} // namespace

TEST_F(AppendFileTest, PiecesFollowEachOtherAndFoldersAreMade) {
    // Neither Logs nor unit exists yet, so the first append must create both; nullopt means the
    // append worked.
    const std::string log = path("Logs/unit/day.txt");
    EXPECT_EQ(TryAppendToFile(log, "first\n"), std::nullopt);
    // An empty piece succeeds and adds no bytes, as the final contents show.
    EXPECT_EQ(TryAppendToFile(log, ""), std::nullopt);
    EXPECT_EQ(TryAppendToFile(log, "second \xC3\xA9\n"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(log), std::optional<std::string>("first\nsecond \xC3\xA9\n"));
}

TEST_F(AppendFileTest, AFileThatCannotBeMadeGivesTheReason) {
    // This makes "plain" an ordinary file, so any path through it fails with ENOTDIR, while the
    // empty name resolves to the test folder itself and gives EISDIR.
    EXPECT_EQ(TryAppendToFile(path("plain"), "x"), std::nullopt);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"plain/below.txt", "Not a directory"},
        {"plain/deeper/below.txt", "Not a directory"},
        {"", "Is a directory"},
    };
    for (const auto& c : cases) {
        const auto failure = TryAppendToFile(path(c.name), "line\n");
        ASSERT_TRUE(failure.has_value()) << c.name;
        // The reason is matched as a substring of the system's message text, so extra context
        // around it is allowed.
        EXPECT_NE(failure->find(c.reason), std::string::npos) << c.name << ": " << *failure;
    }
    // The failed appends leave the file they ran into unchanged.
    EXPECT_EQ(ReadWholeFile(path("plain")), std::optional<std::string>("x"));
}

// Two copies of the program writing the same day's log: every line arrives whole.
TEST_F(AppendFileTest, TwoWritersAtOnceLeaveWholeLines) {
    const std::string log = path("shared.txt");
    // Each line is over 300 bytes, and there are 4000 of them between two writers, which gives the
    // writes many chances to overlap.
    constexpr int kLines = 2000;
    const std::string tail(300, '.');
    pid_t children[2];
    for (int writer = 0; writer < 2; ++writer) {
        children[writer] = ::fork();
        ASSERT_GE(children[writer], 0);
        // The child exits with _exit so that the test framework's exit-time handling, copied from
        // the parent by fork, does not run in the child as well.
        if (children[writer] == 0) {
            // A non-empty result is a failure reason, so the child exits with 1 and the parent's
            // exit-status check fails.
            for (int i = 0; i < kLines; ++i)
                if (TryAppendToFile(log, std::to_string(writer) + " " + std::to_string(i) + " " +
                                             tail + "\n"))
                    ::_exit(1);
            ::_exit(0);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::istringstream lines(ReadWholeFile(log).value_or(""));
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string writer, number, rest;
        fields >> writer >> number >> rest;
        // A line that was cut into by the other writer would have a broken run of dots or a second
        // record inside it, so the third field would not equal tail.
        ASSERT_EQ(rest, tail) << line;
        seen.insert(writer + " " + number);
    }
    // 4000 distinct writer-number pairs means no line was lost or merged; a duplicated line would
    // not add to the count.
    EXPECT_EQ(seen.size(), size_t(2 * kLines));
}
