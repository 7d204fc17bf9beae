/*
 * Reads and writes the history lines that a job record carries alongside its plain values: the
 * origin lines, the AMENDMENT trail and the RECORDSHA256 checksum. Values are escaped with %XX so
 * that '|' can split an amendment into exactly six fields. walkTrail replays the amendments in
 * record order to learn what each operator field should hold, and it serves both CheckJobTrail and
 * MergeJobSave. MergeJobSave first records OUTSIDE changes, then the person's ENTRY or CHANGE
 * lines, inserts them all after the last history line, and only then renews the checksum, so that
 * the checksum covers the new lines.
 */
#include "JobHistory.h"

#include "JobFile.h"
#include "NumberText.h"
#include "Sha256.h"
#include "StoredNumber.h"
#include "StrngLib.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace {
constexpr std::string_view kAmendmentKey = "AMENDMENT";
constexpr std::string_view kChecksumKey = "RECORDSHA256";
constexpr char kSeparator = '|';

// The origin's keys, in the order they are written.
constexpr std::array<std::string_view, 6> kOriginKeys = {
    "ORIGINTIME", "ORIGINLOGIN", "ORIGINHOST", "ORIGINPROGRAM", "ORIGINPORT", "ORIGINDEVICE"};
constexpr std::string_view kOriginFieldsKey = "ORIGINFIELDS";

constexpr std::array<std::string_view, 3> kKindNames = {"ENTRY", "CHANGE", "OUTSIDE"};

// The fields in the order the job window shows them; NOTES stands for all the NOTE lines.
constexpr std::array<std::string_view, 10> kOperatorFields = {
    "JOBCODE", "SITENAME", "STATIONCODE", "OPERATORS", "USER1",
    "USER2",   "FILTERID", "FINALWT",     "INITIALWT", "NOTES"};

// '%' is escaped so that every '%' in stored text starts an escape and unescaping stays
// unambiguous. The control bytes include CR and LF, so an escaped value can never break a line.
bool mustEscape(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == '%' || byte == kSeparator || byte == '=';
}

// Accepts both letter cases, although EscapeHistoryValue only writes upper case; any other
// character gives -1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// n separators always give n+1 fields, empty ones included: "" gives one empty field, and "a||b"
// gives "a", "", "b".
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

// The checksum line is not a history line. New amendments therefore go after the last history line
// and ahead of an existing checksum line.
bool isHistoryLine(std::string_view line) {
    if (LineHasKey(line, kAmendmentKey) || LineHasKey(line, kOriginFieldsKey))
        return true;
    return std::any_of(kOriginKeys.begin(), kOriginKeys.end(),
                       [&](std::string_view key) { return LineHasKey(line, key); });
}

// Where new history lines go: after the last history line; in a record without any, before
// its notes, which each save moves to the end.
size_t historyInsertPosition(const JobRecord& record) {
    // The `i-- > 0` form visits Count()-1 down to 0, and does nothing on an empty record without
    // wrapping the unsigned index.
    for (size_t i = record.Count(); i-- > 0;)
        if (isHistoryLine(record.Line(i)))
            return i + 1;
    for (size_t i = 0; i < record.Count(); ++i)
        if (record.KeyAt(i).starts_with("NOTE"))
            return i;
    return record.Count();
}

// The record is taken by value, so deleting the checksum line affects only this copy. The hash
// covers the file bytes of every other line, in their order.
std::string checksumOfOtherLines(JobRecord record, size_t checksumIndex) {
    record.Delete(checksumIndex);
    return Sha256Hex(JobFileBytes(record));
}

// A missing checksum line is first inserted empty, so that its index is known. The sum is then
// taken over the other lines, and the line is replaced at the same index. This must be the last
// change to the record, or later lines would fall outside the sum.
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

// Example: "a|b" becomes "a%7Cb", since '|' is 0x7C (high nibble 7, low nibble C); a line feed
// becomes "%0A".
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

