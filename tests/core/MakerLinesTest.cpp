/*
 * Checks the distributor texts built from a [Distributor] settings section: a one-line status
 * text, a multi-line address block and a two-part report footer. Each case runs settings text
 * through ReadSettingsFrom and compares all four outputs, so it also tests how the section is
 * read. A name made of spaces counts as absent.
 */
#include "MakerLines.h"

#include <gtest/gtest.h>

// Whatever a distributor leaves out is left out of the lines, never filled with a placeholder;
// with nothing given the program names itself.
struct MakerCase {
    const char* name;
    const char* settings;
    const char* status;
    const char* block;
    const char* footerLeft;
    const char* footerRight;
};
class MakerLines : public testing::TestWithParam<MakerCase> {};
TEST_P(MakerLines, LeaveOutWhatIsNotGiven) {
    const MakerCase& c = GetParam();
    const TDistributor d = ReadSettingsFrom(c.settings).Distributor;
    EXPECT_EQ(MakerStatusLine(d), c.status);
    EXPECT_EQ(MakerAddressBlock(d), c.block);
    EXPECT_EQ(MakerReportFooter(d).left, c.footerLeft);
    EXPECT_EQ(MakerReportFooter(d).right, c.footerRight);
}
// Used as the status line and the left footer only when the section gives nothing; with only a
// name or only a web address, the fixed text is not used.
const char* const kOwn = "VRX Link, PC link for portable air samplers, version 1.1.0.3";
// In "Full", the status line joins the fields with " - ", the block puts name, address and "Tel: "
// on separate lines, and the right footer puts two spaces between phone and web. The web address
// never appears in the block.
INSTANTIATE_TEST_SUITE_P(
    Distributor, MakerLines,
    testing::Values(
        MakerCase{"None", "[Settings]\r\nPORT=1\r\n", kOwn, "", kOwn, ""},
        MakerCase{"EmptySection", "[Distributor]\r\nNAME=  \r\nWEB=\r\n", kOwn, "", kOwn, ""},
        MakerCase{"Full",
                  "[Distributor]\r\nNAME=Air Lab Ltd\r\nADDRESS=2 Mill Road, Leeds\r\n"
                  "TEL=+44 113 000\r\nWEB=www.airlab.test\r\n",
                  "Air Lab Ltd - +44 113 000 - www.airlab.test",
                  "Air Lab Ltd\n2 Mill Road, Leeds\nTel: +44 113 000",
                  "Air Lab Ltd, 2 Mill Road, Leeds", "Tel: +44 113 000  www.airlab.test"},
        MakerCase{"NameOnly", "[Distributor]\r\nNAME=Air Lab\r\n", "Air Lab", "Air Lab",
                  "Air Lab", ""},
        MakerCase{"WebOnly", "[Distributor]\r\nWEB=airlab.test\r\n", "airlab.test", "", "",
                  "airlab.test"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MakerLinesWeb, BareHostBecomesALink) {
    EXPECT_EQ(WebLink("www.airlab.test"), "https://www.airlab.test");
    EXPECT_EQ(WebLink("http://airlab.test/x"), "http://airlab.test/x");
    EXPECT_EQ(WebLink(""), "");
}
