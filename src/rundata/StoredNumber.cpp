/*
 * Reads stored numbers by trimming the text and handing it to ParseStoredNumber, and rewrites a
 * readable number's decimal separator as a point.
 */
#include "StoredNumber.h"

#include "NumberText.h"
#include "StrngLib.h"

std::optional<double> ReadStoredNumber(std::string_view text, std::string_view separator) {
    return ParseStoredNumber(Trim(text), separator);
}

std::optional<double> StoredJobNumber(const JobRecord& record, std::string_view key,
                                      std::string_view separator) {
    return ReadStoredNumber(record.GetJobValue(key), separator);
}

std::optional<std::string> StoredNumberWithPoint(std::string_view text,
                                                 std::string_view separator) {
    std::string trimmed = Trim(text);
    if (!ReadStoredNumber(trimmed, separator))
        return std::nullopt;
    // A number that reads holds at most one separator: the locale's, a point or a comma.
    for (const std::string_view mark : {separator, std::string_view(",")})
        if (const size_t at = trimmed.find(mark); !mark.empty() && at != std::string::npos) {
            // Only the first mark found is replaced, the locale's before a comma; an empty
            // separator is skipped, and text holding neither is returned as it stands.
            trimmed.replace(at, mark.size(), ".");
            break;
        }
    return trimmed;
}
