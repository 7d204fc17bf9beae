/*
 * Tests how a job record becomes a library row and how rows are filtered, sorted and kept by the
 * library's models. LibraryRowOfRecord turns a JobRecord, its file path and a TLibraryContext into
 * a TLibraryRow, which holds shown texts per column beside parsed values (dates, weights,
 * concentrations, flow deviation). CompareLibraryRows orders two rows by one column, and
 * TLibraryMatcher decides from a TLibraryFilter whether a row is kept. TLibraryModel holds rows
 * keyed by file path, and TLibraryFilterModel, once given that model with SetLibrary, filters and
 * sorts it for views and must follow every add, change, batch and removal.
 */
#include "LibraryRow.h"
#include "Concentration.h"
#include "JobHistory.h"
#include "LibraryModel.h"

#include <gtest/gtest.h>

namespace {
JobRecord recordOf(std::vector<std::string> lines) {
    return JobRecord(std::move(lines));
}

const std::vector<std::string> kWeighed = {"MODEL=VELAXT",
                                           "SN=1234",
                                           "DOWNLOADED=2009 21 JAN  18:15:54",
                                           "M3A=24.000",
                                           "M3S=22.500",
                                           "QSET=16.7",
                                           "FLOWAVG=14.3",
                                           "STARTDATE=09-21-JAN",
                                           "STARTTIME=14:24:18",
                                           "SITENAME=Estaci\xF3n Jos\xE9 Mar\xED"
                                           "a",
                                           "FINALWT=151,250",
                                           "INITIALWT=150.000"};

// Every row made here lies under the data folder "/data", so its File column reads "sub/J1.VLA";
// the separator is the decimal separator the row writes its figures with.
TLibraryRow rowOf(std::vector<std::string> lines, std::string separator = ".") {
    TLibraryContext context;
    context.DataFolder = "/data";
    context.Separator = std::move(separator);
    return LibraryRowOfRecord(recordOf(std::move(lines)), "/data/sub/J1.VLA", context);
}
} // namespace

// The library's figures must match the job window's: the test runs ComputeConcentrations on the
// same record, with the weights read as numbers, and compares texts.
TEST(LibraryRow, ValuesComeFromTheRecordAndTheJobWindowsArithmetic) {
    const TLibraryRow row = rowOf(kWeighed);
    const TConcentrations c =
        ComputeConcentrations(recordOf(kWeighed), 151.25, 150.0, ".", MissingM3S::ShowNA);
    EXPECT_EQ(row.Text(TLibraryColumn::File), "sub/J1.VLA");
    EXPECT_EQ(row.Text(TLibraryColumn::SiteName), QString::fromUtf8("Estación José María"));
    // The start date and the start time are joined by one space into one column.
    EXPECT_EQ(row.Text(TLibraryColumn::StartDate), "09-21-JAN 14:24:18");
    // The final weight is written again with the context's separator and three decimals, not
    // copied from the record.
    EXPECT_EQ(row.Text(TLibraryColumn::FinalWt), "151.250");
    EXPECT_EQ(row.Text(TLibraryColumn::DeltaWt).toStdString(), c.DeltaWt);
    EXPECT_EQ(row.Text(TLibraryColumn::ActConc).toStdString(), c.ActConc);
    EXPECT_EQ(row.Text(TLibraryColumn::StdConc).toStdString(), c.StdConc);
    // The expected text starts with a minus sign character, not an ASCII hyphen.
    EXPECT_EQ(row.Text(TLibraryColumn::FlowVsSet), QString::fromUtf8("−14.4 %"));
    // LibraryCellText appends the given words after a comma only where the flow is outside
    // tolerance.
    EXPECT_EQ(LibraryCellText(row, TLibraryColumn::FlowVsSet, "outside tolerance"),
              QString::fromUtf8("−14.4 %, outside tolerance"));
    // The unit writes start dates as two-digit year, day, then month name: "09-21-JAN" is 21
    // January 2009.
    EXPECT_EQ(row.StartDate, QDate(2009, 1, 21));
    EXPECT_EQ(row.StartTime, QTime(14, 24, 18));
    ASSERT_TRUE(row.StdConc.has_value());
    // The weight difference 151.25 − 150.0 = 1.25, times 1000, over M3S 22.5 gives about 55.56.
    EXPECT_NEAR(*row.StdConc, 1250.0 / 22.5, 0.001);
    EXPECT_TRUE(row.WeightsPresent);
    EXPECT_TRUE(row.FlowOutsideTolerance);
    EXPECT_EQ(row.Serial(), "1234");
}

