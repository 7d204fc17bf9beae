// The trail's self-check and the merge of a save with a file changed since its window read it.
#include "JobFile.h"
#include "JobHistory.h"
#include "Sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {
// The stamp AddJobOrigin records for the download in downloaded().
const TEditStamp kDownload{"2026-12-13T04:00:00+01:00", "ana"};
// Stamps of the three saves amendedJob() makes, in that order.
const TEditStamp kFirst{"2026-12-13T04:10:00+01:00", "ana"};
const TEditStamp kSecond{"2026-12-13T05:20:30+01:00", "luis"};
const TEditStamp kThird{"2026-12-13T06:00:00+01:00", "eva"};
// Saves made after those of amendedJob(), each at a moment of its own as any save is.
const TEditStamp kLaterAna{"2026-12-13T07:00:00+01:00", "ana"};
const TEditStamp kLaterLuis{"2026-12-13T07:05:00+01:00", "luis"};
const TEditStamp kLaterEva{"2026-12-13T07:10:00+01:00", "eva"};
// Passed to MergeJobSave as the file's time. An outside change is stamped with this time and an
// empty login, as the two-sided merge test expects.
const std::string kFileTime = "2026-12-13T05:50:00+01:00";

// Writes the record as file bytes and parses them back, so each test sees what a save leaves on
// disk.
JobRecord throughFile(const JobRecord& record) {
    return JobRecordFromFileBytes(JobFileBytes(record));
}

// A download as the parser leaves it, the settings' job code filled in.
JobRecord downloaded() {
    // Blank fields are present as keys with empty values.
    JobRecord job({"NAME=VRX TEST Air Sampling System", "SN=00099", "M3A=0.009", "JOBCODE=J",
                   "SITENAME=", "FILTERID=", "FINALWT=", "INITIALWT=", "NOTE0=from the unit"});
    // Records the origin only; a later test shows this adds no amendment.
    AddJobOrigin(job, {kDownload, "lab-pc", "1.1.0.3", "COM3", "/dev/ttyUSB0"});
    return throughFile(job);
}

// One save as a window makes it: copy what it saw, apply the edit, and let RecordJobSave add to
// the trail the differences from seen under stamp. The result then goes through file bytes.
JobRecord saved(const JobRecord& seen, const std::function<void(JobRecord&)>& edit,
                const TEditStamp& stamp) {
    JobRecord next = seen;
    edit(next);
    RecordJobSave(next, seen, stamp);
    return throughFile(next);
}

// Downloaded, entered, then amended twice: a job with every kind of line in its trail.
JobRecord amendedJob() {
    // The first save turns the blank SITENAME and FINALWT into entries. The next two change
    // FINALWT from 12.345 to 12.400, then to 12.500.
    JobRecord job = saved(
        downloaded(),
        [](JobRecord& j) {
            j.SetJobValue("SITENAME", "North");
            j.SetJobValue("FINALWT", "12.345");
        },
        kFirst);
    job = saved(
        job, [](JobRecord& j) { j.SetJobValue("FINALWT", "12.400"); }, kSecond);
    return saved(
        job, [](JobRecord& j) { j.SetJobValue("FINALWT", "12.500"); }, kThird);
}

// The checksum made again over the record's lines, as a forger would.
void renewChecksum(JobRecord& job) {
    // The checksum line is removed before hashing, so the sum covers the file bytes of every other
    // line. The new line then goes back at the same index.
    const int at = job.FindJobKey("RECORDSHA256");
    ASSERT_GE(at, 0);
    job.Delete(size_t(at));
    const std::string sum = Sha256Hex(JobFileBytes(job));
    job.Insert(size_t(at), "RECORDSHA256=" + sum);
}

// Indices of the AMENDMENT lines in file order. KeyAt is compared exactly, so only the upper-case
// key counts.
std::vector<size_t> amendmentLines(const JobRecord& job) {
    std::vector<size_t> at;
    for (size_t i = 0; i < job.Count(); ++i)
        if (job.KeyAt(i) == "AMENDMENT")
            at.push_back(i);
    return at;
}

// Replaces one line's text at its position, leaving every other index as it was.
void replaceLine(JobRecord& job, size_t at, std::string line) {
    job.Delete(at);
    job.Insert(at, std::move(line));
}

