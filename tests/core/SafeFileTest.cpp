// Safe saves: the order of the steps that make a save survive a crash or a power cut, names
// that must be new claimed without replacing anything, and the removal of leftovers.
#include "SafeFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
struct Step {
    SaveStep step;
    std::string path;
    bool operator==(const Step&) const = default;
};

class SafeFileTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   ("safefile-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        SetSafeSaveHooks({});
        fs::remove_all(m_folder);
    }
    std::string path(const std::string& name) const { return (m_folder / name).string(); }
    std::string read(const std::string& name) const {
        return ReadWholeFile(path(name)).value_or("<missing>");
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // Records each step of the saves that follow.
    void watchSteps(bool refuseRenameNoReplace = false) {
        SetSafeSaveHooks({[this](SaveStep step, const std::string& p) {
                              m_steps.push_back({step, p});
                          },
                          refuseRenameNoReplace});
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
    std::vector<Step> m_steps;
};

struct StepsCase {
    const char* name;
    bool claim;
    bool refuseRenameNoReplace;
};

class SaveSteps : public SafeFileTest, public testing::WithParamInterface<StepsCase> {};

TEST_P(SaveSteps, TheFolderIsSyncedAfterTheFileTookItsPlace) {
    watchSteps(GetParam().refuseRenameNoReplace);
    const auto error = GetParam().claim ? TryClaimFileSafely(path("job.VLA"), "bytes").Error
                                        : TryWriteFileSafely(path("job.VLA"), "bytes");
    ASSERT_EQ(error, std::nullopt);
    ASSERT_EQ(m_steps.size(), 3u);
    EXPECT_EQ(m_steps[0].step, SaveStep::FileSynced);
    EXPECT_TRUE(IsOwnTemporaryOf(fs::path(m_steps[0].path).filename().string(), "job.VLA"))
        << m_steps[0].path;
    EXPECT_EQ(m_steps[1], (Step{SaveStep::Moved, path("job.VLA")}));
    EXPECT_EQ(m_steps[2], (Step{SaveStep::FolderSynced, m_folder.string()}));
    EXPECT_EQ(read("job.VLA"), "bytes");
    EXPECT_EQ(entries(), std::vector<std::string>{"job.VLA"});
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveSteps,
                         testing::Values(StepsCase{"replace", false, false},
                                         StepsCase{"claim", true, false},
                                         StepsCase{"claim_by_link", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class Claims : public SafeFileTest, public testing::WithParamInterface<bool> {};

TEST_P(Claims, ATakenNameIsNeverReplaced) {
    watchSteps(GetParam());
    write("job.VLA", "first");
    const ClaimOutcome outcome = TryClaimFileSafely(path("job.VLA"), "second");
    EXPECT_EQ(outcome.Error, "File exists");
    EXPECT_EQ(read("job.VLA"), "first");
    EXPECT_EQ(entries(), std::vector<std::string>{"job.VLA"}); // the temporary went too
}

TEST_P(Claims, ATakenNameGivesWayToTheNextOneOffered) {
    watchSteps(GetParam());
    write("job1.VLA", "first");
    write("job2.VLA", "second");
    std::vector<std::string> offered;
    const ClaimOutcome outcome =
        TryClaimFileSafely(path("job1.VLA"), "third", [&](const std::string& taken) {
            offered.push_back(taken);
            return std::optional(path("job" + std::to_string(offered.size() + 1) + ".VLA"));
        });
    EXPECT_EQ(outcome.Error, std::nullopt);
    EXPECT_EQ(outcome.Path, path("job3.VLA"));
    EXPECT_EQ(offered, (std::vector<std::string>{path("job1.VLA"), path("job2.VLA")}));
    EXPECT_EQ(read("job1.VLA"), "first");
    EXPECT_EQ(read("job2.VLA"), "second");
    EXPECT_EQ(read("job3.VLA"), "third");
    EXPECT_EQ(entries(), (std::vector<std::string>{"job1.VLA", "job2.VLA", "job3.VLA"}));
}

INSTANTIATE_TEST_SUITE_P(RenameOrLink, Claims, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "by_link" : "by_rename_noreplace");
});

struct TemporaryNameCase {
    const char* name;
    const char* entry;
    bool own;
};

class TemporaryNames : public testing::TestWithParam<TemporaryNameCase> {};

TEST_P(TemporaryNames, OnlyTheProgramsOwnPatternIsATemporary) {
    EXPECT_EQ(IsOwnTemporaryOf(GetParam().entry, "job.VLA"), GetParam().own);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, TemporaryNames,
    testing::Values(TemporaryNameCase{"own", ".job.VLA.vrxsave-aZ09xy", true},
                    TemporaryNameCase{"five_letters", ".job.VLA.vrxsave-aZ09x", false},
                    TemporaryNameCase{"seven_letters", ".job.VLA.vrxsave-aZ09xyz", false},
                    TemporaryNameCase{"sign_in_letters", ".job.VLA.vrxsave-aZ_9xy", false},
                    TemporaryNameCase{"no_leading_dot", "job.VLA.vrxsave-aZ09xy", false},
                    TemporaryNameCase{"other_file", ".job2.VLA.vrxsave-aZ09xy", false},
                    TemporaryNameCase{"other_mark", ".job.VLA.vrxsafe-aZ09xy", false},
                    TemporaryNameCase{"the_file_itself", "job.VLA", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeFileTest, AFileOverTheLimitIsRefusedUnreadAndOneAtItIsReadWhole) {
    write("job.VLA", "0123456789");
    errno = 0;
    EXPECT_EQ(ReadWholeFile(path("job.VLA"), 9), std::nullopt);
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(ReadWholeFile(path("job.VLA"), 10), "0123456789");
    EXPECT_EQ(ReadWholeFile(path("job.VLA")), "0123456789");
    errno = 0;
    EXPECT_EQ(ReadWholeFile(m_folder.string()), std::nullopt);
    EXPECT_EQ(errno, EISDIR);
}

TEST_F(SafeFileTest, OldLeftoversOfTheFileSavedAreRemovedAndNothingElse) {
    const std::vector<std::string> kept = {
        ".job.VLA.vrxsave-fresh1", // young: may be a save still running elsewhere
        ".job.VLA.vrxsave-abcde",  // look-alikes, old as well
        ".job.VLA.vrxsave-abcdef.bak", ".job2.VLA.vrxsave-abcdef", "job.VLA.vrxsave-abcdef",
        ".job.VLA.vrxsave-folder"}; // a folder, never a temporary of ours
    const std::vector<std::string> leftovers = {".job.VLA.vrxsave-abcdef",
                                                ".job.VLA.vrxsave-XY12zz"};
    const auto old =
        fs::file_time_type::clock::now() - kLeftoverTemporaryAge - std::chrono::minutes(1);
    for (const std::string& name : kept)
        if (name.ends_with("folder"))
            fs::create_directory(path(name));
        else
            write(name, "partial");
    for (const std::string& name : leftovers)
        write(name, "partial");
    for (const std::string& name : kept)
        if (!name.ends_with("fresh1"))
            fs::last_write_time(path(name), old);
    for (const std::string& name : leftovers)
        fs::last_write_time(path(name), old);

    ASSERT_EQ(TryWriteFileSafely(path("job.VLA"), "whole"), std::nullopt);

    std::vector<std::string> expected = kept;
    expected.push_back("job.VLA");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(read("job.VLA"), "whole");
}
} // namespace