// The separator changes only the written texts; the parsed DeltaWt stays 1.25.
TEST(LibraryRow, DecimalCommaLocaleWritesItsSeparator) {
    const TLibraryRow row = rowOf(kWeighed, ",");
    EXPECT_EQ(row.Text(TLibraryColumn::FinalWt), "151,250");
    EXPECT_EQ(row.Text(TLibraryColumn::DeltaWt), "1,250");
    ASSERT_TRUE(row.DeltaWt.has_value());
    EXPECT_DOUBLE_EQ(*row.DeltaWt, 1.25);
}

// Weights count as present only when both parse as numbers and the initial weight is not zero; an
// empty value or one that is no number counts as missing.
TEST(LibraryRow, AWeightMissingOrZeroAwaitsWeighing) {
    const struct {
        const char* name;
        std::vector<std::string> weights;
        bool present;
    } cases[] = {{"both", {"FINALWT=1.5", "INITIALWT=1.0"}, true},
                 {"final missing", {"INITIALWT=1.0"}, false},
                 {"final empty", {"FINALWT=", "INITIALWT=1.0"}, false},
                 {"initial zero", {"FINALWT=1.5", "INITIALWT=0.000"}, false},
                 {"final no number", {"FINALWT=abc", "INITIALWT=1.0"}, false}};
    for (const auto& c : cases) {
        const TLibraryRow row = rowOf(c.weights);
        EXPECT_EQ(row.WeightsPresent, c.present) << c.name;
    }
    // With M3A but no M3S the standard concentration shows "N/A", as MissingM3S::ShowNA gives in
    // the job window.
    EXPECT_EQ(rowOf({"M3A=24", "FINALWT=1.5", "INITIALWT=1.0"}).Text(TLibraryColumn::StdConc),
              "N/A");
    // Without QSET and FLOWAVG there is no deviation to compute, so it stays empty instead of
    // zero.
    EXPECT_FALSE(rowOf({"M3A=24"}).FlowDeviationPercent.has_value());
}

// A job still awaiting a weight has no concentration to list: the library leaves the three
// figures blank (they are no numbers to sort or draw), where the job window keeps its figures.
TEST(LibraryRow, ConcentrationsBlankWhileAWeightIsAwaited) {
    const struct {
        const char* name;
        std::vector<std::string> weights;
    } cases[] = {{"final missing", {"INITIALWT=115912.698"}},
                 {"final empty", {"FINALWT=", "INITIALWT=150.000"}},
                 {"initial zero", {"FINALWT=151.5", "INITIALWT=0.000"}},
                 {"both missing", {}}};
    // Each case adds its weight lines to the same volumes, so only the weights decide whether
    // figures are shown.
    for (const auto& c : cases) {
        std::vector<std::string> lines = {"M3A=24.000", "M3S=22.500"};
        lines.insert(lines.end(), c.weights.begin(), c.weights.end());
        const TLibraryRow row = rowOf(lines);
        for (const TLibraryColumn column :
             {TLibraryColumn::DeltaWt, TLibraryColumn::ActConc, TLibraryColumn::StdConc})
            EXPECT_EQ(row.Text(column), "") << c.name << " " << LibraryColumnInfo(column).Key;
        // The parsed values are empty as well, so sorting and charts see no number.
        EXPECT_FALSE(row.DeltaWt || row.ActConc || row.StdConc) << c.name;
        // The job window's arithmetic still gives its figures for the same record.
        const TConcentrations window =
            ComputeConcentrations(recordOf(lines), 0.0, 150.0, ".", MissingM3S::ShowNA);
        EXPECT_FALSE(window.StdConc.empty());
    }
}

