// vrxlink-cli: the program's operations for a lab without a window: list the ports, download
// the last run into a job file, list the unit's calibration, print job reports to PDF and
// export jobs to CSV. It reads the same settings from the same program folder as VRX Link
// and goes through the same libraries (device link, parser, job files, naming, report), so
// what it writes is what the windows write. It links no widgets: reports are painted on
// the offscreen platform.
#include "CliList.h"
#include "CliSupport.h"
#include "CliTrail.h"
#include "CliTrend.h"
#include "Concentration.h"
#include "Cp1252.h"
#include "DeviceLink.h"
#include "DialogSeam.h"
#include "EditStamp.h"
#include "JobCsv.h"
#include "JobFile.h"
#include "JobHistory.h"
#include "JobSaveRule.h"
#include "JobXlsx.h"
#include "LangMainWindow.h"
#include "PortNames.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "RunSummaryParser.h"
#include "SafeFile.h"
#include "SystemLocale.h"
#include "VrxError.h"
#include "fVRXJobRptForm.h"
#include "siLang.h"
#include "uVRXCommon.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

int commandPorts(const QStringList& args) {
    TOptions o("ports",
               "List the serial ports present: COM name, device path, and where the system "
               "knows them the adapter's description, maker and serial number, separated by "
               "tabs.",
               {}, {});
    if (!o.parse(args, false))
        return o.status;
    const IniFile settings(ReadWholeFile(SettingsFilePath()).value_or(""));
    for (const QString& name :
         FromUtf8(ListPortNames(settings, SerialDeviceExists)).split('\n', Qt::SkipEmptyParts)) {
        const std::string path = DevicePathForPort(name.mid(3).toInt(), settings);
        const QString device = QFileInfo(FromUtf8(path)).canonicalFilePath();
        const QSerialPortInfo info(device.isEmpty() ? FromUtf8(path) : device);
        std::cout << ToUtf8(name) << "\t" << path << "\t" << ToUtf8(info.description()) << "\t"
                  << ToUtf8(info.manufacturer()) << "\t" << ToUtf8(info.serialNumber()) << "\n";
    }
    return kExitOk;
}

int commandDownload(const QStringList& args) {
    const QCommandLineOption output("output",
                                    "Save the job as <file> (never over an existing file) "
                                    "instead of under a new name in the data folder; \"-\" "
                                    "writes it to standard output.",
                                    "file");
    TOptions o("download [--port N] [--output FILE]",
               "Download the last run's summary from the unit and save it as a job file, as "
               "the job window's Save does; prints the file's path.",
               {}, {kPortOption, output});
    if (!o.parse(args, false))
        return o.status;
    if (!applyPort(o.parser))
        return fail(kExitUsage, "--port wants a port number");
    // Made absolute before the program folder was entered; checked before the unit is asked.
    const std::string outputFile = outputPath(o.parser.value(output));
    if (o.parser.isSet(output) && (outputFile.empty() || outputFile.ends_with('/')))
        return fail(kExitFileError, "--output wants a file name");
    TDeviceLink link = makeLink();
    if (const auto failure = query(link, &TDeviceLink::GetSummary))
        return fail(failure->status, failure->message);
    JobRecord job = ParseRunSummary(link.ReplyLines, Config, SystemNamingEnv());
    if (job.FindJobKey("VERSION") < 0)
        return fail(kExitInvalidReply, "the unit's reply is no run summary (no \"Version\" line)");
    const int port = link.OpenPortNumber();
    // Where it came from, as the job window has it; saved unedited, it records no entry (the
    // first values a person saves are the entry) and is sealed with its checksum.
    AddJobOrigin(job, DownloadOrigin("COM" + std::to_string(port), link.OpenPortPath()));
    const JobRecord downloaded = job;
    StoreJobEntries(job, UneditedJobEntries(job), LocaleDecimalSeparator());
    RecordJobSave(job, downloaded, CurrentEditStamp());
    std::string written = outputFile;
    try {
        if (o.parser.isSet(output)) {
            WriteNewJobFile(job, outputFile);
        } else {
            // The data folder, made as VRX Link makes it when it starts.
            std::error_code ignored;
            std::filesystem::create_directories(
                std::filesystem::absolute(Cp1252ToUtf8(Config.JobDir), ignored), ignored);
            written = SaveJobRecord(job, false).Path;
        }
    } catch (const TVrxError& e) {
        return fail(kExitFileError, e.what());
    }
    if (!isStandardOutput(written)) // else the job itself went there
        std::cout << written << "\n";
    return kExitOk;
}

