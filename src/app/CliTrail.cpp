/*
 * Implements the verify and history subcommands, which read their inputs the same way: readJobs
 * takes the named job files and the .VLA files of named folders, keeping only job text. verify
 * runs CheckJobTrail on each job and prints one tab-separated line for each job changed outside.
 * history flattens each job's origin and amendments into rows with trailRows, keeps the rows whose
 * recorded day lies within --from and --to, and writes them as an RFC 4180 CSV table through
 * saveOutput. Both end with a status that puts the outcome of the jobs before that of the skipped
 * inputs.
 */
#include "CliTrail.h"

#include "CliSupport.h"
#include "Cp1252.h"
#include "JobCsv.h"
#include "JobHistory.h"
#include "LangTrail.h"
#include "QtText.h"
#include "uVRXCommon.h"

#include <QDate>

#include <iostream>

int commandVerify(const QStringList& args) {
    TOptions o("verify JOB.VLA|FOLDER...",
               "Check the edit record of each job file, and of the .VLA files of folders: a "
               "job whose fields, amendments or checksum do not agree with its record was "
               "changed outside VRX Link. Prints one line for each such job, its file and the "
               "fields named, and nothing for a job that checks out. Exits with status 9 when "
               "any job was changed outside, 0 when every job checks out.",
               "Job files (read as named, any extension) or folders.", {});
    // needsFiles is true: at least one job file or folder must be named.
    if (!o.parse(args, true))
        return o.status;
    // Folders are allowed, and with onlyJobText a named file that is no job text is reported and
    // counted as skipped instead of checked.
    const TJobInputs inputs = readJobs(o.parser.positionalArguments(), true, true);
    // A Language of 1 gives Spanish texts; any other value gives English.
    const int language = Config.Language == 1 ? kLanguageSpanish : kLanguageEnglish;
    // Lines are collected here and written to standard output in one go after every job is
    // checked.
    std::string out;
    int changed = 0;
    for (const JobRecord& job : inputs.jobs) {
        const TTrailCheck check = CheckJobTrail(job);
        if (!check.ChangedOutside)
            continue;
        ++changed;
        // The line holds the path the job was read from, a tab and the text naming the fields; the
        // flag is true when the check found damaged history lines.
        out += job.ReadFrom() + "\t" +
               ChangedOutsideText(check.Fields, !check.Damaged.empty(), language) + "\n";
    }
    std::cout << out;
    // A changed job wins over skipped inputs: one changed job plus an unreadable file exits 9, not
    // the skipped status.
    if (changed)
        return kExitChangedOutside;
    // When nothing changed, reading no job at all is a file error (7); otherwise inputsStatus
    // decides from what was read and skipped.
    return inputs.jobs.empty() ? fail(kExitFileError, "no job file could be read")
                               : inputsStatus(inputs);
}

namespace {
// One row of the history table: a job's origin, entry or amendment.
struct TTrailRow {
    // Every cell is a string; Kind is origin, entry, change, damaged or changed outside.
    std::string When, Account, Field, Old, New, Kind;
};

// The origin row comes first, when the job has one, then one row per amendment in the order
// JobAmendments gives. For an origin with host H, program P, port COM3 and device D, New reads "H,
// VRX Link P, COM3 (D)"; Field and Old stay empty.
std::vector<TTrailRow> trailRows(const JobRecord& job) {
    std::vector<TTrailRow> rows;
    if (const auto origin = JobOrigin(job)) {
        std::string where = origin->Host + ", VRX Link " + origin->Program;
        if (!origin->Port.empty())
            where += ", " + origin->Port + " (" + origin->Device + ")";
        rows.push_back({origin->Stamp.When, origin->Stamp.Login, {}, {}, where, "origin"});
    }
    for (const TAmendment& a : JobAmendments(job)) {
        // Any kind other than the three named falls to "changed outside".
        const char* kind = a.Kind == TAmendmentKind::Entry     ? "entry"
                           : a.Kind == TAmendmentKind::Change  ? "change"
                           : a.Kind == TAmendmentKind::Damaged ? "damaged"
                                                               : "changed outside";
        rows.push_back({a.Stamp.When, a.Stamp.Login, a.Field, a.Old, a.New, kind});
    }
    return rows;
}

// The date of an ISO 8601 time as the record holds it ("2026-12-13T..."): its first ten
// characters; invalid when they are no date.
QDate dayOf(const std::string& when) {
    // A time shorter than ten characters is taken whole; an empty or non-date text gives an
    // invalid QDate.
    return QDate::fromString(QString::fromStdString(when.substr(0, 10)), Qt::ISODate);
}
} // namespace

