// Weight gain and mass concentration of a job, the flow check, and the fixed-point writing they
// use. The decimal separator is the user's locale's, passed in; numbers are read with
// NumberText, so a job file written under one locale opens under another.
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

// Both weights are there and not zero: the filter has been weighed before and after the run.
bool WeightsPresent(double finalWt, double initialWt);

// The figures as lists of many jobs give them (the library, its exports, the trends): blank
// while a job awaits either weight, where the job window shows the specified figures (a
// weight gain of minus the initial weight, and its concentration).
TConcentrations ListedConcentrations(const JobRecord& record, double finalWt, double initialWt,
                                     std::string_view separator);

// The flow check: how far the run's average flow (FLOWAVG) strayed from its set flow (QSET),
// in per cent of the set flow, rounded to one decimal. A sampler off its set flow has not
// sampled the volume the operator expects. It is outside tolerance when its magnitude, as
// shown, exceeds the tolerance (so "+5.0 %" is never marked with a tolerance of 5).
struct TFlowCheck {
    double DeviationPercent = 0;
    bool OutsideTolerance = false;
};

// Nothing when either flow is missing or does not read as a number, or the set flow is not
// above zero. Flows are read as the unit writes them, or with the locale's separator.
std::optional<TFlowCheck> ComputeFlowCheck(const JobRecord& record, double tolerancePercent,
                                           std::string_view separator);

// A deviation with its sign and one decimal: "+4.0", "-14.2", "0.0".
std::string FormatFlowDeviation(double percent, std::string_view separator);
// A tolerance as briefly as it reads: "5", "2.5", "0.25".
std::string FormatTolerance(double percent, std::string_view separator);
