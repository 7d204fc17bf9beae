/*
 * Reads and writes job files. File bytes are split into lines, and the file's own JOBFILE and
 * JOBDIR lines are dropped; on reading, those of the path actually read are appended. On writing,
 * both are left out again and every line is ended with CR LF. Reading goes JobFileToRead, then
 * ReadJobFileBytes with its size cap, then JobRecordOfFile. Saving either writes over a file
 * (WriteJobFile) or claims a new name atomically through TryClaimFileSafely, stepping on with
 * NextFreeJobFileName while names are taken. Stored values are Windows-1252; paths given to the
 * file system pass through FileSystemPath.
 */
#include "JobFile.h"

#include "Cp1252.h"
#include "JobFileName.h"
#include "SafeFile.h"
#include "StrngLib.h"
#include "VrxError.h"
#include "uVRXCommon.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

std::string WithSeparator(std::string folder) {
    // An empty folder stays empty, so the path becomes just the file name.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string JobFileToRead(const std::string& chosenPath) {
    const fs::path chosen(chosenPath);
    if (SameText(chosen.extension().string(), ".VLA"))
        return chosenPath;
    fs::path exact = chosen;
    exact.replace_extension(".VLA");
    std::error_code ec;
    // On an error, exists reports false and the folder is searched instead.
    if (fs::exists(exact, ec))
        return exact.string();
    // A bare name is looked for in the current directory.
    const fs::path folder = chosen.has_parent_path() ? chosen.parent_path() : fs::path(".");
    const std::string wanted = exact.filename().string();
    // Matches without regard to letter case: choosing "job1.txt" finds "JOB1.vla". The loop stops
    // at the first iteration error.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (SameText(it->path().filename().string(), wanted))
            return (folder / it->path().filename()).string();
    // When nothing matches, the exact path is returned so that reading it reports the missing
    // file.
    return exact.string();
}

namespace {
// A line as read from a file: a carriage return not followed by a line feed is dropped.
std::string withoutCarriageReturns(std::string_view text) {
    const size_t first = text.find('\r');
    if (first == std::string_view::npos)
        return std::string(text);
    // A CR only at the very end is cut without copying character by character.
    if (first + 1 == text.size())
        return std::string(text.substr(0, first)); // the usual CR LF line end
    std::string line;
    line.reserve(text.size());
    // Every CR is removed, so "A\rB\r" becomes "AB".
    for (const char c : text)
        if (c != '\r')
            line += c;
    return line;
}

// JOBFILE and JOBDIR say where a record's file is; a file never chooses that itself.
bool namesWhereItIs(std::string_view line) {
    return LineHasKey(line, "JOBFILE") || LineHasKey(line, "JOBDIR");
}
} // namespace

namespace {
// The lines of a job file, with room for the JOBFILE and JOBDIR lines appended after them.
std::vector<std::string> fileLines(std::string_view bytes) {
    std::vector<std::string> lines;
    lines.reserve(size_t(std::count(bytes.begin(), bytes.end(), '\n')) + 3);
    for (size_t start = 0; start < bytes.size();) {
        const size_t lineFeed = bytes.find('\n', start);
        const size_t end = lineFeed == std::string_view::npos ? bytes.size() : lineFeed;
        std::string line = withoutCarriageReturns(bytes.substr(start, end - start));
        start = end + 1;
        const bool lastWithoutEnd = lineFeed == std::string_view::npos;
        // Empty lines ended by LF are kept; only an empty final piece without LF, such as a lone
        // trailing CR, is dropped.
        if ((lastWithoutEnd && line.empty()) || namesWhereItIs(line))
            continue;
        lines.push_back(std::move(line));
    }
    return lines;
}
} // namespace

JobRecord JobRecordFromFileBytes(std::string_view bytes) {
    return JobRecord(fileLines(bytes));
}

bool IsJobFileText(std::string_view bytes) {
    // The only test is for a NUL byte.
    return bytes.find('\0') == std::string_view::npos;
}

namespace {
// Where a file read from `path` lies, as JOBDIR and JOBFILE give it (UTF-8).
struct FileLocation {
    std::string Dir;
    std::string File;
};
FileLocation locationOf(const std::string& path) {
    const fs::path read(path);
    // A path without a folder gets "./" as its JOBDIR.
    return {WithSeparator(read.has_parent_path() ? read.parent_path().string() : "."),
            read.filename().string()};
}
} // namespace

std::string ReadJobFileBytes(const std::string& path) {
    // errno is cleared so that no earlier error is reported; a failure that sets none is reported
    // as ENOENT.
    errno = 0;
    auto bytes = ReadWholeFile(path, kLargestJobFile);
    if (bytes)
        return std::move(*bytes);
    const int err = errno ? errno : ENOENT;
    std::string reason = SystemErrorText(err);
    if (err == EINVAL)
        reason = "not a plain file";
    else if (err == EFBIG)
        reason += " (a job file holds at most " + std::to_string(kLargestJobFile >> 20) + " MiB)";
    throw TVrxError("Unable to open " + path + ": " + reason);
}

JobRecord JobRecordOfFile(std::string_view bytes, const std::string& path) {
    std::vector<std::string> lines = fileLines(bytes);
    const FileLocation where = locationOf(path);
    // Stored as every record text is; a name Windows-1252 cannot hold keeps "?" for the
    // characters it lacks, and the window that opened the file saves to the path it read.
    lines.push_back("JOBFILE=" + Utf8ToCp1252(where.File));
    // Appended after the file's lines, so these two always come last.
    lines.push_back("JOBDIR=" + Utf8ToCp1252(where.Dir));
    JobRecord record(std::move(lines));
    // ReadFrom lets JobFileNameUtf8 and JobDirUtf8 return the real names.
    record.SetReadFrom(path);
    return record;
}

