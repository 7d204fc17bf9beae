#include "LibraryWatcher.h"

#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>
#include <variant>

namespace fs = std::filesystem;

namespace {
// How long a burst of changes may go on before its files are read: a copy of many files or a
// program writing one file in steps is read once, yet a change shows at once to the eye.
constexpr std::chrono::milliseconds kSettle{150};

// What a folder's watch reports: files written and closed, moved in or out, made or removed,
// and the folder itself removed or moved away.
constexpr uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                   IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

QString underFolder(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

QString notWatched(const QString& folder, int error) {
    return QString("Unable to follow changes in %1: %2")
        .arg(folder, QString::fromStdString(SystemErrorText(error)));
}
} // namespace

TLibraryWatcher::TLibraryWatcher(QObject* parent) : QObject(parent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettle);
    connect(&m_settle, &QTimer::timeout, this, &TLibraryWatcher::settle);
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0) {
        m_noWatcherError = errno;
        return;
    }
    m_notifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TLibraryWatcher::eventsReady);
}

TLibraryWatcher::~TLibraryWatcher() {
    delete m_notifier;
    if (m_inotify >= 0)
        ::close(m_inotify);
}

void TLibraryWatcher::stopWatching() {
    for (auto it = m_folderOfWatch.cbegin(); it != m_folderOfWatch.cend(); ++it)
        inotify_rm_watch(m_inotify, it.key());
    m_folderOfWatch.clear();
    m_watchOfFolder.clear();
    m_pending.clear();
    m_settle.stop();
}

void TLibraryWatcher::Watch(const TLibraryContext& context, const QStringList& files) {
    stopWatching();
    m_context = context;
    m_files = QSet<QString>(files.begin(), files.end());
    if (m_inotify < 0)
        emit FolderNotWatched(notWatched(context.DataFolder, m_noWatcherError));
    watchFolder(context.DataFolder);
}

void TLibraryWatcher::watchFolder(const QString& folder) {
    if (m_inotify < 0 || m_watchOfFolder.contains(folder))
        return;
    const QByteArray native = QFile::encodeName(folder);
    const int watch = inotify_add_watch(m_inotify, native.constData(), kFolderEvents);
    if (watch < 0) {
        // A folder gone meanwhile has nothing to follow (a data folder that is missing is
        // named by the scan); any other failure leaves changes unseen, which is told.
        if (errno != ENOENT)
            emit FolderNotWatched(notWatched(folder, errno));
        return;
    }
    m_folderOfWatch.insert(watch, folder);
    m_watchOfFolder.insert(folder, watch);
    // Subfolders as the scan finds them: a link to a folder is not followed.
    std::error_code error;
    std::vector<QString> subfolders;
    for (fs::directory_iterator it(native.toStdString(), error), end; !error && it != end;
         it.increment(error)) {
        std::error_code statusError;
        if (it->is_directory(statusError) && !it->is_symlink(statusError))
            subfolders.push_back(QFile::decodeName(QByteArray::fromStdString(it->path())));
    }
    for (const QString& sub : subfolders)
        watchFolder(sub);
}

void TLibraryWatcher::unwatchFolder(const QString& folder) {
    const QString prefix = underFolder(folder);
    for (auto it = m_watchOfFolder.begin(); it != m_watchOfFolder.end();) {
        if (it.key() == folder || it.key().startsWith(prefix)) {
            inotify_rm_watch(m_inotify, it.value());
            m_folderOfWatch.remove(it.value());
            it = m_watchOfFolder.erase(it);
        } else {
            ++it;
        }
    }
}

void TLibraryWatcher::eventsReady() {
    alignas(inotify_event) char buffer[64 * 1024];
    bool lost = false;
    for (;;) {
        const ssize_t length = ::read(m_inotify, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                lost = true;
                continue;
            }
            const auto watched = m_folderOfWatch.constFind(event->wd);
            if (watched == m_folderOfWatch.cend())
                continue;
            const QString folder = *watched;
            if (event->mask & IN_IGNORED) {
                m_folderOfWatch.remove(event->wd);
                m_watchOfFolder.remove(folder);
                continue;
            }
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
                // A subfolder going is told by its parent too; the data folder only here.
                if (folder == m_context.DataFolder)
                    folderWent(folder);
                continue;
            }
            if (event->len == 0)
                continue;
            const QByteArray native(event->name);
            const QString name = QFile::decodeName(native);
            const QString path = underFolder(folder) + name;
            if (event->mask & IN_ISDIR) {
                if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                    folderWent(path);
                else if (event->mask & (IN_CREATE | IN_MOVED_TO))
                    folderCame(path);
            } else if (IsLibraryFileName(name) && QFile::encodeName(name) == native) {
                // A name that is not UTF-8 text is no row, as the scan finds.
                m_pending.insert(path);
            }
        }
    }
    if (lost)
        readAllAgain();
    if (!m_pending.isEmpty() && !m_settle.isActive())
        m_settle.start();
}

void TLibraryWatcher::folderCame(const QString& folder) {
    if (QFileInfo(folder).isSymLink())
        return;
    watchFolder(folder);
    // Files made before the watch was in place are found by listing the folder.
    for (const QString& file : ListLibraryFiles(folder).Files)
        m_pending.insert(file);
}

void TLibraryWatcher::folderWent(const QString& folder) {
    unwatchFolder(folder);
    const QString prefix = underFolder(folder);
    m_pending.removeIf([&prefix](const QString& file) { return file.startsWith(prefix); });
    QStringList gone;
    for (const QString& file : std::as_const(m_files))
        if (file.startsWith(prefix))
            gone << file;
    gone.sort();
    for (const QString& file : gone)
        forget(file);
}

void TLibraryWatcher::readAllAgain() {
    const TLibraryListing listing = ListLibraryFiles(m_context.DataFolder);
    m_pending.unite(QSet<QString>(listing.Files.begin(), listing.Files.end()));
    m_pending.unite(m_files);
}

void TLibraryWatcher::settle() {
    QStringList files(m_pending.begin(), m_pending.end());
    m_pending.clear();
    files.sort();
    for (const QString& file : files)
        Refresh(file);
}

void TLibraryWatcher::Refresh(const QString& filePath) {
    if (!QFileInfo::exists(filePath)) {
        forget(filePath);
        return;
    }
    m_files.insert(filePath);
    auto read = ReadLibraryRow(filePath, m_context);
    if (const auto* row = std::get_if<TLibraryRow>(&read))
        emit RowRead(*row);
    else
        emit FileNotRead(std::get<TLibrarySkip>(read));
}

void TLibraryWatcher::forget(const QString& filePath) {
    if (m_files.remove(filePath))
        emit FileRemoved(filePath);
}
