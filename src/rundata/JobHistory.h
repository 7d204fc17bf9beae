// A job's own history, kept in its record as lines with keys no reader of the plain job file
// knows, so such readers keep them in place and find every other value as before:
//  - where the job came from, written once when it is downloaded (ORIGINTIME, ORIGINLOGIN,
//    ORIGINHOST, ORIGINPROGRAM, ORIGINPORT, ORIGINDEVICE);
//  - one AMENDMENT line per operator field entered or changed by a save, never edited or
//    removed afterwards: kind|when|who|field|old|new, where kind is ENTRY (the first save
//    after a download, no old value), CHANGE, or OUTSIDE (the file had been changed by
//    another program since its last save; no field, no values);
//  - RECORDSHA256, the SHA-256 of the file's other lines, renewed by each save that records
//    something or whose record has one, so that a change made with a text editor shows on
//    the next open. It is evidence, not protection:
//    whoever edits the file can also write a new checksum.
// Values are escaped (EscapeHistoryValue) so that any byte reads back exactly and no line
// break enters a line. Times are ISO 8601 with the UTC offset, as the caller gives them.
#pragma once

#include "JobRecord.h"

#include <optional>
#include <string>
#include <string_view>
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

enum class TAmendmentKind { Entry, Change, Outside };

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

// Appends the origin lines; a record that has them already keeps its first origin.
void AddJobOrigin(JobRecord& record, const TJobOrigin& origin);
std::optional<TJobOrigin> JobOrigin(const JobRecord& record);

// The value of an AMENDMENT line, and back (nothing for a value that is not one).
std::string EncodeAmendment(const TAmendment& amendment);
std::optional<TAmendment> DecodeAmendment(std::string_view value);
// Every AMENDMENT line of the record that decodes, in record order.
std::vector<TAmendment> JobAmendments(const JobRecord& record);

// The fields an operator edits, in the job window's order: their keys and the notes.
std::vector<std::string> OperatorFieldNames();
// A field's value in a record: the first line's value, the notes joined by line feeds.
std::string OperatorFieldValue(const JobRecord& record, std::string_view field);

// How many amendments (CHANGE and OUTSIDE lines; the original entry is none) and the time of
// the last one (empty when there is none), for lists of jobs.
struct TAmendmentSummary {
    size_t Count = 0;
    std::string LastAmended;
};
TAmendmentSummary AmendmentSummary(const JobRecord& record);

// Adds to `record`, about to be saved, the lines that tell what this save changed against
// `saved` (the record as last opened or saved): the original entry when the job came from a
// download and was never saved with its history, else an OUTSIDE line when the file had been
// changed by another program and a CHANGE line per field whose value differs. Then renews
// the checksum. A save that changes nothing leaves a record that has its checksum as it is.
void RecordJobSave(JobRecord& record, const JobRecord& saved, const TEditStamp& stamp,
                   bool changedOutside);

enum class TChecksumState { Absent, Matches, Differs };
// Whether the record's lines are those its checksum was made of.
TChecksumState JobChecksumState(const JobRecord& record);
