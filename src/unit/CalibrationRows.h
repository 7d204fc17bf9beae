// The rows of the calibration window: one per calibration variable the unit lists, with the
// value last read from the unit, the Update mark and the new value to be sent. The window
// shows them and hands edits back; what is compared, sent and written to a parameter set file
// is decided here, so every value sent is the value the operator saw.
//
// Text stays in the unit's Windows-1252 bytes. Numbers typed under a decimal-comma locale are
// read with either separator and always go to the unit with a decimal point.
#pragma once

#include "ParamSet.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How a new value is typed, chosen from the row's current value.
enum class TValueEditor { Decimal, Text, WholeNumber };

// "." in the value gives the decimal editor, else ":" the text editor, else a whole number
// (or a blank value) the whole-number editor; any other text (ABC) is typed as text too.
TValueEditor EditorForValue(std::string_view currentValue);

// Whether a row is marked for update: both values numbers (either decimal separator, or the
// locale's) that differ; else a non-blank new value whose text, trimmed, differs in any
// letter from the current value's.
bool RowNeedsUpdate(std::string_view newValue, std::string_view currentValue,
                    std::string_view decimalSeparator);

// The value as the unit is sent it: trimmed, and for a number typed with a decimal comma
// (or the locale's separator) the same digits with a decimal point. Text values are sent as
// they stand.
std::string ValueForUnit(std::string_view value, TValueEditor editor,
                         std::string_view decimalSeparator);

struct TCalRow {
    std::string Name;
    std::string Current;
    std::string NewValue;
    bool Update = false;
    // The current value came from a parameter set file for a name the unit did not list; it
    // is no value of the unit's until a listing of the unit names it.
    bool CurrentFromFile = false;
};

class TCalibrationRows {
public:
    // decimalSeparator: the user's locale's, read besides "." and ",".
    explicit TCalibrationRows(std::string decimalSeparator = ".");

    // The grid's data rows: one empty row until the first parameter fills it.
    const std::vector<TCalRow>& Rows() const { return m_rows; }
    size_t ParamCount() const { return m_count; }

    // A row for a name the unit listed; a blank name adds nothing. Name and value are kept as
    // passed, untrimmed; the row starts unmarked and its new value empty.
    void AddParamRow(const std::string& name, const std::string& value);
    // Marks or unmarks the row from its values (RowNeedsUpdate).
    void UpdateRowCheck(size_t row);

    void SetNewValue(size_t row, const std::string& value);
    void SetUpdate(size_t row, bool update);
    void SetAllUpdate(bool update);
    size_t CheckedCount() const;
    TValueEditor EditorFor(size_t row) const;

    // A fresh "show" listing (NAME=VALUE lines, blanks removed): every row of a listed name
    // takes the value of the name's first line and is marked again; names without a row get
    // one at the end. New values are never cleared and rows never removed.
    void ApplyShowValues(const std::vector<std::string>& showValues);

    // A parameter set file read whole: every new value cleared and every mark removed, then
    // each line's value (the first for a repeated name) put into the rows of its name and
    // compared. A name no row has gets a row of its own with the file's value as its current
    // value, marked as coming from the file.
    void LoadParamSet(std::string_view fileBytes);

    // "NAME=VALUE" commands for the marked rows with a non-blank new value, top to bottom.
    // A name or value holding a control character is left out: it would break the command's
    // frame, and it is not the value the operator sees.
    std::vector<std::string> SetCommands() const;
    // Names of the marked rows SetCommands leaves out for a control character.
    std::vector<std::string> UnsendableRows() const;

    // Save Current Params: every named row with its current value.
    std::string CurrentParamsFile() const;
    // Save Param Set: marked rows with their new values (also empty ones, a line ending in
    // "="), and, unless only the marked rows are wanted, the others with their current values.
    std::string ParamSetFile(bool markedOnly) const;

private:
    template <typename Apply> bool forEachRowNamed(std::string_view name, Apply apply);
    void addRow(const std::string& name, const std::string& value, bool fromFile);
    std::string sentValue(const TCalRow& row) const;

    std::string m_separator;
    std::vector<TCalRow> m_rows;
    size_t m_count = 0;
};
