// Job files (".VLA"): the record's lines, each ended by CR LF, without the JOBFILE and
// JOBDIR lines, which say where the file is and are added again when it is read.
#pragma once

#include "JobRecord.h"

#include <cstddef>
#include <functional>
#include <string>

// The file actually read for a chosen path: a ".vla" file (any letter case) as chosen; for
// any other extension the ".VLA" sibling, found without regard to letter case.
std::string JobFileToRead(const std::string& chosenPath);

// Reads the job file for a chosen path (JobFileToRead). Lines end at LF or CR LF; a lone CR
// is dropped. JOBFILE and JOBDIR lines the file holds are dropped (a file never chooses where
// it is saved); JOBFILE and JOBDIR of the file actually read are appended, and the record
// remembers that file (ReadFrom). Throws TVrxError with the system's reason when the file
// cannot be read, and without reading it when it is no plain file (a pipe or a device named
// like a job) or larger than kLargestJobFile (a disk image or a video named like one).
JobRecord ReadJobFile(const std::string& chosenPath);

// A job is a few kilobytes; this leaves room for notes of many megabytes.
constexpr size_t kLargestJobFile = size_t(64) << 20;
// The same in two steps, for the file at `path` exactly as named (a name typed on a command
// line is the file meant, whatever its extension): its bytes (throws as ReadJobFile does),
// then the record of those bytes read from `path`.
std::string ReadJobFileBytes(const std::string& path);
JobRecord JobRecordOfFile(std::string_view bytes, const std::string& path);
// The lines ReadJobFile takes from a file's bytes, before JOBFILE and JOBDIR are appended.
JobRecord JobRecordFromFileBytes(std::string_view bytes);

// Whether a file's bytes can be a job file's text. Job files are text, and text never holds
// a NUL byte; a file that does (a binary or random file that happens to end in ".VLA") is no
// job, to be left out wherever files are taken as jobs in bulk. The windows' Open still reads
// whatever file the person picks.
bool IsJobFileText(std::string_view bytes);

// JOBDIR + JOBFILE of a record as the record stores it (Windows-1252).
std::string StoredJobFilePath(const JobRecord& record);
// The same path as the file system names it (UTF-8).
std::string JobFilePath(const JobRecord& record);
// JOBFILE and JOBDIR in UTF-8 for outputs that can carry any name: the real names of the
// file the record was read from while JOBFILE and JOBDIR still name it (Windows-1252 shows
// "данные/Ωjob.VLA" as "??????/?job.VLA"), else the stored values converted.
std::string JobFileNameUtf8(const JobRecord& record);
std::string JobDirUtf8(const JobRecord& record);

// Throws TVrxError for a JOBFILE that cannot be a file name in the data folder (empty, or
// holding "/" or NUL, as a hand-edited name pattern, prefix or suffix can make it).
void CheckJobFileName(const std::string& name);

// Writes the record safely to `path` (a file system path), or to JOBDIR + JOBFILE when it is
// empty; throws TVrxError with the system's reason.
void WriteJobFile(const JobRecord& record, const std::string& path = {});
// The bytes WriteJobFile writes: every line but the upper-case JOBFILE and JOBDIR lines.
std::string JobFileBytes(const JobRecord& record);

// Saves the job as `path` (as the file system names it), a name that must be new: claimed
// atomically, so an existing file is never replaced. Throws TVrxError "Unable to save <file>:
// File exists" when the name is taken, or with the system's reason.
void WriteNewJobFile(const JobRecord& record, const std::string& path);

struct JobSaveResult {
    std::string FileName; // the name saved under (JOBFILE)
    std::string Path;     // the file written, as the file system names it
    bool Renamed = false; // a free name was taken because the planned one was in use
};

// Saves a record to JOBDIR + JOBFILE. A job that may replace its file (one read from it, or
// saved to it before by the same window) writes over it: over `readFrom` when given, the file
// system path it was read from, which JOBDIR may not hold exactly (a folder name Windows-1252
// cannot hold). Any other job never replaces an existing file: it takes the first free name
// of its own sequence (see NextFreeJobFileName), claims it atomically (when another saver
// takes it at that moment, the next free one), stores it as JOBFILE and saves under it.
// Throws TVrxError with the system's reason, or for a JOBFILE that is no file name.
JobSaveResult SaveJobRecord(JobRecord& record, bool mayReplaceFile, size_t sequenceWidth,
                            const std::string& readFrom = {});
// The same with the sequence width of the settings (the length of Config.Suffix).
JobSaveResult SaveJobRecord(JobRecord& record, bool mayReplaceFile,
                            const std::string& readFrom = {});

// The first free name in `folder` of the sequence `name` belongs to; `folder` and the paths
// given to `exists` are stored paths (Windows-1252). The name's last digits,
// as many as the sequence width (at least one, at most six: the fewest a sequence number
// ever takes), are its sequence number; the rest of the name, date included, stays as it is
// and numbers count from 1 as MakeJobFileName counts ("JOB0901210001.VLA" taken ->
// "JOB0901210002.VLA"; "JOB09012199.VLA" of width 2, with 01 to 99 taken ->
// "JOB090121100.VLA", where counting on in the name's digits would have changed its date).
std::string NextFreeJobFileName(const std::string& name, size_t sequenceWidth,
                                const std::string& folder,
                                const std::function<bool(const std::string&)>& exists);

// A folder with a path separator appended when it has none.
std::string WithSeparator(std::string folder);
