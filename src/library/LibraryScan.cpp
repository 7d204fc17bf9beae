/*
 * Finds the job files under a data folder and turns each one into a library row or a reason it was
 * skipped, either all at once or on a worker thread. ListLibraryFiles walks the folders depth
 * first through listFolder and records each folder's device and node, so a linked folder is
 * entered only once. It then sorts the paths and, when asked, keeps each file's stamp beside its
 * path. ReadLibraryJob and ReadLibraryRow do the reading that ScanLibrary and TLibraryScanner::run
 * share. The scanner hands over batches through queued calls; a generation number that Stop raises
 * makes batches from an abandoned run drop when they arrive.
 */
#include "LibraryScan.h"

#include "JobFile.h"
#include "VrxError.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
// Rows are handed to the window in batches this large, or after kLibraryBatchMilliseconds,
// whichever comes first: few enough hand-overs to cost nothing, often enough to look
// continuous.
constexpr int kBatchRows = 500;

QString nameOf(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// Whether a path's file name ends in ".VLA" in any letter case after at least one character,
// read on its bytes: most files of a data folder are looked at for this alone.
bool hasJobFileEnding(const std::string& name) {
    // The check works on the full path's bytes: at least six of them, and a byte other than '/'
    // before the dot, so "a/b.VLA" passes and a file named just ".vla" fails.
    if (name.size() < 6 || name[name.size() - 4] != '.' || name[name.size() - 5] == '/')
        return false;
    // Lowers ASCII letters only, byte by byte, with no locale involved.
    const auto lower = [](char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    return lower(name[name.size() - 3]) == 'v' && lower(name[name.size() - 2]) == 'l' &&
           lower(name[name.size() - 1]) == 'a';
}

// The folders listed so far, by device and node: a link to one of them is not followed again.
using TFolderIds = std::set<std::pair<dev_t, ino_t>>;

void listFolder(const fs::path& folder, TLibraryListing& listing, TFolderIds& listed,
                bool withStamps) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        listing.Skipped.push_back({nameOf(folder), QString::fromStdString(error.message())});
        return;
    }
    listing.Folders.push_back(nameOf(folder));
    std::vector<fs::path> folders, links;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        std::error_code statusError;
        // is_directory follows links, so a link to a folder lands here, and is_symlink then sorts
        // it into links; if the status cannot be read, the entry is tested as a file.
        if (entry.is_directory(statusError)) {
            (entry.is_symlink(statusError) ? links : folders).push_back(entry.path());
            continue;
        }
        const std::string& path = entry.path().native();
        if (!hasJobFileEnding(path))
            continue;
        const QByteArray native = QByteArray::fromStdString(path);
        QString name = QFile::decodeName(native);
        // If decoding and re-encoding does not give back the same bytes, the name cannot stand as
        // a QString path, and reading it later would open a different file.
        if (QFile::encodeName(name) != native) {
            listing.Skipped.push_back({std::move(name), "its name is not UTF-8 text"});
            continue;
        }
        listing.Files.push_back(std::move(name));
        if (withStamps) {
            struct stat info {};
            TLibraryFileStamp stamp;
            // If stat fails, the stamp keeps Size -1. Otherwise, for example, 1 s plus 5 ns gives
            // ModifiedNs 1000000005.
            if (::stat(path.c_str(), &info) == 0)
                stamp = {qint64(info.st_size),
                         qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
            listing.Stamps.push_back(stamp);
        }
    }
    // A failed step ends the loop early; the files found before it stay listed, and the folder is
    // named with the error.
    if (error)
        listing.Skipped.push_back({nameOf(folder), QString::fromStdString(error.message())});
    // Subfolders first, then linked folders where the link stands, each folder once: a link
    // back into a folder listed already (a loop, or a second way to the same jobs) is named.
    std::vector<fs::path> toList;
    for (const bool linked : {false, true}) {
        for (const fs::path& sub : linked ? links : folders) {
            struct stat info {};
            // Plain subfolders register their ids before any link does, so the real folder is
            // listed and a link to it is refused. A folder that stat cannot read is still listed,
            // and listFolder reports the failure.
            if (::stat(sub.c_str(), &info) == 0 &&
                !listed.insert({info.st_dev, info.st_ino}).second)
                listing.Skipped.push_back(
                    {nameOf(sub), "a link to a folder listed already: not followed"});
            else
                toList.push_back(sub);
        }
    }
    // Recursion starts only after this level's ids are all recorded.
    for (const fs::path& sub : toList)
        listFolder(sub, listing, listed, withStamps);
}
} // namespace

bool IsLibraryFileName(const QString& name) {
    // The size test refuses a bare ".vla".
    return name.endsWith(".vla", Qt::CaseInsensitive) && name.size() > 4;
}

TLibraryListing ListLibraryFiles(const QString& folder, bool withStamps) {
    TLibraryListing listing;
    const fs::path top(QFile::encodeName(folder).toStdString());
    TFolderIds listed;
    struct stat info {};
    // The top folder's id goes in first, so a link back to it is refused.
    if (::stat(top.c_str(), &info) == 0)
        listed.insert({info.st_dev, info.st_ino});
    listFolder(top, listing, listed, withStamps);
    if (!withStamps) {
        std::sort(listing.Files.begin(), listing.Files.end());
        return listing;
    }
    // Sorting indices rather than paths keeps Stamps[i] matched to Files[i]; the order is
    // QString's code-unit order.
    std::vector<size_t> order(listing.Files.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return listing.Files[a] < listing.Files[b]; });
    std::vector<QString> files;
    std::vector<TLibraryFileStamp> stamps;
    files.reserve(order.size());
    stamps.reserve(order.size());
    for (const size_t i : order) {
        files.push_back(std::move(listing.Files[i]));
        stamps.push_back(listing.Stamps[i]);
    }
    listing.Files = std::move(files);
    listing.Stamps = std::move(stamps);
    return listing;
}

