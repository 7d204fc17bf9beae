#include "JobHistory.h"

#include "JobFile.h"
#include "Sha256.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::string_view kAmendmentKey = "AMENDMENT";
constexpr std::string_view kChecksumKey = "RECORDSHA256";
constexpr char kSeparator = '|';

// The origin's keys, in the order they are written.
constexpr std::array<std::string_view, 6> kOriginKeys = {
    "ORIGINTIME", "ORIGINLOGIN", "ORIGINHOST", "ORIGINPROGRAM", "ORIGINPORT", "ORIGINDEVICE"};

constexpr std::array<std::string_view, 3> kKindNames = {"ENTRY", "CHANGE", "OUTSIDE"};

// The fields in the order the job window shows them; NOTES stands for all the NOTE lines.
constexpr std::array<std::string_view, 10> kOperatorFields = {
    "JOBCODE", "SITENAME", "STATIONCODE", "OPERATORS", "USER1",
    "USER2",   "FILTERID", "FINALWT",     "INITIALWT", "NOTES"};

bool mustEscape(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == '%' || byte == kSeparator || byte == '=';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t at = text.find(kSeparator); at != std::string_view::npos;
         at = text.find(kSeparator, start)) {
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    fields.push_back(text.substr(start));
    return fields;
}

bool isHistoryLine(std::string_view line) {
    if (LineHasKey(line, kAmendmentKey))
        return true;
    return std::any_of(kOriginKeys.begin(), kOriginKeys.end(),
                       [&](std::string_view key) { return LineHasKey(line, key); });
}

// Where new history lines go: after the last history line; in a record without any, before
// its notes, which each save moves to the end.
size_t historyInsertPosition(const JobRecord& record) {
    for (size_t i = record.Count(); i-- > 0;)
        if (isHistoryLine(record.Line(i)))
            return i + 1;
    for (size_t i = 0; i < record.Count(); ++i)
        if (record.KeyAt(i).starts_with("NOTE"))
            return i;
    return record.Count();
}

std::string checksumOfOtherLines(JobRecord record, size_t checksumIndex) {
    record.Delete(checksumIndex);
    return Sha256Hex(JobFileBytes(record));
}

void stampChecksum(JobRecord& record) {
    int at = record.FindJobKey(kChecksumKey);
    if (at < 0) {
        const size_t position = historyInsertPosition(record);
        record.Insert(position, std::string(kChecksumKey) + "=");
        at = static_cast<int>(position);
    }
    const std::string sum = checksumOfOtherLines(record, static_cast<size_t>(at));
    record.Delete(static_cast<size_t>(at));
    record.Insert(static_cast<size_t>(at), std::string(kChecksumKey) + "=" + sum);
}
} // namespace

std::string EscapeHistoryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (mustEscape(byte)) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> UnescapeHistoryValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexDigit(text[i + 1]);
        const int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high << 4 | low);
        i += 2;
    }
    return out;
}

void AddJobOrigin(JobRecord& record, const TJobOrigin& origin) {
    if (record.FindJobKey(kOriginKeys[0]) >= 0)
        return;
    const std::string* values[] = {&origin.Stamp.When, &origin.Stamp.Login, &origin.Host,
                                   &origin.Program,    &origin.Port,        &origin.Device};
    for (size_t i = 0; i < kOriginKeys.size(); ++i)
        record.Append(std::string(kOriginKeys[i]) + "=" + EscapeHistoryValue(*values[i]));
}

std::optional<TJobOrigin> JobOrigin(const JobRecord& record) {
    if (record.FindJobKey(kOriginKeys[0]) < 0)
        return std::nullopt;
    TJobOrigin origin;
    std::string* values[] = {&origin.Stamp.When, &origin.Stamp.Login, &origin.Host,
                             &origin.Program,    &origin.Port,        &origin.Device};
    for (size_t i = 0; i < kOriginKeys.size(); ++i) {
        const std::string stored = record.GetJobValue(kOriginKeys[i]);
        *values[i] = UnescapeHistoryValue(stored).value_or(stored);
    }
    return origin;
}

