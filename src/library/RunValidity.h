// Which runs the trends and the statistics may use, and why the others are left out: a run
// with a negative weight gain, a volume of zero or less, weights missing, or a start date that
// cannot be right (after its own download, or before the samplers existed) is no measurement
// of the air, and drawing it as a value misleads. One rule for the charts, the statistics and
// `vrxlink-cli stats` alike.
#pragma once

#include "LibraryRow.h"

#include <optional>

// Why a run is left out. The order is the order the rules are tried in: the first that
// applies names the run's fault.
enum class TRunFault {
    None,
    MissingWeights,  // a final or initial weight missing or zero (concentration only)
    NoStartOrValue,  // no readable start date, or no figure to draw
    ImplausibleDate, // a start after the download, or before kEarliestPlausibleYear
    NegativeGain,    // the final weight below the initial (concentration only)
    BadVolume,       // the volume of the chosen concentration zero or less (concentration only)
};
inline constexpr int kRunFaultCount = 6;

// Runs started before this year are taken for a clock that was never set.
inline constexpr int kEarliestPlausibleYear = 1990;

// Concentration at standard conditions (M3S) or at the actual conditions of the run (M3A).
enum class TConcBasis { Standard, Actual };

// The start is readable, not before kEarliestPlausibleYear and, when the download's time stamp
// reads, not on a later day than the download.
bool PlausibleStart(const TLibraryRow& row);

TRunFault ConcentrationFault(const TLibraryRow& row, TConcBasis basis);
TRunFault FlowFault(const TLibraryRow& row);

// The run's concentration in µg/m³ on the chosen basis, or its flow deviation in per cent;
// nothing when the run is left out.
std::optional<double> ValidConcentration(const TLibraryRow& row, TConcBasis basis);
std::optional<double> ValidFlowDeviation(const TLibraryRow& row);
