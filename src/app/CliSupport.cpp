/*
 * Shared plumbing for the command-line commands. It prints messages and returns exit statuses,
 * parses each command's options and its --help, and applies the port override before building and
 * querying the device link. It also resolves names against the caller's folder, writes output
 * files, checks standard output when the run ends, and reads jobs from files or folders while
 * counting skips. setCallerFolder must run before callerPath or outputPath is used. applyPort
 * changes Config, which makeLink and query read afterwards.
 */
#include "CliSupport.h"

#include "JobFile.h"
#include "LangMainWindow.h"
#include "LibraryScan.h"
#include "PortNames.h"
#include "QtText.h"
#include "SafeFile.h"
#include "StrngLib.h"
#include "VrxError.h"
#include "siLang.h"
#include "uVRXCommon.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>

const char* const kStatusHelp =
    "Exit status: 0 success, 2 usage, 3 no port configured, 4 port "
    "cannot be opened,\n5 no reply from the unit, 6 invalid reply, 7 "
    "file error, 8 some input files skipped, 9 a job changed outside VRX Link "
    "(verify).";

int fail(TExitStatus status, const std::string& message) {
    std::cerr << "vrxlink-cli: " << message << "\n";
    return status;
}

// Nobody is there to answer a dialog, so its text goes to standard error and the answer is always
// cancel.
int TConsoleDialogs::ShowTaskDialog(const TaskDialogRequest& request) {
    std::cerr << "vrxlink-cli: " << request.instruction;
    if (!request.content.empty())
        std::cerr << " " << request.content;
    std::cerr << "\n";
    return kDialogCancel;
}

void TConsoleDialogs::ShowPlainMessage(const std::string& text) {
    std::cerr << "vrxlink-cli: " << text << "\n";
}

// The usage line stored here later replaces the first line of Qt's help text.
TOptions::TOptions(const QString& synopsis, const QString& description, const QString& arguments,
                   const QList<QCommandLineOption>& options)
    : usage("Usage: vrxlink-cli " + synopsis) {
    parser.setApplicationDescription(description + "\n\n" + kStatusHelp);
    // Only --help: Qt's --help-all would promise Qt's own options, which no command takes.
    parser.addOption(QCommandLineOption({"h", "help"}, "Show this help."));
    parser.addOptions(options);
    if (!arguments.isEmpty())
        parser.addPositionalArgument("files", arguments);
}

// On every false return, status holds the exit code: 0 after --help, otherwise a usage error that
// has already been printed. True means the command should go on.
bool TOptions::parse(const QStringList& args, bool needsFiles, bool filesOptional) {
    if (!parser.parse(args)) {
        status = fail(kExitUsage, ToUtf8(parser.errorText()) + " (see --help)");
        return false;
    }
    if (parser.isSet("help")) {
        // The first line names the command, not the executable's path.
        const QString help = parser.helpText();
        // Everything before the first newline is dropped, which is Qt's own usage line naming the
        // executable's path.
        std::cout << ToUtf8(usage + help.mid(help.indexOf('\n')));
        status = kExitOk;
        return false;
    }
    if (needsFiles && parser.positionalArguments().isEmpty()) {
        status = fail(kExitUsage, "no input files given (see --help)");
        return false;
    }
    // filesOptional allows positional arguments without requiring them, as list does with its one
    // folder.
    if (!needsFiles && !filesOptional && !parser.positionalArguments().isEmpty()) {
        status =
            fail(kExitUsage, "unexpected argument " + ToUtf8(parser.positionalArguments().first()) +
                                 " (see --help)");
        return false;
    }
    return true;
}

const QCommandLineOption kPortOption("port", "Use COM<n> for this run instead of the settings.",
                                     "n");

// An unset option leaves Config alone. "--port 0" or "--port x" returns false without changing
// Config.
bool applyPort(const QCommandLineParser& parser) {
    if (!parser.isSet(kPortOption))
        return true;
    bool ok = false;
    const int port = parser.value(kPortOption).toInt(&ok);
    if (!ok || port < 1 || port > kHighestMappedPortNumber)
        return false;
    Config.Port = port;
    return true;
}

TDeviceLink makeLink() {
    return TDeviceLink(Config, [](std::string_view key) {
        // The text table is built on the first lookup and reused for the rest of the run.
        static const TsiLang table = MakeMainWindowTable();
        return table.GetTextOrDefault(key);
    });
}

