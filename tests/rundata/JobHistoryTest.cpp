/*
 * Covers the edit history kept inside a job file. This history is the origin added when a job is
 * downloaded, the amendment lines added when the job window saves, the checksum that tells whether
 * the file changed since then, and the amendment count and time in the CSV export. Every record
 * passes through throughFile, which writes it with JobFileBytes and reads it back, so each check
 * sees what a file really holds. savedWith mimics a save: it copies the last saved record, applies
 * a change, calls RecordJobSave with the previous record and a stamp, then round-trips the result.
 */
#include "JobHistory.h"
#include "CsvText.h"
#include "JobCsv.h"
#include "JobFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Each stamp pairs a time with the user who made the edit; the second has a different offset and a
// non-ASCII user, so both go through encoding.
const TEditStamp kDownload{"2026-12-13T04:00:00+01:00", "ana"};
const TEditStamp kFirstSave{"2026-12-13T04:10:00+01:00", "ana"};
const TEditStamp kSecondSave{"2026-12-13T05:20:30-03:30", "b\xE9la"};

// A job as the parser and the job window leave it in a file, before any history.
JobRecord plainJob() {
    // Includes a duplicated key, an empty value, a line without '=' and an unknown key, all of
    // which the history must leave alone.
    return JobRecord({"NAME=VRX TEST Air Sampling System", "MODEL=TEST", "SN=00099", "M3A=0.001",
                      "M3A=0.009", "JOBCODE=J1", "SITENAME=North", "USER1=", "FINALWT=12.345",
                      "INITIALWT=12.300", "odd line", "UNKNOWN=kept", "NOTE0=first",
                      "NOTE1=second"});
}

// A downloaded job still awaiting both weights, with its origin holding the stamp, host, port and
// device among its fields.
JobRecord downloadedJob() {
    JobRecord job(
        {"NAME=VRX TEST Air Sampling System", "MODEL=TEST", "SN=00099", "FINALWT=", "INITIALWT="});
    AddJobOrigin(job, {kDownload, "lab-pc", "1.1.0.3", "COM3", "/dev/ttyUSB0"});
    return job;
}

// What the file holds once written, read back as the open command reads it.
JobRecord throughFile(const JobRecord& record) {
    return JobRecordFromFileBytes(JobFileBytes(record));
}

// The record as the job window's save leaves it: `change` applied, the history recorded.
JobRecord savedWith(const JobRecord& saved, void (*change)(JobRecord&), const TEditStamp& stamp) {
    JobRecord next = saved;
    change(next);
    // RecordJobSave compares the changed record with the one last saved, so it is given the prior
    // state as its second argument.
    RecordJobSave(next, saved, stamp);
    return throughFile(next);
}

// Describes one field edit: the field, its new value, and the value the amendment must record as
// old.
struct AmendmentCase {
    const char* name;
    const char* field;
    std::string value; // "" removes the field's line
    std::string old;
};

// NOTES is not a key: it stands for all NOTEn lines and is replaced as a whole, while other fields
// are set directly.
void setField(JobRecord& job, const std::string& field, const std::string& value) {
    if (field != "NOTES") {
        job.SetJobValue(field, value);
        return;
    }
    // Deletes from the back so each lower index stays valid after a removal.
    for (size_t i = job.Count(); i-- > 0;)
        if (job.KeyAt(i).starts_with("NOTE"))
            job.Delete(i);
    size_t from = 0, n = 0;
    // Splits the value on LF into NOTE0, NOTE1 and so on. from may reach value.size(), so a
    // trailing LF yields a final empty note, and an empty value writes no notes at all;
    // first\n\nthird gives first, an empty note, then third.
    while (!value.empty() && from <= value.size()) {
        const size_t end = std::min(value.find('\n', from), value.size());
        job.Append("NOTE" + std::to_string(n++) + "=" + value.substr(from, end - from));
        from = end + 1;
    }
}

class AmendmentLines : public testing::TestWithParam<AmendmentCase> {};

