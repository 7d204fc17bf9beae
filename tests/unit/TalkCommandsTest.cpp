/*
 * Tests the command table the talk console lists and the helpers that pick from it. They cover the
 * listing, which commands take a value, placing the cursor from the command box text, letter
 * search, choosing a row to fill the box, and sorting by either column. Row numbers in the cases
 * count from 1 as in the unit's manual, and row() turns them into indexes. kListed is the unsorted
 * listing outside factory mode, used by most lookups.
 */
#include "TalkCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {
// Keeps only the command text of each row, in the same order, since the preset and letter searches
// work on strings.
std::vector<std::string> commandsOf(const std::vector<TCmdType>& rows) {
    std::vector<std::string> commands;
    for (const TCmdType& row : rows)
        commands.push_back(row.Cmd);
    return commands;
}

const std::vector<std::string> kListed = commandsOf(ListedCommands(false));

// Row numbers as the unit's manual counts them, from 1.
std::size_t row(std::size_t number) {
    // The manual's row 1 is index 0.
    return number - 1;
}
} // namespace

struct TableRow {
    std::size_t number;
    const char* cmd;
    const char* desc;
};

class CommandTableRows : public testing::TestWithParam<TableRow> {};

// Spot checks copy the table text exactly, including trailing blanks and the same "SPComp=" text
// at rows 54 and 62.
TEST_P(CommandTableRows, StandAsTheManualWritesThem) {
    const TableRow& expected = GetParam();
    const TCmdType& actual = CmdTable[row(expected.number)];
    EXPECT_STREQ(actual.Cmd, expected.cmd);
    EXPECT_STREQ(actual.Desc, expected.desc);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CommandTableRows,
    testing::Values(TableRow{1, "Summary", "Display Run report"},
                    TableRow{7, "d", "Display calculated values (any key to abort)"},
                    TableRow{38, "PumpRuntime=0", "Set PumpRuntime value"},
                    TableRow{39, "BatteryType=n",
                             "Set Battery Type (0=Lithium Ion, 1=Lead Acid, 2=NiMH, 3=Alkaline)"},
                    TableRow{41, "MinPumpBatt=nnn", "Set MinBatt value"},
                    TableRow{54, "SPComp=nnn.n", "Set SPComp value"},
                    TableRow{60, "K=nnn.n", "Set nnn value"},
                    TableRow{62, "SPComp=", "Set spcomp value"},
                    TableRow{72, "DurationHours=nn", "Set Run duration Hours "},
                    TableRow{73, "DurationMinutes=nn", "Set Run duration Minutes "},
                    TableRow{79, "Second=nn", "Set Clock Second"}));

// In and out of factory mode the listing has the same 79 rows in table order.
TEST(CommandTable, ListsAllSeventyNineRowsInAndOutOfFactoryMode) {
    for (const bool factory : {false, true}) {
        const auto listed = ListedCommands(factory);
        ASSERT_EQ(listed.size(), 79u);
        for (std::size_t i = 0; i < listed.size(); ++i)
            EXPECT_STREQ(listed[i].Cmd, CmdTable[i].Cmd);
    }
}

// Commands hold no spaces, so a value hint such as "nnn" can follow '=' directly; CmdTakesValue
// counts the rows that take a value.
TEST(CommandTable, EveryCommandIsNonBlankAndOnlyTheHintFollowsTheEqualsSign) {
    std::size_t takingValues = 0;
    for (const TCmdType& entry : CmdTable) {
        const std::string cmd = entry.Cmd;
        EXPECT_FALSE(cmd.empty());
        EXPECT_EQ(cmd.find(' '), std::string::npos) << cmd;
        takingValues += CmdTakesValue(cmd);
    }
    // Rows 14 to 79 take a value; 1 to 13 do not.
    EXPECT_EQ(takingValues, 66u);
}

struct PresetCase {
    const char* name;
    const char* boxText;
    std::optional<std::size_t> row; // 1-based, none: the cursor stays on the first row
};