std::variant<JobRecord, TLibrarySkip> ReadLibraryJob(const QString& filePath) {
    const std::string path = QFile::encodeName(filePath).toStdString();
    std::string bytes;
    try {
        bytes = ReadJobFileBytes(path);
    } catch (const TVrxError& e) {
        // Links that lead round in a circle are told as such, not as a file that is missing.
        struct stat info {};
        // errno here comes from this stat call, which tells a link loop apart from the read error
        // it caused.
        if (::stat(path.c_str(), &info) != 0 && errno == ELOOP)
            return TLibrarySkip{filePath, "its symbolic links lead round in a loop"};
        return TLibrarySkip{filePath, QString::fromStdString(e.what())};
    }
    if (bytes.empty())
        return TLibrarySkip{filePath, "the file is empty (no job)"};
    if (!IsJobFileText(bytes))
        return TLibrarySkip{filePath, "not a job file (it holds NUL bytes)"};
    return JobRecordOfFile(bytes, path);
}

std::variant<TLibraryRow, TLibrarySkip> ReadLibraryRow(const QString& filePath,
                                                       const TLibraryContext& context) {
    auto job = ReadLibraryJob(filePath);
    if (auto* skip = std::get_if<TLibrarySkip>(&job))
        return std::move(*skip);
    return LibraryRowOfRecord(std::get<JobRecord>(job), filePath, context);
}

// Rows come in listing order; a skipped file takes no row.
TLibraryScan ScanLibrary(const TLibraryContext& context) {
    TLibraryListing listing = ListLibraryFiles(context.DataFolder);
    TLibraryScan scan;
    scan.Skipped = std::move(listing.Skipped);
    scan.Rows.reserve(listing.Files.size());
    for (const QString& file : listing.Files) {
        auto read = ReadLibraryRow(file, context);
        if (auto* row = std::get_if<TLibraryRow>(&read))
            scan.Rows.push_back(std::move(*row));
        else
            scan.Skipped.push_back(std::get<TLibrarySkip>(std::move(read)));
    }
    return scan;
}

TLibraryScanner::TLibraryScanner(QObject* parent) : QObject(parent) {}

TLibraryScanner::~TLibraryScanner() {
    Stop();
}

void TLibraryScanner::Stop() {
    m_stop = true;
    // The generation is raised before the join, so batches the old thread already queued are
    // ignored when they arrive.
    ++m_generation;
    if (m_thread.joinable())
        m_thread.join();
    m_running = false;
}

void TLibraryScanner::Start(const TLibraryContext& context) {
    Stop();
    m_stop = false;
    m_running = true;
    const unsigned generation = m_generation;
    // The lambda holds its own copy of the context, so the caller's may change or go away.
    m_thread = std::thread([this, context, generation] { run(context, generation); });
}

void TLibraryScanner::run(TLibraryContext context, unsigned generation) {
    TLibraryListing listing = ListLibraryFiles(context.DataFolder);
    const int total = static_cast<int>(listing.Files.size());
    QList<TLibraryRow> rows;
    QList<TLibrarySkip> skipped(listing.Skipped.begin(), listing.Skipped.end());
    QElapsedTimer sinceBatch;
    sinceBatch.start();
    int done = 0;
    for (const QString& file : listing.Files) {
        // After a stop the run ends without a last batch, so Finished is not emitted; Stop resets
        // m_running.
        if (m_stop)
            return;
        auto read = ReadLibraryRow(file, context);
        if (auto* row = std::get_if<TLibraryRow>(&read))
            rows.push_back(std::move(*row));
        else
            skipped.push_back(std::get<TLibrarySkip>(std::move(read)));
        ++done;
        // For example, 500 rows, or 100 ms since the last hand-over, sends a batch. Skips count
        // toward done but not toward the 500.
        if (rows.size() >= kBatchRows || sinceBatch.elapsed() >= kLibraryBatchMilliseconds) {
            deliver(generation, std::move(rows), std::move(skipped), done, total, false);
            // The clear puts the moved-from lists back into a known empty state.
            rows.clear();
            skipped.clear();
            sinceBatch.restart();
        }
    }
    // The last batch is sent even when it is empty, so Progress, FoldersListed and Finished always
    // end a run that was not stopped.
    deliver(generation, std::move(rows), std::move(skipped), done, total, true,
            QStringList(listing.Folders.begin(), listing.Folders.end()));
}

void TLibraryScanner::deliver(unsigned generation, QList<TLibraryRow> rows,
                              QList<TLibrarySkip> skipped, int done, int total, bool last,
                              QStringList folders) {
    // The reader waits until the window's thread has taken the previous batch; a stop breaks the
    // wait so that Stop's join can return.
    while (m_inFlight > 0 && !m_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ++m_inFlight;
    QMetaObject::invokeMethod(
        this,
        [this, generation, rows = std::move(rows), skipped = std::move(skipped), done, total, last,
         folders = std::move(folders)] {
            // Runs on the thread that owns the scanner, where m_running and the signals belong.
            --m_inFlight;
            if (generation != m_generation)
                return;
            if (!rows.isEmpty())
                emit RowsRead(rows);
            if (!skipped.isEmpty())
                emit FilesSkipped(skipped);
            emit Progress(done, total);
            if (last) {
                m_running = false;
                // FoldersListed is emitted before Finished, so a handler of Finished already has
                // the folder list.
                emit FoldersListed(folders);
                emit Finished();
            }
        },
        Qt::QueuedConnection);
}
