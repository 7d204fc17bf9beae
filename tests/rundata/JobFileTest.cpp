/*
 * Exercises reading, writing and naming of job files on disk, with a fresh temporary folder for
 * each test. Reading a file yields a JobRecord whose own lines are followed by JOBFILE and JOBDIR
 * taken from the real path; writing leaves those two keys out, so a read followed by a write gives
 * back the same bytes. SaveJobRecord picks a free file name when a new job's name is taken,
 * counting in the name's own numeric sequence. NextFreeJobFileName is tested on its own through a
 * fake existence check. Further cases cover line endings, broken and very large input, failed
 * saves, folder names outside ASCII, and names that are not plain file names.
 */
#include "JobFile.h"
#include "Cp1252.h"
#include "SafeFile.h"
#include "VrxError.h"
#include "uVRXCommon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

// Gives each test its own folder, named after the process id and the test name, so runs and tests
// do not share files.
class JobFiles : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("vrx-jobs-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run is cleared before use.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    void write(const std::string& name, const std::string& bytes) {
        WriteFileSafely(path(name), bytes);
    }
    // A missing file reads as the text <missing>, so a comparison fails with a readable value
    // instead of an exception.
    std::string read(const std::string& name) const {
        return ReadWholeFile(path(name)).value_or("<missing>");
    }
    fs::path m_dir;
};

TEST_F(JobFiles, ReadAndWriteAreByteExact) {
    // Bytes outside ASCII, a line without '=', an empty line, an unknown key and a value
    // containing '=' must all come back unchanged.
    const std::string bytes =
        "NAME=VRX \xE9t\xE9\r\nno equals here\r\n\r\nUNKNOWN=kept\r\nNOTE0=a=b\r\n";
    write("RUN1.VLA", bytes);
    JobRecord r = ReadJobFile(path("RUN1.VLA"));
    // JOBFILE and JOBDIR are added from the path read, and JOBDIR ends with a slash.
    EXPECT_EQ(r.GetJobValue("JOBFILE"), "RUN1.VLA");
    EXPECT_EQ(r.GetJobValue("JOBDIR"), m_dir.string() + "/");
    // The file is removed first, so the comparison shows only what WriteJobFile wrote, with the
    // added keys left out.
    fs::remove(path("RUN1.VLA"));
    WriteJobFile(r);
    EXPECT_EQ(read("RUN1.VLA"), bytes);
}

TEST_F(JobFiles, ReadsLineEndsAsTheUnitAndOldFilesHaveThem) {
    // A lone LF or a CR LF ends a line, while a lone CR is dropped, so C=\r3\rD=4 joins into
    // C=3D=4; the last line needs no line end.
    write("A.VLA", "A=1\nB=2\r\nC=\r3\rD=4");
    const JobRecord r = ReadJobFile(path("A.VLA"));
    EXPECT_EQ(r.Lines(), (std::vector<std::string>{"A=1", "B=2", "C=3D=4", "JOBFILE=A.VLA",
                                                   "JOBDIR=" + m_dir.string() + "/"}));
    // An empty file gives only the two added keys.
    write("E.VLA", "");
    EXPECT_EQ(ReadJobFile(path("E.VLA")).Count(), 2u);
}

TEST_F(JobFiles, AFileNeverChoosesWhereItIsSaved) {
    // Stored JOBFILE and JOBDIR lines in any letter case are dropped on reading, so the save path
    // comes only from where the file was read, and the first kept line is A=1.
    write("RUN1.VLA", "JobFile=../../etc/passwd\r\nJOBDIR=/tmp/elsewhere\r\njobdir=/x\r\nA=1\r\n");
    const JobRecord r = ReadJobFile(path("RUN1.VLA"));
    EXPECT_EQ(JobFilePath(r), path("RUN1.VLA"));
    EXPECT_EQ(r.Lines().front(), "A=1");
}

