// The unit's dates and times as a job file stores them, read into calendar values: the start
// and stop dates "09-21-JAN" (two-digit year of this century, day, month's English
// abbreviation) with their times "18:15:54", and the summary's time stamp DOWNLOADED
// "2009 21 JAN  18:15:54". The library sorts and filters by these readings, and the exports
// write them as ISO 8601 beside the unit's own text. The unit's clock keeps local time
// without a zone, so none is given.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct TUnitDateTime {
    int Year = 0;
    int Month = 0; // 1 to 12
    int Day = 0;
    // The time of day; a date whose time is missing or unreadable has none.
    bool HasTime = false;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// STARTDATE or STOPDATE, with its STARTTIME or STOPTIME when that reads as "HH:MM:SS".
// Nothing when the date does not read or is no day of the calendar. The unit writes two
// digits of the year: the century is the latest that does not put the date in a later year
// than the download (`downloadYear`, DOWNLOADED's four digits), so a 1999 run downloaded in
// 1999 or 2000 stays in 1999; without a download year, this century.
std::optional<TUnitDateTime> ReadUnitDate(std::string_view date, std::string_view time,
                                          std::optional<int> downloadYear = std::nullopt);

// A job's start or stop (STARTDATE/STARTTIME or STOPDATE/STOPTIME) with its century taken from
// its DOWNLOADED line, as above.
std::optional<TUnitDateTime> ReadJobDate(std::string_view date, std::string_view time,
                                         std::string_view downloaded);

// DOWNLOADED: year, day, month and time separated by blanks. Nothing unless all four read.
std::optional<TUnitDateTime> ReadUnitTimeStamp(std::string_view text);

// "2009-01-21T18:15:54", or "2009-01-21" without a time.
std::string IsoText(const TUnitDateTime& when);
