/*
 * Works out a job's weight gain, its concentrations and its flow deviation, and writes them as
 * fixed-point text with a decimal separator the caller passes in. ComputeConcentrations subtracts
 * the weights and divides the gain, times 1000, by the M3A and M3S volumes read through
 * StoredJobNumber. ListedConcentrations gives blanks unless both weights are nonzero.
 * ComputeFlowCheck compares FLOWAVG with QSET as a percentage rounded to a tenth. All rounding
 * goes half away from zero, with a small nudge so that decimal halves stored just below the half
 * still round up.
 */
#include "Concentration.h"

#include "StoredNumber.h"

#include <charconv>
#include <cmath>

namespace {
// Reads the volume of a key, 0 when it does not read.
double volumeOf(const JobRecord& record, std::string_view key, std::string_view separator) {
    // A missing or unreadable volume becomes 0, which concentration turns into "ERR".
    return StoredJobNumber(record, key, separator).value_or(0.0);
}

std::string concentration(double gain, double volume, std::string_view separator) {
    // Example: a gain of 0.5 over a volume of 24 gives 500 / 24 = 20.8333, written "20.833".
    return volume == 0.0 ? std::string("ERR") : FormatFixed3(gain * 1000.0 / volume, separator);
}
} // namespace

std::string FormatFixed3(double value, std::string_view separator) {
    if (!std::isfinite(value))
        return "ERR";
    // Round half away from zero on the decimal value, not on its binary neighbour: 1.0005 is
    // held as 1.000499999... and still rounds up.
    const double scaled = value * 1000.0;
    // Example: 1.0005 scales to 1000.4999…; adding 1e-7 lifts it past the half, so it rounds to
    // 1001 and is written "1.001". Zero gets no nudge.
    const double nudge = scaled > 0 ? 1e-7 : scaled < 0 ? -1e-7 : 0;
    // When scaling overflows to infinity, the value goes unrounded to to_chars, which rounds it to
    // three decimals itself.
    const double rounded = std::isfinite(scaled) ? std::round(scaled + nudge) / 1000.0 : value;
    // The fixed form of the largest double has 309 digits, plus a sign, a point and three
    // decimals.
    char buffer[400]; // room for the largest double written in full
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 3);
    std::string text(buffer, written.ptr);
    // A small negative value rounds to "-0.000", which is shown as plain zero.
    if (text == "-0.000")
        text = "0.000";
    // Fixed format with precision 3 always writes a point, so find never misses here.
    text.replace(text.find('.'), 1, separator);
    return text;
}

bool WeightsPresent(double finalWt, double initialWt) {
    return finalWt != 0.0 && initialWt != 0.0;
}

TConcentrations ListedConcentrations(const JobRecord& record, double finalWt, double initialWt,
                                     std::string_view separator) {
    if (!WeightsPresent(finalWt, initialWt))
        return {};
    return ComputeConcentrations(record, finalWt, initialWt, separator, MissingM3S::ShowNA);
}

TConcentrations ComputeConcentrations(const JobRecord& record, double finalWt, double initialWt,
                                      std::string_view separator, MissingM3S missing) {
    const double gain = finalWt - initialWt;
    TConcentrations c;
    c.DeltaWt = FormatFixed3(gain, separator);
    // A record without an M3A line gets volume 0 and so "ERR".
    c.ActConc = concentration(gain, volumeOf(record, "M3A", separator), separator);
    // FindJobKey below zero means the record has no M3S line; TreatAsZero falls through to volume
    // 0, giving "ERR".
    if (missing == MissingM3S::ShowNA && record.FindJobKey("M3S") < 0)
        c.StdConc = "N/A";
    else
        c.StdConc = concentration(gain, volumeOf(record, "M3S", separator), separator);
    return c;
}

namespace {
// Rounds half away from zero to one decimal, on the decimal value as FormatFixed3 does.
double roundToTenth(double value) {
    const double scaled = value * 10.0;
    const double nudge = scaled > 0 ? 1e-9 : scaled < 0 ? -1e-9 : 0;
    const double rounded = std::round(scaled + nudge) / 10.0;
    // This turns -0.0 into 0.0, so FormatFlowDeviation never writes "-0.0".
    return rounded == 0 ? 0.0 : rounded;
}

} // namespace

std::optional<TFlowCheck> ComputeFlowCheck(const JobRecord& record, double tolerancePercent,
                                           std::string_view separator) {
    const auto set = StoredJobNumber(record, "QSET", separator);
    const auto average = StoredJobNumber(record, "FLOWAVG", separator);
    // !(*set > 0) also rejects NaN; the set flow is the divisor, so it must be positive.
    if (!set || !average || !(*set > 0) || !std::isfinite(*set) || !std::isfinite(*average))
        return std::nullopt;
    // Example: set 16.7 and average 17.4 give 0.7 / 16.7 × 100 = 4.19, shown as 4.2. The strict
    // ">" keeps exactly 5.0 inside a tolerance of 5.
    const double deviation = roundToTenth((*average - *set) / *set * 100.0);
    return TFlowCheck{deviation, std::abs(deviation) > tolerancePercent};
}

std::string FormatFlowDeviation(double percent, std::string_view separator) {
    const double rounded = roundToTenth(percent);
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 1);
    std::string text(buffer, written.ptr);
    text.replace(text.find('.'), 1, separator);
    // Only positive values gain a "+"; zero is written "0.0".
    return rounded > 0 ? "+" + text : text;
}

std::string FormatTolerance(double percent, std::string_view separator) {
    char buffer[400];
    // The shortest round-trip form writes 5 as "5" and 2.5 as "2.5", so a point is only sometimes
    // present.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, percent);
    std::string text(buffer, written.ptr);
    if (const size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, separator);
    return text;
}