// Dates must be exactly YY-DD-MON; the month name is read without regard to case, an impossible
// day such as 31 February gives an invalid date, and slashes or a four-digit year are refused.
TEST(LibraryRow, UnitDatesRead) {
    const struct {
        const char* text;
        QDate date;
    } starts[] = {{"09-21-JAN", QDate(2009, 1, 21)},
                  {"10-01-dec", QDate(2010, 12, 1)},
                  {"09-31-FEB", QDate()},
                  {"01/21/09", QDate()},
                  {"2009-21-JAN", QDate()},
                  {"", QDate()}};
    for (const auto& s : starts)
        EXPECT_EQ(ParseUnitStartDate(s.text), s.date) << s.text;
    // A time stamp of year, day, month and time (two spaces before the time) becomes seconds: the
    // Julian day times 86400 plus the seconds of the day, 18·3600 + 15·60 + 54.
    EXPECT_EQ(ParseUnitTimeStamp("2009 21 JAN  18:15:54"),
              QDate(2009, 1, 21).toJulianDay() * 86400 + 18 * 3600 + 15 * 60 + 54);
    // An unknown month or a time that is not all digits gives no value at all.
    EXPECT_FALSE(ParseUnitTimeStamp("2009 21 XYZ  18:15:54").has_value());
    EXPECT_FALSE(ParseUnitTimeStamp("2009 21 JAN  18:15:5x").has_value());
}

// Times must be HH:MM:SS with two digits each and in range; surrounding spaces are dropped, but
// one-digit hours, 24 hours, 60 minutes, a missing seconds field or another separator give an
// invalid time.
TEST(LibraryRow, StartTimesReadAsTheUnitWritesThem) {
    const struct {
        const char* text;
        QTime time;
    } cases[] = {{"14:24:18", QTime(14, 24, 18)},
                 {" 00:00:00 ", QTime(0, 0, 0)},
                 {"23:59:59", QTime(23, 59, 59)},
                 {"1:00:00", QTime()},
                 {"24:00:00", QTime()},
                 {"12:60:00", QTime()},
                 {"12:00", QTime()},
                 {"12-00-00", QTime()},
                 {"1a:00:00", QTime()},
                 {"", QTime()}};
    for (const auto& c : cases)
        EXPECT_EQ(rowOf({std::string("STARTTIME=") + c.text}).StartTime, c.time) << c.text;
}

// The File column is relative to the data folder only when the file lies inside it: the path is
// first normalised, "/database" is not under "/data", and an empty folder or a file elsewhere
// shows the full path.
TEST(LibraryRow, FileNamedRelativeToTheDataFolder) {
    const struct {
        const char* folder;
        const char* file;
        const char* shown;
    } cases[] = {{"/data", "/data/sub/J1.VLA", "sub/J1.VLA"},
                 {"/data/", "/data/J1.VLA", "J1.VLA"},
                 {"/data", "/data/./sub/../J1.VLA", "J1.VLA"},
                 {"/data", "/database/J1.VLA", "/database/J1.VLA"},
                 {"/data", "/other/J1.VLA", "/other/J1.VLA"},
                 {"", "/data/J1.VLA", "/data/J1.VLA"}};
    for (const auto& c : cases) {
        TLibraryContext context;
        context.DataFolder = c.folder;
        EXPECT_EQ(LibraryRowOfRecord(JobRecord({"SN=1"}), c.file, context)
                      .Text(TLibraryColumn::File)
                      .toStdString(),
                  c.shown)
            << c.folder << " " << c.file;
    }
}