// The checks run in a fixed order, no port, then open, then the listing, and the first failure
// wins. The member pointer selects GetSummary or QueryShow. nullopt means the unit answered.
std::optional<TCliFailure> query(TDeviceLink& link, bool (TDeviceLink::*listing)()) {
    const std::string port = "COM" + std::to_string(Config.Port);
    if (Config.Port == 0)
        return TCliFailure{kExitNoPort,
                           "no port configured: choose one in VRX Link's Setup or give --port N"};
    if (!link.StartCom(Config.Port, true))
        return TCliFailure{kExitPortFailed, "cannot open " + port + ": " + link.LastComError};
    if (!(link.*listing)())
        return TCliFailure{kExitNoReply, "no reply from the unit on " + port};
    return std::nullopt;
}

namespace {
QString g_callerFolder;
} // namespace

void setCallerFolder(const QString& folder) {
    g_callerFolder = folder;
}

// An absolute name ignores g_callerFolder. cleanPath removes "." and ".." segments.
QString callerPath(const QString& name) {
    return QDir::cleanPath(QDir(g_callerFolder).absoluteFilePath(name));
}

// "-" becomes /dev/stdout, which isStandardOutput recognises.
std::string outputPath(const QString& name) {
    if (name == "-")
        return "/dev/stdout";
    // Empty, or made absolute already as typed (a trailing "/" kept, for the command to refuse).
    if (name.isEmpty() || QFileInfo(name).isAbsolute())
        return ToUtf8(name);
    return ToUtf8(callerPath(name));
}

bool isStandardOutput(const std::string& path) {
    return path == "/dev/stdout" || path == "-";
}

int saveOutput(const std::string& path, const std::string& bytes) {
    if (const auto reason = TryWriteFileSafely(path, bytes))
        return fail(kExitFileError, SaveFailureText(path, *reason));
    return kExitOk;
}

int withStandardOutputFlushed(int status) {
    // errno is cleared so that err reflects only the flush. EIO stands in when a failure left
    // errno at 0.
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int err = errno;
    // A run that failed on a file has said so: one message for one failure.
    if ((flushed && !std::cout.fail() && !std::ferror(stdout)) || status == kExitFileError)
        return status;
    return fail(kExitFileError,
                "Unable to write to standard output: " + SystemErrorText(err != 0 ? err : EIO));
}

// With onlyJobText, ReadLibraryJob returns a skip reason instead of throwing. Otherwise
// JobRecordOfFile throws TVrxError. Both paths add to skipped through the same lambda.
TJobInputs readJobs(const QStringList& names, bool foldersAllowed, bool onlyJobText) {
    TJobInputs inputs;
    const auto skip = [&](const QString& path, const std::string& reason) {
        std::cerr << "vrxlink-cli: skipped " << ToUtf8(path) << ": " << reason << "\n";
        ++inputs.skipped;
    };
    const auto read = [&](const QString& path) {
        if (onlyJobText) {
            auto job = ReadLibraryJob(path);
            if (auto* skipped = std::get_if<TLibrarySkip>(&job))
                skip(path, ToUtf8(skipped->Reason));
            else
                inputs.jobs.push_back(std::get<JobRecord>(std::move(job)));
            return;
        }
        try {
            inputs.jobs.push_back(JobRecordOfFile(ReadJobFileBytes(ToUtf8(path)), ToUtf8(path)));
        } catch (const TVrxError& e) {
            skip(path, e.what());
        }
    };
    for (const QString& name : names) {
        const QString path = callerPath(name);
        // A folder is expanded only when foldersAllowed is set; otherwise it goes to read like any
        // file.
        if (foldersAllowed && QFileInfo(path).isDir()) {
            // The folder's jobs as the Job Library and `list` find them, subfolders included.
            const TLibraryListing listing = ListLibraryFiles(path);
            for (const TLibrarySkip& skipped : listing.Skipped)
                skip(skipped.FilePath, ToUtf8(skipped.Reason));
            for (const QString& file : listing.Files)
                read(file);
        } else {
            read(path);
        }
    }
    return inputs;
}

int inputsStatus(const TJobInputs& inputs) {
    // A single skip is enough for kExitSomeSkipped, even when other jobs were read and written.
    return inputs.skipped ? kExitSomeSkipped : kExitOk;
}
