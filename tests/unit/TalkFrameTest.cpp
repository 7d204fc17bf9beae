/*
 * Tests how console text becomes a frame for the unit and how replies become lines. TypedCommand
 * lowers only A to Z, and TalkFrame wraps text in a 0x01 start byte and a CR. TalkReplyLines drops
 * each message's final character. TalkPortStatusText builds the port status line. CheckTalkText
 * and TypedCommandFrame turn UTF-8 box text into Windows-1252 bytes, or refuse it with a reason.
 */
#include "TalkFrame.h"
#include "TalkPortStatus.h"

#include <gtest/gtest.h>

struct TypedCase {
    const char* name;
    std::string boxText;
    std::string frame;
};

void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << c.name;
}

class TypedCommandFrames : public testing::TestWithParam<TypedCase> {};

// Only A to Z are lowered; digits, punctuation, blanks and bytes above 127 pass through, and empty
// text still gives the start byte and CR.
TEST_P(TypedCommandFrames, LowerCaseOnlyTheLettersAToZ) {
    EXPECT_EQ(TalkFrame(TypedCommand(GetParam().boxText)), GetParam().frame);
}

// Each "\x01" stands as its own literal because a hex escape would take in following hex letters,
// so "\x01f" would be one wrong character.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedCommandFrames,
    testing::Values(TypedCase{"Empty", "", std::string("\x01\r")},
                    TypedCase{"Value", "FlowCal=12.5",
                              "\x01"
                              "flowcal=12.5\r"},
                    TypedCase{"DigitsAndPunctuation", "0123456789 .,;:!?-+*/=<>()[]{}_@#$%&~",
                              "\x01"
                              "0123456789 .,;:!?-+*/=<>()[]{}_@#$%&~\r"},
                    // Windows-1252 capitals with accents go to the unit as they are.
                    TypedCase{"AccentedLetters", "\xC9t\xC9 \xD1", "\x01\xC9t\xC9 \xD1\r"},
                    TypedCase{"BlanksKept", "  Go  ", "\x01  go  \r"},
                    TypedCase{"AllLetters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                              "\x01"
                              "abcdefghijklmnopqrstuvwxyz\r"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReplyCase {
    const char* name;
    std::string message;
    std::vector<std::string> lines;
};

void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplyLines : public testing::TestWithParam<ReplyCase> {};

// Only the final character of each line is removed, whatever it is: "abc" gives "ab", and an empty
// message gives one empty line.
TEST_P(ReplyLines, DropTheEndingCrAndNothingElse) {
    EXPECT_EQ(TalkReplyLines(GetParam().message), GetParam().lines);
}

using Lines = std::vector<std::string>;
// Only CR LF splits a message, so "\r\n\r" gives two empty lines while a lone CR or LF inside a
// line is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyLines,
    testing::Values(ReplyCase{"Plain", "Pump on\r", Lines{"Pump on"}},
                    ReplyCase{"Untrimmed", "  Temp  18.1 \r", Lines{"  Temp  18.1 "}},
                    ReplyCase{"EndLine", std::string("\x01\r"), Lines{std::string("\x01")}},
                    ReplyCase{"NotACr", "abc", Lines{"ab"}}, ReplyCase{"Nothing", "", Lines{""}},
                    // As the capture delivers empty lines: with the line after them.
                    ReplyCase{"EmptyLineThenLine", "\r\nDownloaded\r", Lines{"", "Downloaded"}},
                    ReplyCase{"TwoEmptyLines", "\r\n\r", Lines{"", ""}},
                    ReplyCase{"LoneCrOrLfKept", "a\rb\nc\r", Lines{"a\rb\nc"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StatusCase {
    const char* name;
    TTalkPortState state;
    int port;
    std::string path;
    std::string reason;
    std::string text;
};

void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.name;
}

class PortStatusLine : public testing::TestWithParam<StatusCase> {};

// A configured port reads "COM<n> (<path>): <state>", with "no device" for an empty path and the
// reason appended when opening failed.
TEST_P(PortStatusLine, NamesThePortAndItsState) {
    const StatusCase& c = GetParam();
    EXPECT_EQ(TalkPortStatusText(c.state, c.port, c.path, c.reason), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortStatusLine,
    testing::Values(
        StatusCase{"NotConfigured", TTalkPortState::NotConfigured, 0, "", "",
                   "No port configured: choose one in Setup/Configuration."},
        StatusCase{"Open", TTalkPortState::Open, 33, "/dev/ttyUSB0", "",
                   "COM33 (/dev/ttyUSB0): open"},
        StatusCase{"OpenFailed", TTalkPortState::OpenFailed, 5, "/dev/ttyS4",
                   "Can't open specified device /dev/ttyS4 (Permission denied)",
                   "COM5 (/dev/ttyS4): could not be opened: Can't open specified device "
                   "/dev/ttyS4 (Permission denied)"},
        StatusCase{"NoDevice", TTalkPortState::OpenFailed, 200, "",
                   "Specified device not found (COM200).",
                   "COM200 (no device): could not be opened: Specified device not found "
                   "(COM200)."},
        StatusCase{"Unplugged", TTalkPortState::Unplugged, 33, "/dev/ttyUSB0", "",
                   "COM33 (/dev/ttyUSB0): unplugged; it reopens when the device comes back"}),
    [](const auto& info) { return std::string(info.param.name); });

// What Send may write for a box text (UTF-8 as shown): the frame of exactly what is shown,
// or nothing with the reason.
struct BoxTextCase {
    const char* name;
    std::string shown;
    TalkTextRefusal refusal;
    std::string frame; // empty when refused
};

void PrintTo(const BoxTextCase& c, std::ostream* out) {
    *out << c.name;
}

class BoxTextFrames : public testing::TestWithParam<BoxTextCase> {};

// CheckTalkText and TypedCommandFrame must agree: a frame exists exactly when the refusal is None.
TEST_P(BoxTextFrames, SendWhatIsShownOrNothing) {
    const BoxTextCase& c = GetParam();
    EXPECT_EQ(CheckTalkText(c.shown), c.refusal);
    const std::optional<std::string> frame = TypedCommandFrame(c.shown);
    if (c.refusal == TalkTextRefusal::None) {
        ASSERT_TRUE(frame);
        EXPECT_EQ(*frame, c.frame);
    } else {
        EXPECT_FALSE(frame);
    }
}

// Lowering still applies after conversion, so "Name=" goes out as "name=". Any control byte,
// including 0x01, CR, tab, DEL and a C1 control, is refused as ControlCharacter. A character with
// no Windows-1252 byte, or invalid UTF-8, is refused as NotWindows1252.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxTextFrames,
    testing::Values(BoxTextCase{"Plain", "FlowCal=1.8", TalkTextRefusal::None,
                                "\x01"
                                "flowcal=1.8\r"},
                    BoxTextCase{"Empty", "", TalkTextRefusal::None, "\x01\r"},
                    // UTF-8 of the euro sign and n with tilde: their Windows-1252 bytes go out.
                    BoxTextCase{"Windows1252Letters", "Name=\xE2\x82\xAC\xC3\xB1",
                                TalkTextRefusal::None, "\x01name=\x80\xF1\r"},
                    BoxTextCase{"FrameStartInside", "FlowCal=1.8\x01restore",
                                TalkTextRefusal::ControlCharacter, ""},
                    BoxTextCase{"CarriageReturn", "a\rb", TalkTextRefusal::ControlCharacter, ""},
                    BoxTextCase{"Tab", "a\tb", TalkTextRefusal::ControlCharacter, ""},
                    BoxTextCase{"Delete", "a\x7F", TalkTextRefusal::ControlCharacter, ""},
                    // U+0090, a C1 control the code page keeps only as an undefined byte.
                    BoxTextCase{"C1Control", "a\xC2\x90", TalkTextRefusal::ControlCharacter, ""},
                    BoxTextCase{"GreekOmega", "a\xCE\xA9", TalkTextRefusal::NotWindows1252, ""},
                    BoxTextCase{"InvalidUtf8", "a\xFF", TalkTextRefusal::NotWindows1252, ""}),
    [](const auto& info) { return std::string(info.param.name); });
