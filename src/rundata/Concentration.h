// Weight gain and mass concentration of a job, and the fixed-point writing they use. The
// decimal separator is the user's locale's, passed in; numbers are read with NumberText, so a
// job file written under one locale opens under another.
#pragma once

#include "JobRecord.h"
#include "NumberText.h"

#include <optional>
#include <string>

// Fixed-point, three decimals, rounded half away from zero, no thousands separator.
std::string FormatFixed3(double value, std::string_view separator);

// How a record without an M3S line shows its standard concentration: the job window says
// "N/A", the printed report computes with a volume of 0 and says "ERR".
enum class MissingM3S { ShowNA, TreatAsZero };

struct TConcentrations {
    std::string DeltaWt;
    std::string ActConc;
    std::string StdConc;
};

TConcentrations ComputeConcentrations(const JobRecord& record, double finalWt, double initialWt,
                                      std::string_view separator, MissingM3S missing);