// One tampering case. It holds the edit applied to amendedJob(), whether the checksum is then
// recomputed, the fields the check should name, how many amendment lines should read as damaged,
// and whether the record should count as changed outside its trail.
struct CheckCase {
    const char* name;
    std::function<void(JobRecord&)> edit;
    bool forgeChecksum;
    std::vector<std::string> fields;
    size_t damaged;
    bool changedOutside;
};

class TrailSelfCheck : public testing::TestWithParam<CheckCase> {};

// ChangedOutside covers any disagreement, including an edit to a line that is no field or a
// missing checksum. Fields lists only the fields whose current value the trail does not explain.
TEST_P(TrailSelfCheck, NamesWhatTheTrailDoesNotExplain) {
    const CheckCase& c = GetParam();
    JobRecord job = amendedJob();
    c.edit(job);
    if (c.forgeChecksum)
        renewChecksum(job);
    const TTrailCheck check = CheckJobTrail(throughFile(job));
    EXPECT_EQ(check.ChangedOutside, c.changedOutside);
    EXPECT_EQ(check.Fields, c.fields);
    EXPECT_EQ(check.Damaged.size(), c.damaged);
}

const auto kNoEdit = [](JobRecord&) {};

// Without a forged checksum, any edit also breaks the sum. Forging it shows the check still names
// the field from the trail alone. A weight written as 12.5 for 12.500 counts as the same value.
const CheckCase kCheckCases[] = {
    {"Untouched", kNoEdit, false, {}, 0, false},
    {"OlderFileWithoutARecord",
     [](JobRecord& j) {
         // An older file with no origin, no trail and no checksum is not flagged at all.
         j = JobRecord({"NAME=VRX", "JOBCODE=J", "FINALWT=12.3", "NOTE0=n"});
     },
     false,
     {},
     0,
     false},
    {"ValueEdited",
     [](JobRecord& j) { j.SetJobValue("FINALWT", "13.000"); },
     false,
     {"FINALWT"},
     0,
     true},
    {"ValueEditedChecksumForged",
     [](JobRecord& j) { j.SetJobValue("FINALWT", "13.000"); },
     true,
     {"FINALWT"},
     0,
     true},
    {"SameWeightOtherForm",
     [](JobRecord& j) { j.SetJobValue("FINALWT", "12.5"); },
     true,
     {},
     0,
     false},
    {"NotesEditedChecksumForged",
     [](JobRecord& j) { j.SetJobValue("NOTE0", "other"); },
     true,
     {"NOTES"},
     0,
     true},
    {"LastAmendmentRemovedChecksumForged",
     [](JobRecord& j) { j.Delete(amendmentLines(j).back()); },
     true,
     {"FINALWT"},
     0,
     true},
    {"EveryAmendmentRemovedChecksumForged",
     [](JobRecord& j) {
         // With every amendment gone, the current SITENAME and FINALWT have nothing to explain
         // them.
         const std::vector<size_t> lines = amendmentLines(j);
         // Deleting from the last index down keeps the earlier indices valid.
         for (size_t i = lines.size(); i-- > 0;)
             j.Delete(lines[i]);
     },
     true,
     {"SITENAME", "FINALWT"},
     0,
     true},
    {"AmendmentsReorderedChecksumForged",
     [](JobRecord& j) {
         const std::vector<size_t> lines = amendmentLines(j);
         // Both texts are read before either replacement, because the first replacement overwrites
         // the line at lines.back().
         const std::string last = j.Line(lines.back());
         const std::string before = j.Line(lines[lines.size() - 2]);
         // The last two FINALWT changes trade places, so the chain from each old value to the
         // value before it breaks.
         replaceLine(j, lines.back(), before);
         replaceLine(j, lines[lines.size() - 2], last);
     },
     true,
     {"FINALWT"},
     0,
     true},
    // Each field's values still follow one another; the first save's line now comes after
    // two later saves by other accounts.
    {"AmendmentsOfDifferentFieldsReorderedChecksumForged",
     [](JobRecord& j) {
         const std::vector<size_t> lines = amendmentLines(j);
         const std::string first = j.Line(lines.front());
         ASSERT_NE(first.find("|SITENAME|"), std::string::npos);
         // The delete shifts later lines down by one, so inserting at the former last index places
         // the line just after the last amendment.
         j.Delete(lines.front());
         j.Insert(lines.back(), first);
     },
     true,
     {"SITENAME"},
     0,
     true},
    {"AmendmentDamaged",
     [](JobRecord& j) {
         const size_t at = amendmentLines(j)[1];
         // The shortened text is built from the old line before replaceLine deletes it. Cutting
         // the last ten characters leaves a line counted in Damaged.
         replaceLine(j, at, j.Line(at).substr(0, j.Line(at).size() - 10));
     },
     false,
     {"FINALWT"}, // the amendment after it no longer follows
     1,
     true},
    {"AmendmentDamagedChecksumForged",
     [](JobRecord& j) { replaceLine(j, amendmentLines(j)[2], "AMENDMENT=CHANGE|garbled"); },
     true,
     {"FINALWT"},
     1,
     true},
    {"ChecksumRemoved",
     [](JobRecord& j) { j.Delete(size_t(j.FindJobKey("RECORDSHA256"))); },
     false,
     {},
     0,
     true},
    {"OtherLineEdited", [](JobRecord& j) { j.SetJobValue("M3A", "0.5"); }, false, {}, 0, true},
};
INSTANTIATE_TEST_SUITE_P(Edits, TrailSelfCheck, testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrailSelfCheck, AnOlderDownloadWhoseEntriesListEveryFieldChecksOut) {
    // As an earlier version wrote it: no download values, every field in the first entry.
    JobRecord job(
        {"NAME=VRX", "JOBCODE=J", "SITENAME=North", "FINALWT=12.345",
         "ORIGINTIME=2026-12-13T04:00:00+01:00", "ORIGINLOGIN=ana", "ORIGINHOST=pc",
         "ORIGINPROGRAM=1.1.0.3",
         "ORIGINPORT=", "ORIGINDEVICE=", "AMENDMENT=ENTRY|2026-12-13T04:10:00+01:00|ana|JOBCODE||J",
         "AMENDMENT=ENTRY|2026-12-13T04:10:00+01:00|ana|SITENAME||North",
         "AMENDMENT=ENTRY|2026-12-13T04:10:00+01:00|ana|FINALWT||12.345", "RECORDSHA256="});
    // renewChecksum needs the RECORDSHA256 line that ends the list above, and fills in the sum for
    // this hand-built record.
    renewChecksum(job);
    EXPECT_FALSE(CheckJobTrail(job).ChangedOutside);
    // A field with no line in that old first entry is named once it is set, while the three fields
    // listed there still check out.
    job.SetJobValue("FILTERID", "F1");
    renewChecksum(job);
    EXPECT_EQ(CheckJobTrail(job).Fields, std::vector<std::string>{"FILTERID"});
}

