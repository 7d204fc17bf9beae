/*
 * Tests TCalibrationRows and its free helpers, the model behind the calibration grid. The grid has
 * one row per parameter, each holding the unit's current value, a typed new value and an update
 * mark. The cases cover comparing a new value with the current one, choosing an editor from the
 * current value, and converting typed values into what the unit is sent. They also cover how rows
 * react to the unit's listing (ApplyShowValues) and to parameter-set files, and which SetCommands
 * they yield. The separator argument is the decimal separator typed values may use.
 */
#include "CalibrationRows.h"

#include <gtest/gtest.h>

namespace {
// One comparison: the typed value, the row's current value, the decimal separator, and whether the
// row should be marked.
struct CompareCase {
    const char* label;
    const char* newValue;
    const char* current;
    const char* separator;
    bool marked;
};

void PrintTo(const CompareCase& c, std::ostream* out) {
    *out << c.label;
}

// A grid as the unit's listing fills it: FlowCal=1.000, ChgTime=12:30, BatteryType=0.
TCalibrationRows unitRows(const std::string& separator = ".") {
    // The separator given here is the one SetNewValue's text is later converted from when files
    // and commands are built.
    TCalibrationRows rows(separator);
    rows.AddParamRow("FlowCal", "1.000");
    rows.AddParamRow("ChgTime", "12:30");
    rows.AddParamRow("BatteryType", "0");
    return rows;
}

// Each row's update mark in row order, so one comparison checks every row at once.
std::vector<bool> marks(const TCalibrationRows& rows) {
    std::vector<bool> marked;
    for (const TCalRow& row : rows.Rows())
        marked.push_back(row.Update);
    return marked;
}
} // namespace

class RowComparison : public testing::TestWithParam<CompareCase> {};

TEST_P(RowComparison, MarksTheRowWhenTheNewValueDiffers) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(RowNeedsUpdate(c.newValue, c.current, c.separator), c.marked);
}

// Numbers compare by value, accepting a point or the given separator as the decimal mark, so
// "+1e3" equals "1000". Other text compares exactly apart from surrounding blanks. An empty or
// blank new value never marks a row. Any value against an empty current value does.
INSTANTIATE_TEST_SUITE_P(
    Values, RowComparison,
    testing::Values(CompareCase{"same number written shorter", "1", "1.000", ".", false},
                    CompareCase{"other number", "1.01", "1.000", ".", true},
                    CompareCase{"decimal comma, point locale", "1,000", "1.000", ".", false},
                    CompareCase{"decimal comma, comma locale", "1,000", "1.000", ",", false},
                    CompareCase{"other number with a comma", "1,02", "1.000", ",", true},
                    CompareCase{"blanks around a number", " 1.0 ", "1", ".", false},
                    CompareCase{"sign and exponent", "+1e3", "1000", ".", false},
                    CompareCase{"time changed", "12:31", "12:30", ".", true},
                    CompareCase{"time unchanged", "12:30", "12:30", ".", false},
                    CompareCase{"letter case counts", "abc", "ABC", ".", true},
                    CompareCase{"text with blanks around", " ABC ", "ABC", ".", false},
                    CompareCase{"erased value", "", "1.000", ".", false},
                    CompareCase{"only blanks", "   ", "ABC", ".", false},
                    CompareCase{"number against text", "1.0", "abc", ".", true},
                    CompareCase{"value for an empty current value", "5", "", ".", true}));

struct EditorCase {
    const char* current;
    TValueEditor editor;
};

class EditorChoice : public testing::TestWithParam<EditorCase> {};

TEST_P(EditorChoice, FollowsTheCurrentValue) {
    EXPECT_EQ(EditorForValue(GetParam().current), GetParam().editor) << GetParam().current;
}

// A point anywhere makes the value Decimal, even "1.2:3". A comma does not, so "1,5" is Text.
// Digits with an optional sign, and the empty value, get WholeNumber.
INSTANTIATE_TEST_SUITE_P(Values, EditorChoice,
                         testing::Values(EditorCase{"1.000", TValueEditor::Decimal},
                                         EditorCase{"12:30", TValueEditor::Text},
                                         EditorCase{"1.2:3", TValueEditor::Decimal},
                                         EditorCase{"600", TValueEditor::WholeNumber},
                                         EditorCase{"-5", TValueEditor::WholeNumber},
                                         EditorCase{"", TValueEditor::WholeNumber},
                                         EditorCase{"ABC", TValueEditor::Text},
                                         EditorCase{"1,5", TValueEditor::Text}));