TEST_F(JobFiles, ChoosingAnotherExtensionReadsTheVlaSibling) {
    // Opening RUN1.TXT reads the RUN1.VLA beside it, and saving writes there. The .vla sibling
    // keeps its own letter case, so Job3.txt finds Job3.vla.
    write("RUN1.TXT", "FROM=txt\r\n");
    write("RUN1.VLA", "FROM=vla\r\n");
    write("job2.vla", "FROM=lower\r\n");
    write("Job3.vla", "FROM=sibling\r\n");
    JobRecord r = ReadJobFile(path("RUN1.TXT"));
    EXPECT_EQ(r.GetJobValue("FROM"), "vla");
    EXPECT_EQ(r.GetJobValue("JOBFILE"), "RUN1.VLA");
    r.SetJobValue("FROM", "edited");
    // With true the existing file under the record's name is replaced rather than given a new
    // name, as the later test shows.
    SaveJobRecord(r, true);
    EXPECT_EQ(read("RUN1.TXT"), "FROM=txt\r\n") << "never written over the chosen text file";
    EXPECT_EQ(read("RUN1.VLA"), "FROM=edited\r\n");
    EXPECT_EQ(ReadJobFile(path("job2.vla")).GetJobValue("FROM"), "lower");
    EXPECT_EQ(ReadJobFile(path("Job3.txt")).GetJobValue("JOBFILE"), "Job3.vla");
}

