// The job table (JobTable.h) as an Office Open XML workbook, written by libxlsxwriter, for
// spreadsheets that must not guess what a cell holds. Identifiers and free text are text
// cells, so a serial number "00099" or a job code "1E5" stays as typed; numbers are number
// cells whatever separator they were saved with; the run's start, stop and download times are
// date cells (the unit's own text stays in its own columns). One sheet, "Jobs": the header
// row frozen and filtered, each column wide enough for its contents (up to a limit).
#pragma once

#include "JobTable.h"

#include <optional>
#include <string>

struct TXlsxWorkbook {
    std::string Bytes; // the .xlsx file
    // Cells whose text was longer than a spreadsheet cell holds (32,767 characters) and was
    // cut there; notes pasted in whole can be.
    size_t CutCells = 0;
};

// The workbook, or nothing with the reason in `error`.
std::optional<TXlsxWorkbook> JobTableToXlsx(const TJobTable& table, std::string& error);

// The most characters a spreadsheet cell holds.
inline constexpr size_t kXlsxCellCharacters = 32767;
