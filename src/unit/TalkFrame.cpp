/*
 * Builds the bytes Send writes and splits what comes back. CheckTalkText vets the box text, and
 * TypedCommandFrame converts it to Windows-1252, lower-cases it and wraps it in the start and end
 * bytes. TalkReplyLines splits a captured message into the unit's lines.
 */
#include "TalkFrame.h"

#include "Cp1252.h"
#include "StrngLib.h"

#include <algorithm>

bool IsTalkControlByte(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

std::string TalkFrame(std::string_view command) {
    std::string frame(1, kTalkFrameStart);
    frame += command;
    frame += kTalkFrameEnd;
    return frame;
}

std::string TypedCommand(std::string_view boxText) {
    return LowerCase(boxText);
}

TalkTextRefusal CheckTalkText(std::string_view utf8) {
    // The fit test comes first because conversion would turn an unfit character into "?", which is
    // no control byte and would pass the second test.
    if (!FitsCp1252(utf8))
        return TalkTextRefusal::NotWindows1252;
    const std::string bytes = Utf8ToCp1252(utf8);
    if (std::any_of(bytes.begin(), bytes.end(),
                    [](char c) { return IsTalkControlByte(static_cast<unsigned char>(c)); }))
        return TalkTextRefusal::ControlCharacter;
    return TalkTextRefusal::None;
}

std::optional<std::string> TypedCommandFrame(std::string_view utf8BoxText) {
    if (CheckTalkText(utf8BoxText) != TalkTextRefusal::None)
        return std::nullopt;
    return TalkFrame(TypedCommand(Utf8ToCp1252(utf8BoxText)));
}

std::vector<std::string> TalkReplyLines(std::string_view message) {
    // The last character is dropped unseen: "\r\nABC\r" leaves "\r\nABC" and gives "" and "ABC",
    // and an empty message gives one empty line.
    const std::string_view text = message.substr(0, message.empty() ? 0 : message.size() - 1);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string_view::npos;
         end = text.find("\r\n", start)) {
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}