int commandShow(const QStringList& args) {
    TOptions o("show [--port N]", "Print the unit's calibration listing, one name=value a line.",
               {}, {kPortOption});
    if (!o.parse(args, false))
        return o.status;
    if (!applyPort(o.parser))
        return fail(kExitUsage, "--port wants a port number");
    TDeviceLink link = makeLink();
    if (const auto failure = query(link, &TDeviceLink::QueryShow))
        return fail(failure->status, failure->message);
    std::vector<std::string> values;
    std::copy_if(link.ShowValues.begin(), link.ShowValues.end(), std::back_inserter(values),
                 [](const std::string& line) { return line.find('=') != std::string::npos; });
    if (values.empty())
        return fail(kExitInvalidReply, "the unit's reply holds no name=value lines");
    for (const std::string& line : values)
        std::cout << Cp1252ToUtf8(line) << "\n";
    return kExitOk;
}

int commandReport(const QStringList& args) {
    const QCommandLineOption pdf("pdf", "Write the reports to <file>; \"-\" is standard output.",
                                 "file");
    TOptions o("report JOB.VLA... --pdf OUT.pdf",
               "Print the job report of each job file to one PDF file, one job after another, "
               "in the language of the settings.",
               "Job files (.VLA).", {pdf});
    if (!o.parse(args, true))
        return o.status;
    if (!o.parser.isSet(pdf))
        return fail(kExitUsage, "--pdf OUT.pdf is required (see --help)");
    const TJobInputs inputs = readJobs(o.parser.positionalArguments(), false);
    if (inputs.jobs.empty())
        return fail(kExitFileError, "no job file could be read");
    const int language = Config.Language == 1 ? kLanguageSpanish : kLanguageEnglish;
    try {
        WriteJobReportPdf(inputs.jobs, outputPath(o.parser.value(pdf)), language, {}, 1,
                          "VRX Link job report");
    } catch (const TVrxError& e) {
        return fail(kExitFileError, e.what());
    }
    return inputsStatus(inputs);
}

