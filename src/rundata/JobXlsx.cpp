/*
 * Builds an .xlsx workbook from a job table and returns its bytes. A TemporaryFile reserves a path
 * with mkstemp, and libxlsxwriter writes the workbook to that path. workbook_close finishes the
 * file before it is read back into TXlsxWorkbook::Bytes, and the destructor unlinks the file on
 * every return path. writeSheet fills the single sheet: a bold header, cells typed by column kind,
 * widths, a frozen header and an autofilter, and it counts each shortened text in CutCells.
 */
#include "JobXlsx.h"

#include "SafeFile.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace {
// Column widths, in characters of the sheet's font: a margin beside the widest cell, and a
// limit so that a long note does not push every other column out of sight.
constexpr double kWidthMargin = 2;
constexpr double kWidestColumn = 60;
// Spreadsheets count days from 1900: an earlier time stays text.
constexpr int kFirstSheetYear = 1900;

// Counts UTF-8 characters as the bytes that are not continuation bytes (10xxxxxx), so "é", bytes
// C3 A9, counts as one.
size_t characters(const std::string& utf8) {
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The text cut to what a cell holds, at a character's boundary.
std::string cellText(const std::string& utf8, size_t& cut) {
    if (characters(utf8) <= kXlsxCellCharacters)
        return utf8;
    // Only an over-long text counts as cut. The loop counts lead bytes and stops on the lead byte
    // of the character after the limit, so the kept bytes end on a character boundary; with a
    // limit of 3, "abcd" stops at index 3 and keeps "abc".
    ++cut;
    size_t kept = 0, at = 0;
    for (; at < utf8.size(); ++at)
        if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && kept++ == kXlsxCellCharacters)
            break;
    return utf8.substr(0, at);
}

lxw_datetime dateTimeOf(const TUnitDateTime& when) {
    return {when.Year, when.Month, when.Day, when.Hour, when.Minute, double(when.Second)};
}

// A temporary file of our own for libxlsxwriter to write, removed when done: the library
// writes to a name, and the finished bytes are then saved where the caller wants them.
class TemporaryFile {
public:
    TemporaryFile() {
        std::error_code ignored;
        std::string pattern =
            (std::filesystem::temp_directory_path(ignored) / "vrxlink-xlsx-XXXXXX").string();
        // mkstemp replaces the XXXXXX in the buffer itself, so the string is passed writable; the
        // descriptor is closed at once because the library opens the file by name.
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) {
            close(fd);
            m_path = pattern;
        } else {
            m_error = std::strerror(errno);
        }
    }
    ~TemporaryFile() {
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& Path() const { return m_path; }
    const std::string& Error() const { return m_error; }

private:
    std::string m_path;
    std::string m_error;
};

// Writes the sheet's cells and returns the first failure's reason, if any.
std::optional<std::string> writeSheet(lxw_workbook* book, const TJobTable& table, size_t& cut) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Jobs");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    // All four are checked together; each belongs to the workbook and is freed by workbook_close,
    // so nothing is released here.
    if (!sheet || !bold || !dateTime || !date)
        return "out of memory";
    // The + 1 is the header row.
    if (table.Columns.size() > LXW_COL_MAX || table.Rows.size() + 1 > LXW_ROW_MAX)
        return "the table has more rows or columns than a spreadsheet holds";

    std::vector<double> widths(table.Columns.size(), 0);
    lxw_error error = LXW_NO_ERROR;
    // Keeps the first failure only: later writes still run, but the reported reason is the
    // earliest.
    const auto check = [&error](lxw_error result) {
        if (error == LXW_NO_ERROR)
            error = result;
    };
    for (size_t c = 0; c < table.Columns.size(); ++c) {
        const std::string name = cellText(table.Columns[c].Name, cut);
        check(worksheet_write_string(sheet, 0, lxw_col_t(c), name.c_str(), bold));
        widths[c] = double(characters(name));
    }
    for (size_t r = 0; r < table.Rows.size(); ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (size_t c = 0; c < table.Rows[r].size(); ++c) {
            // Each cell is read against its column by index, so a row may have no more cells than
            // the table has columns.
            const TJobCell& cell = table.Rows[r][c];
            const lxw_col_t col = lxw_col_t(c);
            const TJobCellKind kind = table.Columns[c].Kind;
            // A number or date column whose value is missing, or a date before 1900, falls through
            // to its text; empty text leaves the cell blank.
            if (kind == TJobCellKind::Number && cell.Number) {
                check(worksheet_write_number(sheet, row, col, *cell.Number, nullptr));
            } else if (kind == TJobCellKind::DateTime && cell.When &&
                       cell.When->Year >= kFirstSheetYear) {
                lxw_datetime when = dateTimeOf(*cell.When);
                check(worksheet_write_datetime(sheet, row, col, &when,
                                               cell.When->HasTime ? dateTime : date));
            } else if (!cell.Text.empty()) {
                check(worksheet_write_string(sheet, row, col, cellText(cell.Text, cut).c_str(),
                                             nullptr));
            }
            // Widths follow the full text, even of number and date cells, and the header's length;
            // the cap then bounds them: 9 characters give 11, and 100 give 60.
            widths[c] = std::max(widths[c], double(characters(cell.Text)));
        }
    }
    for (size_t c = 0; c < widths.size(); ++c)
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                   std::min(widths[c] + kWidthMargin, kWidestColumn), nullptr));
    worksheet_freeze_panes(sheet, 1, 0);
    // Skipped without columns, where size() - 1 would wrap; the filter spans the header and every
    // data row.
    if (!table.Columns.empty())
        check(worksheet_autofilter(sheet, 0, 0, lxw_row_t(table.Rows.size()),
                                   lxw_col_t(table.Columns.size() - 1)));
    if (error != LXW_NO_ERROR)
        return lxw_strerror(error);
    return std::nullopt;
}
} // namespace

std::optional<TXlsxWorkbook> JobTableToXlsx(const TJobTable& table, std::string& error) {
    TemporaryFile file;
    if (file.Path().empty()) {
        error = "cannot make a temporary file: " + file.Error();
        return std::nullopt;
    }
    lxw_workbook* book = workbook_new(file.Path().c_str());
    if (!book) {
        error = "cannot start a workbook";
        return std::nullopt;
    }
    TXlsxWorkbook workbook;
    const auto failure = writeSheet(book, table, workbook.CutCells);
    const lxw_error closed = workbook_close(book); // writes the file, frees the workbook
    // workbook_close runs even after a sheet failure so the workbook is freed; the sheet's reason,
    // being earlier, wins over the close's.
    if (failure || closed != LXW_NO_ERROR) {
        error = failure ? *failure : lxw_strerror(closed);
        return std::nullopt;
    }
    auto bytes = ReadWholeFile(file.Path());
    if (!bytes) {
        error = std::string("cannot read the workbook back: ") + std::strerror(errno);
        return std::nullopt;
    }
    workbook.Bytes = std::move(*bytes);
    return workbook;
}
