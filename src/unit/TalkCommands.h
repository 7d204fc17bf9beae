// The unit's command vocabulary as the terminal's command list shows it, and the rules of
// that list: which rows are listed, where the cursor starts for what the operator has typed,
// the letter search, sorting by a column and what Use Command hands back. The list is a
// help for typing; nothing here checks or sends a command.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TCmdType {
    const char* Cmd;  // the template as typed; one that takes a value ends in "=" and a hint
    const char* Desc; // one line beside it
    bool FactoryOnly;
};

inline constexpr std::size_t kCmdTableRows = 79;
extern const std::array<TCmdType, kCmdTableRows> CmdTable;

// The rows the list shows, in table order: every row, except factory-only ones outside
// factory mode.
std::vector<TCmdType> ListedCommands(bool factoryMode);

// Whether a command template takes a value (it holds "="); such rows are shown yellow.
bool CmdTakesValue(std::string_view cmd);

// The preset the terminal hands the list for its command box: the text up to and including
// its first "=", or the whole text when it has none.
std::string PresetFromCommandBox(std::string_view boxText);

// The first of the commands (in their present order) that begins with the preset, letter
// case aside; none when the preset is blank or nothing matches. The preset is compared as
// given, so leading blanks match nothing.
std::optional<std::size_t> PresetRow(const std::vector<std::string>& commands,
                                     std::string_view preset);

// The row the letter search moves to from the current row: the next command after it that
// begins with the letter (case aside), wrapping to the top; the current row itself is not
// tested. None for a character other than A to Z, or when no other row begins with it.
std::optional<std::size_t> LetterSearchRow(const std::vector<std::string>& commands,
                                           std::size_t current, char typed);

// What Use Command hands back for a command: the trimmed command, cut after its first "="
// when it takes a value. None for a blank command (the list then stays open).
struct TChosenCmd {
    std::string SelectedCmd;
    bool CmdNeedsValue = false;
};
std::optional<TChosenCmd> ChooseCommand(std::string_view cmd);

// The rows ordered by one column (0 command, 1 description), letter case aside; rows that
// compare equal keep their order.
void SortCommandRows(std::vector<TCmdType>& rows, int column);