TEST_F(JobFiles, UnreadableFileRaisesTheSystemsReason) {
    try {
        // The error message carries the operating system's reason, here that the file does not
        // exist.
        ReadJobFile(path("MISSING.VLA"));
        FAIL();
    } catch (const TVrxError& e) {
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
}

TEST_F(JobFiles, WritingLeavesOutJobFileAndJobDirInUpperCaseOnly) {
    // Only the upper-case JOBFILE and JOBDIR keys are left out on writing; JobFile is an ordinary
    // key and is written.
    JobRecord r({"JOBFILE=X.VLA", "A=1", "JobFile=kept", "JOBDIR=" + m_dir.string()});
    WriteJobFile(r);
    EXPECT_EQ(read("X.VLA"), "A=1\r\nJobFile=kept\r\n");
    // JobFilePath joins folder and name with one slash, whether or not JOBDIR already ends in one.
    JobRecord trailing({"JOBFILE=Y.VLA", "JOBDIR=" + m_dir.string() + "/"});
    EXPECT_EQ(JobFilePath(trailing), path("Y.VLA"));
}

TEST_F(JobFiles, FailedSaveKeepsTheOldFileAndSaysWhy) {
    // Saving into a folder that does not exist fails with TVrxError.
    JobRecord r({"A=1", "JOBFILE=X.VLA", "JOBDIR=" + (m_dir / "missing").string()});
    EXPECT_THROW(WriteJobFile(r), TVrxError);
    write("X.VLA", "OLD=1\r\n");
    // A folder under the target name makes the second save fail; X.VLA, written before, is checked
    // afterwards to show the failed saves touched no other file.
    fs::create_directory(path("X.VLA.d"));
    JobRecord intoFolder({"A=1", "JOBFILE=X.VLA.d", "JOBDIR=" + m_dir.string()});
    EXPECT_THROW(WriteJobFile(intoFolder), TVrxError);
    EXPECT_EQ(read("X.VLA"), "OLD=1\r\n");
}

TEST_F(JobFiles, ANewJobNeverReplacesAFileItDidNotWrite) {
    write("JOB0901210001.VLA", "OTHER=1\r\n");
    write("JOB0901210002.VLA", "OTHER=2\r\n");
    JobRecord first({"A=first", "JOBFILE=JOB0901210001.VLA", "JOBDIR=" + m_dir.string()});
    // With false the record is new. Its taken name moves on to the next free number in the
    // sequence, 0003 after 0001 and 0002, and the record's JOBFILE is updated to match.
    const JobSaveResult saved = SaveJobRecord(first, false, 4);
    EXPECT_TRUE(saved.Renamed);
    EXPECT_EQ(saved.FileName, "JOB0901210003.VLA");
    EXPECT_EQ(first.GetJobValue("JOBFILE"), "JOB0901210003.VLA");
    EXPECT_EQ(read("JOB0901210001.VLA"), "OTHER=1\r\n");
    EXPECT_EQ(read("JOB0901210003.VLA"), "A=first\r\n");
    first.SetJobValue("A", "again");
    // Once saved, passing true replaces the record's own file without renaming it.
    EXPECT_FALSE(SaveJobRecord(first, true, 4).Renamed) << "its own file is replaced";
    EXPECT_EQ(read("JOB0901210003.VLA"), "A=again\r\n");

    // A name no file holds is used unchanged.
    JobRecord fresh({"A=fresh", "JOBFILE=JOB0901210004.VLA", "JOBDIR=" + m_dir.string()});
    const JobSaveResult plain = SaveJobRecord(fresh, false, 4);
    EXPECT_FALSE(plain.Renamed) << "a free name is kept";
    EXPECT_EQ(plain.FileName, "JOB0901210004.VLA");
}

TEST_F(JobFiles, ANameTakenWhileTheJobIsWrittenGivesWayToTheNextFreeOne) {
    // Other savers write 0001, then 0002, after this one found 0001 free and wrote its
    // temporary: each claim finds its name taken at that moment.
    int othersSaved = 0;
    // The hook runs at each save step. Once the temporary file is synced it creates 0001 and 0002,
    // and it does so only once, so both name claims fail at the moment of claiming and the save
    // settles on 0003.
    SetSafeSaveHooks({[&](SaveStep step, const std::string&) {
        if (step == SaveStep::FileSynced && othersSaved == 0) {
            othersSaved = 2;
            std::ofstream(path("JOB0901210001.VLA")) << "OTHER=1\r\n";
            std::ofstream(path("JOB0901210002.VLA")) << "OTHER=2\r\n";
        }
    }});
    JobRecord r({"A=mine", "JOBFILE=JOB0901210001.VLA", "JOBDIR=" + m_dir.string()});
    const JobSaveResult saved = SaveJobRecord(r, false, 4);
    // The hooks are global and are cleared so later tests save normally.
    SetSafeSaveHooks({});
    EXPECT_TRUE(saved.Renamed);
    EXPECT_EQ(saved.FileName, "JOB0901210003.VLA");
    EXPECT_EQ(saved.Path, path("JOB0901210003.VLA"));
    EXPECT_EQ(r.GetJobValue("JOBFILE"), "JOB0901210003.VLA");
    EXPECT_EQ(read("JOB0901210001.VLA"), "OTHER=1\r\n");
    EXPECT_EQ(read("JOB0901210002.VLA"), "OTHER=2\r\n");
    EXPECT_EQ(read("JOB0901210003.VLA"), "A=mine\r\n");
}

TEST_F(JobFiles, ANewFileNamedByThePersonIsNeverReplaced) {
    write("mine.VLA", "OTHER=1\r\n");
    const JobRecord r({"A=mine"});
    try {
        // WriteNewJobFile never replaces a file: an existing target fails with the system's reason
        // in the message and keeps its bytes, while a free path is written.
        WriteNewJobFile(r, path("mine.VLA"));
        ADD_FAILURE() << "replaced";
    } catch (const TVrxError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to save " + path("mine.VLA") + ": File exists");
    }
    EXPECT_EQ(read("mine.VLA"), "OTHER=1\r\n");
    WriteNewJobFile(r, path("new.VLA"));
    EXPECT_EQ(read("new.VLA"), "A=mine\r\n");
}

TEST_F(JobFiles, SavingWithoutAWidthUsesTheSettings) {
    // Config is global, so its Suffix is kept and restored afterwards. With a two-character suffix
    // setting the counter has two digits and steps from 01 to 02.
    const std::string kept = Config.Suffix;
    Config.Suffix = "99";
    write("JOB09012101.VLA", "OTHER=1\r\n");
    JobRecord r({"A=1", "JOBFILE=JOB09012101.VLA", "JOBDIR=" + m_dir.string()});
    EXPECT_EQ(SaveJobRecord(r, false).FileName, "JOB09012102.VLA");
    Config.Suffix = kept;
}

// Holds a starting name, the counter width, the names already taken and the name expected back.
struct FreeNameCase {
    const char* name;
    size_t width;
    std::set<std::string> taken;
    const char* expected;
};

// Names a failing case in the test output by its start name and width.
void PrintTo(const FreeNameCase& c, std::ostream* out) {
    *out << c.name << " width " << c.width;
}

class FreeNames : public testing::TestWithParam<FreeNameCase> {};

TEST_P(FreeNames, CountInTheNamesOwnSequence) {
    const FreeNameCase& c = GetParam();
    // Stands in for a disk check: a path counts as existing only under /jobs/ with its file name
    // in the taken set.
    const auto exists = [&c](const std::string& path) {
        return path.starts_with("/jobs/") && c.taken.count(path.substr(6)) > 0;
    };
    EXPECT_EQ(NextFreeJobFileName(c.name, c.width, "/jobs", exists), c.expected);
}

// Builds stem plus each number from..to, zero-padded to width digits. max(0, ...) keeps the pad
// count from going negative, so width 0 gives no padding and 1 becomes JOB0901211.VLA.
std::set<std::string> sequence(const std::string& stem, int from, int to, int width) {
    std::set<std::string> names;
    for (int n = from; n <= to; ++n) {
        std::string number = std::to_string(n);
        names.insert(stem + std::string(size_t(std::max(0, width - int(number.size()))), '0') +
                     number + ".VLA");
    }
    return names;
}

// The cases cover continuing past taken numbers, starting from 1 when only the given name is
// taken, and growing past the width from 99 to 100. They also cover an unpadded counter, letters
// before the counter, and a name with no digits, which gains a counter of the given width.
INSTANTIATE_TEST_SUITE_P(
    Names, FreeNames,
    testing::Values(
        FreeNameCase{"JOB0901210001.VLA", 4, sequence("JOB090121", 1, 2, 4), "JOB0901210003.VLA"},
        FreeNameCase{"JOB0901210003.VLA", 4, {"JOB0901210003.VLA"}, "JOB0901210001.VLA"},
        FreeNameCase{"JOB09012199.VLA", 2, sequence("JOB090121", 1, 99, 2), "JOB090121100.VLA"},
        FreeNameCase{"JOB0901211.VLA", 0, sequence("JOB090121", 1, 9, 0), "JOB09012110.VLA"},
        FreeNameCase{"JOB090121000001.VLA", 8, {"JOB090121000001.VLA"}, "JOB090121000002.VLA"},
        FreeNameCase{
            "JOB21Jan090615P0001.VLA", 4, {"JOB21Jan090615P0001.VLA"}, "JOB21Jan090615P0002.VLA"},
        FreeNameCase{"RUN.VLA", 4, {"RUN.VLA"}, "RUN0001.VLA"}));

struct BadFileCase {
    const char* name;
    std::string bytes;
    size_t lines; // before JOBFILE and JOBDIR
};

void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

// Combines the temporary-folder fixture with a broken file as the parameter.
class BadFiles : public JobFiles, public testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFiles, ReadAsARecordWithoutCrashing) {
    write("BAD.VLA", GetParam().bytes);
    // Whatever the bytes, reading gives the expected number of lines followed by JOBFILE and then
    // JOBDIR.
    const JobRecord r = ReadJobFile(path("BAD.VLA"));
    ASSERT_EQ(r.Count(), GetParam().lines + 2);
    EXPECT_EQ(r.KeyAt(r.Count() - 2), "JOBFILE");
    EXPECT_EQ(r.GetJobValue("JOBFILE"), "BAD.VLA");
}

