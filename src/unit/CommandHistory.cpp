/*
 * Keeps sent commands in order with a cursor, m_position, that equals the count while idle and
 * steps toward index 0 on Older. The first Older step stores the box text as the draft, Newer
 * hands it back after the newest command, and Add resets both.
 */
#include "CommandHistory.h"

#include "StrngLib.h"

void CommandHistory::Add(const std::string& command) {
    // Duplicates are tested on the untrimmed text, so "go" followed by "go " keeps both.
    if (!Trim(command).empty() && (m_commands.empty() || m_commands.back() != command)) {
        m_commands.push_back(command);
        if (m_commands.size() > kMaxCommands)
            m_commands.erase(m_commands.begin());
    }
    m_position = m_commands.size();
    m_draft.clear();
}

std::optional<std::string> CommandHistory::Older(const std::string& current) {
    if (m_position == 0)
        return std::nullopt;
    if (m_position == m_commands.size())
        m_draft = current;
    return m_commands[--m_position];
}

std::optional<std::string> CommandHistory::Newer() {
    if (m_position >= m_commands.size())
        return std::nullopt;
    ++m_position;
    return m_position == m_commands.size() ? m_draft : m_commands[m_position];
}
