/*
 * Reads number text by first rewriting it into a plain form (sign, digits, one ".", optional
 * exponent) and handing that to from_chars. ParseStoredNumber tries the caller's separator first,
 * then a comma.
 */
#include "NumberText.h"

#include <charconv>
#include <string>

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::optional<double> ParseLocaleNumber(std::string_view text, std::string_view separator) {
    std::string_view s = text;
    // Only spaces are trimmed; a tab makes the text no number.
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    std::string normal; // the same number with "." as its separator and no "+", for from_chars
    size_t i = 0;
    // A "+" is dropped from the rewritten text, since from_chars does not accept one.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            normal += '-';
        ++i;
    }
    bool digits = false, point = false;
    while (i < s.size()) {
        if (isDigit(s[i])) {
            normal += s[i++];
            digits = true;
        } else if (!point &&
                   (s[i] == '.' || (!separator.empty() && s.substr(i).starts_with(separator)))) {
            // The point and the locale separator share one slot: with "," as the separator, "1.5"
            // and "1,5" both read 1.5, but "1.2,3" stops at the comma and gives nothing.
            normal += '.';
            i += s[i] == '.' ? 1 : separator.size();
            point = true;
        } else {
            break;
        }
    }
    // One digit on either side is enough, so ".5" is read; a lone sign or separator gives nothing.
    if (!digits)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            normal += s[i++];
        bool exponentDigits = false;
        while (i < s.size() && isDigit(s[i])) {
            normal += s[i++];
            exponentDigits = true;
        }
        // An exponent mark without digits, as in "1e", rejects the whole text rather than reading
        // 1.
        if (!exponentDigits)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    // from_chars, unlike strtod, ignores the process's C locale, which a decimal-comma desktop
    // session sets for the whole program.
    double value = 0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // A value beyond the double range, such as "1e999", makes from_chars fail, which gives
    // nothing.
    if (error != std::errc() || end != normal.data() + normal.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseStoredNumber(std::string_view text, std::string_view separator) {
    if (const auto value = ParseLocaleNumber(text, separator))
        return value;
    // With "." as the separator, "2,5" fails the first try and gives 2.5 here; with "," the second
    // try repeats the first.
    return ParseLocaleNumber(text, ",");
}
