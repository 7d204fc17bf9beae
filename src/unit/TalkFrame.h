// What the terminal writes to the unit: a command framed as byte 0x01, the text and byte
// 0x0D, with no wake-up frames before it. Typed commands are lower-cased first (A to Z only;
// digits, punctuation and accented letters go as they are).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kTalkFrameStart = 0x01;
inline constexpr char kTalkFrameEnd = 0x0D;

std::string TalkFrame(std::string_view command);

// Controls of Windows-1252: the C0 range, DEL, and the five bytes the code page leaves
// undefined, which stand for the C1 controls of the same number.
bool IsTalkControlByte(unsigned char c);
std::string TypedCommand(std::string_view boxText);

// Why the command box's text (UTF-8, as the box shows it) cannot go to the unit as shown: a
// control character shows as a blank but would end the frame early or start another command
// (0x01), and a character Windows-1252 cannot hold would reach the unit as "?".
enum class TalkTextRefusal { None, ControlCharacter, NotWindows1252 };
TalkTextRefusal CheckTalkText(std::string_view utf8);

// What Send writes for the command box's text: the lower-cased command framed, exactly the
// characters shown; nothing when CheckTalkText refuses the text.
std::optional<std::string> TypedCommandFrame(std::string_view utf8BoxText);

// The lines a message of the line capture shows: the message without its last character
// (the CR that ended it), nothing trimmed. The capture takes the line end of an empty line
// as the start of the next message ("\r\nABC\r", or "\r\n\r" for two empty lines), so
// the message is cut at each CR LF it holds into the lines the unit sent.
std::vector<std::string> TalkReplyLines(std::string_view message);
