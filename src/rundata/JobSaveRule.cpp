/*
 * Writes a job window's entries into a record and gives the entries of an unedited record, so that
 * both save paths store the same lines.
 */
#include "JobSaveRule.h"

#include "Concentration.h"
#include "StoredNumber.h"

void StoreJobEntries(JobRecord& job, const TJobEntries& entries, std::string_view separator) {
    for (const TJobTextField& field : kJobTextFields)
        job.SetJobValue(field.Key, entries.Text(field.Key).substr(0, field.Length));
    // An empty or unreadable weight becomes 0, written with three decimals in the given separator.
    const auto weight = [&](const std::string& text) {
        return FormatFixed3(ReadStoredNumber(text, separator).value_or(0.0), separator);
    };
    job.SetJobValue("FINALWT", weight(entries.FinalWt));
    job.SetJobValue("INITIALWT", weight(entries.InitialWt));
}

TJobEntries UneditedJobEntries(const JobRecord& job) {
    // A copy: the entries are read while the record they are stored into changes.
    return {[texts = job](std::string_view key) { return texts.GetJobValue(key); },
            job.GetJobValue("FINALWT"), job.GetJobValue("INITIALWT")};
}