struct SentCase {
    const char* typed;
    TValueEditor editor;
    const char* separator;
    const char* sent;
};

class ValueSent : public testing::TestWithParam<SentCase> {};

TEST_P(ValueSent, AlwaysWithADecimalPoint) {
    const SentCase& c = GetParam();
    EXPECT_EQ(ValueForUnit(c.typed, c.editor, c.separator), c.sent) << c.typed;
}

// For Decimal and WholeNumber editors the trimmed value goes out with a point, whether it was
// typed with a comma or with the separator; "1'5" with separator "'" becomes "1.5". Text is sent
// as typed, and so is a value that is not a number, such as "a,b".
INSTANTIATE_TEST_SUITE_P(Values, ValueSent,
                         testing::Values(SentCase{"1.02", TValueEditor::Decimal, ".", "1.02"},
                                         SentCase{"1,02", TValueEditor::Decimal, ",", "1.02"},
                                         SentCase{"1,02", TValueEditor::Decimal, ".", "1.02"},
                                         SentCase{"-0,500", TValueEditor::Decimal, ",", "-0.500"},
                                         SentCase{" 1.020 ", TValueEditor::Decimal, ".", "1.020"},
                                         SentCase{"1,5", TValueEditor::WholeNumber, ",", "1.5"},
                                         SentCase{"600", TValueEditor::WholeNumber, ",", "600"},
                                         SentCase{"12,30", TValueEditor::Text, ",", "12,30"},
                                         SentCase{"a,b", TValueEditor::Decimal, ",", "a,b"},
                                         SentCase{"1'5", TValueEditor::Decimal, "'", "1.5"}));

// A new grid holds one empty row that stands for "no parameters"; the first real parameter takes
// it over instead of adding a row. A blank name is skipped. Names and values are stored untrimmed.
TEST(CalibrationRows, FirstParameterFillsTheEmptyRowAndBlankNamesAddNothing) {
    TCalibrationRows rows;
    ASSERT_EQ(rows.Rows().size(), 1u);
    EXPECT_EQ(rows.Rows()[0].Name, "");
    rows.AddParamRow("  ", "1");
    EXPECT_EQ(rows.ParamCount(), 0u);
    rows.AddParamRow(" FlowCal", "1.000 ");
    rows.AddParamRow("Mode", "0");
    ASSERT_EQ(rows.Rows().size(), 2u);
    EXPECT_EQ(rows.ParamCount(), 2u);
    EXPECT_EQ(rows.Rows()[0].Name, " FlowCal") << "kept as passed";
    EXPECT_EQ(rows.Rows()[0].Current, "1.000 ");
    EXPECT_FALSE(rows.Rows()[0].Update);
    EXPECT_EQ(rows.Rows()[0].NewValue, "");
}

// Listing names match rows in any letter case, and only the first listed value counts. So both the
// FlowCal and FLOWCAL rows take 1.025, and the later "flowcal=9.9" neither changes them nor adds a
// row.
TEST(CalibrationRows, RefreshTakesTheFirstValueOfANameListedTwice) {
    TCalibrationRows rows;
    rows.AddParamRow("FlowCal", "1.000");
    rows.AddParamRow("FLOWCAL", "1.000");
    rows.ApplyShowValues({"?", "FlowCal=1.025", "flowcal=9.9"});
    EXPECT_EQ(rows.Rows()[0].Current, "1.025");
    EXPECT_EQ(rows.Rows()[1].Current, "1.025");
    EXPECT_EQ(rows.ParamCount(), 2u) << "the second line names rows that exist";
}