// A '%' needs two more characters: "%4" fails because i+2 equals the size, and "%4G" fails on the
// non-hex 'G'. A bare '|' is copied through unchanged.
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

// ORIGINTIME alone decides whether an origin exists. The origin lines are appended at the end of
// the record rather than at the history position.
void AddJobOrigin(JobRecord& record, const TJobOrigin& origin) {
    if (record.FindJobKey(kOriginKeys[0]) >= 0)
        return;
    const std::string* values[] = {&origin.Stamp.When, &origin.Stamp.Login, &origin.Host,
                                   &origin.Program,    &origin.Port,        &origin.Device};
    for (size_t i = 0; i < kOriginKeys.size(); ++i)
        record.Append(std::string(kOriginKeys[i]) + "=" + EscapeHistoryValue(*values[i]));
    // Fields that compare equal to empty are left out, so a weight of "0" is omitted just like a
    // blank. Keys are written unescaped and only values are escaped, e.g. JOBCODE "A|B" gives
    // "JOBCODE|A%7CB".
    std::string fields;
    for (const std::string_view field : kOperatorFields)
        if (std::string value = OperatorFieldValue(record, field);
            !SameFieldValue(field, value, ""))
            fields += (fields.empty() ? "" : "|") + std::string(field) + kSeparator +
                      EscapeHistoryValue(value);
    record.Append(std::string(kOriginFieldsKey) + "=" + fields);
}

// Only a missing ORIGINTIME gives nothing. A value that does not unescape is kept exactly as
// stored instead of failing the whole origin.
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

// An empty ORIGINFIELDS value gives an empty list. A trailing field without a value is dropped,
// and a value with a bad escape reads as empty.
std::optional<TFieldValues> JobOriginFields(const JobRecord& record) {
    if (record.FindJobKey(kOriginFieldsKey) < 0)
        return std::nullopt;
    TFieldValues fields;
    const std::string stored = record.GetJobValue(kOriginFieldsKey);
    const std::vector<std::string_view> parts = splitFields(stored);
    for (size_t i = 0; !stored.empty() && i + 1 < parts.size(); i += 2)
        fields.emplace_back(std::string(parts[i]), UnescapeHistoryValue(parts[i + 1]).value_or(""));
    return fields;
}

// The kind name is looked up by the enum's position, so Entry, Change and Outside must stay in the
// same order as kKindNames. Example: Change by bob at T on SITENAME from A to B gives
// "CHANGE|T|bob|SITENAME|A|B".
std::string EncodeAmendment(const TAmendment& a) {
    std::string out(kKindNames[static_cast<size_t>(a.Kind)]);
    for (const std::string* part : {&a.Stamp.When, &a.Stamp.Login, &a.Field, &a.Old, &a.New})
        out += kSeparator + EscapeHistoryValue(*part);
    return out;
}

// Exactly six fields are required. This works only because escaping removes every '|' from the
// values. The kind must match its name exactly, in upper case.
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
        // The value starts after the first '=', so any '=' later in the value stays part of it.
        const std::string_view value = line.substr(line.find('=') + 1);
        if (auto a = DecodeAmendment(value))
            amendments.push_back(std::move(*a));
        else
            amendments.push_back({TAmendmentKind::Damaged, {}, {}, {}, std::string(value)});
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

// Writes plain job lines, so values are stored unescaped.
void SetOperatorFieldValue(JobRecord& record, std::string_view field, std::string_view value) {
    if (field != "NOTES") {
        record.SetJobValue(field, value);
        return;
    }
    // Deleting from the end keeps the indices of the lines still to be visited valid.
    for (size_t i = record.Count(); i-- > 0;)
        if (record.KeyAt(i).starts_with("NOTE"))
            record.Delete(i);
    if (value.empty())
        return;
    size_t n = 0;
    // The loop runs while `from` is at most the size, so a trailing line feed yields a final empty
    // line: "a\n" gives NOTE0=a and NOTE1= with nothing after it. "a\nb" gives NOTE0 and NOTE1.
    // The notes are always appended at the end.
    for (size_t from = 0; from <= value.size();) {
        const size_t end = std::min(value.find('\n', from), value.size());
        record.Append("NOTE" + std::to_string(n++) + "=" +
                      std::string(value.substr(from, end - from)));
        from = end + 1;
    }
}

