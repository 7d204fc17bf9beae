/*
 * Reads the unit's two date forms into TUnitDateTime: the job file's "YY-D-MON" date with an
 * optional "HH:MM:SS" time, and the DOWNLOADED stamp of year, day, month and time. Each part must
 * be digits of a set width, a listed month abbreviation or a real calendar day. ReadJobDate passes
 * the stamp's year to ReadUnitDate so that the two-digit year gets its century. IsoText writes a
 * reading back as ISO 8601.
 */
#include "UnitTime.h"

#include "StrngLib.h"

#include <array>
#include <cstdio>
#include <vector>

namespace {
constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

int monthOf(std::string_view abbreviation) {
    for (size_t m = 0; m < kMonths.size(); ++m)
        if (SameText(abbreviation, kMonths[m]))
            return int(m) + 1;
    // Gives 0 for an unknown abbreviation, which isDayOfMonth then rejects.
    return 0;
}

// Digits only, at least `least` and at most `most` of them.
std::optional<int> numberOf(std::string_view text, size_t least, size_t most) {
    // No sign is accepted, and callers here allow at most four digits, so the value cannot
    // overflow int.
    if (text.size() < least || text.size() > most)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isDayOfMonth(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    // Gregorian rule: 2000 is leap, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// "HH:MM:SS", two digits each, a time of day.
bool readClock(std::string_view text, TUnitDateTime& when) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return false;
    const auto h = numberOf(text.substr(0, 2), 2, 2);
    const auto m = numberOf(text.substr(3, 2), 2, 2);
    const auto s = numberOf(text.substr(6, 2), 2, 2);
    if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59)
        return false;
    when.HasTime = true;
    when.Hour = *h;
    when.Minute = *m;
    when.Second = *s;
    return true;
}

std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Empty parts are kept: "09--JAN" gives three parts, one empty, which numberOf then refuses.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == at) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}
} // namespace

std::optional<TUnitDateTime> ReadUnitDate(std::string_view date, std::string_view time,
                                          std::optional<int> downloadYear) {
    const std::string trimmed = Trim(date);
    const auto parts = split(trimmed, '-');
    if (parts.size() != 3)
        return std::nullopt;
    const auto year = numberOf(parts[0], 2, 2);
    const auto day = numberOf(parts[1], 1, 2);
    TUnitDateTime when;
    when.Month = monthOf(parts[2]);
    if (!year || !day)
        return std::nullopt;
    // The remainder, kept in 0..99 by the second modulo, is how far the date lies before the
    // download year: with 2000 and "99", (2000 - 99) % 100 = 1 gives 1999; with 2009 and "10",
    // 1999 % 100 = 99 gives 1910.
    when.Year = downloadYear ? *downloadYear - ((*downloadYear - *year) % 100 + 100) % 100
                             : 2000 + *year;
    if (!isDayOfMonth(when.Year, when.Month, *day))
        return std::nullopt;
    when.Day = *day;
    // An unreadable time only leaves HasTime false; the date is still returned.
    readClock(Trim(time), when);
    return when;
}

std::optional<TUnitDateTime> ReadJobDate(std::string_view date, std::string_view time,
                                         std::string_view downloaded) {
    // A stamp that does not read gives no year, and the century defaults to the 2000s.
    const auto download = ReadUnitTimeStamp(downloaded);
    return ReadUnitDate(date, time,
                        download ? std::optional<int>(download->Year) : std::nullopt);
}

std::optional<TUnitDateTime> ReadUnitTimeStamp(std::string_view text) {
    // Blanks of any kind and number separate the parts.
    std::string spaced(text);
    // Tabs, line breaks and other bytes up to the space become blanks, and empty parts are
    // dropped, so "2009 21 JAN  18:15:54" gives four parts.
    for (char& c : spaced)
        if (static_cast<unsigned char>(c) <= ' ')
            c = ' ';
    std::vector<std::string_view> parts;
    for (const std::string_view part : split(spaced, ' '))
        if (!part.empty())
            parts.push_back(part);
    if (parts.size() != 4)
        return std::nullopt;
    const auto year = numberOf(parts[0], 1, 4);
    const auto day = numberOf(parts[1], 1, 2);
    TUnitDateTime when;
    when.Month = monthOf(parts[2]);
    if (!year || *year < 1 || !day || !isDayOfMonth(*year, when.Month, *day) ||
        !readClock(parts[3], when))
        return std::nullopt;
    when.Year = *year;
    when.Day = *day;
    return when;
}

std::string IsoText(const TUnitDateTime& when) {
    char text[32];
    if (when.HasTime)
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", when.Year, when.Month,
                      when.Day, when.Hour, when.Minute, when.Second);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", when.Year, when.Month, when.Day);
    return text;
}
