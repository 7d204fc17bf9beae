// The one reading of a number a job file stores: a weight, a volume, a flow, a temperature.
// The job window, the library and its list, the CSV and xlsx export, the report and the trend
// charts all read stored figures here, so that one file gives one figure wherever it is shown.
// A stored number may carry blanks or control characters at either end (a weight followed by
// a tab, typed into the file by hand) and the decimal separator of whichever locale wrote it.
#pragma once

#include "JobRecord.h"

#include <optional>
#include <string>
#include <string_view>

// The text trimmed of blanks and control characters, then read with the locale's separator,
// a point or a comma. Nothing for blank text or text that is no number.
std::optional<double> ReadStoredNumber(std::string_view text, std::string_view separator);

// The value of a record's key (its first line) read as above.
std::optional<double> StoredJobNumber(const JobRecord& record, std::string_view key,
                                      std::string_view separator);

// A stored number's text for a table that programs read: trimmed, with a decimal point in
// place of the separator it was saved with, its digits otherwise as stored ("12,345" gives
// "12.345"). Nothing when the text is no number.
std::optional<std::string> StoredNumberWithPoint(std::string_view text, std::string_view separator);
