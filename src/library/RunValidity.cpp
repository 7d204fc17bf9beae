/*
 * Applies the run-validity rules: each fault function tries its checks in a fixed order and
 * returns the first that applies, and each Valid function returns a figure only when the matching
 * fault is None. A caller that gets a value back may therefore dereference it without checking the
 * row again.
 */
#include "RunValidity.h"

bool PlausibleStart(const TLibraryRow& row) {
    if (!row.StartDate.isValid() || row.StartDate.year() < kEarliestPlausibleYear)
        return false;
    // Compared by day: the unit's clock and the computer's agree to the day at best.
    return !row.DownloadedSeconds || row.StartDate.toJulianDay() <= *row.DownloadedSeconds / 86400;
}

TRunFault ConcentrationFault(const TLibraryRow& row, TConcBasis basis) {
    if (!row.WeightsPresent)
        return TRunFault::MissingWeights;
    if (!row.StartDate.isValid())
        return TRunFault::NoStartOrValue;
    if (!PlausibleStart(row))
        return TRunFault::ImplausibleDate;
    if (row.DeltaWt && *row.DeltaWt < 0)
        return TRunFault::NegativeGain;
    // Volume and value come from the same basis. A volume that is present but not above zero (NaN
    // included, since the test is !(v > 0)) is BadVolume. A volume that is missing falls through
    // to NoStartOrValue below.
    const std::optional<double>& volume =
        basis == TConcBasis::Standard ? row.StdVolume : row.ActVolume;
    if (volume && !(*volume > 0))
        return TRunFault::BadVolume;
    const std::optional<double>& value = basis == TConcBasis::Standard ? row.StdConc : row.ActConc;
    if (!volume || !value)
        return TRunFault::NoStartOrValue;
    return TRunFault::None;
}

TRunFault FlowFault(const TLibraryRow& row) {
    // Flow runs have no weight, gain or volume rules, so only these two faults can arise here.
    if (!row.StartDate.isValid() || !row.FlowDeviationPercent)
        return TRunFault::NoStartOrValue;
    if (!PlausibleStart(row))
        return TRunFault::ImplausibleDate;
    return TRunFault::None;
}

std::optional<double> ValidConcentration(const TLibraryRow& row, TConcBasis basis) {
    if (ConcentrationFault(row, basis) != TRunFault::None)
        return std::nullopt;
    return basis == TConcBasis::Standard ? row.StdConc : row.ActConc;
}

std::optional<double> ValidFlowDeviation(const TLibraryRow& row) {
    if (FlowFault(row) != TRunFault::None)
        return std::nullopt;
    return row.FlowDeviationPercent;
}
