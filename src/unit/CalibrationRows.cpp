/*
 * Keeps the calibration grid's rows and decides which are marked and what is sent. m_rows starts
 * with one blank placeholder row and m_count counts the filled ones, so the first added parameter
 * reuses that row and later ones append. Unit listings and parameter set files are matched to rows
 * by the MatchKey of the name, and each match is re-marked through RowNeedsUpdate. Sending and
 * saving pass new values through ValueForUnit, with the editor chosen from the row's current
 * value.
 */
#include "CalibrationRows.h"

#include "NumberText.h"
#include "StrngLib.h"

#include <algorithm>

namespace {
// A number with either decimal separator or the locale's; a thousands separator is never
// read, so 1,000 and 1.000 are both one.
std::optional<double> numberOf(std::string_view text, std::string_view separator) {
    return ParseStoredNumber(Trim(text), separator);
}

bool isWholeNumber(std::string_view text) {
    // One leading sign is allowed: "+12" and "-3" are whole, but "-" alone is not.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool holdsControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // C0 control characters and DEL.
        return byte < 0x20 || byte == 0x7F;
    });
}
} // namespace

TValueEditor EditorForValue(std::string_view currentValue) {
    // Checked on the untrimmed value and in this order, so "1.5:2" gets the decimal editor.
    if (currentValue.find('.') != std::string_view::npos)
        return TValueEditor::Decimal;
    if (currentValue.find(':') != std::string_view::npos)
        return TValueEditor::Text;
    const std::string trimmed = Trim(currentValue);
    return trimmed.empty() || isWholeNumber(trimmed) ? TValueEditor::WholeNumber
                                                     : TValueEditor::Text;
}

bool RowNeedsUpdate(std::string_view newValue, std::string_view currentValue,
                    std::string_view decimalSeparator) {
    const auto newNumber = numberOf(newValue, decimalSeparator);
    const auto currentNumber = numberOf(currentValue, decimalSeparator);
    // Numbers compare by value, so "1,50" against "1.5" is no change; otherwise a blank new value
    // never marks the row.
    if (newNumber && currentNumber)
        return *newNumber != *currentNumber;
    const std::string typed = Trim(newValue);
    return !typed.empty() && typed != Trim(currentValue);
}

std::string ValueForUnit(std::string_view value, TValueEditor editor,
                         std::string_view decimalSeparator) {
    std::string text = Trim(value);
    // Text-editor values, values already holding a point and values that do not read as numbers go
    // out trimmed only. Otherwise the first comma, or failing that the locale's separator, becomes
    // a point: "2,5" gives "2.5", and "12" stays.
    if (editor == TValueEditor::Text || text.find('.') != std::string::npos ||
        !numberOf(text, decimalSeparator))
        return text;
    for (std::string_view separator : {std::string_view(","), decimalSeparator}) {
        if (separator.empty())
            continue;
        if (const size_t at = text.find(separator); at != std::string::npos)
            return text.replace(at, separator.size(), ".");
    }
    return text;
}

// Starts with one blank placeholder row and a count of zero.
TCalibrationRows::TCalibrationRows(std::string decimalSeparator)
    : m_separator(std::move(decimalSeparator)), m_rows(1) {}

void TCalibrationRows::AddParamRow(const std::string& name, const std::string& value) {
    addRow(name, value, false);
}

void TCalibrationRows::addRow(const std::string& name, const std::string& value, bool fromFile) {
    if (Trim(name).empty())
        return;
    // A new row is appended only when every row is filled; the first call fills the placeholder.
    if (m_count == m_rows.size())
        m_rows.emplace_back();
    TCalRow& row = m_rows[m_count++];
    row.Name = name;
    row.Current = value;
    row.Update = false;
    row.CurrentFromFile = fromFile;
}

void TCalibrationRows::UpdateRowCheck(size_t row) {
    // at() throws std::out_of_range for an index past the rows.
    TCalRow& r = m_rows.at(row);
    r.Update = RowNeedsUpdate(r.NewValue, r.Current, m_separator);
}

void TCalibrationRows::SetNewValue(size_t row, const std::string& value) {
    m_rows.at(row).NewValue = value;
}

void TCalibrationRows::SetUpdate(size_t row, bool update) {
    m_rows.at(row).Update = update;
}

