/*
 * Holds the battery-type rule by model, reads the current type from a "show" listing, and builds
 * the command and display name for a type.
 */
#include "Battery.h"

#include "StrngLib.h"

#include <charconv>

bool BatteryTypeAllowed(int type, std::string_view model) {
    // Model names must match exactly, including case.
    return type != kBatteryLeadAcid || model == "KX250" || model == "VELAREF" || model == "VELAXT";
}

std::optional<int> CurrentBatteryType(const std::vector<std::string>& showValues) {
    for (const std::string& line : showValues) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos || !SameText(Trim(line.substr(0, eq)), "BatteryType"))
            continue;
        const std::string value = Trim(line.substr(eq + 1));
        int type = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), type);
        // The first BatteryType line decides; a value with trailing characters, such as "2x",
        // gives nothing without looking at later lines.
        if (value.empty() || error != std::errc() || end != value.data() + value.size())
            return std::nullopt;
        return type;
    }
    return std::nullopt;
}

std::string BatteryTypeCommand(int type) {
    return "batterytype=" + std::to_string(type);
}

std::string BatteryTypeName(int type, const std::array<std::string, 4>& names) {
    if (type >= 0 && type < kBatteryTypeCount)
        return names[size_t(type)];
    return "unknown type " + std::to_string(type);
}
