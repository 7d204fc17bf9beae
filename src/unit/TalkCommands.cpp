/*
 * The command table and the list's behaviour as pure functions. ListedCommands filters CmdTable,
 * PresetFromCommandBox and PresetRow place the cursor from the box text, and LetterSearchRow moves
 * it on a keystroke. SortCommandRows reorders rows, and ChooseCommand shapes the chosen command
 * for the box. Row numbers taken and returned index the caller's vector of command strings, so
 * they hold only for the order that vector was built in.
 */
#include "TalkCommands.h"

#include "StrngLib.h"

#include <algorithm>

// The unit's commands in the order the list shows them. Texts stand as the unit's manual
// gives them, letter case and trailing blanks included; "SPComp" has two rows.
const std::array<TCmdType, kCmdTableRows> CmdTable = {{
    {"Summary", "Display Run report", false},
    {"Show", "Display Calibration variables", false},
    {"Save", "Save Calibration variables", false},
    {"Reset", "Reset Calibration variables", false},
    {"Go", "Start the pump", false},
    {"Stop", "Stop the pump", false},
    {"d", "Display calculated values (any key to abort)", false},
    {"r", "Display raw readings (any key to abort)", false},
    {"i", "Display internal adc readings (any key to abort)", false},
    {"RunInfo", "Display Info about run settings", false},
    {"Run", "Save run delay or date/time and start run", false},
    {"NoLimits", "Enable no limits mode", false},
    {"Limits", "Enable Limits Mode", false},
    {"FlowCal=nnn.n", "Set Flow Cal value", false},
    {"PumpOffset=nnn.n", "Set PumpOffset value", false},
    {"PumpSlope=nnn.n", "Set PumpSlope value", false},
    {"BPOffset=nnn.n", "Set BPOffset value", false},
    {"SPAdj=nnn.n", "Set SPAdj value", false},
    {"DPAdj=nnn.n", "Set DPAdj value", false},
    {"BPAdj=nnn.n", "Set BPAdj value", false},
    {"SPsensor=nnn.n", "Set SPsensor value", false},
    {"DPsensor=nnn.n", "Set DPsensor value", false},
    {"BPsensor=nnn.n", "Set BPsensor value", false},
    {"TempOffset=nnn.n", "Set TempOffset value", false},
    {"A=nnn.n", "Set A value", false},
    {"B=nnn.n", "Set B value", false},
    {"Tcal=nnn.n", "Set Tcal value", false},
    {"BPcal=nnn.n", "Set BPcal value", false},
    {"SPcal=nnn.n", "Set SPcal value", false},
    {"iGain=nnn.n", "Set iGain value", false},
    {"F=nnn.n", "Set F value", false},
    {"Pump=nnn", "Set Pump value", false},
    {"ChargerThreshold=nnn", "Set ChargerThreshold value", false},
    {"SN=nnn", "Set SN value", false},
    {"Contrast=nnn", "Set Contrast value", false},
    {"VSslope=nnn.n", "Set VSslope value", false},
    {"VSoffset=nnn.n", "Set VSoffset value", false},
    {"PumpRuntime=0", "Set PumpRuntime value", false},
    {"BatteryType=n", "Set Battery Type (0=Lithium Ion, 1=Lead Acid, 2=NiMH, 3=Alkaline)", false},
    {"MinBatt=nnn", "Set MinBatt value", false},
    {"MinPumpBatt=nnn", "Set MinBatt value", false},
    {"Batt100=nnn", "Set Batt100 value", false},
    {"Batt75=nnn", "Set Batt75 value", false},
    {"Batt25=nnn", "Set Batt25 value", false},
    {"Batt10=nnn", "Set Batt10 value", false},
    {"V1=nnn", "Set V1 value", false},
    {"VMAX=nnn", "Set VMAX value", false},
    {"VHYST=nnn", "Set VHYST value", false},
    {"ChCur=nnn", "Set CHCUR value", false},
    {"ChgDThreshold=nnn", "Set CHGDTHRESHOLD value", false},
    {"ChgTime=nnn", "Set CHGTIME value", false},
    {"TBPComp=nnn.n", "Set TBPComp value", false},
    {"BPSlopeComp=nnn.n", "Set BPSlopeComp value", false},
    {"SPComp=nnn.n", "Set SPComp value", false},
    {"DPoffset=nnn.n", "Set DPoffset value", false},
    {"DPoffsetTC=nnn.n", "Set DPoffsetTC value", false},
    {"MotorMaxV=nnn", "Set MotorMaxV value", false},
    {"Massflow=n", "Set Massflow value", false},
    {"VsTemp=n", "Set VsTemp value (0 or 25)", false},
    {"K=nnn.n", "Set nnn value", false},
    {"Mode=nnn", "Set Mode (0=Vela Standard, 1=Vela REF, 2=KX250, 3=Cal, 4=REF-A)", false},
    {"SPComp=", "Set spcomp value", false},
    {"GageOffset=", "Set gageoffset value", false},
    {"DiffOffset=", "Set diffoffset value", false},
    {"RunYear=nn", "Set Run start Year", false},
    {"RunMonth=nn", "Set Run start Month", false},
    {"RunDay=nn", "Set Run start Day", false},
    {"RunHour=nn", "Set Run start Hour", false},
    {"RunMinute=nn", "Set Run start Minute", false},
    {"DelayHours=nn", "Set Run delay Hours", false},
    {"DelayMinutes=nn", "Set Run delay Minutes", false},
    {"DurationHours=nn", "Set Run duration Hours ", false},
    {"DurationMinutes=nn", "Set Run duration Minutes ", false},
    {"Year=nnnn", "Set Clock Year", false},
    {"Month=nn", "Set Clock Month", false},
    {"Day=nn", "Set Clock Day", false},
    {"Hour=nn", "Set Clock Hour", false},
    {"Minute=nn", "Set Clock Minute", false},
    {"Second=nn", "Set Clock Second", false},
}};

