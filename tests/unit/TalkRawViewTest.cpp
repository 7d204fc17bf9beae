// The terminal's raw view: hexadecimal and text of the bytes each way, and how a stream of
// chunks is cut into rows (after LF, after a full row, an open row completed later).
#include "TalkRawView.h"

#include <gtest/gtest.h>

namespace {
using Updates = std::vector<TRawRowUpdate>;
} // namespace

// Gives gtest a readable form of an update, so a failing comparison of update lists prints each
// one as "new" or "replaces" followed by its bytes.
void PrintTo(const TRawRowUpdate& u, std::ostream* out) {
    *out << (u.ReplacesLast ? "replaces " : "new ") << testing::PrintToString(u.Bytes);
}

TEST(RawRows, HexAndTextOfEachByte) {
    const struct {
        const char* name;
        std::string bytes;
        std::string hex;
        std::string text;
    } cases[] = {
        {"nothing", "", "", ""},
        {"a frame", "\x01show\r", "01 73 68 6F 77 0D", "\xC2\xB7show\xC2\xB7"},
        {"the end line", "\x01\r\n", "01 0D 0A", "\xC2\xB7\xC2\xB7\xC2\xB7"},
        {"noise", std::string("\xFF\x00\x7F", 3), "FF 00 7F", "\xC3\xBF\xC2\xB7\xC2\xB7"},
        {"Windows-1252 letters", "\x80\xE9", "80 E9", "\xE2\x82\xAC\xC3\xA9"},
        {"undefined bytes are controls", "\x81\x8D\x8F\x90\x9D", "81 8D 8F 90 9D",
         "\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7"},
    };
    // Each case checks both renderings. Hex is uppercase digit pairs joined by single spaces, and
    // empty input gives an empty string. In the text, control bytes (including 0x7F and the
    // undefined 0x81, 0x8D, 0x8F, 0x90, 0x9D) all become the same two-byte UTF-8 sequence, while
    // other high bytes follow Windows-1252.
    for (const auto& c : cases) {
        EXPECT_EQ(HexBytes(c.bytes), c.hex) << c.name;
        EXPECT_EQ(RawBytesText(c.bytes), c.text) << c.name;
    }
}

TEST(RawRows, ARowShowsItsDirectionPaddedHexAndText) {
    // The hex column is padded to 47 characters, the width of 16 bytes (32 digits plus 15 spaces).
    // "01 67 6F 0D" is 11 characters, so 36 spaces follow before the two-space gap and the text;
    // the full 16-byte row below needs no padding.
    EXPECT_EQ(RawRow(TalkDirection::Sent, "\x01go\r"),
              ">  01 67 6F 0D" + std::string(47 - 11, ' ') + "  \xC2\xB7go\xC2\xB7");
    const std::string full = "0123456789ABCDEF";
    EXPECT_EQ(RawRow(TalkDirection::Received, full),
              "<  30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46  " + full);
}

TEST(RawRows, ChunksAreCutAfterLineFeedsAndFullRows) {
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<Updates> updates; // per chunk
    } cases[] = {
        {"whole lines in one chunk", {"?\r\nA\r\n"}, {{{false, "?\r\n"}, {false, "A\r\n"}}}},
        {"a line in two chunks",
         {"Pump", " on\r\n", "x"},
         {{{false, "Pump"}}, {{true, "Pump on\r\n"}}, {{false, "x"}}}},
        {"a line split between CR and LF", {"ok\r", "\n"}, {{{false, "ok\r"}}, {{true, "ok\r\n"}}}},
        {"a long line fills rows",
         {std::string(20, 'W') + "\r\n"},
         {{{false, std::string(16, 'W')}, {false, "WWWW\r\n"}}}},
        {"a row filled exactly by the second chunk",
         {std::string(10, 'a'), std::string(6, 'b') + "c"},
         {{{false, std::string(10, 'a')}},
          {{true, std::string(10, 'a') + std::string(6, 'b')}, {false, "c"}}}},
        {"noise without line ends",
         {std::string("\xFF\x00", 2), std::string("\xFF\x00", 2)},
         {{{false, std::string("\xFF\x00", 2)}}, {{true, std::string("\xFF\x00\xFF\x00", 4)}}}},
        {"an empty chunk changes nothing", {"a", ""}, {{{false, "a"}}, {}}},
    };
    // Rows end after a LF or at 16 bytes; for example, 20 'W' plus CR LF gives a 16-byte row and
    // then a 6-byte row. An update with ReplacesLast set reissues the still-open last row whole,
    // with the new bytes added.
    for (const auto& c : cases) {
        // A fresh cutter for each case, so no open row carries over from the previous case.
        TRawRowCutter cutter;
        for (size_t i = 0; i < c.chunks.size(); ++i)
            EXPECT_EQ(cutter.Feed(c.chunks[i]), c.updates[i]) << c.name << ", chunk " << i;
    }
}

TEST(RawRows, AClosedRowIsNotExtended) {
    TRawRowCutter cutter;
    EXPECT_EQ(cutter.Feed("Pump"), (Updates{{false, "Pump"}}));
    // Close ends the open "Pump" row, so the next chunk starts a new row instead of replacing it.
    cutter.Close();
    EXPECT_EQ(cutter.Feed(" on\r\n"), (Updates{{false, " on\r\n"}}));
}
