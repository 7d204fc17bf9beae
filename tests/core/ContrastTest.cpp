/*
 * Tests the contrast helpers against tables of colour pairs. ContrastRatio must give the same
 * figure whichever colour is passed first. BlackOrWhiteOn must return pure black or pure white
 * with enough contrast. ReadableOn must keep a preferred colour that already reaches kTextContrast
 * and otherwise change it until it does. Each table is a parameterised suite that names its cases
 * after their name field, so a failure reports the case by name.
 */
#include "Contrast.h"

#include <gtest/gtest.h>

struct ContrastCase {
    const char* name;
    TRgb a;
    TRgb b;
    double ratio;
};

class ContrastRatioTest : public testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastRatioTest, MatchesTheGuidelinesFigure) {
    const ContrastCase& c = GetParam();
    // A tolerance of 0.005 fits expected figures given to two decimals; the second check swaps the
    // arguments to test that the ratio does not depend on their order.
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005);
    EXPECT_NEAR(ContrastRatio(c.b, c.a), c.ratio, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ContrastRatioTest,
    testing::Values(ContrastCase{"BlackOnWhite", {0, 0, 0}, {255, 255, 255}, 21.0},
                    ContrastCase{"SameColour", {0, 128, 128}, {0, 128, 128}, 1.0},
                    ContrastCase{
                        "GreyJustBelowTextContrast", {118, 118, 118}, {255, 255, 255}, 4.54},
                    ContrastCase{"TitleBlueOnDarkDesktop", {0, 51, 153}, {36, 36, 36}, 1.43},
                    ContrastCase{"WhiteOnTealPanel", {255, 255, 255}, {0, 128, 128}, 4.77},
                    ContrastCase{"BlackOnTealPanel", {0, 0, 0}, {0, 128, 128}, 4.40}),
    [](const testing::TestParamInfo<ContrastCase>& info) { return info.param.name; });

struct SurfaceCase {
    const char* name;
    TRgb surface;
    int expected; // 0 black, 255 white
};

class BlackOrWhiteTest : public testing::TestWithParam<SurfaceCase> {};

// The two middle greys sit on either side of the switch: 118 expects black and 117 expects white.
// Every surface in the table must also reach a ratio of at least 4.58 with the colour chosen.
TEST_P(BlackOrWhiteTest, TakesTheOneThatStandsOutMore) {
    const SurfaceCase& c = GetParam();
    const TRgb chosen = BlackOrWhiteOn(c.surface);
    EXPECT_EQ(chosen.Red, c.expected);
    EXPECT_EQ(chosen.Green, c.expected);
    EXPECT_EQ(chosen.Blue, c.expected);
    EXPECT_GE(ContrastRatio(chosen, c.surface), 4.58);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, BlackOrWhiteTest,
                         testing::Values(SurfaceCase{"TealPanel", {0, 128, 128}, 255},
                                         SurfaceCase{"OfficeBluePanel", {191, 219, 255}, 0},
                                         SurfaceCase{"LightButtonFace", {239, 239, 239}, 0},
                                         SurfaceCase{"DarkDesktopWindow", {36, 36, 36}, 255},
                                         SurfaceCase{"MiddleGreyJustDark", {118, 118, 118}, 0},
                                         SurfaceCase{"MiddleGreyJustLight", {117, 117, 117}, 255}),
                         [](const testing::TestParamInfo<SurfaceCase>& info) {
                             return info.param.name;
                         });

struct ReadableCase {
    const char* name;
    TRgb preferred;
    TRgb surface;
    bool kept; // the preferred colour already stands out enough
};

class ReadableOnTest : public testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableOnTest, KeepsAReadableColourAndMendsAnother) {
    const ReadableCase& c = GetParam();
    const TRgb shown = ReadableOn(c.preferred, c.surface);
    // Whether kept or changed, the colour returned must meet kTextContrast on the surface.
    EXPECT_GE(ContrastRatio(shown, c.surface), kTextContrast);
    // Kept means all three channels are unchanged, not just that the result looks close.
    const bool kept = shown.Red == c.preferred.Red && shown.Green == c.preferred.Green &&
                      shown.Blue == c.preferred.Blue;
    EXPECT_EQ(kept, c.kept);
    // A mended colour keeps its hue's lead: blue stays the strongest channel of a title.
    if (!c.kept && c.preferred.Blue > c.preferred.Red) {
        EXPECT_GT(shown.Blue, shown.Red);
    }
}

// The first table shows the title blue at only 1.43 against the dark desktop, which is why that
// case expects it to be changed, while on white it is kept.
INSTANTIATE_TEST_SUITE_P(
    Colours, ReadableOnTest,
    testing::Values(ReadableCase{"TitleBlueOnWhite", {0, 51, 153}, {255, 255, 255}, true},
                    ReadableCase{"TitleBlueOnDarkDesktop", {0, 51, 153}, {36, 36, 36}, false},
                    ReadableCase{"WarningRedOnTealPanel", {176, 0, 0}, {0, 128, 128}, false},
                    ReadableCase{"WarningRedOnOfficeBlue", {176, 0, 0}, {191, 219, 255}, true},
                    ReadableCase{"GreyOnMiddleGrey", {128, 128, 128}, {118, 118, 118}, false}),
    [](const testing::TestParamInfo<ReadableCase>& info) { return info.param.name; });