// Two windows of one account saving within the same second, the second recording the first's
// change as an outside change: one stamp on both saves, apart, and nothing moved.
TEST(TrailSelfCheck, OneAccountsSavesWithinASecondCheckOut) {
    const JobRecord start = amendedJob();
    const TEditStamp sameSecond{"2026-12-13T07:00:00+01:00", "eva"};
    JobRecord first = start;
    first.SetJobValue("FILTERID", "F1");
    const JobRecord afterFirst =
        throughFile(MergeJobSave(start, first, start, sameSecond, kFileTime).Record);
    JobRecord second = start;
    second.SetJobValue("SITENAME", "South");
    // The second window still saw start, so the first window's FILTERID arrives as an outside
    // change, though both saves carry one stamp.
    const TJobSave merged = MergeJobSave(start, second, afterFirst, sameSecond, kFileTime);
    EXPECT_EQ(merged.ChangedOutside, std::vector<std::string>{"FILTERID"});
    const TTrailCheck check = CheckJobTrail(throughFile(merged.Record));
    // On failure, TrailCheckText shows what the check found.
    EXPECT_FALSE(check.ChangedOutside) << TrailCheckText(check);
}

TEST(TrailSelfCheck, ADamagedLineIsListedAmongTheAmendmentsNeverDropped) {
    JobRecord job = amendedJob();
    const size_t count = JobAmendments(job).size();
    // An unreadable replacement keeps its place in the list as Damaged, with the line's value as
    // New, so the count stays the same.
    replaceLine(job, amendmentLines(job)[1], "AMENDMENT=CHANGE|%ZZ");
    const std::vector<TAmendment> all = JobAmendments(job);
    ASSERT_EQ(all.size(), count);
    EXPECT_EQ(all[1].Kind, TAmendmentKind::Damaged);
    EXPECT_EQ(all[1].New, "CHANGE|%ZZ");
}