std::string EncodeAmendment(const TAmendment& a) {
    std::string out(kKindNames[static_cast<size_t>(a.Kind)]);
    for (const std::string* part : {&a.Stamp.When, &a.Stamp.Login, &a.Field, &a.Old, &a.New})
        out += kSeparator + EscapeHistoryValue(*part);
    return out;
}

std::optional<TAmendment> DecodeAmendment(std::string_view value) {
    const std::vector<std::string_view> fields = splitFields(value);
    if (fields.size() != 6)
        return std::nullopt;
    const auto kind = std::find(kKindNames.begin(), kKindNames.end(), fields[0]);
    if (kind == kKindNames.end())
        return std::nullopt;
    TAmendment a;
    a.Kind = static_cast<TAmendmentKind>(kind - kKindNames.begin());
    std::string* parts[] = {&a.Stamp.When, &a.Stamp.Login, &a.Field, &a.Old, &a.New};
    for (size_t i = 0; i < 5; ++i) {
        auto text = UnescapeHistoryValue(fields[i + 1]);
        if (!text)
            return std::nullopt;
        *parts[i] = std::move(*text);
    }
    return a;
}

std::vector<TAmendment> JobAmendments(const JobRecord& record) {
    std::vector<TAmendment> amendments;
    for (size_t i = 0; i < record.Count(); ++i) {
        const std::string_view line = record.Line(i);
        if (!LineHasKey(line, kAmendmentKey))
            continue;
        if (auto a = DecodeAmendment(line.substr(line.find('=') + 1)))
            amendments.push_back(std::move(*a));
    }
    return amendments;
}

std::vector<std::string> OperatorFieldNames() {
    return {kOperatorFields.begin(), kOperatorFields.end()};
}

std::string OperatorFieldValue(const JobRecord& record, std::string_view field) {
    if (field != "NOTES")
        return record.GetJobValue(field);
    std::string notes;
    const std::vector<std::string> lines = JobNotes(record);
    for (size_t i = 0; i < lines.size(); ++i)
        notes += (i ? "\n" : "") + lines[i];
    return notes;
}

TAmendmentSummary AmendmentSummary(const JobRecord& record) {
    TAmendmentSummary summary;
    for (const TAmendment& a : JobAmendments(record)) {
        if (a.Kind == TAmendmentKind::Entry)
            continue;
        ++summary.Count;
        summary.LastAmended = a.Stamp.When;
    }
    return summary;
}

void RecordJobSave(JobRecord& record, const JobRecord& saved, const TEditStamp& stamp,
                   bool changedOutside) {
    std::vector<TAmendment> added;
    const bool hasAmendments = record.FindJobKey(kAmendmentKey) >= 0;
    if (record.FindJobKey(kOriginKeys[0]) >= 0 && !hasAmendments) {
        for (const std::string_view field : kOperatorFields)
            if (std::string value = OperatorFieldValue(record, field); !value.empty())
                added.push_back({TAmendmentKind::Entry, stamp, std::string(field), {}, value});
        if (added.empty())
            added.push_back({TAmendmentKind::Entry, stamp, {}, {}, {}});
    } else {
        if (changedOutside)
            added.push_back({TAmendmentKind::Outside, stamp, {}, {}, {}});
        for (const std::string_view field : kOperatorFields) {
            std::string before = OperatorFieldValue(saved, field);
            std::string after = OperatorFieldValue(record, field);
            if (before != after)
                added.push_back({TAmendmentKind::Change, stamp, std::string(field),
                                 std::move(before), std::move(after)});
        }
    }
    size_t position = historyInsertPosition(record);
    for (const TAmendment& a : added)
        record.Insert(position++, std::string(kAmendmentKey) + "=" + EncodeAmendment(a));
    if (!added.empty() || record.FindJobKey(kChecksumKey) >= 0)
        stampChecksum(record);
}

TChecksumState JobChecksumState(const JobRecord& record) {
    const int at = record.FindJobKey(kChecksumKey);
    if (at < 0)
        return TChecksumState::Absent;
    return checksumOfOtherLines(record, static_cast<size_t>(at)) == record.GetJobValue(kChecksumKey)
               ? TChecksumState::Matches
               : TChecksumState::Differs;
}
