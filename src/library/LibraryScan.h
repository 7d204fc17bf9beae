// Reading a data folder into library rows: every ".VLA" file (any letter case) under the
// folder, subfolders included (a linked subfolder is followed once; a link back to a folder
// listed already is named, not followed), each through the job file reading the windows use. A
// file that cannot be read, is empty, or holds NUL bytes (no job file's text), is no row: it is
// named with the reason. The same reading serves the command line (ScanLibrary, at once) and the
// window (TLibraryScanner, off the window's thread, rows handed over as they are read).
#pragma once

#include "LibraryRow.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <thread>
#include <variant>
#include <vector>

// The longest the window waits for the next batch of rows while a folder is read or its
// changes are: the table and the status line move on at least this often.
inline constexpr qint64 kLibraryBatchMilliseconds = 100;

struct TLibrarySkip {
    QString FilePath;
    QString Reason;
};

// What a periodic look compares: a file's size and time of last change.
struct TLibraryFileStamp {
    qint64 Size = -1;
    qint64 ModifiedNs = 0;
    bool operator==(const TLibraryFileStamp&) const = default;
};

struct TLibraryListing {
    std::vector<QString> Files;        // in path order
    std::vector<TLibrarySkip> Skipped; // folders that cannot be listed, names not in UTF-8
    std::vector<QString> Folders;      // the folders listed, the folder itself first
    // Each file's stamp, in the order of Files, when asked for.
    std::vector<TLibraryFileStamp> Stamps;
};

// Whether a file name is a job file's (".VLA" in any letter case).
bool IsLibraryFileName(const QString& name);

// `withStamps`: each file's size and time too (a look at each file's status).
TLibraryListing ListLibraryFiles(const QString& folder, bool withStamps = false);

// One file's job record as every command and the window read it, or why it is none.
std::variant<JobRecord, TLibrarySkip> ReadLibraryJob(const QString& filePath);

// One file's row, or why it is none.
std::variant<TLibraryRow, TLibrarySkip> ReadLibraryRow(const QString& filePath,
                                                       const TLibraryContext& context);

struct TLibraryScan {
    std::vector<TLibraryRow> Rows;
    std::vector<TLibrarySkip> Skipped;
};

// The rows of every job under context.DataFolder, in path order.
TLibraryScan ScanLibrary(const TLibraryContext& context);

// Scans on a thread of its own; its signals arrive on the thread that owns it, batch by
// batch, so that a table fills while the folder is read and the window keeps answering.
class TLibraryScanner : public QObject {
    Q_OBJECT
public:
    explicit TLibraryScanner(QObject* parent = nullptr);
    ~TLibraryScanner() override;

    // Starts a scan; one still running is stopped first and its remaining batches dropped.
    void Start(const TLibraryContext& context);
    void Stop();
    bool IsRunning() const { return m_running; }

signals:
    void RowsRead(const QList<TLibraryRow>& rows);
    void FilesSkipped(const QList<TLibrarySkip>& skipped);
    // Files read so far of the files found.
    void Progress(int done, int total);
    // The folders the scan listed, before Finished.
    void FoldersListed(const QStringList& folders);
    void Finished();

private:
    void run(TLibraryContext context, unsigned generation);
    void deliver(unsigned generation, QList<TLibraryRow> rows, QList<TLibrarySkip> skipped,
                 int done, int total, bool last, QStringList folders = {});

    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<unsigned> m_generation = 0;
    // Batches handed over and not yet taken by the window's thread: the reader waits for it,
    // so that batches never queue up and are taken in one long go.
    std::atomic<int> m_inFlight = 0;
    bool m_running = false;
};