// ---- No amendment nobody made ----

TEST(JobSave, ADownloadRecordsItsOriginOnlyAndTheFirstValuesSavedAreTheEntry) {
    const JobRecord job = downloaded();
    EXPECT_TRUE(JobAmendments(job).empty());
    // The window stores the empty weights as 0: no value changed, nothing recorded.
    JobRecord same = saved(
        job,
        [](JobRecord& j) {
            j.SetJobValue("FINALWT", "0.000");
            j.SetJobValue("INITIALWT", "0.000");
        },
        kFirst);
    // Saving 0.000 over a blank weight added no amendment.
    EXPECT_TRUE(JobAmendments(same).empty());
    EXPECT_FALSE(CheckJobTrail(same).ChangedOutside);

    const JobRecord entered = saved(
        same,
        [](JobRecord& j) {
            // JOBCODE's old value J comes from the download. Its first saved value therefore
            // counts as an entry, as does FINALWT's, whose old value is the stored 0.000.
            j.SetJobValue("JOBCODE", "J7");
            j.SetJobValue("FINALWT", "12.345");
        },
        kSecond);
    EXPECT_EQ(
        JobAmendments(entered),
        (std::vector<TAmendment>{{TAmendmentKind::Entry, kSecond, "JOBCODE", "J", "J7"},
                                 {TAmendmentKind::Entry, kSecond, "FINALWT", "0.000", "12.345"}}));
    // None of the entries is counted by AmendmentSummary.
    EXPECT_EQ(AmendmentSummary(entered).Count, 0u);
    EXPECT_FALSE(CheckJobTrail(entered).ChangedOutside);
}

// A field, the form an older file stores it in, and a saved form meaning the same value.
struct SameValueCase {
    const char* name;
    const char* field;
    const char* stored;
    const char* saved;
};

class SameValueSave : public testing::TestWithParam<SameValueCase> {};

TEST_P(SameValueSave, AddsNothing) {
    const SameValueCase& c = GetParam();
    // An older file with no origin and no checksum.
    const JobRecord older =
        throughFile(JobRecord({"NAME=VRX", std::string(c.field) + "=" + c.stored}));
    const JobRecord after = saved(
        older, [&](JobRecord& j) { j.SetJobValue(c.field, c.saved); }, kFirst);
    EXPECT_TRUE(JobAmendments(after).empty());
    EXPECT_LT(after.FindJobKey("RECORDSHA256"), 0) << "an older file gains no trail";
}

// Trailing zeros dropped, a decimal comma, a blank, and surrounding spaces all equal the saved
// three-decimal form.
const SameValueCase kSameValueCases[] = {
    {"ShortWeight", "FINALWT", "12.3", "12.300"},
    {"CommaWeight", "INITIALWT", "12,300", "12.300"},
    {"BlankWeight", "FINALWT", "", "0.000"},
    {"SpacedWeight", "FINALWT", " 12.3 ", "12.300"},
};
INSTANTIATE_TEST_SUITE_P(StoredForms, SameValueSave, testing::ValuesIn(kSameValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With the trail stripped and a value changed by hand, the next save records no Entry. Instead it
// adds Outside lines for each value the trail no longer explains, stamped with the save's time and
// an empty login.
TEST(JobSave, HistoryRemovedAndAValueEditedIsNoFreshStart) {
    JobRecord job = amendedJob();
    const std::vector<size_t> lines = amendmentLines(job);
    // Deleting from the last index down keeps the earlier indices valid.
    for (size_t i = lines.size(); i-- > 0;)
        job.Delete(lines[i]);
    job.SetJobValue("FINALWT", "9.000");
    job = throughFile(job);
    // A save with no edits still records the outside changes it finds.
    const JobRecord after = saved(job, kNoEdit, kThird);
    const std::vector<TAmendment> all = JobAmendments(after);
    for (const TAmendment& a : all)
        EXPECT_NE(a.Kind, TAmendmentKind::Entry) << a.Field;
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0],
              (TAmendment{TAmendmentKind::Outside, {kThird.When, ""}, "SITENAME", "", "North"}));
    EXPECT_EQ(all[1],
              (TAmendment{TAmendmentKind::Outside, {kThird.When, ""}, "FINALWT", "", "9.000"}));
    EXPECT_FALSE(CheckJobTrail(after).ChangedOutside);
}