// Every byte value, sixteen times over: sixteen line feeds and a last line without one.
std::string binaryBytes() {
    std::string bytes;
    for (int i = 0; i < 16 * 256; ++i)
        bytes += char(i % 256);
    return bytes;
}

// Produces 200000 lines, K0=v to K199999=v, each ending in a lone LF.
std::string manyLines() {
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += "K" + std::to_string(i) + "=v\n";
    return bytes;
}

// The expected line counts follow the line-end rule: input of lone CRs has no line, CR LF pairs
// end lines around lone CRs, NUL bytes stay inside lines, and a 10 MiB run without any line end is
// one line.
INSTANTIATE_TEST_SUITE_P(
    Contents, BadFiles,
    testing::Values(BadFileCase{"Empty", "", 0}, BadFileCase{"CarriageReturnsOnly", "\r\r\r", 0},
                    BadFileCase{"LinesOfCarriageReturns", "\r\n\r\r\n\r", 2},
                    BadFileCase{"Binary", binaryBytes(), 17},
                    BadFileCase{"NulBytes", std::string("A=\0\0B\r\n\0\r\n", 10), 2},
                    BadFileCase{"TenMegabyteLine", std::string(10 << 20, 'x'), 1},
                    BadFileCase{"TwoHundredThousandLines", manyLines(), 200000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobFiles, BadInputKeepsItsBytes) {
    write("NUL.VLA", std::string("A=\0\0B\r\nC=1\r\n", 11));
    // NUL bytes are kept in the value, and key lookup ignores letter case, since k finds K.
    EXPECT_EQ(ReadJobFile(path("NUL.VLA")).GetJobValue("A"), std::string("\0\0B", 3));
    write("LONG.VLA", "K=" + std::string(10 << 20, 'x'));
    EXPECT_EQ(ReadJobFile(path("LONG.VLA")).GetJobValue("k").size(), size_t(10 << 20));
    write("MANY.VLA", manyLines());
    EXPECT_EQ(ReadJobFile(path("MANY.VLA")).GetJobValue("K199999"), "v");
}

// Records keep paths in Windows-1252; on disk the names are UTF-8, as every other program
// (and Qt's folder listing) reads them.
TEST_F(JobFiles, FolderAndFileNamesOutsideAsciiAreUtf8OnDisk) {
    fs::create_directories(m_dir / "Datos año");
    // The record holds JOBDIR converted to Windows-1252, and the save must convert it back so the
    // file lands in the existing UTF-8 folder.
    JobRecord r(std::vector<std::string>{"A=1", "JOBFILE=M\xE4rz.VLA",
                                         "JOBDIR=" + Utf8ToCp1252((m_dir / "Datos año").string())});
    EXPECT_EQ(SaveJobRecord(r, false, 4).FileName, "M\xE4rz.VLA");
    EXPECT_EQ(read("Datos año/März.VLA"), "A=1\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1)
        << "no second folder in Windows-1252 bytes";

    // Reading converts the UTF-8 path on disk to Windows-1252 in the record, and JobFilePath
    // converts it back.
    const JobRecord again = ReadJobFile(path("Datos año/März.VLA"));
    EXPECT_EQ(again.GetJobValue("JOBFILE"), "M\xE4rz.VLA");
    EXPECT_EQ(again.GetJobValue("JOBDIR"), Utf8ToCp1252((m_dir / "Datos año").string()) + "/");
    EXPECT_EQ(JobFilePath(again), path("Datos año/März.VLA"));

    // The never-overwrite rule looks for the UTF-8 names too.
    JobRecord second(std::vector<std::string>{"B=2", "JOBFILE=M\xE4rz.VLA",
                                              "JOBDIR=" + again.GetJobValue("JOBDIR")});
    EXPECT_TRUE(SaveJobRecord(second, false, 4).Renamed);
    EXPECT_EQ(read("Datos año/März.VLA"), "A=1\r\n");
}

TEST_F(JobFiles, AJobFromAFolderWindows1252CannotHoldSavesBackToItsFile) {
    fs::create_directories(m_dir / "Данные");
    write("Данные/RUN1.VLA", "A=1\r\n");
    const std::string file = path("Данные/RUN1.VLA");
    JobRecord r = ReadJobFile(file);
    // The six characters of the folder name have no Windows-1252 form and are stored as six
    // question marks.
    EXPECT_EQ(r.GetJobValue("JOBDIR"), m_dir.string() + "/" + std::string(6, '?') + "/");
    r.SetJobValue("A", "2");
    // Passing the file's real path as the fourth argument makes the save go there, not to a path
    // built from the lossy JOBDIR, so no folder of question marks appears.
    SaveJobRecord(r, true, 4, file);
    EXPECT_EQ(read("Данные/RUN1.VLA"), "A=2\r\n");
    EXPECT_FALSE(fs::exists(m_dir / "??????"));
}

TEST_F(JobFiles, ANameThatIsNoFileNameIsRefusedAtSave) {
    // A parent step, a slash, an embedded NUL and an empty name must each be refused by both save
    // calls.
    const std::vector<std::string> names = {"../../x.VLA", "a/b.VLA", std::string("a\0b.VLA", 7),
                                            ""};
    for (const std::string& name : names) {
        JobRecord r(
            std::vector<std::string>{"A=1", "JOBFILE=" + name, "JOBDIR=" + m_dir.string() + "/"});
        EXPECT_THROW(SaveJobRecord(r, false, 4), TVrxError) << name;
        EXPECT_THROW(WriteJobFile(r), TVrxError) << name;
    }
    // Nothing is written, neither outside the folder through the parent steps nor inside it.
    EXPECT_FALSE(fs::exists(m_dir.parent_path().parent_path() / "x.VLA"));
    EXPECT_TRUE(fs::is_empty(m_dir));
}
