#include "TalkFrame.h"

#include "StrngLib.h"

std::string TalkFrame(std::string_view command) {
    std::string frame(1, kTalkFrameStart);
    frame += command;
    frame += kTalkFrameEnd;
    return frame;
}

std::string TypedCommand(std::string_view boxText) {
    return LowerCase(boxText);
}

std::vector<std::string> TalkReplyLines(std::string_view message) {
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
