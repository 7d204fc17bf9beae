/*
 * Checks Battery.h's battery-type rules against tables of cases: which models accept each type,
 * how the current type is read from the unit's listing, the command that sets a type, and the name
 * shown for a type number. Parameterised cases print through PrintTo, so a failure names its case.
 */
#include "Battery.h"

#include <gtest/gtest.h>

namespace {
// Names indexed by type number, so the expected names below are 0 → "Lithium Ion" and 3 →
// "Alkaline".
const std::array<std::string, 4> kNames = {"Lithium Ion", "Lead Acid", "NiMH", "Alkaline"};
}

// In these cases only lead acid depends on the model. The model must match exactly, so "velaxt"
// and the empty model are refused.
TEST(LeadAcidRule, AllowsOnlyTheModelsThatSupportIt) {
    const struct {
        int type;
        const char* model;
        bool allowed;
    } cases[] = {{kBatteryLeadAcid, "KX250", true},     {kBatteryLeadAcid, "VELAREF", true},
                 {kBatteryLeadAcid, "VELAXT", true},    {kBatteryLeadAcid, "VELA", false},
                 {kBatteryLeadAcid, "TARAFLOW", false}, {kBatteryLeadAcid, "", false},
                 {kBatteryLeadAcid, "velaxt", false},   {kBatteryLithiumIon, "VELA", true},
                 {kBatteryNiMH, "VELA", true},          {kBatteryAlkaline, "KX250", true},
                 {kBatteryAlkaline, "TARAFLOW", true}};
    for (const auto& c : cases)
        EXPECT_EQ(BatteryTypeAllowed(c.type, c.model), c.allowed) << c.type << " " << c.model;
}

struct ReadingCase {
    const char* name;
    std::vector<std::string> showValues;
    std::optional<int> type;
};

// Googletest calls this to print the parameter, so a failing case is shown by its label and not as
// raw bytes.
void PrintTo(const ReadingCase& c, std::ostream* out) {
    *out << c.name;
}

class CurrentType : public testing::TestWithParam<ReadingCase> {};

TEST_P(CurrentType, IsReadFromTheShowListing) {
    EXPECT_EQ(CurrentBatteryType(GetParam().showValues), GetParam().type);
}

// The expected rule: the name matches in any letter case and the first matching line wins. Its
// trimmed value must be a whole number that fits an int, or the result is empty. Numbers outside 0
// to 3 are returned unchanged; judging them is left to the caller.
INSTANTIATE_TEST_SUITE_P(
    Listings, CurrentType,
    testing::Values(
        ReadingCase{"a plain value", {"?", "FlowCal=1.025", "BatteryType=2", "MinBatt=560"}, 2},
        ReadingCase{"blanks around the value", {"BatteryType= 1 "}, 1},
        ReadingCase{"name in another case", {"batterytype=3"}, 3},
        ReadingCase{"the first of two lines", {"BatteryType=0", "BatteryType=3"}, 0},
        ReadingCase{"a number outside 0 to 3", {"BatteryType=7"}, 7},
        ReadingCase{"a negative number", {"BatteryType=-1"}, -1},
        ReadingCase{"no such line", {"?", "FlowCal=1.025", "MinBatt=560"}, std::nullopt},
        ReadingCase{"empty listing", {}, std::nullopt},
        ReadingCase{"empty value", {"BatteryType="}, std::nullopt},
        ReadingCase{"not a number", {"BatteryType=Li"}, std::nullopt},
        ReadingCase{"a number and more", {"BatteryType=1a"}, std::nullopt},
        ReadingCase{"a decimal", {"BatteryType=1.0"}, std::nullopt},
        ReadingCase{"too large for a number", {"BatteryType=99999999999"}, std::nullopt},
        ReadingCase{"a longer name", {"BatteryTypeX=1"}, std::nullopt},
        ReadingCase{"a line without =", {"BatteryType"}, std::nullopt}));

// The command spells the name in lower case, whatever case the listing used.
TEST(BatteryCommand, CarriesTheNumber) {
    EXPECT_EQ(BatteryTypeCommand(0), "batterytype=0");
    EXPECT_EQ(BatteryTypeCommand(3), "batterytype=3");
}

TEST(BatteryNames, NameEveryNumber) {
    EXPECT_EQ(BatteryTypeName(0, kNames), "Lithium Ion");
    EXPECT_EQ(BatteryTypeName(3, kNames), "Alkaline");
    // A number outside the names table is not an error; it becomes "unknown type N".
    EXPECT_EQ(BatteryTypeName(7, kNames), "unknown type 7");
    EXPECT_EQ(BatteryTypeName(-1, kNames), "unknown type -1");
}
