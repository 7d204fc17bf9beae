/*
 * Parses and edits INI text line by line. The constructor splits the bytes into lines that each
 * keep their own line ending. findSection and findKey locate a section's line range and a key's
 * line inside it. Write edits or inserts single lines, so ToBytes returns every untouched byte as
 * it was. New lines take the ending of the first line read, or CR LF when the text has none.
 * storedValue quotes exactly what valueOf would strip, so a written value reads back the same.
 */
#include "IniFile.h"

#include "StrngLib.h"
#include "VrxError.h"

#include <charconv>
#include <limits>

namespace {
// Only spaces and tabs count as blanks; any other character stays part of the text.
std::string_view trimBlanks(std::string_view s) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimBlanks(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    // The name ends at the first "]" and the rest of the line is ignored, so "[Main] ; note" is
    // section "Main"; "[]" gives an empty name.
    const size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimBlanks(line.substr(1, close - 1));
}

bool isComment(std::string_view line) {
    line = trimBlanks(line);
    return !line.empty() && line.front() == ';';
}

std::optional<std::string_view> keyOf(std::string_view line) {
    if (isComment(line))
        return std::nullopt;
    // A line without "=" is never taken for a key, so findKey passes over it and Write never
    // replaces it.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return trimBlanks(line.substr(0, eq));
}

std::string_view valueOf(std::string_view line) {
    std::string_view value = trimBlanks(line.substr(line.find('=') + 1));
    // Only one pair of equal quotes is taken off: "'x'" reads as x, while a value opening with "
    // and closing with ' is kept whole.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

bool isBlankLine(std::string_view line) {
    return trimBlanks(line).empty();
}

// Reading takes off the blanks around a value and one pair of quotes around it; a value that
// would lose either ('"Main"', ' indented') is written inside quotes, which reading takes off.
std::string storedValue(std::string_view value) {
    const bool losesBlanks = trimBlanks(value).size() != value.size();
    const bool losesQuotes = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                             value.back() == value.front();
    if (losesBlanks || losesQuotes)
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}
} // namespace

int32_t ParseIniInteger(std::string_view text, int32_t defaultValue) {
    text = trimBlanks(text);
    int base = 10;
    // The size must exceed 2, so a bare "0x" stays decimal, stops at "x" in from_chars and gives
    // the default.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    } else if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty())
        return defaultValue;
    int64_t value = 0;
    // Parsing into 64 bits lets a value just past the 32-bit range be recognised instead of
    // wrapping.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size())
        return defaultValue;
    // Hex up to 0xFFFFFFFF wraps into the signed range: "0xFFFFFFFF" gives -1 and "0x80000000"
    // gives -2147483648.
    if (base == 16 && value <= int64_t(std::numeric_limits<uint32_t>::max()))
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    // A decimal value outside the signed 32-bit range, such as "3000000000", gives the default.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return defaultValue;
    return static_cast<int32_t>(value);
}

IniFile::IniFile(std::string_view bytes) {
    // A byte-order mark some editors put first is no part of the first section's header; it
    // is kept and written again in front of the text.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark)) {
        m_byteOrderMark = kByteOrderMark;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    size_t start = 0;
    // Only the first line ending sets m_newLineEol; a text with no line break keeps CR LF for new
    // lines.
    bool eolChosen = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        // CR LF is one ending, and a lone CR or LF is one too, so "a\rb\nc" yields the lines a, b
        // and c.
        size_t eolLength =
            (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        Line line{std::string(bytes.substr(start, i - start)),
                  std::string(bytes.substr(i, eolLength))};
        if (!eolChosen) {
            m_newLineEol = line.eol;
            eolChosen = true;
        }
        m_lines.push_back(std::move(line));
        // Skips the LF of a CR LF pair so it does not end an empty line of its own.
        i += eolLength - 1;
        start = i + 1;
    }
    // A last line without an ending is kept with an empty eol; a text that ends in a line break
    // leaves no empty line behind.
    if (start < bytes.size())
        m_lines.push_back({std::string(bytes.substr(start)), ""});
}

std::optional<IniFile::SectionRange> IniFile::findSection(std::string_view section) const {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionName(m_lines[i].text);
        // The first section whose trimmed name matches in any letter case wins; later duplicates
        // are never seen.
        if (!name || !SameText(*name, trimBlanks(section)))
            continue;
        size_t end = i + 1;
        // The section reaches up to the next header or the end, so comments and blank lines before
        // the next header belong to it.
        while (end < m_lines.size() && !sectionName(m_lines[end].text))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> IniFile::findKey(const SectionRange& range, std::string_view key) const {
    for (size_t i = range.header + 1; i < range.end; ++i) {
        const auto k = keyOf(m_lines[i].text);
        if (k && SameText(*k, trimBlanks(key)))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
    const auto range = findSection(section);
    if (!range)
        return std::nullopt;
    const auto at = findKey(*range, key);
    if (!at)
        return std::nullopt;
    std::string_view value = valueOf(m_lines[*at].text);
    // A key present with an empty value returns "", not nothing, so ReadString then gives ""
    // rather than its default.
    return std::string(value.substr(0, kMaxValueLength));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    auto value = Read(section, key);
    return value ? *value : std::string(defaultValue);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t defaultValue) const {
    const auto value = Read(section, key);
    return value ? ParseIniInteger(*value, defaultValue) : defaultValue;
}

void IniFile::insertLine(size_t at, std::string text) {
    // A last line stored without an ending gets one first, so the new line does not run on from
    // it; "[A]" then "k=1" with no final break becomes "k=1" plus CR LF, followed by the new line.
    if (at > 0 && m_lines[at - 1].eol.empty())
        m_lines[at - 1].eol = m_newLineEol;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                   Line{std::move(text), m_newLineEol});
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
    // A line break in a value would start a line of its own, even a section.
    for (const std::string_view part : {section, key, value})
        if (part.find_first_of("\r\n") != std::string_view::npos)
            throw TVrxError("A setting cannot hold a line break: " + std::string(key));
    std::string line = std::string(key) + "=" + storedValue(value);
    const auto range = findSection(section);
    // A missing section is appended at the end of the text, with its header first and the key on
    // the line after it.
    if (!range) {
        insertLine(m_lines.size(), "[" + std::string(section) + "]");
        insertLine(m_lines.size(), std::move(line));
        return;
    }
    if (const auto at = findKey(*range, key)) {
        // The whole line is replaced, so any spacing or trailing text on it goes; the line's
        // ending is kept.
        m_lines[*at].text = std::move(line);
        return;
    }
    // A new key goes after the section's last non-blank line. For "[A]", "a=1", "", "[B]" the
    // range is {0,3}, at moves back to 2, and the blank line stays before "[B]". at never drops
    // below header+1, so the key always lands after the header.
    size_t at = range->end;
    while (at > range->header + 1 && isBlankLine(m_lines[at - 1].text))
        --at;
    insertLine(at, std::move(line));
}

std::string IniFile::ToBytes() const {
    // A byte-order mark found on reading is written back first.
    std::string out = m_byteOrderMark;
    for (const Line& line : m_lines) {
        out += line.text;
        out += line.eol;
    }
    return out;
}