// After SetAllUpdate every row is marked, and the refresh keeps a mark only where a new value
// still differs from the refreshed current value. FlowCal keeps its mark (1.02 against 1.000),
// BatteryType loses it (0 against 0), and Retired keeps both its mark and its current 7 because
// the unit did not list it.
TEST(CalibrationRows, UpdateAllThenRefreshLeavesOnlyWhatStillDiffers) {
    TCalibrationRows rows = unitRows();
    rows.AddParamRow("Retired", "7");
    rows.SetNewValue(0, "1.02");
    rows.SetNewValue(2, "0");
    rows.SetAllUpdate(true);
    rows.ApplyShowValues({"?", "FlowCal=1.000", "ChgTime=12:30", "BatteryType=0"});
    // FlowCal differs; ChgTime has no new value; BatteryType equals; Retired is not listed.
    EXPECT_EQ(marks(rows), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(rows.Rows()[3].Current, "7");
    EXPECT_EQ(rows.Rows()[0].NewValue, "1.02") << "refresh never clears new values";
}

// A name the grid lacks is added at the end, unmarked, with no new value, and counted as the
// unit's own value.
TEST(CalibrationRows, RefreshAppendsANameTheUnitStartsListing) {
    TCalibrationRows rows = unitRows();
    rows.ApplyShowValues({"?", "FlowCal=1.000", "Contrast=40"});
    ASSERT_EQ(rows.Rows().size(), 4u);
    EXPECT_EQ(rows.Rows()[3].Name, "Contrast");
    EXPECT_EQ(rows.Rows()[3].Current, "40");
    EXPECT_FALSE(rows.Rows()[3].Update);
    EXPECT_EQ(rows.Rows()[3].NewValue, "");
    EXPECT_FALSE(rows.Rows()[3].CurrentFromFile);
}

// The file holds Name=Current per row with CR LF. Loading it makes each new value equal its
// current value, so no row differs and every mark clears, including the one set on ChgTime.
TEST(CalibrationRows, SaveCurrentParamsThenLoadLeavesEveryRowUnmarked) {
    TCalibrationRows rows = unitRows();
    const std::string file = rows.CurrentParamsFile();
    EXPECT_EQ(file, "FlowCal=1.000\r\nChgTime=12:30\r\nBatteryType=0\r\n");
    rows.SetNewValue(1, "08:00");
    rows.SetUpdate(1, true);
    rows.LoadParamSet(file);
    EXPECT_EQ(marks(rows), (std::vector<bool>{false, false, false}));
    for (const TCalRow& row : rows.Rows())
        EXPECT_EQ(row.NewValue, row.Current) << row.Name;
}

// Loading marks a row whose value differs. The command uses the row's own spelling, "FlowCal", not
// the file's "flowcal".
TEST(CalibrationRows, LoadMatchesNamesWhateverTheirLetterCase) {
    TCalibrationRows rows = unitRows();
    rows.LoadParamSet("flowcal=2.0\r\n");
    EXPECT_EQ(rows.Rows()[0].NewValue, "2.0");
    EXPECT_EQ(marks(rows), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(rows.SetCommands(), std::vector<std::string>{"FlowCal=2.0"});
}

// Loading first clears every typed value and mark, so a row the file leaves out ends up empty and
// unmarked.
TEST(CalibrationRows, LoadClearsValuesTypedBeforeAlsoForRowsTheFileDoesNotName) {
    TCalibrationRows rows = unitRows();
    rows.SetNewValue(2, "3");
    rows.SetUpdate(2, true);
    rows.LoadParamSet("FlowCal=1.000\r\n");
    EXPECT_EQ(rows.Rows()[2].NewValue, "");
    EXPECT_FALSE(rows.Rows()[2].Update);
}

// An unknown name becomes a row whose current value comes from the file, flagged by
// CurrentFromFile. Its new value stays empty and unmarked, so nothing is sent. A later listing of
// that name replaces the value and clears the flag.
TEST(CalibrationRows, LoadAppendsANameTheUnitDoesNotListAsAValueFromTheFile) {
    TCalibrationRows rows = unitRows();
    rows.LoadParamSet("Mystery=42\r\n");
    ASSERT_EQ(rows.Rows().size(), 4u);
    const TCalRow& added = rows.Rows()[3];
    EXPECT_EQ(added.Name, "Mystery");
    EXPECT_EQ(added.Current, "42");
    EXPECT_EQ(added.NewValue, "");
    EXPECT_FALSE(added.Update);
    EXPECT_TRUE(added.CurrentFromFile);
    EXPECT_TRUE(rows.SetCommands().empty()) << "not sent until the operator types a value";

    rows.ApplyShowValues({"?", "Mystery=41"});
    EXPECT_EQ(rows.Rows()[3].Current, "41");
    EXPECT_FALSE(rows.Rows()[3].CurrentFromFile) << "now the unit's own value";
}

// Only the first line of a repeated name counts. "New=5" adds a row with current 5 and new value
// 5; being equal, the row is left unmarked. "new=6" is ignored.
TEST(CalibrationRows, LoadGivesEveryLineOfARepeatedNameItsFirstValue) {
    TCalibrationRows rows = unitRows();
    rows.LoadParamSet("FlowCal=1.1\r\nFLOWCAL=1.2\r\nNew=5\r\nnew=6\r\n");
    EXPECT_EQ(rows.Rows()[0].NewValue, "1.1");
    ASSERT_EQ(rows.Rows().size(), 4u) << "the second New line fills the row the first added";
    EXPECT_EQ(rows.Rows()[3].Current, "5");
    EXPECT_EQ(rows.Rows()[3].NewValue, "5");
    EXPECT_FALSE(rows.Rows()[3].Update);
}

// A line without "=", an empty or whitespace-only name, and an empty line are all skipped, so the
// placeholder row stays empty.
TEST(CalibrationRows, LoadIgnoresLinesWithoutAName) {
    TCalibrationRows rows;
    rows.LoadParamSet("no equals sign\r\n=5\r\n \t=6\r\n\r\n");
    EXPECT_EQ(rows.ParamCount(), 0u);
    EXPECT_EQ(rows.Rows()[0].NewValue, "") << "the empty row is nobody's row";
}

// The rows are FlowCal, ChgTime, BatteryType and PumpSlope, with separator ",". " 1,02 " is
// trimmed and sent as "1.02", and "12:45" is sent as typed. BatteryType is marked but has no
// value, and PumpSlope was unmarked, so neither is sent.
TEST(CalibrationRows, SetSendsMarkedRowsWithAValueTrimmedAndWithADecimalPoint) {
    TCalibrationRows rows = unitRows(",");
    rows.AddParamRow("PumpSlope", "1.000");
    rows.SetNewValue(0, " 1,02 ");
    rows.SetNewValue(1, "12:45");
    rows.SetNewValue(3, "0,995");
    rows.SetAllUpdate(true);
    rows.SetUpdate(3, false);
    EXPECT_EQ(rows.SetCommands(), (std::vector<std::string>{"FlowCal=1.02", "ChgTime=12:45"}))
        << "BatteryType is marked but has no value; PumpSlope is not marked";
    EXPECT_TRUE(rows.UnsendableRows().empty());
}

// The split literal keeps the "5" out of the hex escape. Both the control character in FlowCal and
// the tab in ChgTime keep those rows out of SetCommands and put them in UnsendableRows.
TEST(CalibrationRows, AValueHoldingAControlCharacterIsNeverSent) {
    TCalibrationRows rows = unitRows();
    rows.LoadParamSet("FlowCal=1.0\x01"
                      "5\r\nChgTime=12\t30\r\nBatteryType=2\r\n");
    EXPECT_EQ(rows.SetCommands(), std::vector<std::string>{"BatteryType=2"});
    EXPECT_EQ(rows.UnsendableRows(), (std::vector<std::string>{"FlowCal", "ChgTime"}));
}

// ParamSetFile(true) writes only marked rows, with the point as decimal mark. A marked row with no
// new value is written with an empty value. ParamSetFile(false) also writes each unmarked row with
// its current value.
TEST(CalibrationRows, SaveParamSetWritesMarkedRowsAndOptionallyTheOthers) {
    TCalibrationRows rows = unitRows(",");
    EXPECT_EQ(rows.ParamSetFile(true), "") << "nothing marked: an empty file";
    rows.SetNewValue(0, "1,02");
    rows.SetUpdate(0, true);
    rows.SetUpdate(1, true);
    EXPECT_EQ(rows.ParamSetFile(true), "FlowCal=1.02\r\nChgTime=\r\n");
    EXPECT_EQ(rows.ParamSetFile(false), "FlowCal=1.02\r\nChgTime=\r\nBatteryType=0\r\n");
}

// Marking the placeholder row of an empty grid still produces no file lines and no commands.
TEST(CalibrationRows, FilesLeaveOutTheEmptyRowOfAGridWithoutParameters) {
    TCalibrationRows rows;
    rows.SetUpdate(0, true);
    EXPECT_EQ(rows.CurrentParamsFile(), "");
    EXPECT_EQ(rows.ParamSetFile(false), "");
    EXPECT_TRUE(rows.SetCommands().empty());
}