// Final weight 9.5 sorts before 10.25 as numbers; 2 January 2010 after 30 December 2009 as dates;
// a row without a weight before any row with one.
TEST(LibraryRow, SortsNumbersAsNumbersAndDatesAsDates) {
    const TLibraryRow nine = rowOf({"FINALWT=9.5", "STARTDATE=10-02-JAN", "SITENAME=b"});
    const TLibraryRow ten = rowOf({"FINALWT=10.25", "STARTDATE=09-30-DEC", "SITENAME=A"});
    const TLibraryRow none = rowOf({"SITENAME=c"});
    EXPECT_LT(CompareLibraryRows(nine, ten, TLibraryColumn::FinalWt), 0);
    EXPECT_GT(CompareLibraryRows(nine, ten, TLibraryColumn::StartDate), 0);
    EXPECT_LT(CompareLibraryRows(none, nine, TLibraryColumn::FinalWt), 0);
    // As texts "b" sorts after "A".
    EXPECT_GT(CompareLibraryRows(nine, ten, TLibraryColumn::SiteName), 0);
}

// Every space-separated word of the search must be found after folding, each in some column: "josé
// z" fails on its second word. "VELAXT1234" fails because the model and the serial are separate
// cells. An empty or blank search keeps every row.
TEST(LibraryFilter, SearchIgnoresCaseAndAccents) {
    const TLibraryRow row = rowOf(kWeighed);
    const struct {
        const char* search;
        bool kept;
    } cases[] = {{"jose", true},   {"JOSÉ maría", true}, {"estacion", true},
                 {"sub/j1", true}, {"1234", true},       {"josé z", false},
                 {"", true},       {"  ", true},         {"VELAXT1234", false}};
    for (const auto& c : cases) {
        TLibraryFilter filter;
        filter.Search = QString::fromUtf8(c.search);
        EXPECT_EQ(TLibraryMatcher(filter).Matches(row), c.kept) << c.search;
    }
}

// A filter lists the search, then the awaiting-weights quick filter, the flow-outside quick
// filter, the first day and the last day. Quick filters combine by AND; the date bounds are
// inclusive, and any bound drops a row without a start date.
TEST(LibraryFilter, QuickFiltersAndDateRangeCombine) {
    const TLibraryRow outsideWeighed = rowOf(kWeighed);
    // No weights, so it awaits weighing; its flow equals its set point, so it is within tolerance.
    const TLibraryRow awaiting = rowOf({"STARTDATE=09-05-MAR", "QSET=16.7", "FLOWAVG=16.7"});
    // No weights and flow 10 against 16.7, so it passes both quick filters but has no date.
    const TLibraryRow undated = rowOf({"QSET=16.7", "FLOWAVG=10"});
    const struct {
        const char* name;
        TLibraryFilter filter;
        bool outsideWeighedKept, awaitingKept, undatedKept;
    } cases[] = {
        {"none", {}, true, true, true},
        {"awaiting", {"", true, false, {}, {}}, false, true, true},
        {"flow outside", {"", false, true, {}, {}}, true, false, true},
        {"both quick filters", {"", true, true, {}, {}}, false, false, true},
        {"from February", {"", false, false, QDate(2009, 2, 1), {}}, false, true, false},
        {"to the day", {"", false, false, {}, QDate(2009, 1, 21)}, true, false, false},
        {"awaiting in range",
         {"", true, false, QDate(2009, 3, 5), QDate(2009, 3, 5)},
         false,
         true,
         false},
        {"flow outside and search", {"jose", false, true, {}, {}}, true, false, false},
    };
    for (const auto& c : cases) {
        const TLibraryMatcher matcher(c.filter);
        EXPECT_EQ(matcher.Matches(outsideWeighed), c.outsideWeighedKept) << c.name;
        EXPECT_EQ(matcher.Matches(awaiting), c.awaitingKept) << c.name;
        EXPECT_EQ(matcher.Matches(undated), c.undatedKept) << c.name;
    }
}

