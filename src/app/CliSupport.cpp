#include "CliSupport.h"

#include "JobFile.h"
#include "LangMainWindow.h"
#include "PortNames.h"
#include "QtText.h"
#include "StrngLib.h"
#include "VrxError.h"
#include "siLang.h"
#include "uVRXCommon.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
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

bool TOptions::parse(const QStringList& args, bool needsFiles, bool filesOptional) {
    if (!parser.parse(args)) {
        status = fail(kExitUsage, ToUtf8(parser.errorText()) + " (see --help)");
        return false;
    }
    if (parser.isSet("help")) {
        // The first line names the command, not the executable's path.
        const QString help = parser.helpText();
        std::cout << ToUtf8(usage + help.mid(help.indexOf('\n')));
        status = kExitOk;
        return false;
    }
    if (needsFiles && parser.positionalArguments().isEmpty()) {
        status = fail(kExitUsage, "no input files given (see --help)");
        return false;
    }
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
        static const TsiLang table = MakeMainWindowTable();
        return table.GetTextOrDefault(key);
    });
}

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

QString callerPath(const QString& name) {
    return QDir::cleanPath(QDir(g_callerFolder).absoluteFilePath(name));
}

namespace {
// The names of a folder's ".VLA" files (any letter case) in name order, as the file system
// holds them: a name that is not UTF-8 is listed too, so that it is named, not lost.
std::vector<std::string> jobFileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code notFile;
        if (SameText(it->path().extension().string(), ".VLA") && it->is_regular_file(notFile))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return UpperCase(a) < UpperCase(b);
    });
    return names;
}

bool isUtf8(const std::string& bytes) {
    return QString::fromUtf8(bytes).toUtf8().toStdString() == bytes;
}
} // namespace

TJobInputs readJobs(const QStringList& names, bool foldersAllowed, bool onlyJobText) {
    TJobInputs inputs;
    const auto skip = [&](const QString& path, const std::string& reason) {
        std::cerr << "vrxlink-cli: skipped " << ToUtf8(path) << ": " << reason << "\n";
        ++inputs.skipped;
    };
    const auto read = [&](const QString& path) {
        try {
            const std::string bytes = ReadJobFileBytes(ToUtf8(path));
            if (onlyJobText && !IsJobFileText(bytes))
                skip(path, "not a job file (it holds NUL bytes)");
            else
                inputs.jobs.push_back(JobRecordOfFile(bytes, ToUtf8(path)));
        } catch (const TVrxError& e) {
            skip(path, e.what());
        }
    };
    for (const QString& name : names) {
        const QString path = callerPath(name);
        if (foldersAllowed && QFileInfo(path).isDir()) {
            const std::string folder = ToUtf8(path) + "/";
            for (const std::string& file : jobFileNames(folder)) {
                if (isUtf8(file))
                    read(FromUtf8(folder + file));
                else
                    skip(FromUtf8(folder + file), "its name is not UTF-8 text");
            }
        } else {
            read(path);
        }
    }
    return inputs;
}

int inputsStatus(const TJobInputs& inputs) {
    return inputs.skipped ? kExitSomeSkipped : kExitOk;
}