JobRecord ReadJobFile(const std::string& chosenPath) {
    const std::string path = JobFileToRead(chosenPath);
    return JobRecordOfFile(ReadJobFileBytes(path), path);
}

std::string StoredJobFilePath(const JobRecord& record) {
    return WithSeparator(record.GetJobValue("JOBDIR")) + record.GetJobValue("JOBFILE");
}

std::string JobFilePath(const JobRecord& record) {
    return FileSystemPath(StoredJobFilePath(record));
}

namespace {
// The name the record was read under when the stored value still gives it, else the value.
std::string realName(const JobRecord& record, const char* key, const std::string& real) {
    const std::string stored = record.GetJobValue(key);
    // The real name is used only when the record came from a file and the stored value still
    // equals its conversion; after JOBFILE is changed, the stored value is converted instead.
    if (!record.ReadFrom().empty() && stored == Utf8ToCp1252(real))
        return real;
    return Cp1252ToUtf8(stored);
}
} // namespace

std::string JobFileNameUtf8(const JobRecord& record) {
    return realName(record, "JOBFILE", locationOf(record.ReadFrom()).File);
}

std::string JobDirUtf8(const JobRecord& record) {
    return realName(record, "JOBDIR", locationOf(record.ReadFrom()).Dir);
}

std::string JobFileBytes(const JobRecord& record) {
    std::string bytes;
    for (const std::string& line : record.Lines()) {
        // Only the program's own upper-case lines are left out; 'JobFile=x' is a job's text.
        if (line.starts_with("JOBFILE=") || line.starts_with("JOBDIR="))
            continue;
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

void CheckJobFileName(const std::string& name) {
    // Only emptiness, "/" and NUL are rejected.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        throw TVrxError("The job file name \"" + Cp1252ToUtf8(name) +
                        "\" cannot be used: a file name cannot be empty or hold \"/\" or NUL. "
                        "Check the name pattern, prefix and suffix in Setup.");
}

void WriteJobFile(const JobRecord& record, const std::string& path) {
    CheckJobFileName(record.GetJobValue("JOBFILE"));
    WriteFileSafely(path.empty() ? JobFilePath(record) : path, JobFileBytes(record));
}

std::string NextFreeJobFileName(const std::string& name, size_t sequenceWidth,
                                const std::string& folder,
                                const std::function<bool(const std::string&)>& exists) {
    std::string stem = name;
    // ".VLA" is stripped in any letter case before the digits are counted.
    if (stem.size() >= 4 && SameText(std::string_view(stem).substr(stem.size() - 4), ".VLA"))
        stem.resize(stem.size() - 4);
    size_t digits = 0;
    // Example: width 4 on "JOB0901210001" strips "0001", leaving "JOB090121". A name ending in
    // fewer digits loses only those.
    const size_t counted = std::clamp<size_t>(sequenceWidth, 1, 6);
    while (digits < counted && digits < stem.size() && stem[stem.size() - 1 - digits] >= '0' &&
           stem[stem.size() - 1 - digits] <= '9')
        ++digits;
    stem.resize(stem.size() - digits);
    return FirstFreeJobFileName(stem, sequenceWidth, folder, exists);
}

void WriteNewJobFile(const JobRecord& record, const std::string& path) {
    // No next-name callback is passed, so a taken name fails instead of moving on.
    const ClaimOutcome saved = TryClaimFileSafely(path, JobFileBytes(record));
    if (saved.Error)
        throw TVrxError(SaveFailureText(saved.Path, *saved.Error));
}

JobSaveResult SaveJobRecord(JobRecord& record, bool mayReplaceFile, size_t sequenceWidth,
                            const std::string& readFrom) {
    JobSaveResult result;
    CheckJobFileName(record.GetJobValue("JOBFILE"));
    // Writing over a file saves to readFrom when it is given, and the result names that path.
    if (mayReplaceFile) {
        WriteJobFile(record, readFrom);
        result.FileName = record.GetJobValue("JOBFILE");
        result.Path = readFrom.empty() ? JobFilePath(record) : readFrom;
        return result;
    }
    const auto fileExists = [](const std::string& stored) {
        return FileExists(FileSystemPath(stored));
    };
    const std::string folder = record.GetJobValue("JOBDIR");
    const std::string planned = record.GetJobValue("JOBFILE");
    // The sequence is searched only when the planned file already exists.
    std::string name = fileExists(StoredJobFilePath(record))
                           ? NextFreeJobFileName(planned, sequenceWidth, folder, fileExists)
                           : planned;
    // Another saver may take the name between the look and the claim: then the next free one.
    const NextFreeName next = [&](const std::string&) -> std::optional<std::string> {
        // Each retry moves on from the name last tried.
        name = NextFreeJobFileName(name, sequenceWidth, folder, fileExists);
        return FileSystemPath(WithSeparator(folder) + name);
    };
    const ClaimOutcome saved = TryClaimFileSafely(FileSystemPath(WithSeparator(folder) + name),
                                                  JobFileBytes(record), next);
    if (saved.Error)
        throw TVrxError(SaveFailureText(saved.Path, *saved.Error));
    // JOBFILE changes only after a successful claim; on a throw the record is left unchanged.
    record.SetJobValue("JOBFILE", name);
    result.FileName = name;
    result.Path = saved.Path;
    result.Renamed = name != planned;
    return result;
}

JobSaveResult SaveJobRecord(JobRecord& record, bool mayReplaceFile, const std::string& readFrom) {
    // The sequence width is the length of Config.Suffix.
    return SaveJobRecord(record, mayReplaceFile, Config.Suffix.size(), readFrom);
}