TEST_P(AmendmentLines, AreWrittenAndReadBackExactly) {
    const AmendmentCase& c = GetParam();
    JobRecord saved = throughFile(plainJob());
    JobRecord next = saved;
    setField(next, c.field, c.value);
    // The plain record has no download origin, and each edit must come back as exactly one Change
    // amendment with the exact old and new values.
    RecordJobSave(next, saved, kSecondSave);
    const JobRecord reread = throughFile(next);

    const std::vector<TAmendment> amendments = JobAmendments(reread);
    ASSERT_EQ(amendments.size(), 1u);
    EXPECT_EQ(amendments[0],
              (TAmendment{TAmendmentKind::Change, kSecondSave, c.field, c.old, c.value}));
    // OperatorFieldValue reads the field as the case names it, NOTES included, and the checksum
    // written by the save must match.
    EXPECT_EQ(OperatorFieldValue(reread, c.field), c.value);
    EXPECT_EQ(JobChecksumState(reread), TChecksumState::Matches);
}

// The values hold the amendment separators, line breaks, percent signs and Windows-1252 bytes, and
// the cases cover changes from empty and to empty.
const AmendmentCase kAmendmentCases[] = {
    {"JobCode", "JOBCODE", "J2", "J1"},
    {"SiteWithEquals", "SITENAME", "a=b==c", "North"},
    {"StationFromEmpty", "STATIONCODE", "S-7", ""},
    {"OperatorsWithBar", "OPERATORS", "Ann|Bob", ""},
    {"User1WithQuotes", "USER1", "\"quoted\" 'single'", ""},
    {"User2Cp1252", "USER2", "Jos\xE9 \x80 \x9C\xFF", ""},
    {"FilterIdWithPercent", "FILTERID", "50%25", ""},
    {"FinalWeight", "FINALWT", "12.400", "12.345"},
    {"InitialWeightComma", "INITIALWT", "12,400", "12.300"},
    {"SiteToEmpty", "SITENAME", "", "North"},
    {"JobCodeToEmpty", "JOBCODE", "", "J1"},
    {"NotesAsAWhole", "NOTES", "first\n\nthird = x | y", "first\nsecond"},
    {"NotesRemoved", "NOTES", "", "first\nsecond"},
};
INSTANTIATE_TEST_SUITE_P(EachField, AmendmentLines, testing::ValuesIn(kAmendmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AmendmentEncoding, EscapesSeparatorsAndLineBreaksAndRefusesBrokenEscapes) {
    const TAmendment a{TAmendmentKind::Change, kSecondSave, "NOTES", "a|b=c%\r\nd", "\x01\x7F"};
    // The encoded value has six fields separated by five bars, and it holds no '=', CR, LF or
    // control byte, so it fits on one key=value line.
    const std::string value = EncodeAmendment(a);
    EXPECT_EQ(std::count(value.begin(), value.end(), '|'), 5);
    EXPECT_EQ(value.find_first_of("=\r\n\x01\x7F"), std::string::npos);
    EXPECT_EQ(DecodeAmendment(value), a);
    // A truncated or non-hex percent escape, a missing field, or an unknown kind each makes
    // decoding fail.
    EXPECT_FALSE(DecodeAmendment("CHANGE|t|w|F|%4|x"));
    EXPECT_FALSE(DecodeAmendment("CHANGE|t|w|F|%GG|x"));
    EXPECT_FALSE(DecodeAmendment("CHANGE|t|w|F|x"));
    EXPECT_FALSE(DecodeAmendment("RENAMED|t|w|F|x|y"));
}

TEST(JobHistory, FirstSaveAfterDownloadIsTheEntryThenChangesAreAmendments) {
    const JobRecord downloaded = throughFile(downloadedJob());
    // JobOrigin reads back the download stamp and connection details that AddJobOrigin wrote.
    const auto origin = JobOrigin(downloaded);
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->Stamp, kDownload);
    EXPECT_EQ(origin->Host, "lab-pc");
    EXPECT_EQ(origin->Port, "COM3");
    EXPECT_EQ(origin->Device, "/dev/ttyUSB0");

    const JobRecord entered = savedWith(
        downloaded,
        [](JobRecord& j) {
            j.SetJobValue("FINALWT", "12.345");
            j.SetJobValue("INITIALWT", "12.300");
        },
        kFirstSave);
    // Weights filled in from empty at the first save after a download are Entry lines and count as
    // no amendment.
    EXPECT_EQ(
        JobAmendments(entered),
        (std::vector<TAmendment>{{TAmendmentKind::Entry, kFirstSave, "FINALWT", "", "12.345"},
                                 {TAmendmentKind::Entry, kFirstSave, "INITIALWT", "", "12.300"}}));
    EXPECT_EQ(AmendmentSummary(entered).Count, 0u);

    const JobRecord amended = savedWith(
        entered, [](JobRecord& j) { j.SetJobValue("FINALWT", "12.400"); }, kSecondSave);
    // A later change adds a Change line after the two entries; only it is counted, and its stamp's
    // time becomes the last amended time.
    const std::vector<TAmendment> all = JobAmendments(amended);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2],
              (TAmendment{TAmendmentKind::Change, kSecondSave, "FINALWT", "12.345", "12.400"}));
    EXPECT_EQ(AmendmentSummary(amended).Count, 1u);
    EXPECT_EQ(AmendmentSummary(amended).LastAmended, kSecondSave.When);
    // Earlier amendment lines stay exactly as they were.
    for (size_t i = 0; i < entered.Count(); ++i) {
        if (entered.KeyAt(i) == "AMENDMENT") {
            EXPECT_NE(std::find(amended.Lines().begin(), amended.Lines().end(), entered.Line(i)),
                      amended.Lines().end());
        }
    }
}

