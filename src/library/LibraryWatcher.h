// Keeps the library's rows in step with the data folder while the window is open: the folders
// (subfolders included) and the job files are watched, and only a file that changed, came or
// went is read again. Saving through a rename (as every save of the program does) shows as a
// change of the folder; writing over a file in place as a change of the file. The system's
// watches are shared by every program of the user, so at most kMostWatchedFiles files are
// watched one by one: beyond them, a file written in place is read again at the next change
// of its folder or at a rescan.
#pragma once

#include "LibraryScan.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>

inline constexpr int kMostWatchedFiles = 20000;

class TLibraryWatcher : public QObject {
    Q_OBJECT
public:
    explicit TLibraryWatcher(QObject* parent = nullptr);

    // Watches context.DataFolder, its subfolders and `files` (the files read by a scan);
    // watching begins afresh.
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

private:
    struct TStamp {
        QDateTime Modified;
        qint64 Size = -1;
        bool operator==(const TStamp&) const = default;
    };
    static TStamp stampOf(const QString& filePath);
    void folderChanged(const QString& folder);
    void watchFolder(const QString& folder);
    void forget(const QString& filePath);
    void watchFile(const QString& filePath);

    QFileSystemWatcher m_watcher;
    TLibraryContext m_context;
    QHash<QString, TStamp> m_stamps;
    QSet<QString> m_folders;
    int m_watchedFiles = 0;
};