int commandHistory(const QStringList& args) {
    const QCommandLineOption csv("csv", "Write the table to <file>; \"-\" is standard output.",
                                 "file");
    const QCommandLineOption from("from", "Keep the rows of <date> (YYYY-MM-DD) or later.", "date");
    const QCommandLineOption to("to", "Keep the rows of <date> (YYYY-MM-DD) or earlier.", "date");
    TOptions o("history JOB.VLA|FOLDER... [--from DATE] [--to DATE] --csv OUT.csv",
               "The edit record of job files, and of the .VLA files of folders, as one CSV "
               "table (RFC 4180, UTF-8): File, Time, Account, Field, Old, New, Kind; one row "
               "for where each job came from (kind origin, the place in New), one for each "
               "entry, change, change made outside VRX Link (changed outside) and damaged "
               "history line (damaged, the line in New), oldest first. --from and --to keep "
               "the rows of those days (the day of the time as recorded).",
               "Job files (read as named, any extension) or folders.", {csv, from, to});
    if (!o.parse(args, true))
        return o.status;
    // --csv is checked before any job is read, so a missing output reads nothing.
    if (!o.parser.isSet(csv))
        return fail(kExitUsage, "--csv OUT.csv is required (see --help)");
    // An unset option's value is empty and gives an invalid date, so an invalid date means no
    // bound; isSet on the next line tells an unset option from a mistyped date.
    const QDate first = QDate::fromString(o.parser.value(from), Qt::ISODate);
    const QDate last = QDate::fromString(o.parser.value(to), Qt::ISODate);
    if ((o.parser.isSet(from) && !first.isValid()) || (o.parser.isSet(to) && !last.isValid()))
        return fail(kExitUsage, "--from and --to want a date as YYYY-MM-DD");
    const TJobInputs inputs = readJobs(o.parser.positionalArguments(), true, true);
    // With no job read, nothing is written, not even the header.
    if (inputs.jobs.empty())
        return fail(kExitFileError, "no job file could be read");
    // Header and rows end in CRLF, as RFC 4180 writes them.
    std::string table = "File,Time,Account,Field,Old,New,Kind\r\n";
    for (const JobRecord& job : inputs.jobs)
        for (const TTrailRow& row : trailRows(job)) {
            // Only the day is compared: with --from 2024-03-01, a row at "2024-03-01T23:59..." is
            // kept and one at "2024-02-29T..." dropped. A row whose time holds no date is dropped
            // once either bound is given.
            const QDate day = dayOf(row.When);
            if ((first.isValid() && (!day.isValid() || day < first)) ||
                (last.isValid() && (!day.isValid() || day > last)))
                continue;
            // The file path goes in as it is; the five record cells are converted from CP1252 to
            // UTF-8; Kind is plain ASCII.
            std::string line = CsvField(job.ReadFrom());
            for (const std::string* cell :
                 {&row.When, &row.Account, &row.Field, &row.Old, &row.New})
                line += "," + CsvField(Cp1252ToUtf8(*cell));
            table += line + "," + CsvField(row.Kind) + "\r\n";
        }
    // A failed save returns its status (7) at once; otherwise the outcome of the inputs decides.
    if (const int status = saveOutput(outputPath(o.parser.value(csv)), table))
        return status;
    return inputsStatus(inputs);
}