// SetRow replaces a row of a known file where it stands and appends a row of a new file;
// RemoveFile moves later rows up, so "c.VLA" goes from index 2 to 1.
TEST(LibraryModel, RowsReplacedAndRemovedByFile) {
    TLibraryModel model;
    TLibraryContext context;
    context.DataFolder = "/d";
    const auto row = [&context](const char* file, const char* site) {
        return LibraryRowOfRecord(JobRecord({std::string("SITENAME=") + site}), file, context);
    };
    model.AddRows({row("/d/a.VLA", "one"), row("/d/b.VLA", "two"), row("/d/c.VLA", "three")});
    model.SetRow(row("/d/b.VLA", "tres"));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.Row(1).Site(), "tres");
    model.RemoveFile("/d/a.VLA");
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.RowOfFile("/d/c.VLA"), 1);
    model.SetRow(row("/d/a.VLA", "back"));
    EXPECT_EQ(model.RowOfFile("/d/a.VLA"), 2);

    TLibraryFilterModel filtered;
    filtered.SetLibrary(&model);
    // Sorted by site, "back" comes first; the search "T" then keeps only sites holding a t, in the
    // same sorted order.
    filtered.sort(static_cast<int>(TLibraryColumn::SiteName));
    ASSERT_EQ(filtered.rowCount(), 3);
    EXPECT_EQ(filtered.RowAt(0).Site(), "back");
    filtered.SetFilter({"T", false, false, {}, {}});
    ASSERT_EQ(filtered.rowCount(), 2);
    EXPECT_EQ(filtered.RowAt(0).Site(), "three");
    EXPECT_EQ(filtered.RowAt(1).Site(), "tres");
}

// Rows arriving in batches (as a scan hands them over), a row changed and a row removed keep
// the sorted table in the order a full sort gives, for texts, numbers and dates, with dynamic
// sorting on and once it is turned on after the rows came.
TEST(LibraryModel, SortedOrderFollowsRowsThatComeChangeAndGo) {
    TLibraryContext context;
    context.DataFolder = "/d";
    // Rows with repeated sites, some final weights empty (n divisible by 5) and start dates from
    // 10 to 16 January 2009, so every sorted column has ties.
    const auto row = [&context](int n) {
        const std::vector<std::string> lines = {
            "SITENAME=" + std::string(n % 3 == 0 ? "b" : "A") + std::to_string(n % 4),
            n % 5 == 0 ? "FINALWT=" : "FINALWT=" + std::to_string(n % 6) + ".5",
            "STARTDATE=09-" + std::to_string(10 + n % 7) + "-JAN"};
        return LibraryRowOfRecord(JobRecord(lines), QString("/d/%1.VLA").arg(n), context);
    };
    // The order a full sort gives: a stable sort of the model's rows, so ties keep model order,
    // which the filter model must match.
    const auto expected = [](const TLibraryModel& model, TLibraryColumn column) {
        std::vector<int> order(static_cast<size_t>(model.rowCount()));
        for (int r = 0; r < model.rowCount(); ++r)
            order[static_cast<size_t>(r)] = r;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return CompareLibraryRows(model.Row(a), model.Row(b), column) < 0;
        });
        QStringList files;
        for (int r : order)
            files << model.Row(r).FilePath;
        return files.join(' ').toStdString();
    };
    const auto shown = [](const TLibraryFilterModel& filtered) {
        QStringList files;
        for (int r = 0; r < filtered.rowCount(); ++r)
            files << filtered.RowAt(r).FilePath;
        return files.join(' ').toStdString();
    };
    for (const TLibraryColumn column :
         {TLibraryColumn::SiteName, TLibraryColumn::FinalWt, TLibraryColumn::StartDate}) {
        for (const bool dynamic : {false, true}) {
            SCOPED_TRACE(LibraryColumnName(column).toStdString() + (dynamic ? " dynamic" : ""));
            TLibraryModel model;
            TLibraryFilterModel filtered;
            filtered.SetLibrary(&model);
            filtered.setDynamicSortFilter(dynamic);
            filtered.sort(static_cast<int>(column));
            for (int batch = 0; batch < 4; ++batch) {
                QList<TLibraryRow> rows;
                // Taking n·7 mod 40 in four interleaved batches gives every number from 0 to 39
                // exactly once, because 7 and 40 share no factor, and in a scrambled order.
                for (int n = batch; n < 40; n += 4)
                    rows << row(n * 7 % 40);
                model.AddRows(rows);
                // Without dynamic sorting (while a folder is read) rows come in at the end.
                if (dynamic) {
                    EXPECT_EQ(shown(filtered), expected(model, column)) << "batch " << batch;
                }
            }
            // Turning dynamic sorting on after all rows came must resort the rows that came
            // unsorted.
            filtered.setDynamicSortFilter(true);
            EXPECT_EQ(shown(filtered), expected(model, column)) << "all read";
            // Row 13's values under file 0's path, so SetRow changes an existing row's sort keys.
            TLibraryRow changed = row(13);
            changed.FilePath = "/d/0.VLA";
            model.SetRow(changed);
            EXPECT_EQ(shown(filtered), expected(model, column)) << "after a change";
            model.RemoveFile("/d/7.VLA");
            ASSERT_EQ(filtered.rowCount(), 39);
            EXPECT_EQ(shown(filtered), expected(model, column)) << "after a removal";
            // "a1" keeps only sites "A1": no "b" site and no file path holds those letters
            // together.
            filtered.SetFilter({"a1", false, false, {}, {}});
            EXPECT_GT(filtered.rowCount(), 0);
            QStringList kept;
            for (const QString& file : QString::fromStdString(expected(model, column)).split(' '))
                if (model.Row(model.RowOfFile(file)).Site() == "A1")
                    kept << file;
            EXPECT_EQ(shown(filtered), kept.join(' ').toStdString()) << "filtered";
            // The rows handed to other threads are those shown, in the same order.
            QStringList handed;
            // SharedRows gives the displayed rows as shared pointers, in the displayed order.
            for (const auto& shared : filtered.SharedRows())
                handed << shared->FilePath;
            EXPECT_EQ(handed.join(' ').toStdString(), shown(filtered));
        }
    }
}

