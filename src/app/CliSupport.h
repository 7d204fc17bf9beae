// The command line's shared pieces: exit statuses, option parsing with --help, the console
// stand-in for dialogs, the device query helper and reading the job files named. Every
// vrxlink-cli command is built from these, so each command behaves like the others.
#pragma once

#include "DeviceLink.h"
#include "DialogSeam.h"
#include "JobRecord.h"

#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

// Exit statuses, one for each way a run can fail; documented in --help and the README.
enum TExitStatus : int {
    kExitOk = 0,
    kExitUsage = 2,
    kExitNoPort = 3,
    kExitPortFailed = 4,
    kExitNoReply = 5,
    kExitInvalidReply = 6,
    kExitFileError = 7,
    kExitSomeSkipped = 8,
    kExitChangedOutside = 9,
};

extern const char* const kStatusHelp;

struct TCliFailure {
    TExitStatus status;
    std::string message;
};

// Prints "vrxlink-cli: <message>" on standard error and returns the status.
int fail(TExitStatus status, const std::string& message);

// Message boxes the libraries might still raise go to standard error; nobody is there to
// answer a dialog.
class TConsoleDialogs : public DialogSeam {
public:
    int ShowTaskDialog(const TaskDialogRequest& request) override;
    void ShowPlainMessage(const std::string& text) override;
    std::optional<std::string> OpenFileName(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> SaveFileName(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> SelectFolder(const std::string&, const std::string&) override {
        return {};
    }
    bool ChoosePrinter(PrintRequest&) override { return false; }
    void OpenDocument(const std::string&, std::function<void()> failed) override {
        if (failed)
            failed();
    }
};

// A subcommand's options: --help always, the others as given. parse() returns false after
// printing help (status in `status`) or a usage error; names on the command line are
// refused unless `needsFiles` or `filesOptional`.
struct TOptions {
    QCommandLineParser parser;
    QString usage;
    int status = kExitOk;

    TOptions(const QString& synopsis, const QString& description, const QString& arguments,
             const QList<QCommandLineOption>& options);
    bool parse(const QStringList& args, bool needsFiles, bool filesOptional = false);
};

extern const QCommandLineOption kPortOption;

// Applies --port to the settings for this run only; false for a port that is no number.
bool applyPort(const QCommandLineParser& parser);

TDeviceLink makeLink();

// Opens the port and runs one listing query; a failure says why, as the windows' boxes do.
std::optional<TCliFailure> query(TDeviceLink& link, bool (TDeviceLink::*listing)());

// Names on the command line are the caller's: relative ones are taken from the folder the
// program was started in (remembered before it enters the program folder), not from the
// program folder it works in.
void setCallerFolder(const QString& folder);
QString callerPath(const QString& name);

// An output file named on the command line, as the save path takes it: "-" is standard
// output ("/dev/stdout"), any other name the caller's.
std::string outputPath(const QString& name);
bool isStandardOutput(const std::string& path);

// Writes an output file through the one save path (a device, a pipe or standard output is
// written into, a regular file replaced whole): kExitOk, or kExitFileError after saying
// which file failed and why.
int saveOutput(const std::string& path, const std::string& bytes);

// The status a run ends with once what it printed on standard output has been flushed: a
// failed write there ("vrxlink-cli ports >/dev/full") is a file error, said on standard error.
int withStandardOutputFlushed(int status);

// The job files named: each file as named, whatever its extension; folders for the ".VLA"
// files under them (any letter case, subfolders included), listed as the Job Library lists
// them, in path order. Each that cannot be read or listed, and with `onlyJobText` each that
// is no job file's text (IsJobFileText), is reported and left out.
struct TJobInputs {
    std::vector<JobRecord> jobs;
    int skipped = 0;
};

TJobInputs readJobs(const QStringList& names, bool foldersAllowed, bool onlyJobText = false);

int inputsStatus(const TJobInputs& inputs);
