/*
 * Converts between Windows-1252 bytes and UTF-8. Decoding maps each byte to one code point, taking
 * 0x80..0x9F from the table, and encodes it with AppendUtf8. Encoding goes through convertUtf8,
 * which rejects malformed, overlong, surrogate and out-of-range sequences and writes '?' for each
 * character the code page cannot hold, counting them. Utf8ToCp1252 keeps the text, FitsCp1252 only
 * the count, and StoredPath gives nothing when the count is not zero.
 */
#include "Cp1252.h"

#include <array>
#include <cstdint>

namespace {
// Code points of bytes 0x80..0x9F; the five undefined bytes map to the C1 control of the
// same value so that every byte survives a round trip.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

// The length comes from thresholds alone, with no check of the code point: U+00E9 becomes 0xC3
// 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

namespace {

std::optional<char> toCp1252(char32_t cp) {
    // Latin-1 code points are the same byte; the rest are searched in the table, whose index gives
    // the byte (U+20AC is at index 0, so byte 0x80).
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return char(cp);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == cp)
            return char(0x80 + i);
    return std::nullopt;
}

// Converts UTF-8 to Windows-1252, "?" for what it cannot hold; counts those characters.
std::string convertUtf8(std::string_view utf8, size_t& unmapped) {
    std::string out;
    out.reserve(utf8.size());
    unmapped = 0;
    const auto replace = [&] {
        out += '?';
        ++unmapped;
    };
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // A lead byte 110xxxxx has one continuation byte, 1110xxxx two, 11110xxx three; a
        // continuation byte or 0xF8 and up as lead gives -1.
        int extra = b < 0x80           ? 0
                    : (b >> 5) == 0x6  ? 1
                    : (b >> 4) == 0xE  ? 2
                    : (b >> 3) == 0x1E ? 3
                                       : -1;
        // A truncated sequence replaces only its lead byte; the bytes after it are read again as
        // leads.
        if (extra < 0 || (extra > 0 && i + extra >= utf8.size())) {
            replace();
            ++i;
            continue;
        }
        // 0x3F >> extra keeps the lead's payload bits: 0x1F, 0x0F or 0x07.
        char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // An overlong form, a surrogate or a code point past Unicode is no character: an
        // overlong "/" or 0x01 must not pass for one.
        constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
        // An overlong "/" as C0 AF decodes to 0x2F, below 0x80, and is replaced.
        if (!valid || cp < kShortest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            replace();
            ++i;
            continue;
        }
        if (const auto byte = toCp1252(cp))
            out += *byte;
        else
            replace();
        i += extra + 1;
    }
    return out;
}
} // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        char32_t cp = b;
        // Byte 0x80 becomes U+20AC, three UTF-8 bytes.
        if (b >= 0x80 && b < 0xA0)
            cp = kHighControls[b - 0x80];
        AppendUtf8(out, cp);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    size_t unmapped = 0;
    return convertUtf8(utf8, unmapped);
}

bool FitsCp1252(std::string_view utf8) {
    size_t unmapped = 0;
    convertUtf8(utf8, unmapped);
    return unmapped == 0;
}

std::optional<std::string> StoredPath(std::string_view fileSystemPath) {
    size_t unmapped = 0;
    std::string stored = convertUtf8(fileSystemPath, unmapped);
    // A path that would need '?' anywhere yields nothing.
    if (unmapped > 0)
        return std::nullopt;
    return stored;
}