TEST(JobHistory, ASaveThatChangesNothingAddsNothing) {
    const JobRecord entered = savedWith(
        throughFile(downloadedJob()), [](JobRecord& j) { j.SetJobValue("JOBCODE", "J"); },
        kFirstSave);
    // An unchanged save writes exactly the same bytes, adding no line and no checksum; the same
    // holds for a file that never had history.
    const JobRecord again = savedWith(
        entered, [](JobRecord&) {}, kSecondSave);
    EXPECT_EQ(JobFileBytes(again), JobFileBytes(entered));

    const JobRecord older = throughFile(plainJob());
    EXPECT_EQ(JobFileBytes(savedWith(
                  older, [](JobRecord&) {}, kSecondSave)),
              JobFileBytes(older));
}

TEST(JobHistory, AChangeMadeOutsideIsRecordedFieldByFieldFromTheValueTheTrailGave) {
    const JobRecord saved = savedWith(
        throughFile(plainJob()), [](JobRecord& j) { j.SetJobValue("JOBCODE", "J2"); }, kFirstSave);
    JobRecord edited = saved; // by a text editor, checksum left as it was
    edited.SetJobValue("JOBCODE", "J3");
    // The save finds that the checksum no longer matches. It records an Outside amendment with no
    // user, taking the old value J2 from the last amendment of JOBCODE. The new checksum then
    // matches, so the trail no longer reports an outside change.
    const JobRecord next = savedWith(
        edited, [](JobRecord&) {}, kSecondSave);
    const std::vector<TAmendment> all = JobAmendments(next);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1],
              (TAmendment{TAmendmentKind::Outside, {kSecondSave.When, ""}, "JOBCODE", "J2", "J3"}));
    EXPECT_EQ(JobChecksumState(next), TChecksumState::Matches);
    EXPECT_FALSE(CheckJobTrail(next).ChangedOutside);

    // A field the trail never held cannot be named; the change is recorded all the same.
    JobRecord site = saved;
    site.SetJobValue("SITENAME", "South");
    // SITENAME never appears in the trail, so the Outside line has an empty field and empty
    // values.
    const std::vector<TAmendment> unnamed = JobAmendments(savedWith(
        site, [](JobRecord&) {}, kSecondSave));
    ASSERT_EQ(unnamed.size(), 2u);
    EXPECT_EQ(unnamed[1],
              (TAmendment{TAmendmentKind::Outside, {kSecondSave.When, ""}, "", "", ""}));
}

// Everything a reader that knows only the plain job file's keys looks up stays the same, and
// the plain lines keep their order, when the history is added.
TEST(JobHistory, PlainReadersFindTheSameValuesInTheSameOrder) {
    const JobRecord plain = throughFile(plainJob());
    JobRecord withHistory = plain;
    // An origin, an unchanged first save, and a save that writes back the same UNKNOWN value
    // together build up the history lines.
    AddJobOrigin(withHistory, {kDownload, "h", "p", "COM1", "/dev/ttyS0"});
    withHistory = savedWith(
        throughFile(withHistory), [](JobRecord&) {}, kFirstSave);
    withHistory = savedWith(
        withHistory, [](JobRecord& j) { j.SetJobValue("UNKNOWN", "kept"); }, kSecondSave);

    const char* plainKeys[] = {"NAME",     "MODEL", "SN",    "M3A",     "JOBCODE",
                               "SITENAME", "USER1", "USER2", "FINALWT", "INITIALWT",
                               "NOTE0",    "NOTE1", "NOTE2", "UNKNOWN", "JOBFILE"};
    for (const char* key : plainKeys) {
        // Found and missing keys alike, with NOTE2 and USER2 among the missing, must give the same
        // result.
        EXPECT_EQ(withHistory.FindJobKey(key) < 0, plain.FindJobKey(key) < 0) << key;
        EXPECT_EQ(withHistory.GetJobValue(key), plain.GetJobValue(key)) << key;
    }
    // Keeps the history record's lines that the plain record also has; if they equal the plain
    // lines, none were lost and none reordered.
    std::vector<std::string> kept;
    for (const std::string& line : withHistory.Lines())
        if (std::find(plain.Lines().begin(), plain.Lines().end(), line) != plain.Lines().end())
            kept.push_back(line);
    EXPECT_EQ(kept, plain.Lines());
}

