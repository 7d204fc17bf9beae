// The job trail's words in each language: a field's caption as the job window shows it, and
// the "changed outside" notice that the job window, the library, the command line, the CSV
// export and the report give for a job whose trail does not check out.
#pragma once

#include "siLang.h"

#include <string>
#include <string_view>
#include <vector>

// An operator field's caption without its colon ("Final Wt"); any other key as it is.
std::string TrailFieldCaption(std::string_view field, int language);
// "changed outside VRX Link: Final Wt, Notes" (fields by key; `damaged` adds the damaged
// history line), or without the colon part when nothing is named.
std::string ChangedOutsideText(const std::vector<std::string>& fields, bool damaged, int language);
// A message of the trail's words (the job window's rsHist... texts) in the language.
std::string TrailText(std::string_view messageKey, int language);
// The caption of the "Changed outside" column and filter.
std::string ChangedOutsideCaption(int language);
