// Reading numbers written by people, files and the unit, whatever the process's C locale.
// The decimal separator of the user's locale is passed in; a point is always read as well.
#pragma once

#include <optional>
#include <string_view>

// Optional blanks, an optional sign, digits with at most one decimal separator, an optional
// exponent, optional blanks. Anything else gives nothing.
std::optional<double> ParseLocaleNumber(std::string_view text, std::string_view separator);

// A number as a file holds it or a person typed it, with the separator of whichever locale
// wrote it. No thousands separator is ever written, so a comma can only be a decimal comma:
// it is read as one too, and a file from a decimal-comma machine opens with its numbers.
std::optional<double> ParseStoredNumber(std::string_view text, std::string_view separator);
