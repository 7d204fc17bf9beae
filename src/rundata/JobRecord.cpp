/*
 * Keeps a job as ordered KEY=VALUE lines and finds the first line of a key, ignoring letter case,
 * through a lazily built hash index. FindJobKey rebuilds the index when it is stale. Append
 * extends the index while it is valid. Insert, Delete, Clear and SetJobRecordText only mark it
 * stale, because they shift or drop line numbers. rebuildIndex and indexLine call each other: a
 * line that outgrows the entry layout or the load limit starts a rebuild, which indexes every line
 * again.
 */
#include "JobRecord.h"

#include "StrngLib.h"
#include "VrxError.h"

#include <algorithm>
#include <bit>
#include <set>

namespace {
// Folds ASCII letters only; every other byte, including Windows-1252 letters above 127, stays as
// it is.
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// FNV-1a over the upper-cased bytes, so keys that match without regard to case hash alike,
// then mixed so that keys differing in their last bytes spread over the whole index.
uint32_t keyHash(std::string_view key) {
    uint32_t h = 2166136261u;
    for (char c : key) {
        h ^= static_cast<unsigned char>(upper(c));
        h *= 16777619u;
    }
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}
} // namespace

// The key ends at the first "=", so "A=B=C" has the key "A".
std::string_view LineKey(std::string_view line) {
    const size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
}

// The size test keeps line[key.size()] in range; with the key "NOTE1" the line "note1=x" matches,
// but "NOTE10=x" does not, since its sixth byte is not "=".
bool LineHasKey(std::string_view line, std::string_view key) {
    // A key holding "=" names no line: the key of a line ends at its first "=".
    return line.size() > key.size() && line[key.size()] == '=' &&
           SameText(line.substr(0, key.size()), key) && key.find('=') == std::string_view::npos;
}

JobRecord::JobRecord(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

// Probes linearly from hash & mask, wrapping because the table size is a power of two. The loop
// ends at a free entry, and one always exists because the table is kept at most four fifths full.
// A line is read only when the upper tag bits agree.
uint32_t* JobRecord::entryOf(std::string_view key, uint32_t hash) const {
    const size_t mask = m_index.size() - 1;
    const uint32_t tag = hash & ~m_lineMask;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        uint32_t& entry = m_index[at];
        const uint32_t linePlusOne = entry & m_lineMask;
        if (linePlusOne == 0 ||
            ((entry & ~m_lineMask) == tag && LineHasKey(m_lines[linePlusOne - 1], key)))
            return &entry;
    }
}

// Lines are indexed in order and a later line of the same key finds the entry taken, so the index
// keeps the first line of each key.
void JobRecord::indexLine(size_t index) const {
    const std::string_view line = m_lines[index];
    if (line.find('=') == std::string_view::npos)
        return;
    // Rebuilds when index + 1 no longer fits in the low field, or when one more key would pass
    // four fifths of the table; with 16 entries that is the 13th key, as 5 * 13 = 65 > 64.
    if (index + 1 > m_lineMask || 5 * (m_indexedKeys + 1) > 4 * m_index.size()) {
        rebuildIndex(2 * (index + 1)); // takes this line in as well
        return;
    }
    const std::string_view key = LineKey(line);
    const uint32_t hash = keyHash(key);
    uint32_t* entry = entryOf(key, hash);
    if (*entry != 0)
        return; // an earlier line holds the key
    *entry = (hash & ~m_lineMask) | static_cast<uint32_t>(index + 1);
    ++m_indexedKeys;
}

// For roomForLines 20, bit_width(21) is 5, so m_lineMask is 31 and the tag keeps the upper 27
// bits. The table is 32 entries, because 4 * 16 = 64 < 105 but 4 * 32 = 128 ≥ 105.
void JobRecord::rebuildIndex(size_t roomForLines) const {
    const int lineBits = std::min(static_cast<int>(std::bit_width(roomForLines + 1)), 32);
    m_lineMask = lineBits == 32 ? ~uint32_t(0) : (uint32_t(1) << lineBits) - 1;
    size_t size = 16;
    while (4 * size < 5 * (roomForLines + 1)) // at most four fifths full
        size *= 2;
    m_index.assign(size, 0);
    m_indexedKeys = 0;
    m_indexValid = true;
    for (size_t i = 0; i < m_lines.size(); ++i)
        indexLine(i);
}