// ---- Merging a save with the file as it is now ----

// One job window: what it last read or wrote, and its record with the person's edits.
struct Window {
    JobRecord seen;
    JobRecord edited;
    // The fields MergeJobSave reported as changed outside the window at its last save.
    std::vector<std::string> toldOutside;

    void open(const JobRecord& file) {
        seen = file;
        edited = file;
    }
    void set(const char* field, const std::string& value) {
        SetOperatorFieldValue(edited, field, value);
    }
    void save(JobRecord& file, const TEditStamp& stamp) {
        // Merges what the window saw, what it holds now, and the file as it currently is.
        const TJobSave s = MergeJobSave(seen, edited, file, stamp, kFileTime);
        toldOutside = s.ChangedOutside;
        file = throughFile(s.Record);
        // The file just written becomes the new seen state, so the next save compares against it.
        open(file);
    }
};

// Every line of `earlier` is still in `later`: nothing of the trail lost.
void expectTrailKept(const JobRecord& earlier, const JobRecord& later) {
    // Only AMENDMENT lines are compared, each by exact text.
    for (const size_t at : amendmentLines(earlier))
        EXPECT_NE(std::find(later.Lines().begin(), later.Lines().end(), earlier.Line(at)),
                  later.Lines().end())
            << earlier.Line(at);
}

TEST(JobSaveMerge, TwoWindowsOnOneJobInEitherOrderLoseNothing) {
    // Each order starts from a fresh file.
    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A saves first" : "B saves first");
        JobRecord file = amendedJob();
        Window a, b;
        a.open(file);
        b.open(file);
        a.set("FINALWT", "12.600");
        b.set("INITIALWT", "11.000");
        Window& first = aFirst ? a : b;
        Window& second = aFirst ? b : a;
        first.save(file, kLaterAna);
        EXPECT_TRUE(first.toldOutside.empty());
        const JobRecord afterFirst = file;
        second.save(file, kLaterLuis);
        // The second saver is told exactly the field the first one changed.
        EXPECT_EQ(second.toldOutside, std::vector<std::string>{aFirst ? "FINALWT" : "INITIALWT"});
        EXPECT_EQ(file.GetJobValue("FINALWT"), "12.600");
        EXPECT_EQ(file.GetJobValue("INITIALWT"), "11.000");
        expectTrailKept(afterFirst, file);
        EXPECT_FALSE(CheckJobTrail(file).ChangedOutside);
        // A save with no edits in the window that saved first keeps the other's change too.
        first.save(file, kLaterEva);
        EXPECT_EQ(file.GetJobValue("FINALWT"), "12.600");
        EXPECT_EQ(file.GetJobValue("INITIALWT"), "11.000");
        EXPECT_FALSE(CheckJobTrail(file).ChangedOutside);
    }
}

TEST(JobSaveMerge, AFieldChangedOnBothSidesKeepsTheWindowsValueWithBothAmendmentsInOrder) {
    JobRecord file = amendedJob();
    Window window;
    window.open(file);
    window.set("FINALWT", "13.000");
    // A text editor meanwhile.
    file.SetJobValue("FINALWT", "14.000");
    file = throughFile(file);
    window.save(file, kLaterLuis);
    // The window's value wins over the text editor's.
    EXPECT_EQ(file.GetJobValue("FINALWT"), "13.000");
    const std::vector<TAmendment> all = JobAmendments(file);
    ASSERT_GE(all.size(), 2u);
    // Both amendments stand in order. The outside edit is stamped with the file time and an empty
    // login, and the window's change runs from the outside value.
    EXPECT_EQ(
        all[all.size() - 2],
        (TAmendment{TAmendmentKind::Outside, {kFileTime, ""}, "FINALWT", "12.500", "14.000"}));
    EXPECT_EQ(all.back(),
              (TAmendment{TAmendmentKind::Change, kLaterLuis, "FINALWT", "14.000", "13.000"}));
    EXPECT_EQ(window.toldOutside, std::vector<std::string>{"FINALWT"});
    EXPECT_FALSE(CheckJobTrail(file).ChangedOutside);
}

struct OutsideEditCase {
    const char* name;
    std::function<void(JobRecord&)> outside;
    const char* windowField;
    const char* windowValue;
    std::vector<std::pair<std::string, std::string>> expected; // field, value after the save
    // The fields the save should report as changed outside.
    std::vector<std::string> told;
};

