#include "LibraryWatcher.h"

#include <QDir>
#include <QFileInfo>

#include <variant>

TLibraryWatcher::TLibraryWatcher(QObject* parent) : QObject(parent) {
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &TLibraryWatcher::folderChanged);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
        if (QFileInfo::exists(path))
            Refresh(path);
        // A file removed or renamed away shows as a change of its folder as well.
    });
}

TLibraryWatcher::TStamp TLibraryWatcher::stampOf(const QString& filePath) {
    const QFileInfo info(filePath);
    return {info.lastModified(), info.exists() ? info.size() : -1};
}

void TLibraryWatcher::Watch(const TLibraryContext& context, const QStringList& files) {
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_context = context;
    m_stamps.clear();
    m_folders.clear();
    m_watchedFiles = 0;
    watchFolder(context.DataFolder);
    for (const QString& file : files)
        m_stamps.insert(file, stampOf(file));
    const QStringList watched = files.mid(0, kMostWatchedFiles);
    if (!watched.isEmpty())
        m_watchedFiles = static_cast<int>(watched.size() - m_watcher.addPaths(watched).size());
}

void TLibraryWatcher::watchFile(const QString& filePath) {
    if (m_watchedFiles < kMostWatchedFiles && m_watcher.addPath(filePath))
        ++m_watchedFiles;
}

void TLibraryWatcher::watchFolder(const QString& folder) {
    m_folders.insert(folder);
    m_watcher.addPath(folder);
    const QDir dir(folder);
    for (const QFileInfo& sub :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks))
        watchFolder(sub.filePath());
}

void TLibraryWatcher::Refresh(const QString& filePath) {
    if (!QFileInfo::exists(filePath)) {
        forget(filePath);
        return;
    }
    const bool known = m_stamps.contains(filePath);
    m_stamps.insert(filePath, stampOf(filePath));
    if (!known)
        watchFile(filePath);
    auto read = ReadLibraryRow(filePath, m_context);
    if (const auto* row = std::get_if<TLibraryRow>(&read))
        emit RowRead(*row);
    else
        emit FileNotRead(std::get<TLibrarySkip>(read));
}

void TLibraryWatcher::forget(const QString& filePath) {
    if (!m_stamps.remove(filePath))
        return;
    if (m_watcher.removePath(filePath))
        --m_watchedFiles;
    emit FileRemoved(filePath);
}

void TLibraryWatcher::folderChanged(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists()) {
        const QString prefix = folder + "/";
        for (const QString& file : m_stamps.keys())
            if (file.startsWith(prefix))
                forget(file);
        for (const QString& sub : m_folders.values())
            if (sub == folder || sub.startsWith(prefix))
                m_folders.remove(sub);
        return;
    }
    QSet<QString> present;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                    QDir::NoDotAndDotDot | QDir::System)) {
        const QString path = entry.filePath();
        if (entry.isDir() && !entry.isSymLink()) {
            if (!m_folders.contains(path)) {
                watchFolder(path);
                for (const QString& file : ListLibraryFiles(path).Files)
                    Refresh(file);
            }
            continue;
        }
        if (!IsLibraryFileName(entry.fileName()))
            continue;
        present.insert(path);
        const auto known = m_stamps.constFind(path);
        if (known == m_stamps.constEnd() || !(*known == stampOf(path)))
            Refresh(path);
    }
    for (const QString& file : m_stamps.keys())
        if (QFileInfo(file).path() == folder && !present.contains(file))
            forget(file);
}