void TCalibrationRows::SetAllUpdate(bool update) {
    for (TCalRow& row : m_rows)
        row.Update = update;
}

size_t TCalibrationRows::CheckedCount() const {
    return size_t(
        std::count_if(m_rows.begin(), m_rows.end(), [](const TCalRow& row) { return row.Update; }));
}

TValueEditor TCalibrationRows::EditorFor(size_t row) const {
    return EditorForValue(m_rows.at(row).Current);
}

// Runs apply(index) for every row whose name matches, blank names never matching (the empty
// row of a grid without parameters is nobody's row). Tells whether any row matched.
template <typename Apply>
bool TCalibrationRows::forEachRowNamed(std::string_view name, Apply apply) {
    const std::string key = MatchKey(name);
    if (key.empty())
        return false;
    bool matched = false;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (MatchKey(m_rows[i].Name) == key) {
            apply(i);
            matched = true;
        }
    return matched;
}

void TCalibrationRows::ApplyShowValues(const std::vector<std::string>& showValues) {
    for (const std::string& line : showValues) {
        const std::string name = SplitNameValue(line).Name;
        // Every line of a repeated name takes the name's first value; once an unlisted name gets
        // its row, its later lines match that row, so no second row is added.
        const std::string value = FirstValueOf(showValues, name);
        const bool matched = forEachRowNamed(name, [&](size_t i) {
            m_rows[i].Current = value;
            // The unit now lists this name, so the value is no longer the file's.
            m_rows[i].CurrentFromFile = false;
            UpdateRowCheck(i);
        });
        if (!matched)
            AddParamRow(name, value);
    }
}

void TCalibrationRows::LoadParamSet(std::string_view fileBytes) {
    const std::vector<std::string> lines = ParamSetLines(fileBytes);
    // Cleared first, so rows the file does not name end unmarked with no new value.
    for (TCalRow& row : m_rows) {
        row.NewValue.clear();
        row.Update = false;
    }
    for (const std::string& line : lines) {
        const std::string name = SplitNameValue(line).Name;
        const std::string value = FirstValueOf(lines, name);
        const bool matched = forEachRowNamed(name, [&](size_t i) {
            m_rows[i].NewValue = value;
            UpdateRowCheck(i);
        });
        if (!matched)
            addRow(name, value, true);
    }
}

std::string TCalibrationRows::sentValue(const TCalRow& row) const {
    // A row whose current value is "12" sends a typed "2,5" as "2.5"; a row whose current value is
    // "ABC" sends it as typed.
    return ValueForUnit(row.NewValue, EditorForValue(row.Current), m_separator);
}

std::vector<std::string> TCalibrationRows::SetCommands() const {
    std::vector<std::string> commands;
    for (const TCalRow& row : m_rows) {
        const std::string name = Trim(row.Name);
        const std::string value = sentValue(row);
        if (row.Update && !value.empty() && !name.empty() && !holdsControlCharacter(name) &&
            !holdsControlCharacter(value))
            commands.push_back(name + "=" + value);
    }
    return commands;
}

std::vector<std::string> TCalibrationRows::UnsendableRows() const {
    std::vector<std::string> names;
    for (const TCalRow& row : m_rows) {
        const std::string name = Trim(row.Name);
        const std::string value = sentValue(row);
        // Uses the same marked-and-non-blank test as SetCommands and takes the rows it drops for a
        // control character.
        if (row.Update && !value.empty() &&
            (holdsControlCharacter(name) || holdsControlCharacter(value)))
            names.push_back(name);
    }
    return names;
}

std::string TCalibrationRows::CurrentParamsFile() const {
    std::vector<TNameValue> entries;
    for (const TCalRow& row : m_rows)
        if (!Trim(row.Name).empty())
            entries.push_back({row.Name, row.Current});
    return FormatParamSet(entries);
}

std::string TCalibrationRows::ParamSetFile(bool markedOnly) const {
    std::vector<TNameValue> entries;
    for (const TCalRow& row : m_rows) {
        if (Trim(row.Name).empty())
            continue;
        // A marked row writes its sent value even when blank; markedOnly drops only the unmarked
        // rows.
        if (row.Update)
            entries.push_back({row.Name, sentValue(row)});
        else if (!markedOnly)
            entries.push_back({row.Name, row.Current});
    }
    return FormatParamSet(entries);
}
