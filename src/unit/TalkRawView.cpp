/*
 * Renders traffic for the raw view. TRawRowCutter::Feed cuts the byte stream into rows of at most
 * kRawRowBytes bytes, ending a row early at LF. RawRow formats each row as a direction mark,
 * padded hex and a text column where control bytes show as a middle dot. The cutter keeps its
 * unfinished row between calls, so a partial row is handed out again, flagged as already shown,
 * once more bytes arrive.
 */
#include "TalkRawView.h"

#include "Cp1252.h"
#include "TalkFrame.h"

namespace {
constexpr const char* kHexDigits = "0123456789ABCDEF";
constexpr const char* kControlMark = "\xC2\xB7"; // U+00B7 MIDDLE DOT
} // namespace

std::string HexBytes(std::string_view bytes) {
    std::string hex;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!hex.empty())
            hex += ' ';
        // High nibble first: byte 0x0D gives "0D". Bytes are joined by one blank, so n bytes take
        // 3n - 1 characters.
        hex += kHexDigits[b >> 4];
        hex += kHexDigits[b & 0x0F];
    }
    return hex;
}

std::string RawBytesText(std::string_view bytes) {
    std::string text;
    for (const char c : bytes)
        text += IsTalkControlByte(static_cast<unsigned char>(c)) ? std::string(kControlMark)
                                                                 : Cp1252ToUtf8({&c, 1});
    return text;
}

std::string RawRow(TalkDirection direction, std::string_view bytes) {
    std::string hex = HexBytes(bytes);
    // Padding to the width of a full row keeps the text column lined up whatever the row's length.
    hex.resize(kRawRowBytes * 3 - 1, ' ');
    return std::string(direction == TalkDirection::Sent ? ">" : "<") + "  " + hex + "  " +
           RawBytesText(bytes);
}

std::vector<TRawRowUpdate> TRawRowCutter::Feed(std::string_view bytes) {
    std::vector<TRawRowUpdate> updates;
    if (bytes.empty())
        return updates;
    for (const char c : bytes) {
        m_open += c;
        // The LF stays at the end of the row it closes.
        if (c == '\n' || m_open.size() == kRawRowBytes) {
            updates.push_back({m_shown, std::move(m_open)});
            Close();
        }
    }
    // A partial row is handed out with the current flag and then marked shown, so its next update
    // carries true.
    if (!m_open.empty()) {
        updates.push_back({m_shown, m_open});
        m_shown = true;
    }
    return updates;
}

void TRawRowCutter::Close() {
    m_open.clear();
    m_shown = false;
}
