// The unit's name=value lines and the parameter set files (".VPS") made of them: a file keeps
// a set of calibration values, one "NAME=VALUE" line each, ended by CR LF, in Windows-1252
// bytes. The calibration window writes and reads them; nothing here talks to the unit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TNameValue {
    std::string Name;
    std::string Value;
};

// NAME is the text before the line's first "=", VALUE the text after it; a line without "="
// has an empty name and value.
TNameValue SplitNameValue(std::string_view line);

// The value of the first line whose name equals name, letter case aside (ASCII); empty when
// no line has that name.
std::string FirstValueOf(const std::vector<std::string>& lines, std::string_view name);

// A name as rows are matched to it: without leading and trailing blanks, ASCII upper case.
std::string MatchKey(std::string_view name);

// The chosen file name with the extension ".VPS" in place of whatever extension it has
// ("set.txt" gives "set.VPS", "set" gives "set.VPS"). A name already ending in ".vps" in any
// letter case is kept as it is: on a file system where case counts it names the file chosen.
std::string WithParamSetExtension(const std::string& path);

// The file's bytes: one "NAME=VALUE" line per entry, name and value without leading and
// trailing blanks, each line ended by CR LF. No entries give an empty file.
std::string FormatParamSet(const std::vector<TNameValue>& entries);

// The file's lines, split at CR LF, a lone LF or a lone CR; a last line without an end counts.
std::vector<std::string> ParamSetLines(std::string_view bytes);

// The whole file at path, read before anything is changed. Throws TVrxError
// "Unable to open <file>: <reason>" when it cannot be opened or read.
std::string ReadParamSetFile(const std::string& path);
// Saves the bytes safely (the old file stays whole when the save fails). A file saved under a
// new name (`isNew`) never replaces one that appeared there meanwhile: then the save fails
// ("File exists"). Throws TVrxError "Unable to save <file>: <reason>".
void WriteParamSetFile(const std::string& path, const std::string& bytes, bool isNew);