int commandExport(const QStringList& args) {
    const QCommandLineOption csv("csv",
                                 "Write the table as CSV to <file>; \"-\" is standard "
                                 "output.",
                                 "file");
    const QCommandLineOption xlsx(
        "xlsx",
        "Write the table as a spreadsheet workbook (.xlsx) to <file>; \"-\" is standard "
        "output. Identifiers and free text are text cells (SN 00099 stays 00099), numbers are "
        "number cells, DOWNLOADED_ISO, START_ISO and STOP_ISO are date cells; the header row "
        "is frozen and filtered.",
        "file");
    const QCommandLineOption spreadsheet(
        "spreadsheet",
        "Write the CSV for opening in a spreadsheet: a UTF-8 byte-order mark first, and an "
        "apostrophe before each text cell that begins with =, +, -, @, a tab or a carriage "
        "return, so that the spreadsheet shows it as text and never runs it as a formula. "
        "Numbers in the numeric columns stay numbers. Without it, plain RFC 4180 for "
        "programs.");
    TOptions o(
        "export JOB.VLA|FOLDER... --xlsx OUT.xlsx | --csv OUT.csv [--spreadsheet]",
        "Export job files, and the .VLA files under folders (subfolders included, as list "
        "finds them), to one table, as a workbook (.xlsx) or as CSV (RFC 4180, UTF-8):\n"
        "one row per job, the known record keys first in a fixed order, with DOWNLOADED_ISO,\n"
        "START_ISO and STOP_ISO (the unit's times in ISO 8601) beside the unit's text, then\n"
        "DELTAWT, ACTCONC, STDCONC, FLOWDEV, FLOWCHECK, Amendments and Last amended, then\n"
        "every other key in order of first appearance.\n"
        "JOBFILE and JOBDIR give the file's real name.\n"
        "Column names are unique in any letter case: a record key named like a worked-out\n"
        "column goes out with _RECORD appended (DELTAWT_RECORD, AMENDMENTS_RECORD), and one\n"
        "already so named gains another.\n"
        "Every number is written with a decimal point, whatever separator the job file\n"
        "holds (the file keeps its own text).\n"
        "A file holding NUL bytes is no job file: it is skipped and named, as is a file that\n"
        "cannot be read, anything named like a job that is no plain file, and a file in a\n"
        "folder whose name is not UTF-8.",
        "Job files (read as named, any extension) or folders.", {xlsx, csv, spreadsheet});
    if (!o.parse(args, true))
        return o.status;
    if (!o.parser.isSet(csv) && !o.parser.isSet(xlsx))
        return fail(kExitUsage, "--xlsx OUT.xlsx or --csv OUT.csv is required (see --help)");
    const TJobInputs inputs = readJobs(o.parser.positionalArguments(), true, true);
    if (inputs.jobs.empty())
        return fail(kExitFileError, "no job file could be read");
    const TJobTable table =
        MakeJobTable(inputs.jobs, Config.FlowTolerance, LocaleDecimalSeparator());
    if (o.parser.isSet(xlsx)) {
        std::string error;
        const auto workbook = JobTableToXlsx(table, error);
        if (!workbook)
            return fail(kExitFileError, "cannot make the workbook: " + error);
        if (workbook->CutCells)
            std::cerr << "vrxlink-cli: " << workbook->CutCells << " cells were cut to "
                      << kXlsxCellCharacters << " characters, the most a spreadsheet cell holds\n";
        if (const int status = saveOutput(outputPath(o.parser.value(xlsx)), workbook->Bytes))
            return status;
    }
    if (o.parser.isSet(csv)) {
        const std::string text = JobTableToCsv(
            table, o.parser.isSet(spreadsheet) ? CsvFlavour::Spreadsheet : CsvFlavour::Plain);
        if (const int status = saveOutput(outputPath(o.parser.value(csv)), text))
            return status;
    }
    return inputsStatus(inputs);
}

// Qt's own notes that say nothing to the person running a command. QStandardPaths warns
// about its runtime folder when XDG_RUNTIME_DIR is unset (cron, ssh) while the platform is
// chosen, though nothing here uses that folder; the offscreen platform, on which `trend` lays
// out its chart, says it cannot pass a window's size hints on, which no one needs of a window
// never shown. Scripts take any standard error for a failure, so these are dropped; every
// other message goes to the handler there was.
QtMessageHandler g_qtMessages = nullptr;
void withoutPlatformNotes(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type == QtWarningMsg && (message.startsWith("QStandardPaths: ") ||
                                 message == "This plugin does not support propagateSizeHints()"))
        return;
    g_qtMessages(type, context, message);
}

const char* const kUsage =
    "Usage: vrxlink-cli <command> [options]\n"
    "The operations of VRX Link without a window, with its settings (VRXLink.INI in the\n"
    "program folder: $VRXLINK_HOME first).\n\n"
    "Commands:\n"
    "  ports                               list the serial ports present\n"
    "  download [--port N] [--output FILE] download the last run and save it as a job\n"
    "  show [--port N]                     the unit's calibration listing\n"
    "  report JOB.VLA... --pdf OUT.pdf     job reports to a PDF file\n"
    "  export JOB.VLA|FOLDER... --xlsx OUT.xlsx | --csv OUT.csv\n"
    "                                      jobs to a workbook or a CSV table (- for standard\n"
    "                                      output; --spreadsheet for a CSV for spreadsheets)\n"
    "  list [FOLDER] [--search TEXT] [--awaiting-weights] [--flow-outside] [--from DATE]\n"
    "       [--to DATE]                    the jobs of a folder, one a line\n"
    "  trend [FOLDER] --by site|sampler [list's filters] --png OUT.png | --svg OUT.svg\n"
    "        | --csv OUT.csv|-             a trend chart of a folder's jobs, or its points\n"
    "  stats [FOLDER] --by site|sampler [list's filters] --csv OUT.csv|-\n"
    "                                      statistics per site or sampler\n"
    "  verify JOB.VLA|FOLDER...            the jobs changed outside VRX Link, with the fields\n"
    "  history JOB.VLA|FOLDER... [--from DATE] [--to DATE] --csv OUT.csv\n"
    "                                      the jobs' origins, entries and amendments\n\n"
    "vrxlink-cli <command> --help tells more; vrxlink-cli --version prints the version.\n";
} // namespace