// Pairs an edit made to a saved file with the checksum state it must produce.
struct ChecksumCase {
    const char* name;
    void (*edit)(JobRecord&);
    TChecksumState expected;
};

// Returns the index of a key's first line; the cases use it only for keys the saved job has.
size_t firstLineOf(const JobRecord& job, const char* key) {
    return static_cast<size_t>(job.FindJobKey(key));
}

// Changing a value, changing an amendment line or removing a line each makes the checksum differ,
// while a file written without history has no checksum.
const ChecksumCase kChecksumCases[] = {
    {"Untouched", [](JobRecord&) {}, TChecksumState::Matches},
    {"EditedValue", [](JobRecord& j) { j.SetJobValue("FINALWT", "99.999"); },
     TChecksumState::Differs},
    {"EditedAmendment",
     [](JobRecord& j) {
         const size_t at = firstLineOf(j, "AMENDMENT");
         std::string line = j.Line(at);
         // Flips the last character between 1 and 2, with any other character becoming 1, then
         // puts the line back at the same position so only its content differs.
         line.back() = line.back() == '1' ? '2' : '1';
         j.Delete(at);
         j.Insert(at, line);
     },
     TChecksumState::Differs},
    {"RemovedLine", [](JobRecord& j) { j.Delete(firstLineOf(j, "UNKNOWN")); },
     TChecksumState::Differs},
    {"OlderFileWithoutChecksum", [](JobRecord& j) { j = throughFile(plainJob()); },
     TChecksumState::Absent},
};

class ChecksumCheck : public testing::TestWithParam<ChecksumCase> {};

TEST_P(ChecksumCheck, TellsWhetherTheFileWasChangedSinceItsLastSave) {
    // The job is saved once with a change, so it carries amendments and a checksum before each
    // edit is applied.
    JobRecord job = savedWith(
        throughFile(plainJob()), [](JobRecord& j) { j.SetJobValue("FINALWT", "12.341"); },
        kFirstSave);
    GetParam().edit(job);
    EXPECT_EQ(JobChecksumState(throughFile(job)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Edits, ChecksumCheck, testing::ValuesIn(kChecksumCases),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace

TEST(JobHistory, CsvExportCountsAmendmentsAndGivesTheLastTime) {
    const JobRecord entered = savedWith(
        throughFile(downloadedJob()), [](JobRecord& j) { j.SetJobValue("SITENAME", "A"); },
        kFirstSave);
    const JobRecord amended = savedWith(
        entered, [](JobRecord& j) { j.SetJobValue("SITENAME", "B"); }, kSecondSave);
    // The plain job has no history, so its count is 0 and its time is empty. The first save after
    // a download holds only an Entry, so its count is still 0; the later change counts 1 and gives
    // its stamp's time.
    const auto rows = ParseCsv(JobsToCsv({plainJob(), entered, amended}, 5.0, "."));
    ASSERT_EQ(rows.size(), 4u);
    // Gives the column's index, or rows[0].size() for a name the header lacks.
    const auto column = [&](const char* name) {
        return size_t(std::find(rows[0].begin(), rows[0].end(), name) - rows[0].begin());
    };
    const size_t count = column("Amendments"), last = column("Last amended");
    ASSERT_LT(last, rows[0].size());
    EXPECT_EQ(rows[1][count], "0");
    EXPECT_EQ(rows[1][last], "");
    EXPECT_EQ(rows[2][count], "0") << "the original entry is no amendment";
    EXPECT_EQ(rows[3][count], "1");
    EXPECT_EQ(rows[3][last], kSecondSave.When);
}
