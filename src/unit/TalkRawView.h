// The terminal's raw view: the bytes that went to the unit and came from it, in hexadecimal
// beside their text, so that the frame bytes (0x01, CR, LF) and the noise of a failing unit
// can be seen. Bytes are cut into rows after each LF and after a row's width; a row still
// open when a chunk of bytes ends is shown at once and completed by the next chunk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class TalkDirection { Sent, Received };

inline constexpr size_t kRawRowBytes = 16;

// Two hexadecimal digits per byte, upper case, one blank between bytes: "01 73 0D".
std::string HexBytes(std::string_view bytes);
// The bytes as text (UTF-8): characters of Windows-1252 as they are, every control byte as
// a middle dot, so each byte takes one character.
std::string RawBytesText(std::string_view bytes);
// One row as the view shows it: ">" for sent or "<" for received, the hexadecimal padded to
// the width of a full row, then the text.
std::string RawRow(TalkDirection direction, std::string_view bytes);

struct TRawRowUpdate {
    bool ReplacesLast = false; // the bytes complete or extend the row shown last
    std::string Bytes;         // all the bytes of that row so far
    bool operator==(const TRawRowUpdate&) const = default;
};

// Cuts one direction's bytes into rows, chunk by chunk.
class TRawRowCutter {
public:
    std::vector<TRawRowUpdate> Feed(std::string_view bytes);
    // Something else was shown below the open row: the next bytes start a row of their own.
    void Close();

private:
    std::string m_open;
    bool m_shown = false;
};
