// The unit's battery types: the number it keeps in its BatteryType variable, the rule that
// protects models without lead-acid support, and how the current type is read from the
// unit's "show" listing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kBatteryLithiumIon = 0;
inline constexpr int kBatteryLeadAcid = 1;
inline constexpr int kBatteryNiMH = 2;
inline constexpr int kBatteryAlkaline = 3;
inline constexpr int kBatteryTypeCount = 4;

// Lead acid only for the models that support it (KX250, VELAREF, VELAXT); every other type
// for any model.
bool BatteryTypeAllowed(int type, std::string_view model);

// The BatteryType value of a "show" listing (NAME=VALUE lines, the name in any case), blanks
// around it removed, read as a whole number; none when the line is missing or its value is
// no whole number.
std::optional<int> CurrentBatteryType(const std::vector<std::string>& showValues);

// "batterytype=" and the type's number.
std::string BatteryTypeCommand(int type);

// The name of a type for the question before a change: the shared name for 0..3, and for a
// number the unit reports outside them "unknown type" and the number.
std::string BatteryTypeName(int type, const std::array<std::string, 4>& names);
