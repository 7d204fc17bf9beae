// A job's own history, kept in its record as lines with keys no reader of the plain job file
// knows, so such readers keep them in place and find every other value as before:
//  - where the job came from, written once when it is downloaded (ORIGINTIME, ORIGINLOGIN,
//    ORIGINHOST, ORIGINPROGRAM, ORIGINPORT, ORIGINDEVICE), with the operator fields' values
//    as the download gave them (ORIGINFIELDS: field|value|field|value...);
//  - one AMENDMENT line per field entered or changed by a save, never edited or removed
//    afterwards: kind|when|who|field|old|new, where kind is ENTRY (a field's first value a
//    person saves in a downloaded job), CHANGE, or OUTSIDE (the field was changed by something
//    other than the saving window since it read the file: old is what that window had, new
//    what the file held, when is the file's time; older files hold OUTSIDE lines without a
//    field, saying only that something changed);
//  - RECORDSHA256, the SHA-256 of the file's other lines, renewed by each save that records
//    something or whose record has one, so that a change made with a text editor shows on
//    the next open. It is evidence, not protection:
//    whoever edits the file can also write a new checksum.
// The trail checks itself (CheckJobTrail): each operator field must hold the new value of its
// last amendment (or, never amended, the value of its download), each amendment must start
// from the value the one before it left, a save's amendments must stand together (its stamp
// never coming back after another account's save), and the checksum must match.
// Values are escaped (EscapeHistoryValue) so that any byte reads back exactly and no line
// break enters a line. Times are ISO 8601 with the UTC offset, as the caller gives them.
#pragma once

#include "JobRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Who saves or downloads, and when (ISO 8601 with offset), in Windows-1252 like the record.
struct TEditStamp {
    std::string When;
    std::string Login;
    bool operator==(const TEditStamp&) const = default;
};

struct TJobOrigin {
    TEditStamp Stamp;
    std::string Host;
    std::string Program;
    std::string Port;
    std::string Device;
};

// Damaged stands for an AMENDMENT line that cannot be read: it is never written as such,
// and JobAmendments gives it with the line's value as it is in New.
enum class TAmendmentKind { Entry, Change, Outside, Damaged };

struct TAmendment {
    TAmendmentKind Kind = TAmendmentKind::Change;
    TEditStamp Stamp;
    std::string Field; // an operator field's key, NOTES for the notes as a whole
    std::string Old;
    std::string New;
    bool operator==(const TAmendment&) const = default;
};

// "%" + two hex digits for "%", "|", "=", control bytes and DEL; every other byte as it is.
std::string EscapeHistoryValue(std::string_view value);
// The reverse; nothing for a "%" not followed by two hex digits.
std::optional<std::string> UnescapeHistoryValue(std::string_view text);

// Appends the origin lines, with the record's operator fields as they are now; a record that
// has them already keeps its first origin.
void AddJobOrigin(JobRecord& record, const TJobOrigin& origin);
std::optional<TJobOrigin> JobOrigin(const JobRecord& record);
// The operator fields' values as downloaded (ORIGINFIELDS), field and value, empty ones left
// out; nothing for a record without them (no origin, or written by an earlier version).
using TFieldValues = std::vector<std::pair<std::string, std::string>>;
std::optional<TFieldValues> JobOriginFields(const JobRecord& record);

// The value of an AMENDMENT line, and back (nothing for a value that is not one).
std::string EncodeAmendment(const TAmendment& amendment);
std::optional<TAmendment> DecodeAmendment(std::string_view value);
// Every AMENDMENT line of the record in record order; one that does not decode as Damaged.
std::vector<TAmendment> JobAmendments(const JobRecord& record);

// The fields an operator edits, in the job window's order: their keys and the notes.
std::vector<std::string> OperatorFieldNames();
// A field's value in a record: the first line's value, the notes joined by line feeds.
std::string OperatorFieldValue(const JobRecord& record, std::string_view field);
// Sets it as the job window stores it: an empty value removes the line; the notes replace
// every NOTE line.
void SetOperatorFieldValue(JobRecord& record, std::string_view field, std::string_view value);
// Whether two stored values of a field are the same value: weights as numbers to the
// thousandth, whatever their stored form ("12.3", "12.300", "12,300"; empty is 0), every
// other field byte for byte.
bool SameFieldValue(std::string_view field, std::string_view a, std::string_view b);

// How many amendments (CHANGE, OUTSIDE and damaged lines; the entries are none) and the time
// of the last one (empty when there is none), for lists of jobs.
struct TAmendmentSummary {
    size_t Count = 0;
    std::string LastAmended;
};
TAmendmentSummary AmendmentSummary(const JobRecord& record);

enum class TChecksumState { Absent, Matches, Differs };
// Whether the record's lines are those its checksum was made of.
TChecksumState JobChecksumState(const JobRecord& record);

// What the trail says of a record: whether it was changed outside VRX Link, and where.
struct TTrailCheck {
    bool ChangedOutside = false;
    // Operator fields whose value the trail does not explain, in the window's order.
    std::vector<std::string> Fields;
    // AMENDMENT lines that cannot be read, as their values stand.
    std::vector<std::string> Damaged;
};
// A record with a trail (origin lines, amendments or a checksum) was changed outside when its
// checksum is missing or differs, an amendment line is damaged, or a field's value or an
// amendment does not follow from the amendments before it. A record without a trail (an older
// file) is never changed outside.
TTrailCheck CheckJobTrail(const JobRecord& record);
// The check in one cell, for tables read by programs: empty when the trail checks out, else
// "yes", followed by ": " and the fields' keys (and "damaged" for damaged lines) when any.
std::string TrailCheckText(const TTrailCheck& check);

// One save of a job window, worked out before anything is written.
struct TJobSave {
    JobRecord Record; // what to write
    // The fields (keys; NOTES for the notes) changed outside since the window read the file,
    // recorded as OUTSIDE amendments, in the order recorded.
    std::vector<std::string> ChangedOutside;
};
// Merges a window's save with the file as it is now. `seen` is the record as the window last
// read or wrote it, `edited` the window's record with the person's edits, `onDisk` the file
// read again just before writing (nothing when there is no file). When the file differs from
// `seen`, the save starts from the file: each field it changed is recorded as OUTSIDE (old:
// the window's value, new: the file's, at `fileTime`); so is each operator field whose value
// the file's own trail does not explain. Then the person's changes go on top: a field's first
// value in a downloaded job as ENTRY, every other as CHANGE from the value it replaces. A field
// changed on both sides keeps the window's value, both amendments in order. A save that
// changes no value adds nothing; the checksum is renewed whenever the record has a trail.
TJobSave MergeJobSave(const JobRecord& seen, const JobRecord& edited,
                      const std::optional<JobRecord>& onDisk, const TEditStamp& stamp,
                      const std::string& fileTime);
// The same without a file to merge with: `record` (edited) becomes what to write.
void RecordJobSave(JobRecord& record, const JobRecord& saved, const TEditStamp& stamp);