// A record built by the constructor starts with a stale, empty index, so the first lookup builds
// the index that entryOf needs.
int JobRecord::FindJobKey(std::string_view key) const {
    if (!m_indexValid)
        rebuildIndex(m_lines.size());
    const uint32_t entry = *entryOf(key, keyHash(key));
    return entry == 0 ? -1 : static_cast<int>((entry & m_lineMask) - 1);
}

std::string JobRecord::GetJobValue(std::string_view key) const {
    const int at = FindJobKey(key);
    if (at < 0)
        return {};
    const std::string& line = m_lines[size_t(at)];
    // A found line always holds "=", because LineHasKey required it.
    return line.substr(line.find('=') + 1);
}

namespace {
// A record line holding CR or LF would turn into two lines in the file and between windows.
void checkOneLine(std::string_view text) {
    if (text.find_first_of("\r\n") != std::string_view::npos)
        throw TVrxError("A job record line cannot hold a line break: " +
                        std::string(text.substr(0, text.find_first_of("\r\n"))));
}
} // namespace

void JobRecord::SetJobValue(std::string_view key, std::string_view value) {
    checkOneLine(key);
    checkOneLine(value);
    const int at = FindJobKey(key);
    if (value.empty()) {
        if (at >= 0)
            Delete(size_t(at));
        return;
    }
    std::string line = std::string(key) + "=" + std::string(value);
    if (at >= 0)
        m_lines[size_t(at)] = std::move(line); // same key in another spelling: index holds
    else
        Append(std::move(line));
}

std::string JobRecord::JobRecordText() const {
    size_t size = 0;
    for (const std::string& line : m_lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : m_lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void JobRecord::SetJobRecordText(std::string_view text) {
    m_lines = SplitLines(text);
    m_readFrom.clear();
    m_indexValid = false;
}

void JobRecord::Append(std::string line) {
    checkOneLine(line);
    m_lines.push_back(std::move(line));
    if (m_indexValid)
        indexLine(m_lines.size() - 1);
}

void JobRecord::Insert(size_t index, std::string line) {
    checkOneLine(line);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
    // Every later line moves down one place, so the stored line numbers go stale; the next lookup
    // rebuilds the index.
    m_indexValid = false;
}

void JobRecord::Delete(size_t index) {
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index));
    m_indexValid = false;
}

void JobRecord::Clear() {
    m_lines.clear();
    m_readFrom.clear();
    m_indexValid = false;
}

std::string JobRecord::KeyAt(size_t index) const {
    return std::string(LineKey(m_lines[index]));
}

std::vector<std::string> JobNotes(const JobRecord& record) {
    constexpr std::string_view prefix = "NOTE";
    constexpr size_t maxDigits = 9;
    // The set sorts the numbers and drops repeats, so "NOTE2" and "note2" give one note, read from
    // the first line of that key.
    std::set<unsigned long> numbers;
    for (size_t i = 0; i < record.Count(); ++i) {
        const std::string key = UpperCase(record.KeyAt(i));
        if (!key.starts_with(prefix))
            continue;
        const std::string_view digits = std::string_view(key).substr(prefix.size());
        if (digits.empty() || digits.size() > maxDigits ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // "NOTE02" is skipped, while "NOTE0" is kept.
        if (digits.size() > 1 && digits[0] == '0')
            continue;
        // At most nine digits keeps the value below 1,000,000,000, within any unsigned long, so
        // stoul cannot throw here.
        numbers.insert(std::stoul(std::string(digits)));
    }
    std::vector<std::string> notes;
    notes.reserve(numbers.size());
    for (unsigned long n : numbers)
        notes.push_back(record.GetJobValue(std::string(prefix) + std::to_string(n)));
    return notes;
}
