#include "LibraryScan.h"

#include "JobFile.h"
#include "VrxError.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// Rows are handed to the window in batches this large, or after this long, whichever
// comes first: few enough hand-overs to cost nothing, often enough to look continuous.
constexpr int kBatchRows = 500;
constexpr qint64 kBatchMilliseconds = 100;

QString nameOf(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// Whether a path's file name ends in ".VLA" in any letter case after at least one character,
// read on its bytes: most files of a data folder are looked at for this alone.
bool hasJobFileEnding(const std::string& name) {
    if (name.size() < 6 || name[name.size() - 4] != '.' || name[name.size() - 5] == '/')
        return false;
    const auto lower = [](char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    return lower(name[name.size() - 3]) == 'v' && lower(name[name.size() - 2]) == 'l' &&
           lower(name[name.size() - 1]) == 'a';
}

void listFolder(const fs::path& folder, TLibraryListing& listing) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        listing.Skipped.push_back({nameOf(folder), QString::fromStdString(error.message())});
        return;
    }
    std::vector<fs::path> folders;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        std::error_code statusError;
        // A link to a folder is not followed: it could lead back into the data folder.
        const bool isFolder = entry.is_directory(statusError) && !entry.is_symlink(statusError);
        if (isFolder) {
            folders.push_back(entry.path());
            continue;
        }
        if (entry.is_directory(statusError))
            continue;
        const std::string& path = entry.path().native();
        if (!hasJobFileEnding(path))
            continue;
        const QByteArray native = QByteArray::fromStdString(path);
        QString name = QFile::decodeName(native);
        if (QFile::encodeName(name) != native)
            listing.Skipped.push_back({std::move(name), "its name is not UTF-8 text"});
        else
            listing.Files.push_back(std::move(name));
    }
    if (error)
        listing.Skipped.push_back({nameOf(folder), QString::fromStdString(error.message())});
    for (const fs::path& sub : folders)
        listFolder(sub, listing);
}
} // namespace

bool IsLibraryFileName(const QString& name) {
    return name.endsWith(".vla", Qt::CaseInsensitive) && name.size() > 4;
}

TLibraryListing ListLibraryFiles(const QString& folder) {
    TLibraryListing listing;
    listFolder(fs::path(QFile::encodeName(folder).toStdString()), listing);
    std::sort(listing.Files.begin(), listing.Files.end());
    return listing;
}

std::variant<JobRecord, TLibrarySkip> ReadLibraryJob(const QString& filePath) {
    const std::string path = QFile::encodeName(filePath).toStdString();
    std::string bytes;
    try {
        bytes = ReadJobFileBytes(path);
    } catch (const TVrxError& e) {
        return TLibrarySkip{filePath, QString::fromStdString(e.what())};
    }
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
        if (m_stop)
            return;
        auto read = ReadLibraryRow(file, context);
        if (auto* row = std::get_if<TLibraryRow>(&read))
            rows.push_back(std::move(*row));
        else
            skipped.push_back(std::get<TLibrarySkip>(std::move(read)));
        ++done;
        if (rows.size() >= kBatchRows || sinceBatch.elapsed() >= kBatchMilliseconds) {
            deliver(generation, std::move(rows), std::move(skipped), done, total, false);
            rows.clear();
            skipped.clear();
            sinceBatch.restart();
        }
    }
    deliver(generation, std::move(rows), std::move(skipped), done, total, true);
}

void TLibraryScanner::deliver(unsigned generation, QList<TLibraryRow> rows,
                              QList<TLibrarySkip> skipped, int done, int total, bool last) {
    QMetaObject::invokeMethod(
        this,
        [this, generation, rows = std::move(rows), skipped = std::move(skipped), done, total,
         last] {
            if (generation != m_generation)
                return;
            if (!rows.isEmpty())
                emit RowsRead(rows);
            if (!skipped.isEmpty())
                emit FilesSkipped(skipped);
            emit Progress(done, total);
            if (last) {
                m_running = false;
                emit Finished();
            }
        },
        Qt::QueuedConnection);
}
