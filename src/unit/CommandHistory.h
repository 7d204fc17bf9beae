// The commands sent from the terminal's command box during one run of the program, for
// walking back and forth with Up and Down as in a shell. A command the same as the one
// before it is kept once; blank commands are not kept. While walking, the text the operator
// had begun is held and comes back after the newest command.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class CommandHistory {
public:
    // At most this many commands are kept; the oldest go first.
    static constexpr std::size_t kMaxCommands = 500;

    // A command was sent; the walk starts again from the newest.
    void Add(const std::string& command);
    // The command before the one shown (Up); none when there is no older one. current is
    // the text in the box, held as the draft when the walk starts.
    std::optional<std::string> Older(const std::string& current);
    // The command after the one shown (Down), then the draft; none when not walking.
    std::optional<std::string> Newer();

    const std::vector<std::string>& Commands() const { return m_commands; }

private:
    std::vector<std::string> m_commands;
    std::size_t m_position = 0; // m_commands.size() while not walking
    std::string m_draft;
};