// The search matches every column as the table shows it: the flow column's outside-tolerance
// words too, in the reader's language.
TEST(LibraryFilter, SearchMatchesTheFlowColumnAsShown) {
    const TLibraryRow outside = rowOf(kWeighed);
    std::vector<std::string> within = kWeighed;
    // Setting FLOWAVG equal to QSET puts that row's flow within tolerance, so no words are
    // appended to its cell.
    within[6] = "FLOWAVG=16.7";
    const TLibraryRow inside = rowOf(within);
    ASSERT_TRUE(outside.FlowOutsideTolerance);
    ASSERT_FALSE(inside.FlowOutsideTolerance);
    const struct {
        const char* search;
        const char* words;
        bool outsideKept;
    } cases[] = {
        {"outside", "outside tolerance", true},      {"OUTSIDE TOL", "outside tolerance", true},
        {"4 %, outside", "outside tolerance", true}, {"fuera de", "fuera de tolerancia", true},
        {"outside", "fuera de tolerancia", false},   {"tolerance x", "outside tolerance", false}};
    for (const auto& c : cases) {
        // The words given to the matcher are those appended to the flow cell, so the search sees
        // "−14.4 %, outside tolerance" and may match across the comma, in the caption language
        // only.
        const TLibraryMatcher matcher({c.search, false, false, {}, {}}, QString::fromUtf8(c.words));
        EXPECT_EQ(matcher.Matches(outside), c.outsideKept) << c.search << " / " << c.words;
        EXPECT_FALSE(matcher.Matches(inside)) << c.search << " / " << c.words;
    }
}

// Folding lowercases and drops accents but keeps ß as it is, lowercases Greek, keeps tabs and
// lowercases a character outside the Basic Multilingual Plane, which a QString holds as a
// surrogate pair.
TEST(LibraryFilter, FoldingDropsCaseAndAccentsOnly) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {{"José MARÍA", "jose maria"},  {"ÅNGSTRÖM Ñu", "angstrom nu"}, {"ǖ", "u"},
                 {"Straße", "straße"},          {"Ωtrabajo", "ωtrabajo"},       {"a\tB", "a\tb"},
                 {"\U00010400x", "\U00010428x"}};
    for (const auto& c : cases)
        EXPECT_EQ(FoldForSearch(QString::fromUtf8(c.text)), c.folded) << c.text;
}

