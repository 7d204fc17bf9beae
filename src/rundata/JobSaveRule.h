// What a job's Save stores from the job window's entries, in one place: the job window saves
// through it, and `vrxlink-cli download` stores a job nobody has edited through it, so a job
// saved either way is the same file. The text fields hold at most their lengths; the weights
// are written fixed-point with three decimals in the locale's separator, 0 when empty or no
// number.
#pragma once

#include "JobRecord.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// A job text the window edits: its record key and its field's length in characters.
struct TJobTextField {
    const char* Key;
    size_t Length;
};

inline constexpr size_t kJobTextLength = 50;
inline constexpr size_t kFilterIdLength = 9;

inline constexpr TJobTextField kJobTextFields[] = {
    {"JOBCODE", kJobTextLength},   {"SITENAME", kJobTextLength}, {"STATIONCODE", kJobTextLength},
    {"OPERATORS", kJobTextLength}, {"USER1", kJobTextLength},    {"USER2", kJobTextLength},
    {"FILTERID", kFilterIdLength}};

// The entries of a job window: each text field's text (Windows-1252) by its key, and the two
// weight fields' texts.
struct TJobEntries {
    std::function<std::string(std::string_view key)> Text;
    std::string FinalWt;
    std::string InitialWt;
};

// Stores the entries into the record: each text cut to its field's length (an empty one
// stores an empty value), FINALWT and INITIALWT as described above. `separator` is the
// locale's decimal separator.
void StoreJobEntries(JobRecord& job, const TJobEntries& entries, std::string_view separator);

// The entries a job window shows for a record nobody has edited: its own texts and weights.
TJobEntries UneditedJobEntries(const JobRecord& job);
