/*
 * Byte-wise text helpers. Case folding changes only the 26 ASCII letters in each case, so UTF-8
 * and other high bytes pass through unchanged, and SameText and StartsWithText compare by folding
 * both sides to upper case.
 */
#include "StrngLib.h"

namespace {
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
bool isTrimmed(char c) {
    // The cast keeps bytes from 0x80 up from being trimmed, since they are negative as a signed
    // char.
    return static_cast<unsigned char>(c) <= 0x20;
}
} // namespace

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = upper(c);
    return r;
}

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = lower(c);
    return r;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

bool StartsWithText(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isTrimmed(s[b]))
        ++b;
    while (e > b && isTrimmed(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        // A CR directly followed by LF is one line end: skipping the LF keeps it from ending a
        // second, empty line. "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    auto arg = args.begin();
    size_t at = 0;
    // The loop stops when the arguments run out, and extra arguments are ignored. The search
    // resumes in the pattern after each replacement, so a "%s" inside an argument is never
    // replaced. FormatText("%s of %s", {"1"}) gives "1 of %s".
    for (size_t mark = pattern.find("%s"); mark != std::string_view::npos && arg != args.end();
         mark = pattern.find("%s", at)) {
        out.append(pattern.substr(at, mark - at)).append(*arg++);
        at = mark + 2;
    }
    return out.append(pattern.substr(at));
}