namespace {
int runCommand(int argc, char** argv) {
    // Reports are painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_qtMessages = qInstallMessageHandler(withoutPlatformNotes);
    // A QApplication: the trend charts are widgets, drawn on the offscreen platform.
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName("vrxlink-cli");

    QStringList args = app.arguments();
    if (args.size() < 2)
        return std::cerr << kUsage, kExitUsage;
    const QString command = args[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage << "\n" << kStatusHelp << "\n";
        return kExitOk;
    }
    if (command == "--version") {
        std::cout << "vrxlink-cli (VRX Link) " << kProgramVersion << "\n";
        return kExitOk;
    }
    args.removeAt(1); // the parser sees the program's name, then the command's own arguments

    TConsoleDialogs dialogs;
    InstallDialogs(&dialogs);
    ExeDir = ResolveProgramFolder({env("VRXLINK_HOME"),
                                   QCoreApplication::applicationDirPath().toStdString(),
                                   env("XDG_DATA_HOME"), env("HOME")});
    // Relative paths on the command line are the caller's, not the program folder's. The
    // commands resolve their input names with callerPath(); the output files of report and
    // download are made absolute here, before the program folder becomes the current folder.
    // Whatever follows "--" is a name, never an option.
    setCallerFolder(QDir::currentPath());
    QStringList absolute = {args[0]};
    const auto isPathOption = [](const QString& a) { return a == "--pdf" || a == "--output"; };
    // "-" (standard output) and "" (refused by the command) are kept as typed.
    const auto outputName = [](const QString& a) {
        return a == "-" || a.isEmpty() ? a : QFileInfo(a).absoluteFilePath();
    };
    bool optionsEnded = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const qsizetype equals = a.indexOf('=');
        if (optionsEnded) {
            absolute << a;
        } else if (isPathOption(args[i - 1])) {
            absolute << outputName(a);
        } else if (a.startsWith("--") && equals > 0 && isPathOption(a.left(equals))) {
            absolute << a.left(equals + 1) + outputName(a.mid(equals + 1));
        } else {
            optionsEnded = a == "--";
            absolute << a;
        }
    }
    if (!EnterProgramFolder(ExeDir))
        return fail(kExitFileError, "cannot use the program folder " + ExeDir);
    LoadSettings();

    if (command == "ports")
        return commandPorts(absolute);
    if (command == "download")
        return commandDownload(absolute);
    if (command == "show")
        return commandShow(absolute);
    if (command == "report")
        return commandReport(absolute);
    if (command == "export")
        return commandExport(absolute);
    if (command == "list")
        return commandList(absolute);
    if (command == "trend")
        return commandTrend(absolute);
    if (command == "stats")
        return commandStats(absolute);
    if (command == "verify")
        return commandVerify(absolute);
    if (command == "history")
        return commandHistory(absolute);
    std::cerr << "vrxlink-cli: unknown command " << ToUtf8(command) << "\n" << kUsage;
    return kExitUsage;
}
} // namespace

int main(int argc, char** argv) {
    // A reader of standard output or of a named pipe that went away makes the write fail
    // ("Broken pipe"), a file error like any other, instead of ending the program unheard.
    std::signal(SIGPIPE, SIG_IGN);
    return withStandardOutputFlushed(runCommand(argc, argv));
}