bool SameFieldValue(std::string_view field, std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    if (field != "FINALWT" && field != "INITIALWT")
        return false;
    // Read as every other place reads a stored weight; a blank one is 0.
    const auto weight = [](std::string_view text) -> std::optional<double> {
        if (Trim(text).empty())
            return 0.0;
        return ReadStoredNumber(text, ".");
    };
    const auto x = weight(a), y = weight(b);
    // A weight that does not read as a number makes the values differ unless they are byte-equal.
    // Example: "12.3" and "12.300" both round to 12300 thousandths, and "" and "0" are both 0.
    return x && y && std::llround(*x * 1000.0) == std::llround(*y * 1000.0);
}

// Damaged lines are counted. Their stamp is empty, so when the last counted line is damaged,
// LastAmended ends up empty.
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

TChecksumState JobChecksumState(const JobRecord& record) {
    const int at = record.FindJobKey(kChecksumKey);
    if (at < 0)
        return TChecksumState::Absent;
    // The stored value must equal the recomputed hex text exactly, so a change in letter case
    // reads as Differs.
    return checksumOfOtherLines(record, static_cast<size_t>(at)) == record.GetJobValue(kChecksumKey)
               ? TChecksumState::Matches
               : TChecksumState::Differs;
}

namespace {
// Matches NOTE followed by one or more digits, such as NOTE0 or NOTE12. It does not match "NOTE"
// alone or NOTES.
bool isNoteKey(std::string_view key) {
    return key.size() > 4 && key.starts_with("NOTE") &&
           key.find_first_not_of("0123456789", 4) == std::string_view::npos;
}

// Keys that say where the file is or hold the trail itself: never amendments of their own.
bool isBookkeepingKey(const std::string& key) {
    // Operator fields are listed here because changedFields has already compared them in its first
    // loop. Keys arrive upper-cased from upperKey, so they match these constants.
    return key.empty() || key == "JOBFILE" || key == "JOBDIR" || key == kAmendmentKey ||
           key == kChecksumKey || key == kOriginFieldsKey || isNoteKey(key) ||
           std::find(kOriginKeys.begin(), kOriginKeys.end(), key) != kOriginKeys.end() ||
           std::find(kOperatorFields.begin(), kOperatorFields.end(), key) != kOperatorFields.end();
}

// Only ASCII letters are folded; bytes above 0x7F are left as they are.
std::string upperKey(const JobRecord& record, size_t index) {
    std::string key = record.KeyAt(index);
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// Every line's value of a key (case-folded), joined by line feeds.
std::string allValuesOf(const JobRecord& record, const std::string& key) {
    std::string values;
    bool first = true;
    for (size_t i = 0; i < record.Count(); ++i)
        if (upperKey(record, i) == key) {
            values += (first ? "" : "\n") + record.Line(i).substr(record.Line(i).find('=') + 1);
            first = false;
        }
    return values;
}

struct FieldChange {
    std::string Field, Old, New;
};

// The fields whose values differ between two records: the operator fields in the window's
// order, then every other key in the order it first appears.
std::vector<FieldChange> changedFields(const JobRecord& from, const JobRecord& to) {
    std::vector<FieldChange> changes;
    for (const std::string_view field : kOperatorFields) {
        std::string before = OperatorFieldValue(from, field), after = OperatorFieldValue(to, field);
        if (!SameFieldValue(field, before, after))
            changes.push_back({std::string(field), std::move(before), std::move(after)});
    }
    std::set<std::string> seen;
    for (const JobRecord* record : {&to, &from})
        for (size_t i = 0; i < record->Count(); ++i) {
            const std::string key = upperKey(*record, i);
            if (isBookkeepingKey(key) || !seen.insert(key).second)
                continue;
            std::string before = allValuesOf(from, key), after = allValuesOf(to, key);
            if (before != after)
                changes.push_back({key, std::move(before), std::move(after)});
        }
    return changes;
}

// What the trail says of each operator field after the record's amendments.
struct TrailWalk {
    // The value the trail leaves a field with; nothing where the trail does not tell.
    std::map<std::string, std::optional<std::string>, std::less<>> Known;
    std::vector<std::string> Broken; // fields an amendment of which does not follow the last
    std::vector<std::string> Damaged;
    // Operator fields that have at least one decodable amendment naming them.
    std::set<std::string, std::less<>> Amended;
    bool HasOrigin = false;
    // Set by any amendment line, any origin or any checksum line.
    bool HasTrail = false;
};

TrailWalk walkTrail(const JobRecord& record) {
    TrailWalk w;
    w.HasOrigin = record.FindJobKey(kOriginKeys[0]) >= 0;
    const auto downloaded = JobOriginFields(record);
    for (const std::string_view field : kOperatorFields)
        w.Known[std::string(field)] = std::nullopt;
    const auto allKnownEmpty = [&] {
        for (auto& [field, value] : w.Known)
            value = std::string();
    };
    // Older downloads kept no values; their first save listed every field that had one as an
    // entry, so at their first entry every other field was empty.
    bool entriesListEveryField = false;
    // When ORIGINFIELDS exists, the fields it leaves out start as empty. Names that are not
    // operator fields are ignored. Without an origin, every field stays unknown until it is
    // amended.
    if (w.HasOrigin && downloaded) {
        allKnownEmpty();
        for (const auto& [field, value] : *downloaded)
            if (auto it = w.Known.find(field); it != w.Known.end())
                it->second = value;
    } else {
        entriesListEveryField = w.HasOrigin;
    }
    // A save appends its amendments together, all with one stamp, so a person's stamp that
    // comes back after a save by another account means lines were moved: the fields of the
    // lines that came back are named. Clocks need not agree for this (times are never
    // compared); outside changes, stamped with the file's time rather than by a person, are
    // left out of it, and so are saves by one account alone, whose stamps may meet within a
    // second.
    std::vector<TEditStamp> saves; // the person's stamps in record order, each run once
    bool cameBack = false;         // the last of them came back after another account's
    // Looks for the latest earlier run with the same stamp and reports a return only when a later
    // run belongs to another login. Example: runs [A@t1, B@t2] followed by A@t1 again give true.
    // Runs [A@t1, A@t2] followed by A@t1 give false.
    const auto cameBackAfterAnother = [&saves](const TEditStamp& stamp) {
        const auto last = std::find(saves.rbegin(), saves.rend(), stamp);
        const auto otherAccount = [&stamp](const TEditStamp& between) {
            return between.Login != stamp.Login;
        };
        return last != saves.rend() && std::any_of(saves.rbegin(), last, otherAccount);
    };
    const auto markBroken = [&w](const std::string& field) {
        if (std::find(w.Broken.begin(), w.Broken.end(), field) == w.Broken.end())
            w.Broken.push_back(field);
    };
    for (size_t i = 0; i < record.Count(); ++i) {
        const std::string_view line = record.Line(i);
        if (!LineHasKey(line, kAmendmentKey))
            continue;
        w.HasTrail = true;
        const std::string_view value = line.substr(line.find('=') + 1);
        const auto a = DecodeAmendment(value);
        if (!a) {
            w.Damaged.emplace_back(value);
            continue;
        }
        // Only the first ENTRY clears the fields; later ENTRY lines leave them as they are.
        if (a->Kind == TAmendmentKind::Entry && entriesListEveryField) {
            allKnownEmpty();
            entriesListEveryField = false;
        }
        // An amendment without a field does nothing unless it is OUTSIDE, in which case every
        // field becomes unknown and stops being checked against the old values.
        if (a->Field.empty()) {
            if (a->Kind == TAmendmentKind::Outside) // changed, nobody knows which field
                for (auto& [field, known] : w.Known)
                    known.reset();
            continue;
        }
        const auto it = w.Known.find(a->Field);
        if (it == w.Known.end())
            continue;
        w.Amended.insert(a->Field);
        if (!a->Stamp.Login.empty()) {
            // Consecutive amendments of one save share a stamp and are recorded once. cameBack is
            // recomputed only when the stamp changes, so it marks every amendment of a returned
            // run.
            if (saves.empty() || saves.back() != a->Stamp) {
                cameBack = cameBackAfterAnother(a->Stamp);
                saves.push_back(a->Stamp);
            }
            if (cameBack)
                markBroken(a->Field);
        }
        // An outside change starts from the saving window's value, which the trail may not hold.
        if (a->Kind != TAmendmentKind::Outside && it->second &&
            !SameFieldValue(a->Field, a->Old, *it->second))
            markBroken(a->Field);
        it->second = a->New;
    }
    w.HasTrail = w.HasTrail || w.HasOrigin || record.FindJobKey(kChecksumKey) >= 0;
    return w;
}

// The operator fields whose values the walked trail does not explain, in the window's order.
std::vector<std::string> unexplainedFields(const JobRecord& record, const TrailWalk& w) {
    std::vector<std::string> fields;
    for (const std::string_view field : kOperatorFields) {
        // The lookup always succeeds, because walkTrail seeds every operator field. A field with
        // an unknown value is reported only when it is broken.
        const auto& known = w.Known.find(field)->second;
        const bool broken = std::find(w.Broken.begin(), w.Broken.end(), field) != w.Broken.end();
        if (broken || (known && !SameFieldValue(field, OperatorFieldValue(record, field), *known)))
            fields.emplace_back(field);
    }
    return fields;
}

void insertAmendments(JobRecord& record, const std::vector<TAmendment>& added) {
    // Increasing the position keeps the inserted lines in the same order as `added`.
    size_t position = historyInsertPosition(record);
    for (const TAmendment& a : added)
        record.Insert(position++, std::string(kAmendmentKey) + "=" + EncodeAmendment(a));
}
} // namespace

TTrailCheck CheckJobTrail(const JobRecord& record) {
    const TrailWalk w = walkTrail(record);
    TTrailCheck check;
    if (!w.HasTrail)
        return check;
    check.Fields = unexplainedFields(record, w);
    check.Damaged = w.Damaged;
    // Once a trail exists, a missing checksum also counts as a change made outside.
    check.ChangedOutside = JobChecksumState(record) != TChecksumState::Matches ||
                           !check.Fields.empty() || !check.Damaged.empty();
    return check;
}

std::string TrailCheckText(const TTrailCheck& check) {
    if (!check.ChangedOutside)
        return {};
    std::string named;
    for (const std::string& field : check.Fields)
        named += (named.empty() ? "" : ", ") + field;
    if (!check.Damaged.empty())
        named += named.empty() ? "damaged" : ", damaged";
    // Example: fields SITENAME and NOTES plus one damaged line give "yes: SITENAME, NOTES,
    // damaged"; a checksum mismatch alone gives "yes".
    return named.empty() ? "yes" : "yes: " + named;
}

TJobSave MergeJobSave(const JobRecord& seen, const JobRecord& edited,
                      const std::optional<JobRecord>& onDisk, const TEditStamp& stamp,
                      const std::string& fileTime) {
    // Any byte difference from `seen` counts, including changes to keys that are not operator
    // fields.
    const bool fileChanged = onDisk && JobFileBytes(*onDisk) != JobFileBytes(seen);
    const JobRecord& start = fileChanged ? *onDisk : seen;
    // The empty login keeps these stamps out of walkTrail's check for returning runs.
    const TEditStamp outsideStamp{fileTime, {}};
    TJobSave save;
    std::vector<TAmendment> added;
    // Every change gets its own amendment, but each field name is listed in ChangedOutside only
    // once.
    const auto addOutside = [&](std::string field, std::string old, std::string now) {
        if (std::find(save.ChangedOutside.begin(), save.ChangedOutside.end(), field) ==
            save.ChangedOutside.end())
            save.ChangedOutside.push_back(field);
        added.push_back({TAmendmentKind::Outside, outsideStamp, std::move(field), std::move(old),
                         std::move(now)});
    };
    // Keys that are not operator fields are recorded here too. walkTrail later ignores them,
    // because they are not in Known.
    if (fileChanged)
        for (FieldChange& c : changedFields(seen, start))
            addOutside(std::move(c.Field), std::move(c.Old), std::move(c.New));
    // Fields the file's own trail does not explain (edited by hand, history removed or
    // damaged): recorded from the value the trail gives them.
    TrailWalk w = walkTrail(start);
    // Applying the values just recorded keeps unexplainedFields from reporting the same fields a
    // second time.
    for (const TAmendment& a : added)
        if (auto it = w.Known.find(a.Field); it != w.Known.end())
            it->second = a.New;
    // Only value mismatches are recorded here, not ordering breaks. With Broken empty, each field
    // returned below has a known value, so the dereference at the next step is valid.
    w.Broken.clear();
    for (const std::string& field : unexplainedFields(start, w))
        addOutside(field, *w.Known[field], OperatorFieldValue(start, field));
    const TChecksumState checksum = JobChecksumState(start);
    const bool unexplainedChange = checksum == TChecksumState::Differs ||
                                   (checksum == TChecksumState::Absent && !w.Amended.empty()) ||
                                   !w.Damaged.empty() || fileChanged;
    // When no field could be named but there is evidence of a change, a single OUTSIDE line
    // without a field records it. Example: a file where only JOBFILE changed.
    if (added.empty() && unexplainedChange)
        added.push_back({TAmendmentKind::Outside, outsideStamp, {}, {}, {}});

    // When the file has not changed, `edited` already holds the edits. Otherwise each edit the
    // person made is written onto the file's record. Old is the value in `start`, which is `seen`
    // when nothing changed on disk.
    JobRecord result = fileChanged ? start : edited;
    for (const std::string_view field : kOperatorFields) {
        const std::string after = OperatorFieldValue(edited, field);
        if (SameFieldValue(field, OperatorFieldValue(seen, field), after))
            continue;
        std::string current = OperatorFieldValue(start, field);
        if (fileChanged) {
            if (SameFieldValue(field, current, after))
                continue; // the file holds it already
            SetOperatorFieldValue(result, field, after);
        }
        // ENTRY only in a downloaded job, for a field never amended and not just recorded as
        // changed outside.
        const bool first = w.HasOrigin && !w.Amended.contains(field) &&
                           std::find(save.ChangedOutside.begin(), save.ChangedOutside.end(),
                                     field) == save.ChangedOutside.end();
        added.push_back({first ? TAmendmentKind::Entry : TAmendmentKind::Change, stamp,
                         std::string(field), std::move(current), after});
    }
    // The file's location keys follow the window, even though the rest of the record starts from
    // the disk.
    if (fileChanged)
        for (const char* key : {"JOBFILE", "JOBDIR"})
            result.SetJobValue(key, edited.GetJobValue(key));
    insertAmendments(result, added);
    // A record without a trail that gains nothing in this save stays without a checksum.
    if (!added.empty() || w.HasTrail)
        stampChecksum(result);
    save.Record = std::move(result);
    return save;
}

void RecordJobSave(JobRecord& record, const JobRecord& saved, const TEditStamp& stamp) {
    // With no disk record, only the trail's unexplained fields can add OUTSIDE lines, and those
    // carry the save's own time.
    record = MergeJobSave(saved, record, std::nullopt, stamp, stamp.When).Record;
}
