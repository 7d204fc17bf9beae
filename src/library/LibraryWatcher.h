// Keeps the library's rows in step with the data folder while the window is open: only a file
// that changed, came or went is read again, and it is read on a thread of its own, so the
// window's thread never waits on the files. Each folder (subfolders included, and folders made
// later) has one system watch that reports every file in it by name: a file written in place
// when it is closed, a file moved in or out, made or removed. Changes that come in a burst (a
// copy of many files, one file written many times) are read once, when the burst has settled,
// and handed over in batches. Should the system lose events (its queue overflowed), every job
// file is read again. A folder on a file system whose changes the kernel reports only for this
// computer's own writes (NFS, SMB/CIFS, FUSE, 9p and the like) is looked at periodically
// instead: names, sizes and times, and only the files whose look changed are read. A folder
// that cannot be watched is told with the system's reason.
#pragma once

#include "LibraryScan.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

class QSocketNotifier;

// One batch of what changed, as read.
struct TLibraryChanges {
    QList<TLibraryRow> Rows;     // job files that came or changed
    QList<TLibrarySkip> NotRead; // files that came or changed and cannot be read as jobs
    QStringList Removed;         // job files gone
};

// Whether the kernel reports other computers' changes on the file system holding `folder`:
// false for network and user-space file systems, told by their type.
bool FolderReportsChanges(const QString& folder);

class TLibraryWatcher : public QObject {
    Q_OBJECT
public:
    explicit TLibraryWatcher(QObject* parent = nullptr);
    ~TLibraryWatcher() override;

    // Watches context.DataFolder and its subfolders; `files` are the files read by a scan
    // (rows and files not read), those whose removal is told; `folders`, when given, the
    // folders the scan listed (else they are listed here). Watching begins afresh.
    void Watch(const TLibraryContext& context, const QStringList& files,
               const QStringList& folders = {});
    // Reads one file again soon (a job window saved it), whatever the file system tells.
    void Refresh(const QString& filePath);
    // The time between looks at folders whose changes the system does not report.
    void SetCheckInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds CheckInterval() const;
    // Some watched folder is looked at periodically rather than told of by the system.
    bool IsChecking() const { return !m_checkedFolders.isEmpty(); }
    // Changes are being read.
    bool IsBusy() const { return m_busy; }

signals:
    void Changes(const TLibraryChanges& changes);
    // While changes are read: files done of those found changed.
    void Progress(int done, int total);
    // Every change found so far is told.
    void Settled();
    // Changes in a folder cannot be followed: the folder and the system's reason.
    void FolderNotWatched(const TLibrarySkip& folder);

private:
    struct TTask;
    void stopWatching();
    void watchFolder(const QString& folder);
    void unwatchFolder(const QString& folder);
    void eventsReady();
    void folderWent(const QString& folder);
    void settle();
    void check();
    void run(TTask task, unsigned generation);
    void deliver(unsigned generation, TLibraryChanges changes, int done, int total);
    void finish(unsigned generation, QStringList folders, QHash<QString, TLibraryFileStamp> stamps,
                bool checked);
    void received(const TLibraryChanges& changes);

    int m_inotify = -1;
    // Why no folder can be watched (the system's error number), when it gave no watcher.
    int m_noWatcherError = 0;
    QSocketNotifier* m_notifier = nullptr;
    QHash<int, QString> m_folderOfWatch;
    QHash<QString, int> m_watchOfFolder;
    // Watched folders whose changes the system does not report: looked at periodically.
    QSet<QString> m_checkedFolders;
    TLibraryContext m_context;
    // The job files known, whose removal is told.
    QSet<QString> m_files;
    // Since the last settling: job files changed, came or went; folders that came, to list;
    // whether everything must be read again.
    QSet<QString> m_pending;
    QSet<QString> m_pendingFolders;
    bool m_pendingAll = false;
    bool m_checkDue = false;
    // What the last look at the checked folders found.
    QHash<QString, TLibraryFileStamp> m_stamps;
    bool m_stamped = false;
    QTimer m_settle;
    QTimer m_check;
    // The reading thread: one task at a time; a generation drops what an earlier watch asked.
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<unsigned> m_generation = 0;
    // Batches handed over and not yet taken: the reader waits for the window's thread to take
    // each before handing over the next, so that batches never queue up into one long go.
    std::atomic<int> m_inFlight = 0;
    bool m_busy = false;
};
