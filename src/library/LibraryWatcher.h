// Keeps the library's rows in step with the data folder while the window is open: only a file
// that changed, came or went is read again. Each folder (subfolders included, and folders made
// later) has one system watch that reports every file in it by name: a file written in place
// when it is closed, a file moved in or out, made or removed. No file needs a watch of its own,
// so a folder of any size is followed whole. Changes that come in a burst (a copy of many files,
// one file written many times) are read once, when the burst has settled. Should the system
// lose events (its queue overflowed), every job file is read again. A folder that cannot be
// watched (the user's watches used up) is told with the system's reason.
#pragma once

#include "LibraryScan.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

class QSocketNotifier;

class TLibraryWatcher : public QObject {
    Q_OBJECT
public:
    explicit TLibraryWatcher(QObject* parent = nullptr);
    ~TLibraryWatcher() override;

    // Watches context.DataFolder and its subfolders; `files` are the files read by a scan
    // (rows and files not read), those whose removal is told. Watching begins afresh.
    void Watch(const TLibraryContext& context, const QStringList& files);
    // Reads one file again now (a job window saved it), whatever the file system tells.
    void Refresh(const QString& filePath);

signals:
    // A job file that came or changed, read again.
    void RowRead(const TLibraryRow& row);
    // A job file that came or changed and can no longer be read as a job.
    void FileNotRead(const TLibrarySkip& skip);
    // A job file (or all those of a folder) that is gone.
    void FileRemoved(const QString& filePath);
    // Changes in a folder cannot be followed; `reason` names the folder and the system's text.
    void FolderNotWatched(const QString& reason);

private:
    void stopWatching();
    void watchFolder(const QString& folder);
    void unwatchFolder(const QString& folder);
    void eventsReady();
    void folderCame(const QString& folder);
    void folderWent(const QString& folder);
    void readAllAgain();
    void settle();
    void forget(const QString& filePath);

    int m_inotify = -1;
    // Why no folder can be watched (the system's error number), when it gave no watcher.
    int m_noWatcherError = 0;
    QSocketNotifier* m_notifier = nullptr;
    QHash<int, QString> m_folderOfWatch;
    QHash<QString, int> m_watchOfFolder;
    TLibraryContext m_context;
    // The job files known, whose removal is told.
    QSet<QString> m_files;
    // Job files changed, came or went since the last settling.
    QSet<QString> m_pending;
    QTimer m_settle;
};