class OutsideEdit : public testing::TestWithParam<OutsideEditCase> {};

// Besides the expected values, the save keeps every amendment already on disk, leaves the trail
// consistent, and writes a checksum that matches.
TEST_P(OutsideEdit, IsRecordedAndKeptUnderTheWindowsSave) {
    const OutsideEditCase& c = GetParam();
    JobRecord file = amendedJob();
    Window window;
    window.open(file);
    window.set(c.windowField, c.windowValue);
    c.outside(file);
    file = throughFile(file);
    const JobRecord onDisk = file;
    window.save(file, kLaterLuis);
    for (const auto& [field, value] : c.expected)
        EXPECT_EQ(OperatorFieldValue(file, field), value) << field;
    EXPECT_EQ(window.toldOutside, c.told);
    expectTrailKept(onDisk, file);
    EXPECT_FALSE(CheckJobTrail(file).ChangedOutside);
    EXPECT_EQ(JobChecksumState(file), TChecksumState::Matches);
}

// NOTES reads the NOTE lines joined by a line feed, so appending NOTE1 counts as an outside change
// to NOTES. A unit line such as M3A is reported under its own key. An outside value equal to the
// window's is still reported.
const OutsideEditCase kOutsideEditCases[] = {
    {"FinalWeightByHand",
     [](JobRecord& j) { j.SetJobValue("FINALWT", "12.900"); },
     "FILTERID",
     "F-1",
     {{"FINALWT", "12.900"}, {"FILTERID", "F-1"}},
     {"FINALWT"}},
    {"NotesByHand",
     [](JobRecord& j) { j.Append("NOTE1=added by hand"); },
     "SITENAME",
     "South",
     {{"NOTES", "from the unit\nadded by hand"}, {"SITENAME", "South"}},
     {"NOTES"}},
    {"UnitLineByHand",
     [](JobRecord& j) { j.SetJobValue("M3A", "0.500"); },
     "JOBCODE",
     "J9",
     {{"JOBCODE", "J9"}},
     {"M3A"}},
    {"AmendmentsRemovedByHand",
     [](JobRecord& j) {
         const std::vector<size_t> lines = amendmentLines(j);
         // Removing the last FINALWT change leaves 12.500 unexplained. The save must report it and
         // leave the trail explaining it again.
         j.Delete(lines.back());
     },
     "USER1",
     "u",
     {{"FINALWT", "12.500"}, {"USER1", "u"}},
     {"FINALWT"}},
    {"SameChangeOnBothSides",
     [](JobRecord& j) { j.SetJobValue("SITENAME", "East"); },
     "SITENAME",
     "East",
     {{"SITENAME", "East"}},
     {"SITENAME"}},
};
INSTANTIATE_TEST_SUITE_P(WhileOpen, OutsideEdit, testing::ValuesIn(kOutsideEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JobSaveMerge, ThreeSaversInEveryOrderLoseNoValueAndNoAmendment) {
    // Two windows and a text editor, each changing its own field, saved in every order.
    std::vector<int> order = {0, 1, 2};
    // std::next_permutation from the sorted start visits all six orders.
    do {
        JobRecord file = amendedJob();
        Window a, b;
        a.open(file);
        b.open(file);
        a.set("FILTERID", "FA");
        b.set("STATIONCODE", "SB");
        std::vector<JobRecord> versions;
        for (const int saver : order) {
            if (saver == 0)
                a.save(file, kLaterAna);
            else if (saver == 1)
                b.save(file, kLaterLuis);
            else
                file = throughFile([&] {
                    JobRecord edited = file;
                    edited.SetJobValue("USER2", "by hand");
                    return edited;
                }());
            // Each version is kept so that no later save may drop an amendment it held.
            versions.push_back(file);
        }
        EXPECT_EQ(file.GetJobValue("FILTERID"), "FA");
        EXPECT_EQ(file.GetJobValue("STATIONCODE"), "SB");
        EXPECT_EQ(file.GetJobValue("USER2"), "by hand");
        for (const JobRecord& version : versions)
            expectTrailKept(version, file);
        // The editor's change is explained once a window saved after it.
        EXPECT_EQ(CheckJobTrail(file).ChangedOutside, order.back() == 2);
    } while (std::next_permutation(order.begin(), order.end()));
}
} // namespace
