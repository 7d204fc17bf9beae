/*
 * Tests IniFile, which parses settings text into sections and keys, answers lookups, and writes
 * changes back into the same bytes. The cases pin down case-insensitive matching, the first match
 * winning on duplicates, every line-end style, a length cap on values, byte-exact round trips of
 * text it cannot parse, in-place edits that keep comments and unknown keys, and quoting that lets
 * any written value read back unchanged. ParseIniInteger is checked on its own against decimal,
 * hex and malformed text.
 */
#include "IniFile.h"

#include <gtest/gtest.h>

TEST(IniFile, MatchesSectionsAndKeysWithoutRegardToCase) {
    // The blanks around " ABC " are trimmed on reading.
    const IniFile ini("[job file]\r\nprefix = ABC \r\n[SETTINGS]\r\nPort=4\r\n");
    EXPECT_EQ(ini.ReadString("Job File", "PREFIX", "JOB"), "ABC");
    EXPECT_EQ(ini.ReadInteger("Settings", "PORT", 0), 4);
    EXPECT_EQ(ini.ReadString("Settings", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Nowhere", "PORT", "dflt"), "dflt");
}

TEST(IniFile, FirstOfDuplicateKeysAndSectionsWins) {
    // The later [s] section matches [S] regardless of case but loses to the first, so OTHER, which
    // is only in the later one, is not found at all.
    const IniFile ini("[S]\nK=first\nK=second\n[s]\nK=third\nOTHER=x\n");
    EXPECT_EQ(ini.ReadString("S", "K", ""), "first");
    EXPECT_FALSE(ini.Read("S", "OTHER"));
}

TEST(IniFile, ReadsAnyLineEndAndSkipsLinesWithoutEquals) {
    for (const char* text :
         {"[S]\rjunk line\rK=v\r", "[S]\njunk line\nK=v", "[S]\r\njunk\r\nK=v\r\n"}) {
        const IniFile ini(text);
        EXPECT_EQ(ini.ReadString("S", "K", ""), "v") << text;
    }
}

TEST(IniFile, CutsLongValuesAndSurvivesBinaryText) {
    const std::string longValue(100000, 'x');
    const IniFile ini("[S]\nK=" + longValue + "\n");
    // A 100000-character value comes back cut to exactly kMaxValueLength.
    EXPECT_EQ(ini.Read("S", "K")->size(), IniFile::kMaxValueLength);

    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary += char(i);
    // Every byte value, twice over: with nothing written, ToBytes must give back the input
    // unchanged.
    const IniFile garbage(binary + binary);
    EXPECT_EQ(garbage.ToBytes(), binary + binary);
}

TEST(IniFile, WriteReplacesInPlaceAndKeepsEveryOtherByte) {
    IniFile ini("; note\r\n[Job File]\r\nprefix=OLD\r\nunknown = keep "
                "me\r\n\r\n[Help]\r\nENGLISH=h.chm\r\n");
    // The expected bytes show that the written key's spelling replaces "prefix". A new key goes
    // after the last entry of its section, ahead of the blank line, and a missing section is added
    // at the end.
    ini.Write("Job File", "PREFIX", "NEW");
    ini.Write("Job File", "BASE", "YYMMDD");
    ini.Write("Settings", "PORT", "3");
    EXPECT_EQ(ini.ToBytes(),
              "; note\r\n[Job File]\r\nPREFIX=NEW\r\nunknown = keep me\r\nBASE=YYMMDD\r\n"
              "\r\n[Help]\r\nENGLISH=h.chm\r\n[Settings]\r\nPORT=3\r\n");
}

TEST(IniFile, AppendsWithTheFilesOwnLineEnd) {
    IniFile lf("[A]\nK=1");
    lf.Write("A", "L", "2");
    // A file ending without a line end gets one before the added line, in its own style; text with
    // no line ends at all gets CRLF.
    EXPECT_EQ(lf.ToBytes(), "[A]\nK=1\nL=2\n");
    IniFile empty("");
    empty.Write("A", "K", "1");
    EXPECT_EQ(empty.ToBytes(), "[A]\r\nK=1\r\n");
}

// Reading takes off blanks and one pair of quotes around a value: a value holding them must
// still read back as it was written.
TEST(IniFile, WrittenValuesReadBackAsTheyWere) {
    for (const char* value : {"'''", "\"Main\"", " indented", "trailing\t", "'a'", "\"", "'",
                              "a\"b'", "\"x'", "plain", ""}) {
        IniFile ini("[S]\r\nK=old\r\n");
        ini.Write("S", "K", value);
        EXPECT_EQ(ini.ReadString("S", "K", "dflt"), value) << ini.ToBytes();
        EXPECT_EQ(IniFile(ini.ToBytes()).ReadString("S", "K", "dflt"), value);
    }
    IniFile plain("");
    plain.Write("S", "K", "a b");
    // A value that needs no protection is written bare: the space inside "a b" gets no quotes.
    EXPECT_EQ(plain.ToBytes(), "[S]\r\nK=a b\r\n");
}

struct IntegerCase {
    const char* text;
    int32_t expected;
};

class IniInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(IniInteger, ReadsDecimalAndHexOrGivesZero) {
    EXPECT_EQ(ParseIniInteger(GetParam().text, 0), GetParam().expected);
}

// Surrounding spaces are accepted. A value outside int32 range, a fraction, "0x" without digits,
// or any other text all give the default 0.
INSTANTIATE_TEST_SUITE_P(Texts, IniInteger,
                         testing::Values(IntegerCase{"3", 3}, IntegerCase{"0x3", 3},
                                         IntegerCase{"0X1f", 31}, IntegerCase{"-2", -2},
                                         IntegerCase{"abc", 0}, IntegerCase{"0x", 0},
                                         IntegerCase{"3.5", 0}, IntegerCase{"", 0},
                                         IntegerCase{"99999999999", 0}, IntegerCase{"0xZZ", 0},
                                         IntegerCase{" 7 ", 7}));
