// Reads CSV text back for tests of what the program writes: rows of fields, with RFC 4180
// quoting undone and rows ended by CR LF. ParseCsv is forgiving; ReadCsvStrictly refuses
// whatever a strict UTF-8 CSV reader would.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

// Splits CSV text into rows of fields, undoing RFC 4180 quoting.
inline std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    rows.pop_back(); // after the last CR LF
    return rows;
}

// Where text stops being well-formed UTF-8 (shortest forms, no surrogates, at most
// U+10FFFF), or npos when all of it is.
inline size_t FirstInvalidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t extra = b < 0x80                 ? 0
                             : b >= 0xC2 && b <= 0xDF ? 1
                             : (b >> 4) == 0xE        ? 2
                             : b >= 0xF0 && b <= 0xF4 ? 3
                                                      : 4;
        if (extra == 4 || i + extra >= text.size())
            return i;
        char32_t cp = extra ? b & (0x3F >> extra) : b;
        for (size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return i;
        i += extra + 1;
    }
    return std::string_view::npos;
}

struct StrictCsv {
    std::vector<std::vector<std::string>> Rows;
    std::string Error; // empty when the text was read
};

// Reads CSV text as a strict reader does: valid UTF-8 throughout (a byte-order mark first is
// allowed), quotes only around a whole field, every row ended by CR LF, every row as long as
// the header, and the header's names unique.
inline StrictCsv ReadCsvStrictly(std::string_view text) {
    StrictCsv csv;
    const auto fail = [&](const std::string& why, size_t at) {
        csv.Error = why + " at byte " + std::to_string(at);
        return csv;
    };
    if (const size_t bad = FirstInvalidUtf8(text); bad != std::string_view::npos)
        return fail("invalid UTF-8", bad);
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string> row;
    std::string field;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size())
                    return fail("unclosed quote", i);
                if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
                    field += text[++i];
                else if (text[i] == '"')
                    break;
                else
                    field += text[i];
            }
            ++i;
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\r') {
                if (text[i] == '"' || text[i] == '\n')
                    return fail("stray quote or line feed", i);
                field += text[i++];
            }
        }
        row.push_back(std::move(field));
        field.clear();
        if (i < text.size() && text[i] == ',') {
            ++i;
        } else if (text.substr(i, 2) == "\r\n") {
            i += 2;
            if (!csv.Rows.empty() && row.size() != csv.Rows[0].size())
                return fail("row of " + std::to_string(row.size()) + " fields", i);
            csv.Rows.push_back(std::move(row));
            row.clear();
        } else {
            return fail("field not followed by a comma or CR LF", i);
        }
    }
    if (!row.empty())
        return fail("last row without CR LF", i);
    if (csv.Rows.empty())
        return fail("no header", 0);
    std::set<std::string> names;
    for (const std::string& name : csv.Rows[0])
        if (!names.insert(name).second)
            return fail("column name " + name + " twice", 0);
    return csv;
}