void PrintTo(const PresetCase& c, std::ostream* out) {
    *out << c.name;
}

class PresetPlacement : public testing::TestWithParam<PresetCase> {};

// The box text is cut after its first '=', then the first listed command beginning with it,
// whatever the letter case, gives the cursor row.
TEST_P(PresetPlacement, FindsTheFirstCommandBeginningWithThePreset) {
    const PresetCase& c = GetParam();
    const auto found = PresetRow(kListed, PresetFromCommandBox(c.boxText));
    if (c.row)
        ASSERT_EQ(found, row(*c.row));
    else
        EXPECT_EQ(found, std::nullopt);
}

// "flowcal=99" becomes "flowcal=", found at row 14, and "SPComp=" stops at row 54 before row 62.
// Blanks count as typed, so " Summary" and "Go " find nothing. A preset longer than every command
// it could match finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresetPlacement,
    testing::Values(PresetCase{"Empty", "", std::nullopt}, PresetCase{"Blank", "   ", std::nullopt},
                    PresetCase{"ValueTyped", "flowcal=99", 14},
                    PresetCase{"FirstOfTwoRows", "SPComp=", 54},
                    PresetCase{"WholeCommand", "Summary", 1}, PresetCase{"OneLetter", "r", 4},
                    PresetCase{"CaseAside", "BATTERYTYPE", 39},
                    PresetCase{"LeadingBlank", " Summary", std::nullopt},
                    PresetCase{"LongerThanItsCommand", "SummaryX", std::nullopt},
                    PresetCase{"LongerThanEveryCommand", "DurationMinutesAndHoursOfTheRun",
                               std::nullopt},
                    PresetCase{"ValueCutOff", "DurationMinutes=nnnnnnnnnnnnnnn", 73},
                    PresetCase{"TrailingBlankKept", "Go ", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Everything up to and including the first '=' is kept as typed, blanks too; text without '='
// stays whole.
TEST(PresetFromCommandBox, CutsAfterTheFirstEqualsSign) {
    EXPECT_EQ(PresetFromCommandBox("flowcal=99"), "flowcal=");
    EXPECT_EQ(PresetFromCommandBox("a=b=c"), "a=");
    EXPECT_EQ(PresetFromCommandBox(" Sum "), " Sum ");
    EXPECT_EQ(PresetFromCommandBox("="), "=");
}

// From row 4, each 'r' moves to the next row after the cursor whose command begins with r in
// either case: 8, 10, 11, 65 to 69, then wrapping round to 4.
TEST(LetterSearch, WalksTheRRowsFromResetAndWrapsBackToIt) {
    const std::size_t expected[] = {8, 10, 11, 65, 66, 67, 68, 69, 4};
    std::size_t current = row(4);
    for (const std::size_t number : expected) {
        const auto next = LetterSearchRow(kListed, current, 'r');
        ASSERT_EQ(next, row(number)) << "from row " << current + 1;
        current = *next;
    }
    EXPECT_EQ(LetterSearchRow(kListed, row(4), 'R'), row(8));
}

TEST(LetterSearch, OtherCharactersAndTheOnlyMatchLeaveTheCursor) {
    // Digits, punctuation, a blank, a byte above 127 and NUL never move the cursor.
    for (const char typed : {'5', '=', ' ', '.', '\xE9', '\0'})
        EXPECT_EQ(LetterSearchRow(kListed, row(4), typed), std::nullopt) << int(typed);
    // No command begins with X; NoLimits is the only N command.
    EXPECT_EQ(LetterSearchRow(kListed, row(4), 'x'), std::nullopt);
    // When the only match is the cursor's own row, the result is nullopt rather than that row.
    EXPECT_EQ(LetterSearchRow(kListed, row(12), 'n'), std::nullopt);
    EXPECT_EQ(LetterSearchRow(kListed, row(1), 'n'), row(12));
}

// The search follows the order given, so after sorting, the first s command after index 0 is Save
// and the next is Second=nn.
TEST(LetterSearch, WorksOnTheRowsInTheirPresentOrder) {
    auto rows = ListedCommands(false);
    SortCommandRows(rows, 0);
    const auto sorted = commandsOf(rows);
    const auto first = LetterSearchRow(sorted, 0, 's');
    ASSERT_TRUE(first);
    EXPECT_EQ(sorted[*first], "Save");
    EXPECT_EQ(sorted[*LetterSearchRow(sorted, *first, 's')], "Second=nn");
}

struct ChooseCase {
    const char* cmd;
    const char* selected;
    bool needsValue;
};

class UseCommand : public testing::TestWithParam<ChooseCase> {};

// ChooseCommand trims blanks and tabs, cuts after the first '=', and marks the command as needing
// a value when it has an '='.
TEST_P(UseCommand, HandsBackTheCommandCutAfterItsEqualsSign) {
    const auto chosen = ChooseCommand(GetParam().cmd);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->SelectedCmd, GetParam().selected);
    EXPECT_EQ(chosen->CmdNeedsValue, GetParam().needsValue);
}

INSTANTIATE_TEST_SUITE_P(Cases, UseCommand,
                         testing::Values(ChooseCase{"BatteryType=n", "BatteryType=", true},
                                         ChooseCase{"Summary", "Summary", false},
                                         ChooseCase{"PumpRuntime=0", "PumpRuntime=", true},
                                         ChooseCase{"SPComp=", "SPComp=", true},
                                         ChooseCase{" Go \t", "Go", false},
                                         ChooseCase{"a=b=c", "a=", true}));

// Text that is blank after trimming yields no command.
TEST(UseCommand, ABlankRowHandsBackNothing) {
    EXPECT_EQ(ChooseCommand(""), std::nullopt);
    EXPECT_EQ(ChooseCommand("  \t"), std::nullopt);
}

// Both columns sort by upper-cased text, and rows with equal keys keep their listing order.
TEST(SortCommandRows, OrdersByEitherColumnIgnoringCaseAndKeepsTiesInOrder) {
    for (const int column : {0, 1}) {
        auto rows = ListedCommands(false);
        SortCommandRows(rows, column);
        ASSERT_EQ(rows.size(), 79u);
        // Each byte is cast to unsigned char before toupper, since passing a negative char value
        // to toupper is undefined.
        const auto key = [column](const TCmdType& r) {
            std::string k = column == 0 ? r.Cmd : r.Desc;
            for (char& c : k)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            return k;
        };
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_LE(key(rows[i - 1]), key(rows[i])) << column << ": " << rows[i].Cmd;
    }
    auto byCommand = ListedCommands(false);
    SortCommandRows(byCommand, 0);
    EXPECT_STREQ(byCommand[0].Cmd, "A=nnn.n");
    // "d" sorts among the D commands, not after the capitals.
    const auto sortedCommands = commandsOf(byCommand);
    // Gives the index of a command in the sorted list.
    const auto at = [&](const char* cmd) {
        return std::find(sortedCommands.begin(), sortedCommands.end(), cmd) -
               sortedCommands.begin();
    };
    EXPECT_LT(at("d"), at("Day=nn"));
    EXPECT_GT(at("d"), at("ChgTime=nnn"));
    auto byDescription = ListedCommands(false);
    SortCommandRows(byDescription, 1);
    // The two rows sharing this description must stay in listing order, MinBatt first.
    const auto minBatt = std::find_if(byDescription.begin(), byDescription.end(), [](auto& r) {
        return std::string(r.Desc) == "Set MinBatt value";
    });
    ASSERT_NE(minBatt, byDescription.end());
    EXPECT_STREQ(minBatt[0].Cmd, "MinBatt=nnn");
    EXPECT_STREQ(minBatt[1].Cmd, "MinPumpBatt=nnn");
}
