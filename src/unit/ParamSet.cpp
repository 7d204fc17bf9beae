/*
 * Helpers for parameter set files: name=value lines are split and searched here, and entries are
 * formatted into CR LF lines. Whole files are read or saved as byte strings through the safe-file
 * routines, with failures turned into TVrxError messages. ParamSetLines and FirstValueOf then work
 * on the lines of those bytes.
 */
#include "ParamSet.h"

#include "SafeFile.h"
#include "StrngLib.h"
#include "VrxError.h"

#include <cerrno>

#include <filesystem>

// Only the first "=" splits, so "K=a=b" gives name "K" and value "a=b"; nothing is trimmed.
TNameValue SplitNameValue(std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return {};
    return {std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))};
}

std::string FirstValueOf(const std::vector<std::string>& lines, std::string_view name) {
    for (const std::string& line : lines) {
        const size_t eq = line.find('=');
        // The name part is not trimmed, so " F=1" does not match "F". With lines "A=1" then "a=2",
        // the name "A" gives "1".
        if (eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), name))
            return line.substr(eq + 1);
    }
    return {};
}

std::string MatchKey(std::string_view name) {
    return UpperCase(Trim(name));
}

std::string WithParamSetExtension(const std::string& path) {
    std::filesystem::path chosen(path);
    if (SameText(chosen.extension().string(), ".VPS"))
        return path;
    chosen.replace_extension(".VPS");
    return chosen.string();
}

std::string FormatParamSet(const std::vector<TNameValue>& entries) {
    std::string bytes;
    for (const TNameValue& entry : entries)
        bytes += Trim(entry.Name) + "=" + Trim(entry.Value) + "\r\n";
    return bytes;
}

std::vector<std::string> ParamSetLines(std::string_view bytes) {
    return SplitLines(bytes);
}

std::string ReadParamSetFile(const std::string& path) {
    namespace fs = std::filesystem;
    // errno is cleared first so a value left by an earlier call is not reported. A failed read
    // that sets no errno is reported as ENOENT, and a folder is never read and gets EISDIR.
    errno = 0;
    std::error_code ec;
    const bool folder = fs::is_directory(path, ec);
    const auto bytes = folder ? std::nullopt : ReadWholeFile(path);
    if (!bytes)
        throw TVrxError("Unable to open " + path + ": " +
                        SystemErrorText(folder  ? EISDIR
                                        : errno ? errno
                                                : ENOENT));
    return *bytes;
}

void WriteParamSetFile(const std::string& path, const std::string& bytes, bool isNew) {
    if (!isNew) {
        WriteFileSafely(path, bytes);
        return;
    }
    // A new name goes through the claim routine, which returns a failure reason instead of
    // throwing; that reason becomes the TVrxError text.
    if (const auto reason = TryClaimFileSafely(path, bytes).Error)
        throw TVrxError(SaveFailureText(path, *reason));
}