// The edit record's figures as the CSV export gives them: how many amendments, and when the
// last one was made; the count sorts as a number.
TEST(LibraryRow, AmendmentsCountedWithTheLastOnesTime) {
    // A record never saved with changes has count 0 and no time.
    const TLibraryRow untouched = rowOf(kWeighed);
    EXPECT_EQ(untouched.Text(TLibraryColumn::Amendments), "0");
    EXPECT_EQ(untouched.Text(TLibraryColumn::LastAmended), "");

    JobRecord amended = recordOf(kWeighed);
    JobRecord saved = amended;
    amended.SetJobValue("FINALWT", "151.300");
    amended.SetJobValue("SITENAME", "Otra");
    // The first save changes two values and the second one, giving 3: the count is of values
    // changed, not of saves, and the time is that of the latest save.
    RecordJobSave(amended, saved, {"2026-12-13T06:01:02+01:00", "ana"});
    saved = amended;
    amended.SetJobValue("INITIALWT", "150.010");
    RecordJobSave(amended, saved, {"2026-12-14T07:00:00+01:00", "luis"});
    TLibraryContext context;
    const TLibraryRow row = LibraryRowOfRecord(amended, "/data/J2.VLA", context);
    EXPECT_EQ(row.Text(TLibraryColumn::Amendments), "3");
    EXPECT_EQ(row.Text(TLibraryColumn::LastAmended), "2026-12-14T07:00:00+01:00");
    EXPECT_LT(CompareLibraryRows(untouched, row, TLibraryColumn::Amendments), 0);

    // Only the count and its text are altered, and the comparison must read the number.
    TLibraryRow many = row;
    many.AmendmentCount = 10;
    many.Texts[size_t(TLibraryColumn::Amendments)] = "10";
    EXPECT_LT(CompareLibraryRows(row, many, TLibraryColumn::Amendments),
              0); // 3 < 10, not "10" < "3"
}

namespace {
// Job n at a site; its final weight n % 13 + 0.5 unless given.
TLibraryRow siteRow(int n, const QString& site, int finalWeight = -1) {
    // The file number is padded to four digits, so path order follows number order; the site goes
    // through Latin-1, so it must hold only Latin-1 characters.
    TLibraryContext context;
    context.DataFolder = "/d";
    const int weight = finalWeight >= 0 ? finalWeight : n % 13;
    return LibraryRowOfRecord(
        JobRecord({"SITENAME=" + site.toLatin1().toStdString(),
                   "FINALWT=" + std::to_string(weight) + ".5", "INITIALWT=1"}),
        QString("/d/%1.VLA").arg(n, 4, 10, QChar('0')), context);
}

QStringList filesShown(const TLibraryFilterModel& filtered) {
    QStringList files;
    for (int r = 0; r < filtered.rowCount(); ++r)
        files << filtered.RowAt(r).FilePath;
    return files;
}

// The expected order breaks ties by file path in ascending order for both sort orders; only the
// column comparison is reversed.
QStringList filesSorted(const TLibraryModel& model, TLibraryColumn column, Qt::SortOrder order) {
    std::vector<const TLibraryRow*> rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows.push_back(&model.Row(r));
    std::sort(rows.begin(), rows.end(), [&](const TLibraryRow* a, const TLibraryRow* b) {
        const int c = CompareLibraryRows(*a, *b, column);
        if (c != 0)
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        return a->FilePath < b->FilePath;
    });
    QStringList files;
    for (const TLibraryRow* row : rows)
        files << row->FilePath;
    return files;
}
} // namespace