// Every row of CmdTable has FactoryOnly false, so both modes return all kCmdTableRows rows in
// table order.
std::vector<TCmdType> ListedCommands(bool factoryMode) {
    std::vector<TCmdType> rows;
    for (const TCmdType& row : CmdTable)
        if (!row.FactoryOnly || factoryMode)
            rows.push_back(row);
    return rows;
}

bool CmdTakesValue(std::string_view cmd) {
    // Only the presence of "=" counts: "SPComp=" with nothing after it takes a value too.
    return cmd.find('=') != std::string_view::npos;
}

std::string PresetFromCommandBox(std::string_view boxText) {
    // Worked: "FlowCal=12.5" gives "FlowCal=", so the match ignores the typed value; "Show" is
    // kept whole.
    const size_t equals = boxText.find('=');
    return std::string(equals == std::string_view::npos ? boxText : boxText.substr(0, equals + 1));
}

std::optional<std::size_t> PresetRow(const std::vector<std::string>& commands,
                                     std::string_view preset) {
    // An empty or all-blank preset returns none before any row is compared, so it never matches
    // row 0 by default.
    if (Trim(preset).empty())
        return std::nullopt;
    // The first match in present order wins, so after sorting the same preset may land on a
    // different row.
    for (std::size_t row = 0; row < commands.size(); ++row)
        if (StartsWithText(commands[row], preset))
            return row;
    return std::nullopt;
}

std::optional<std::size_t> LetterSearchRow(const std::vector<std::string>& commands,
                                           std::size_t current, char typed) {
    // Upper-casing goes through the string routine, so only ASCII a to z reach the range tested
    // next; any other byte returns none.
    const char letter = UpperCase(std::string_view(&typed, 1))[0];
    if (letter < 'A' || letter > 'Z')
        return std::nullopt;
    // An empty command never matches, so it cannot end the search.
    const auto beginsWithLetter = [&](std::size_t row) {
        return !commands[row].empty() && UpperCase(commands[row].substr(0, 1))[0] == letter;
    };
    // Worked: with "Summary", "Show", "Save", current 1 and 's', the forward pass finds row 2, and
    // from current 2 the wrap finds row 0. A current past the end skips this pass, and the wrap
    // then covers every row.
    for (std::size_t row = current + 1; row < commands.size(); ++row)
        if (beginsWithLetter(row))
            return row;
    // The wrap stops before current, so the current row is never tested, even when it is the only
    // match.
    for (std::size_t row = 0; row < current && row < commands.size(); ++row)
        if (beginsWithLetter(row))
            return row;
    return std::nullopt;
}

std::optional<TChosenCmd> ChooseCommand(std::string_view cmd) {
    // Trimming first means "  FlowCal=nnn.n " yields "FlowCal=" with CmdNeedsValue true, and
    // "Show" yields "Show" with false.
    const std::string trimmed = Trim(cmd);
    if (trimmed.empty())
        return std::nullopt;
    TChosenCmd chosen{trimmed, CmdTakesValue(trimmed)};
    // The find cannot miss, because CmdNeedsValue means the text holds "="; the erase keeps the
    // "=" and drops the hint after it.
    if (chosen.CmdNeedsValue)
        chosen.SelectedCmd.erase(chosen.SelectedCmd.find('=') + 1);
    return chosen;
}

void SortCommandRows(std::vector<TCmdType>& rows, int column) {
    // Any column other than 0 sorts by description. Each comparison upper-cases both keys again,
    // so "d" sorts as "D" before "DAY=NN".
    const auto key = [column](const TCmdType& row) {
        return UpperCase(column == 0 ? row.Cmd : row.Desc);
    };
    // stable_sort keeps equal keys in their current order. Sorted by description from table order,
    // the two "Set MinBatt value" rows stay MinBatt before MinPumpBatt.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const TCmdType& a, const TCmdType& b) { return key(a) < key(b); });
}
