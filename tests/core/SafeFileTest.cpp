// Safe saves: the order of the steps that make a save survive a crash or a power cut, names
// that must be new claimed without replacing anything, and the removal of leftovers.
#include "SafeFile.h"
#include "RefusingShare.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {
// Everything a descriptor gives until its end, then closes it.
std::string ReadAll(int fd) {
    // Reads 4096-byte blocks until read returns 0 at the end, or a negative value on error. A
    // negative descriptor, as a failed open gives, yields an empty string at once, so a reader
    // thread still ends.
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, size_t(n));
    if (fd >= 0)
        ::close(fd);
    return bytes;
}
// One hook call as a saver reports it: the step and the path it concerned. The defaulted
// comparison lets a whole step be checked in one EXPECT_EQ.
struct Step {
    SaveStep step;
    std::string path;
    bool operator==(const Step&) const = default;
};

class SafeFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's own name give each test a folder of its own. Leftovers
        // from another test or another run never show up in entries().
        m_folder = fs::temp_directory_path() /
                   ("safefile-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        // Hooks are cleared first. The recording hook captures this fixture, and a save in a later
        // test must not call into it once it is gone.
        SetSafeSaveHooks({});
        fs::remove_all(m_folder);
    }
    std::string path(const std::string& name) const { return (m_folder / name).string(); }
    std::string read(const std::string& name) const {
        // A missing or unreadable file reads as "<missing>", which matches no content a test
        // expects and shows plainly in a failure.
        return ReadWholeFile(path(name)).value_or("<missing>");
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // Records each step of the saves that follow.
    void watchSteps(bool refuseRenameNoReplace = false) {
        // The hook gets every step with its path. As the claim_by_link case uses it, the flag
        // makes the save act as though the folder refused a rename that must not replace.
        SetSafeSaveHooks({[this](SaveStep step, const std::string& p) {
                              m_steps.push_back({step, p});
                          },
                          refuseRenameNoReplace});
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        // Sorting keeps comparisons independent of the order in which the folder lists its
        // entries.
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

// Whether the save replaces or claims, and whichever way it claims, exactly three steps come, in
// this order. The temporary is flushed, then it takes the target's name, and only then is the
// folder flushed, so the new name is on disk as well.
TEST_P(SaveSteps, TheFolderIsSyncedAfterTheFileTookItsPlace) {
    watchSteps(GetParam().refuseRenameNoReplace);
    const auto error = GetParam().claim ? TryClaimFileSafely(path("job.VLA"), "bytes").Error
                                        : TryWriteFileSafely(path("job.VLA"), "bytes");
    ASSERT_EQ(error, std::nullopt);
    ASSERT_EQ(m_steps.size(), 3u);
    EXPECT_EQ(m_steps[0].step, SaveStep::FileSynced);
    // The leading dot hides the temporary, and it starts with the target's name, in the same
    // folder as the target.
    EXPECT_TRUE(fs::path(m_steps[0].path).filename().string().starts_with(".job.VLA."))
        << m_steps[0].path;
    EXPECT_TRUE(IsOwnTemporary(fs::path(m_steps[0].path).filename().string())) << m_steps[0].path;
    EXPECT_EQ(m_steps[1], (Step{SaveStep::Moved, path("job.VLA")}));
    EXPECT_EQ(m_steps[2], (Step{SaveStep::FolderSynced, m_folder.string()}));
    EXPECT_EQ(read("job.VLA"), "bytes");
    // The target is the only entry left, so the temporary no longer exists under any name.
    EXPECT_EQ(entries(), std::vector<std::string>{"job.VLA"});
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveSteps,
                         testing::Values(StepsCase{"replace", false, false},
                                         StepsCase{"claim", true, false},
                                         StepsCase{"claim_by_link", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// How the folder lets a name be claimed: renameat2 without replacing, a hard link, or only
// an exclusive create (a share that refuses both).
enum class ClaimWay { RenameNoReplace, Link, ExclusiveCreate };

// In the Link and ExclusiveCreate cases the second flag refuses a rename that must not replace.
// Only in the ExclusiveCreate case does the third flag refuse a hard link as well. Each parameter
// therefore drives the claim down one of the three ways named in ClaimWay.
class Claims : public SafeFileTest, public testing::WithParamInterface<ClaimWay> {
protected:
    void watchClaims() {
        SetSafeSaveHooks({[this](SaveStep step, const std::string& p) {
                              m_steps.push_back({step, p});
                          },
                          GetParam() != ClaimWay::RenameNoReplace,
                          GetParam() == ClaimWay::ExclusiveCreate});
    }
};

TEST_P(Claims, ATakenNameIsNeverReplaced) {
    watchClaims();
    write("job.VLA", "first");
    const ClaimOutcome outcome = TryClaimFileSafely(path("job.VLA"), "second");
    // The claim fails with the system's reason for a name that exists, and the first file's bytes
    // are untouched.
    EXPECT_EQ(outcome.Error, "File exists");
    EXPECT_EQ(read("job.VLA"), "first");
    EXPECT_EQ(entries(), std::vector<std::string>{"job.VLA"}); // the temporary went too
}

// The callback gets each taken path and returns the next one to try. Traced: job1 is taken and
// offered holds one entry, so job2 is returned. job2 is taken too and offered holds two, so job3
// is returned; it is free and gets the bytes.
TEST_P(Claims, ATakenNameGivesWayToTheNextOneOffered) {
    watchClaims();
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

TEST_P(Claims, TheClaimedFileIsWholeFlushedAndAlone) {
    watchClaims();
    const ClaimOutcome outcome = TryClaimFileSafely(path("job.VLA"), "bytes of a job");
    EXPECT_EQ(outcome.Error, std::nullopt);
    EXPECT_EQ(read("job.VLA"), "bytes of a job");
    // The claimed file is expected to carry mode 0644: read and write for the owner, read only for
    // group and others.
    EXPECT_EQ(fs::status(path("job.VLA")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    // A claim reports the same three steps as a replacing save, ending with the folder flushed.
    ASSERT_EQ(m_steps.size(), 3u);
    EXPECT_EQ(m_steps[1], (Step{SaveStep::Moved, path("job.VLA")}));
    EXPECT_EQ(m_steps[2], (Step{SaveStep::FolderSynced, m_folder.string()}));
    EXPECT_EQ(entries(), std::vector<std::string>{"job.VLA"});
}

INSTANTIATE_TEST_SUITE_P(Ways, Claims,
                         testing::Values(ClaimWay::RenameNoReplace, ClaimWay::Link,
                                         ClaimWay::ExclusiveCreate),
                         [](const auto& info) {
                             // ExclusiveCreate breaks out to the return after the switch, so every
                             // path of the lambda returns a name.
                             switch (info.param) {
                             case ClaimWay::RenameNoReplace:
                                 return std::string("by_rename_noreplace");
                             case ClaimWay::Link:
                                 return std::string("by_link");
                             case ClaimWay::ExclusiveCreate:
                                 break;
                             }
                             return std::string("by_exclusive_create");
                         });

struct TemporaryNameCase {
    const char* name;
    const char* entry;
    bool own;
};

class TemporaryNames : public testing::TestWithParam<TemporaryNameCase> {};

// An own temporary is a leading dot, a non-empty file name, the mark .vrxsave- or .vrxclaim-, then
// exactly six letters or digits. Each false case below breaks one of these parts.
TEST_P(TemporaryNames, OnlyTheProgramsOwnPatternIsATemporary) {
    EXPECT_EQ(IsOwnTemporary(GetParam().entry), GetParam().own);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, TemporaryNames,
    testing::Values(TemporaryNameCase{"own", ".job.VLA.vrxsave-aZ09xy", true},
                    TemporaryNameCase{"five_letters", ".job.VLA.vrxsave-aZ09x", false},
                    TemporaryNameCase{"seven_letters", ".job.VLA.vrxsave-aZ09xyz", false},
                    TemporaryNameCase{"sign_in_letters", ".job.VLA.vrxsave-aZ_9xy", false},
                    TemporaryNameCase{"no_leading_dot", "job.VLA.vrxsave-aZ09xy", false},
                    TemporaryNameCase{"other_file", ".job2.VLA.vrxsave-aZ09xy", true},
                    TemporaryNameCase{"claim_being_copied", ".job.VLA.vrxclaim-aZ09xy", true},
                    TemporaryNameCase{"mark_alone", "..vrxsave-aZ09xy", false},
                    TemporaryNameCase{"other_mark", ".job.VLA.vrxsafe-aZ09xy", false},
                    TemporaryNameCase{"the_file_itself", "job.VLA", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit is inclusive. Ten bytes under a limit of nine fail with EFBIG, and under a limit of
// ten they come back whole. errno is zeroed before each failing call, so a value left by an
// earlier call cannot pass the check.
TEST_F(SafeFileTest, AFileOverTheLimitIsRefusedUnreadAndOneAtItIsReadWhole) {
    write("job.VLA", "0123456789");
    errno = 0;
    EXPECT_EQ(ReadWholeFile(path("job.VLA"), 9), std::nullopt);
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(ReadWholeFile(path("job.VLA"), 10), "0123456789");
    EXPECT_EQ(ReadWholeFile(path("job.VLA")), "0123456789");
    errno = 0;
    // A folder is refused with EISDIR rather than read as empty.
    EXPECT_EQ(ReadWholeFile(m_folder.string()), std::nullopt);
    EXPECT_EQ(errno, EISDIR);
}

// Any save in a folder removes the program's own temporaries there that are older than a
// stopped save's can be, whatever file they were for; young ones, and anything that only looks
// like one, stay.
TEST_F(SafeFileTest, OldLeftoversOfAnyFileAreRemovedByAnySaveAndNothingElse) {
    // The old look-alikes each fail the pattern in a different way: five letters, something after
    // the six, no leading dot, or no file name before the mark.
    const std::vector<std::string> kept = {
        ".other.png.vrxsave-fresh1", // young: may be a save still running elsewhere
        ".job.VLA.vrxsave-abcde",    // look-alikes, old as well
        ".job.VLA.vrxsave-abcdef.bak", "job.VLA.vrxsave-abcdef", "..vrxsave-abcdef",
        ".job.VLA.vrxsave-folder",  // a folder, never a temporary of ours
        ".job.VLA.vrxsave-linked"}; // a link, never followed nor removed
    const std::vector<std::string> leftovers = {
        ".job.VLA.vrxsave-abcdef", ".jobs.csv.vrxsave-XY12zz", ".trend.png.vrxsave-a1b2c3",
        ".J-0002.VLA.vrxclaim-Qq9Zz0"};
    // Two hours back must lie past kLeftoverTemporaryAge, as the removal of the leftovers below
    // requires.
    const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const std::string& name : kept)
        if (name.ends_with("folder"))
            fs::create_directory(path(name));
        else if (name.ends_with("linked"))
            fs::create_symlink("job.VLA", path(name));
        else
            write(name, "partial");
    for (const std::string& name : leftovers)
        write(name, "partial");
    // The young entry keeps its fresh time. The link is skipped because last_write_time follows a
    // link, and this one points at job.VLA, which does not exist yet.
    for (const std::string& name : kept)
        if (!name.ends_with("fresh1") && !name.ends_with("linked"))
            fs::last_write_time(path(name), twoHoursAgo);
    for (const std::string& name : leftovers)
        fs::last_write_time(path(name), twoHoursAgo);

    // This one save of job.VLA sweeps the whole folder. It also removes leftovers meant for
    // jobs.csv, trend.png and a stopped claim.
    ASSERT_EQ(TryWriteFileSafely(path("job.VLA"), "whole"), std::nullopt);

    // What must remain is every kept entry plus the saved file. Each leftover is gone, and so is
    // the save's own temporary.
    std::vector<std::string> expected = kept;
    expected.push_back("job.VLA");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(read("job.VLA"), "whole");
}

TEST_F(SafeFileTest, AClaimOfANewNameRemovesOldLeftoversToo) {
    write(".report.pdf.vrxsave-abcdef", "8 MB of a stopped print");
    // One minute past kLeftoverTemporaryAge is just old enough to count as left behind.
    fs::last_write_time(path(".report.pdf.vrxsave-abcdef"), fs::file_time_type::clock::now() -
                                                                kLeftoverTemporaryAge -
                                                                std::chrono::minutes(1));
    ASSERT_EQ(TryClaimFileSafely(path("J-0001.VLA"), "job").Error, std::nullopt);
    // A claim sweeps the folder just as a replacing save does, so only the claimed name is left.
    EXPECT_EQ(entries(), std::vector<std::string>{"J-0001.VLA"});
}

// A claim by exclusive creation that a stopped save left part-way: the name holds the first
// bytes of the claim's temporary, or none. The next save in the folder copies the rest in; a
// file that holds anything else is left alone. Either way the temporary goes.
struct StoppedClaimCase {
    const char* name;
    std::string fileName;
    std::string inFile;   // what the claimed name holds
    std::string expected; // what it holds after the next save
};

class StoppedClaims : public SafeFileTest, public testing::WithParamInterface<StoppedClaimCase> {};

TEST_P(StoppedClaims, AreFinishedOrLeftAlone) {
    const std::string job = "NAME=VRX\r\nSN=11111\r\n";
    const std::string& name = GetParam().fileName;
    // The claim's temporary: its mark is a letter longer, so the name is cut a letter sooner.
    const std::string temp = "." + name.substr(0, 238) + ".vrxclaim-k3Y9aZ";
    write(temp, job);
    write(name, GetParam().inFile);
    const auto now = fs::file_time_type::clock::now();
    // Both files are past the leftover age, and the claimed name is one second newer than the
    // temporary.
    fs::last_write_time(path(temp), now - std::chrono::hours(2));
    fs::last_write_time(path(name), now - std::chrono::hours(2) + std::chrono::seconds(1));

    // A save of an unrelated file in the same folder is what finishes or drops the stopped claim.
    ASSERT_EQ(TryWriteFileSafely(path("settings.ini"), "x"), std::nullopt);

    EXPECT_EQ(read(name), GetParam().expected);
    EXPECT_EQ(entries().size(), 2u); // the claimed name and the file saved
}

// A name that is empty or holds a start of the temporary's bytes is completed from it. SN=22222
// differs from the temporary within its length, and SN=2 is no start of it either, so both stay as
// they are.
INSTANTIATE_TEST_SUITE_P(
    Recovery, StoppedClaims,
    testing::Values(
        StoppedClaimCase{"nothing_copied", "J-0001.VLA", "", "NAME=VRX\r\nSN=11111\r\n"},
        StoppedClaimCase{"half_copied", "J-0001.VLA", "NAME=VRX\r\nSN", "NAME=VRX\r\nSN=11111\r\n"},
        StoppedClaimCase{"whole", "J-0001.VLA", "NAME=VRX\r\nSN=11111\r\n",
                         "NAME=VRX\r\nSN=11111\r\n"},
        StoppedClaimCase{"another_savers_file", "J-0001.VLA", "NAME=VRX\r\nSN=22222\r\n",
                         "NAME=VRX\r\nSN=22222\r\n"},
        StoppedClaimCase{"another_savers_short_file", "J-0001.VLA", "SN=2", "SN=2"},
        StoppedClaimCase{"name_cut_in_the_temporary", std::string(251, 'j') + ".VLA", "NAME",
                         "NAME=VRX\r\nSN=11111\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Temporaries fit beside any name the folder allows: the file's name is cut, at a whole
// character, to leave room for the mark and the unique letters.
struct LongNameCase {
    const char* name;
    std::string fileName;
    std::string expectedStem; // the file's name as the temporary holds it
};

class TemporaryNamesOfLongFiles : public testing::TestWithParam<LongNameCase> {};

TEST_P(TemporaryNamesOfLongFiles, FitInTheFolderAndAreKnownAsOwn) {
    // 255 is the longest name the folder allows here. The six X's stand where the unique letters
    // go, and IsOwnTemporary must still recognise the result.
    const std::string temp = TemporaryNameFor(GetParam().fileName, 255);
    EXPECT_LE(temp.size(), 255u);
    EXPECT_EQ(temp, "." + GetParam().expectedStem + ".vrxsave-XXXXXX");
    EXPECT_TRUE(IsOwnTemporary(temp));
}

// A save's temporary adds 16 bytes around the name: the dot and .vrxsave-XXXXXX. So 255 - 16 = 239
// bytes of the name fit, and names of 240 or 255 bytes are cut to 239. For 238 a's followed by the
// two bytes of é, byte 239 is the first half of é, so the cut falls at 238.
INSTANTIATE_TEST_SUITE_P(
    Names, TemporaryNamesOfLongFiles,
    testing::Values(LongNameCase{"short", "job.VLA", "job.VLA"},
                    LongNameCase{"fits_exactly", std::string(239, 'a'), std::string(239, 'a')},
                    LongNameCase{"one_byte_over", std::string(240, 'a'), std::string(239, 'a')},
                    LongNameCase{"longest", std::string(255, 'a'), std::string(239, 'a')},
                    // "é" is two bytes: cutting at 239 would split the last one
                    LongNameCase{"cut_before_a_whole_character",
                                 std::string(238, 'a') + "\xC3\xA9" + "b.VLA",
                                 std::string(238, 'a')}),
    [](const auto& info) { return std::string(info.param.name); });
// Every kind of target a save may be given. Whatever happens, the old file is whole or the new
// one is, the target keeps its kind, no temporary stays behind, and the reason is right.
enum class Target {
    Regular,
    NullDevice,
    FullDevice,
    PipeWithReader,
    StandardOutput,
    LinkToFile,
    LongestName,
    ReadOnlyFile,
    FullDisk,
    ReadOnlyFolder,
    Folder,
};

struct TargetCase {
    const char* name;
    Target target;
};

class TargetKinds : public SafeFileTest, public testing::WithParamInterface<TargetCase> {
protected:
    // The small disk is detached lazily, so it goes even if something still holds it open. This
    // happens before the base TearDown removes the folder it was mounted on.
    void TearDown() override {
        if (!m_mounted.empty())
            ::umount2(m_mounted.c_str(), MNT_DETACH);
        SafeFileTest::TearDown();
    }
    // A small file system of its own at `name`, where the system allows one.
    bool mountSmallDisk(const std::string& name) {
        fs::create_directory(path(name));
        // Mounting needs privilege, and when it fails the caller skips. The 64k size lets a filler
        // use up the space quickly.
        if (::mount("tmpfs", path(name).c_str(), "tmpfs", 0, "size=64k") != 0)
            return false;
        m_mounted = path(name);
        return true;
    }
    bool makeDevice(const std::string& name, unsigned minor) {
        // Making a character device node also needs privilege, and when it fails the case skips.
        return ::mknod(path(name).c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
    }
    std::string m_mounted;
};

TEST_P(TargetKinds, KeepTheirKindAndTheOldOrTheNewBytes) {
    const std::string oldBytes = "old bytes", newBytes = "new bytes, longer than the old";
    std::string target = path("out.csv");     // the name the save is given
    std::string holder = target;              // the file that holds the bytes afterwards
    std::optional<std::string> expectedError; // nothing: the new bytes arrive
    std::vector<std::string> expectedEntries = {"out.csv"};
    fs::file_type expectedType = fs::file_type::regular;
    std::string received; // what a reader of a pipe or of standard output got
    std::thread reader;
    int savedOutput = -1;
    switch (GetParam().target) {
    case Target::Regular:
        write("out.csv", oldBytes);
        break;
    case Target::NullDevice:
    case Target::FullDevice:
        if (!makeDevice("out.csv", GetParam().target == Target::NullDevice ? 3 : 7))
            GTEST_SKIP() << "device nodes cannot be made here: " << SystemErrorText(errno);
        expectedType = fs::file_type::character;
        if (GetParam().target == Target::FullDevice)
            expectedError = "No space left on device";
        break;
    case Target::PipeWithReader:
        ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
        expectedType = fs::file_type::fifo;
        // Opening a named pipe for reading waits for a writer. The reader therefore runs in a
        // thread so the save's open for writing can complete, and ReadAll collects everything
        // until the writer closes.
        reader = std::thread([&] { received = ReadAll(::open(target.c_str(), O_RDONLY)); });
        break;
    case Target::StandardOutput: {
        target = "/dev/stdout";
        // An empty list skips the folder comparison below, since the target lies outside the test
        // folder.
        expectedEntries.clear();
        expectedType = fs::file_type::unknown; // whatever standard output is, it stays
        // Standard output is replaced by the pipe's write end for the save. stdout is flushed
        // first so buffered text does not land in the pipe. The pipe's own write end is closed so
        // that, once standard output is restored, no write end is left and the reader sees the
        // end.
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        std::fflush(stdout);
        savedOutput = ::dup(STDOUT_FILENO);
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[1]);
        reader = std::thread([&, readEnd = ends[0]] { received = ReadAll(readEnd); });
        break;
    }
    case Target::LinkToFile:
        write("real.csv", oldBytes);
        // out.csv is a link to real.csv. The link must stay a link, and real.csv must take the
        // bytes.
        fs::create_symlink("real.csv", target);
        holder = path("real.csv");
        expectedEntries = {"out.csv", "real.csv"};
        expectedType = fs::file_type::symlink;
        break;
    case Target::LongestName:
        // 251 + 4 bytes make 255, the longest name, so the temporary's name must be cut to fit
        // beside it.
        target = holder = path(std::string(251, 'n') + ".csv");
        expectedEntries = {std::string(251, 'n') + ".csv"};
        write(expectedEntries[0], oldBytes);
        break;
    case Target::ReadOnlyFile:
        write("out.csv", oldBytes);
        // The folder stays writable, so a rename could still replace the file. The save must
        // notice the file's mode and refuse with its own reason.
        fs::permissions(target,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        expectedError = "the file is read-only";
        break;
    case Target::FullDisk: {
        if (!mountSmallDisk("disk"))
            GTEST_SKIP() << "no small file system can be mounted here";
        target = holder = path("disk/out.csv");
        write("disk/out.csv", oldBytes);
        // Writes 4096-byte blocks until a write or flush fails, leaving the 64k disk no room for a
        // temporary.
        std::ofstream filler(path("disk/filler"), std::ios::binary);
        while (filler.write(std::string(4096, 'f').data(), 4096) && filler.flush())
            ;
        // The test folder holds only the mount point; the disk's own entries are checked at the
        // end.
        expectedEntries = {"disk"};
        expectedError = "No space left on device";
        break;
    }
    case Target::ReadOnlyFolder:
        write("out.csv", oldBytes);
        // A folder without write permission stops a normal user from creating the temporary.
        // Permissions do not stop the superuser, so for it the small disk is remounted read-only
        // after the old bytes are written. The out.csv written above stays in the test folder
        // beside the mount point.
        if (::geteuid() != 0) {
            fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
            expectedError = "Permission denied";
        } else if (mountSmallDisk("disk")) { // the superuser writes into any folder's entries
            target = holder = path("disk/out.csv");
            write("disk/out.csv", oldBytes);
            ASSERT_EQ(
                ::mount("tmpfs", m_mounted.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"),
                0);
            expectedEntries = {"disk", "out.csv"};
            expectedError = "Read-only file system";
        } else {
            GTEST_SKIP() << "no read-only folder can be made for the superuser here";
        }
        break;
    case Target::Folder:
        fs::create_directory(target);
        expectedType = fs::file_type::directory;
        expectedError = "Is a directory";
        break;
    }

    const auto error = TryWriteFileSafely(target, newBytes);

    // Standard output is restored before joining. That closes the pipe's last write end, so the
    // reader reaches the end and the join does not wait forever.
    if (savedOutput >= 0) {
        ::dup2(savedOutput, STDOUT_FILENO);
        ::close(savedOutput);
    }
    if (reader.joinable())
        reader.join();
    // Write permission comes back before the folder is listed, read and removed in TearDown.
    fs::permissions(m_folder, fs::perms::owner_all);
    EXPECT_EQ(error, expectedError);
    if (!expectedEntries.empty()) {
        EXPECT_EQ(entries(), expectedEntries);
    }
    // symlink_status does not follow a link, so the link case sees the link itself. Standard
    // output's kind is not checked.
    if (GetParam().target != Target::StandardOutput) {
        EXPECT_EQ(fs::symlink_status(target).type(), expectedType);
    }
    switch (expectedType) {
    case fs::file_type::regular:
    case fs::file_type::symlink:
        // A failed save must leave the old bytes whole, and a successful one must leave the new
        // bytes.
        EXPECT_EQ(ReadWholeFile(holder).value_or("<missing>"), error ? oldBytes : newBytes);
        break;
    case fs::file_type::fifo:
        EXPECT_EQ(received, newBytes);
        break;
    default:
        break;
    }
    if (GetParam().target == Target::StandardOutput) {
        EXPECT_EQ(received, newBytes);
    }
    // No temporary may stay on the small disk. The full disk holds its filler and the target; the
    // read-only one holds the target alone.
    if (!m_mounted.empty()) {
        std::vector<std::string> onDisk;
        for (const auto& entry : fs::directory_iterator(m_mounted))
            onDisk.push_back(entry.path().filename().string());
        std::sort(onDisk.begin(), onDisk.end());
        const std::vector<std::string> expectedOnDisk =
            GetParam().target == Target::FullDisk ? std::vector<std::string>{"filler", "out.csv"}
                                                  : std::vector<std::string>{"out.csv"};
        EXPECT_EQ(onDisk, expectedOnDisk);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TargetKinds,
                         testing::Values(TargetCase{"regular_file", Target::Regular},
                                         TargetCase{"null_device", Target::NullDevice},
                                         TargetCase{"full_device", Target::FullDevice},
                                         TargetCase{"named_pipe_with_a_reader",
                                                    Target::PipeWithReader},
                                         TargetCase{"standard_output", Target::StandardOutput},
                                         TargetCase{"link_to_a_file", Target::LinkToFile},
                                         TargetCase{"name_of_255_bytes", Target::LongestName},
                                         TargetCase{"read_only_file", Target::ReadOnlyFile},
                                         TargetCase{"full_disk", Target::FullDisk},
                                         TargetCase{"read_only_folder", Target::ReadOnlyFolder},
                                         TargetCase{"folder", Target::Folder}),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder on a share that refuses both a rename that must not replace and a hard link, as
// SMB shares commonly do: names that must be new are still claimed without ever replacing.
class RefusingShareClaims : public SafeFileTest {
protected:
    // Builds a share over the backing folder, seen at share. A non-empty Refusal() is the reason
    // it could not be set up, and the test skips with it.
    void SetUp() override {
        SafeFileTest::SetUp();
        fs::create_directories(m_folder / "backing");
        fs::create_directories(m_folder / "share");
        m_share = std::make_unique<TRefusingShare>(path("backing"), path("share"));
        if (!m_share->Refusal().empty())
            GTEST_SKIP() << m_share->Refusal();
    }
    void TearDown() override {
        // The share goes before the base TearDown removes the folders it sits on.
        m_share.reset();
        SafeFileTest::TearDown();
    }
    std::string onShare(const std::string& name) const { return path("share/" + name); }
    std::vector<std::string> shareEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(onShare("")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::unique_ptr<TRefusingShare> m_share;
};

// Both ways a claim may use to avoid replacing fail here, so the claims below must manage with
// exclusive creation.
TEST_F(RefusingShareClaims, TheShareRefusesWhatStandsInForAShare) {
    write("share/a", "a");
    EXPECT_NE(::link(onShare("a").c_str(), onShare("b").c_str()), 0);
    EXPECT_NE(::renameat2(AT_FDCWD, onShare("a").c_str(), AT_FDCWD, onShare("c").c_str(),
                          RENAME_NOREPLACE),
              0);
}

TEST_F(RefusingShareClaims, ATakenNameGivesWayAndNothingIsReplaced) {
    write("share/J-0001.VLA", "first");
    int offered = 0;
    const ClaimOutcome outcome =
        TryClaimFileSafely(onShare("J-0001.VLA"), "second", [&](const std::string&) {
            // On the first call ++offered makes 1, so J-0002 is offered, and it is free.
            return std::optional(onShare("J-000" + std::to_string(++offered + 1) + ".VLA"));
        });
    EXPECT_EQ(outcome.Error, std::nullopt);
    EXPECT_EQ(outcome.Path, onShare("J-0002.VLA"));
    EXPECT_EQ(ReadWholeFile(onShare("J-0001.VLA")), "first");
    EXPECT_EQ(ReadWholeFile(onShare("J-0002.VLA")), "second");
    EXPECT_EQ(shareEntries(), (std::vector<std::string>{"J-0001.VLA", "J-0002.VLA"}));
    // Without a callback, a taken name ends the claim with the system's reason, and nothing is
    // replaced.
    EXPECT_EQ(TryClaimFileSafely(onShare("J-0001.VLA"), "third").Error, "File exists");
    EXPECT_EQ(ReadWholeFile(onShare("J-0001.VLA")), "first");
}

TEST_F(RefusingShareClaims, ReplacingSavesStillWork) {
    write("share/settings.ini", "old");
    EXPECT_EQ(TryWriteFileSafely(onShare("settings.ini"), "new"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(onShare("settings.ini")), "new");
    EXPECT_EQ(shareEntries(), std::vector<std::string>{"settings.ini"});
}

// Savers in threads of their own, all wanting the same first name at once: each job lands
// whole in a file of its own.
TEST_F(RefusingShareClaims, SaversAtOnceEachGetANameOfTheirOwn) {
    constexpr int kSavers = 8;
    std::vector<ClaimOutcome> outcomes(kSavers);
    std::vector<std::thread> savers;
    for (int i = 0; i < kSavers; ++i)
        savers.emplace_back([&, i] {
            int next = 1;
            outcomes[size_t(i)] = TryClaimFileSafely(
                onShare("J-0001.VLA"), "job of saver " + std::to_string(i),
                [&](const std::string&) {
                    return std::optional(onShare("J-000" + std::to_string(++next) + ".VLA"));
                });
        });
    for (std::thread& saver : savers)
        saver.join();
    std::set<std::string> names;
    for (int i = 0; i < kSavers; ++i) {
        const ClaimOutcome& outcome = outcomes[size_t(i)];
        EXPECT_EQ(outcome.Error, std::nullopt) << i;
        EXPECT_EQ(ReadWholeFile(outcome.Path), "job of saver " + std::to_string(i));
        names.insert(outcome.Path);
    }
    EXPECT_EQ(names.size(), size_t(kSavers));
    EXPECT_EQ(shareEntries().size(), size_t(kSavers));
}

TEST_F(RefusingShareClaims, AFullShareLeavesNothingBehind) {
    // The old share is taken down before a new one is built over the same folders. Under the third
    // argument, a claim of 100 bytes runs out of space.
    m_share.reset();
    m_share = std::make_unique<TRefusingShare>(path("backing"), path("share"), 64);
    ASSERT_EQ(m_share->Refusal(), "");
    const ClaimOutcome outcome = TryClaimFileSafely(onShare("J-0001.VLA"), std::string(100, 'j'));
    EXPECT_EQ(outcome.Error, "No space left on device");
    // Neither the name nor any temporary stays after the failure.
    EXPECT_EQ(shareEntries(), std::vector<std::string>{});
}
} // namespace