// A batch of rows that came, changed and went is put in the table's order at once, the views
// told once; the rows a view keeps (current, chosen) follow their files, and those of files
// gone are dropped.
TEST(LibraryModel, ABatchOfChangesIsPlacedInOnePass) {
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(order == Qt::AscendingOrder ? "ascending" : "descending");
        TLibraryModel model;
        TLibraryFilterModel filtered;
        filtered.SetLibrary(&model);
        filtered.sort(int(TLibraryColumn::FinalWt), order);
        QList<TLibraryRow> rows;
        for (int n = 0; n < 200; ++n)
            rows << siteRow(n, QString("S%1").arg(n % 7));
        model.AddRows(rows);
        EXPECT_EQ(filesShown(filtered), filesSorted(model, TLibraryColumn::FinalWt, order));

        // A persistent index in column 3 of the middle row must follow its file through the batch,
        // and keptFile must not be among the files removed.
        const QPersistentModelIndex kept = filtered.index(filtered.rowCount() / 2, 3);
        const QString keptFile = filtered.RowAt(kept.row()).FilePath;
        ASSERT_NE(keptFile, "/d/0003.VLA");
        const QPersistentModelIndex dropped =
            filtered.mapFromSource(model.index(model.RowOfFile("/d/0003.VLA"), 0));
        ASSERT_TRUE(dropped.isValid());
        int layouts = 0, inserts = 0, removes = 0;
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, &model, [&] { ++layouts; });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model, [&] { ++inserts; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model, [&] { ++removes; });

        QList<TLibraryRow> batch;
        QStringList gone;
        for (int n = 200; n < 260; ++n)
            batch << siteRow(n, "New");
        // Every third file, from 0 to 198, goes, except the one the kept index shows.
        for (int n = 0; n < 200; n += 3)
            if (QString("/d/%1.VLA").arg(n, 4, 10, QChar('0')) != keptFile)
                gone << QString("/d/%1.VLA").arg(n, 4, 10, QChar('0'));
        // The changed files are 2, 11, 20, … 182, each leaving 2 when divided by 3, so none is
        // among those removed; each gets a new weight, (n·7) mod 17.
        for (int n = 1; n < 190; n += 9)
            batch << siteRow(n + 1, "Changed", (n * 7) % 17); // a file kept, weighed again
        model.ApplyChanges(batch, gone);

        // A batch of additions, changes and removals must reach the views as one layout change
        // with no row insertions or removals.
        EXPECT_EQ(layouts, 1);
        EXPECT_EQ(inserts + removes, 0);
        // The 60 new rows are added; the gone ones, 67 files from 0 to 198 less the kept one if it
        // is among them, are removed.
        EXPECT_EQ(model.rowCount(), 200 + 60 - int(gone.size()));
        EXPECT_EQ(filesShown(filtered), filesSorted(model, TLibraryColumn::FinalWt, order));
        for (int r = 0; r < model.rowCount(); ++r)
            EXPECT_EQ(model.RowOfFile(model.Row(r).FilePath), r);
        for (const QString& file : gone)
            EXPECT_EQ(model.RowOfFile(file), -1);
        ASSERT_TRUE(kept.isValid());
        EXPECT_EQ(filtered.RowAt(kept.row()).FilePath, keptFile);
        EXPECT_EQ(kept.column(), 3);
        EXPECT_FALSE(dropped.isValid());
    }
}

// The captions changing (the language switched) and then a row changing on disk: the row is
// placed by the column sorted by, never by a column that is not there.
TEST(LibraryModel, ARowChangedAfterALanguageSwitchIsPlacedByTheSortedColumn) {
    // The switch changes captions only; a row changed afterwards must still be placed by the
    // sorted site column.
    TLibraryModel model;
    TLibraryFilterModel filtered;
    filtered.SetLibrary(&model);
    filtered.sort(int(TLibraryColumn::SiteName));
    model.AddRows(
        {siteRow(1, "Alba"), siteRow(2, "Cerro"), siteRow(3, "Dunas"), siteRow(4, "Bahía")});
    QStringList spanish;
    for (const TLibraryColumnInfo& column : kLibraryColumns)
        spanish << QString::fromUtf8(column.Spanish);
    // Captions are given in column order, with the flow words that go with them.
    model.SetCaptions(spanish, "fuera de tolerancia");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Archivo");
    model.SetRow(siteRow(1, "Zarza"));
    model.SetRow(siteRow(3, "Abedul"));
    QStringList sites;
    for (int r = 0; r < filtered.rowCount(); ++r)
        sites << filtered.RowAt(r).Site();
    EXPECT_EQ(sites, (QStringList{"Abedul", QString::fromUtf8("Bahía"), "Cerro", "Zarza"}));
}
