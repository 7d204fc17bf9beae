/*
 * Checks the conversions between UTF-8 and the CP1252 single-byte encoding, and the small string
 * helpers, by comparing each helper's output for literal input with the expected text or bytes.
 * Round trips and malformed input show that decoding and encoding agree. The path tests show how a
 * file-system path maps to stored single-byte text and back.
 */
#include "Cp1252.h"
#include "StrngLib.h"

#include <gtest/gtest.h>

// Building the byte values 0 to 255 in order makes one comparison cover the whole single-byte
// range.
TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, ConvertsWesternLetters) {
    // The literal is split after \xED because a hex escape would otherwise take the following 'a'
    // as one more hex digit.
    EXPECT_EQ(Cp1252ToUtf8("Bater\xED"
                           "a \x85 \x80"),
              "Batería … €");
    EXPECT_EQ(Utf8ToCp1252("Disposición … €"), "Disposici\xF3n \x85 \x80");
    // A character outside the code page and a lone 0xFF, which is not valid UTF-8, each become one
    // '?', and the space between them is kept.
    EXPECT_EQ(Utf8ToCp1252("漢 \xFF"), "? ?");
}

TEST(StrngLib, CaseTrimAndLines) {
    // Only ASCII letters change case; the byte 0xE9 is left as it is.
    EXPECT_EQ(UpperCase("aBc\xE9"), "ABC\xE9");
    EXPECT_TRUE(SameText("dlgError", "DLGERROR"));
    EXPECT_FALSE(SameText("dlgError", "dlgError "));
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    // CR LF, a lone CR and a lone LF each end one line, and a final terminator adds no empty line,
    // so these four terminators give four lines.
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Two CR LF pairs give two empty lines, not three.
    EXPECT_EQ(SplitLines("\r\n\r\n"), (std::vector<std::string>{"", ""}));
}

TEST(StrngLib, FormatTextFillsEachPlaceholderInOrder) {
    EXPECT_EQ(FormatText("A %s device was selected but a %s device was found connected!",
                         {"VELAREF", "VELA"}),
              "A VELAREF device was selected but a VELA device was found connected!");
    EXPECT_EQ(FormatText("from %s to %s.<BR>Are You Sure?", {"Lithium Ion", "Alkaline"}),
              "from Lithium Ion to Alkaline.<BR>Are You Sure?");
    EXPECT_EQ(FormatText("%s%s", {"a", "b"}), "ab");
    // Extra arguments are dropped, and a placeholder without an argument stays as %s.
    EXPECT_EQ(FormatText("only %s", {"one", "extra"}), "only one");
    EXPECT_EQ(FormatText("%s and %s", {"one"}), "one and %s");
    EXPECT_EQ(FormatText("no placeholder", {"x"}), "no placeholder");
    // An argument that holds %s is inserted as text and is not filled again.
    EXPECT_EQ(FormatText("an argument holding %s", {"%s"}), "an argument holding %s");
}

// Byte sequences that only look like UTF-8 are no characters: an overlong "q", "/" or 0x01, a
// surrogate half and a code point past Unicode become "?" and do not fit.
TEST(Cp1252, RefusesMalformedUtf8) {
    // find_first_not_of allows any count of '?' per sequence; what the check requires is that no
    // byte of the sequence passes through.
    for (const char* malformed : {"\xC1\xB1", "\xC0\xAF", "\xC0\x81", "\xE0\x80\xAF",
                                  "\xF0\x80\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        EXPECT_FALSE(FitsCp1252(malformed)) << malformed;
        EXPECT_EQ(Utf8ToCp1252(malformed).find_first_not_of('?'), std::string::npos) << malformed;
    }
}

TEST(Cp1252, TellsWhatItCannotHold) {
    EXPECT_TRUE(FitsCp1252("Datos año … €"));
    EXPECT_FALSE(FitsCp1252("Данные"));
    EXPECT_FALSE(FitsCp1252("a\xFF"));
    // StoredPath turns UTF-8 into single-byte text and gives std::nullopt when any character has
    // no byte in the code page; FileSystemPath converts the other way.
    EXPECT_EQ(StoredPath("/home/josé/Datos año"), "/home/jos\xE9/Datos a\xF1o");
    EXPECT_EQ(StoredPath("/home/Данные"), std::nullopt);
    EXPECT_EQ(FileSystemPath("/home/jos\xE9"), "/home/josé");
}
