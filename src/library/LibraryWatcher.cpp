#include "LibraryWatcher.h"

#include "SafeFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <variant>

namespace {
// How long a burst of changes may go on before its files are read: a copy of many files or a
// program writing one file in steps is read once, yet a change shows at once to the eye.
constexpr std::chrono::milliseconds kSettle{150};
// Changes are handed to the window in batches this large, or after kLibraryBatchMilliseconds,
// whichever comes first: each batch costs the window one pass over its rows, so batches are
// few, yet the table and the status line move on while thousands of files are read.
constexpr int kBatchFiles = 2000;

// What a folder's watch reports: files written and closed, moved in or out, made or removed,
// and the folder itself removed or moved away.
constexpr uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                   IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// File systems whose changes by other computers the kernel does not report, by the type
// statfs gives: NFS, SMB, SMB2, CIFS, FUSE (sshfs, bindfs, rclone...), 9p, Ceph, AFS, Coda,
// NCP, Lustre, GFS2 and OCFS2.
constexpr uint32_t kUnreportedFileSystems[] = {
    0x6969,     0x517B,     0xFE534D42, 0xFF534D42, 0x65735546, 0x01021997, 0x00C36400,
    0x5346414F, 0x6B414653, 0x73757245, 0x564C,     0x0BD00BD0, 0x01161970, 0x7461636F};

QString underFolder(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

QString notWatched(int error) {
    return "its changes cannot be followed: " + QString::fromStdString(SystemErrorText(error));
}

// The folders of `folders` that no other of them holds.
QStringList topmost(QStringList folders) {
    folders.sort();
    QStringList tops;
    for (const QString& folder : folders)
        if (tops.isEmpty() || !folder.startsWith(underFolder(tops.back())))
            tops << folder;
    return tops;
}
} // namespace

bool FolderReportsChanges(const QString& folder) {
    struct statfs info {};
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return true;
    const auto type = static_cast<uint32_t>(info.f_type);
    return std::find(std::begin(kUnreportedFileSystems), std::end(kUnreportedFileSystems), type) ==
           std::end(kUnreportedFileSystems);
}

// What the reading thread is asked to do, taken from what settled.
struct TLibraryWatcher::TTask {
    TLibraryContext Context;
    QStringList Files;   // read again, or found gone
    QStringList Folders; // list, and read every job file in them
    bool All = false;    // list the data folder and read every job again
    QSet<QString> Known; // the job files known, for All and the periodic look
    // The periodic look: the folders to look at and what the last look found.
    QStringList CheckRoots;
    QHash<QString, TLibraryFileStamp> Stamps;
    bool Stamped = false;
};

TLibraryWatcher::TLibraryWatcher(QObject* parent) : QObject(parent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettle);
    connect(&m_settle, &QTimer::timeout, this, &TLibraryWatcher::settle);
    m_check.setInterval(std::chrono::milliseconds(10000));
    connect(&m_check, &QTimer::timeout, this, &TLibraryWatcher::check);
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0) {
        m_noWatcherError = errno;
        return;
    }
    m_notifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TLibraryWatcher::eventsReady);
}

TLibraryWatcher::~TLibraryWatcher() {
    stopWatching();
    delete m_notifier;
    if (m_inotify >= 0)
        ::close(m_inotify);
}

void TLibraryWatcher::SetCheckInterval(std::chrono::milliseconds interval) {
    m_check.setInterval(std::max(interval, std::chrono::milliseconds(100)));
}

std::chrono::milliseconds TLibraryWatcher::CheckInterval() const {
    return m_check.intervalAsDuration();
}

void TLibraryWatcher::stopWatching() {
    m_stop = true;
    ++m_generation;
    if (m_thread.joinable())
        m_thread.join();
    m_stop = false;
    m_busy = false;
    for (auto it = m_folderOfWatch.cbegin(); it != m_folderOfWatch.cend(); ++it)
        inotify_rm_watch(m_inotify, it.key());
    m_folderOfWatch.clear();
    m_watchOfFolder.clear();
    m_checkedFolders.clear();
    m_pending.clear();
    m_pendingFolders.clear();
    m_pendingAll = false;
    m_checkDue = false;
    m_stamps.clear();
    m_stamped = false;
    m_settle.stop();
    m_check.stop();
}

void TLibraryWatcher::Watch(const TLibraryContext& context, const QStringList& files,
                            const QStringList& folders) {
    stopWatching();
    m_context = context;
    m_files = QSet<QString>(files.begin(), files.end());
    if (m_inotify < 0)
        emit FolderNotWatched({context.DataFolder, notWatched(m_noWatcherError)});
    watchFolder(context.DataFolder);
    const QStringList listed =
        folders.isEmpty() ? [&context] {
            const std::vector<QString> found = ListLibraryFiles(context.DataFolder).Folders;
            return QStringList(found.begin(), found.end());
        }()
                          : folders;
    for (const QString& folder : listed)
        watchFolder(folder);
    if (!m_checkedFolders.isEmpty()) {
        // A first look now, to know the names, sizes and times later looks compare with.
        m_check.start();
        check();
    }
}

void TLibraryWatcher::watchFolder(const QString& folder) {
    if (m_watchOfFolder.contains(folder))
        return;
    if (!FolderReportsChanges(folder))
        m_checkedFolders.insert(folder);
    if (m_inotify < 0)
        return;
    const QByteArray native = QFile::encodeName(folder);
    const int watch = inotify_add_watch(m_inotify, native.constData(), kFolderEvents);
    if (watch < 0) {
        // A folder gone meanwhile has nothing to follow (a data folder that is missing is
        // named by the scan); any other failure leaves changes unseen, which is told.
        if (errno != ENOENT)
            emit FolderNotWatched({folder, notWatched(errno)});
        return;
    }
    m_folderOfWatch.insert(watch, folder);
    m_watchOfFolder.insert(folder, watch);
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
    m_checkedFolders.removeIf(
        [&](const QString& f) { return f == folder || f.startsWith(prefix); });
}

void TLibraryWatcher::eventsReady() {
    // One buffer of events at a time (some 1,500 files): more wait for the notifier's next
    // call, so that a flood of events never holds the window's thread long.
    alignas(inotify_event) char buffer[64 * 1024];
    const ssize_t length = ::read(m_inotify, buffer, sizeof buffer);
    for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += ssize_t(sizeof(inotify_event) + event->len);
        if (event->mask & IN_Q_OVERFLOW) {
            m_pendingAll = true;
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
            if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
                folderWent(path);
            } else if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
                // Watched at once, listed (with its subfolders) by the reading thread:
                // files made before the watch was in place are found by the listing.
                watchFolder(path);
                m_pendingFolders.insert(path);
            }
        } else if (IsLibraryFileName(name) && QFile::encodeName(name) == native) {
            // A name that is not UTF-8 text is no row, as the scan finds.
            m_pending.insert(path);
        }
    }
    if ((!m_pending.isEmpty() || !m_pendingFolders.isEmpty() || m_pendingAll) &&
        !m_settle.isActive() && !m_busy)
        m_settle.start();
}

void TLibraryWatcher::folderWent(const QString& folder) {
    unwatchFolder(folder);
    const QString prefix = underFolder(folder);
    m_pendingFolders.removeIf(
        [&](const QString& f) { return f == folder || f.startsWith(prefix); });
    // Its files are looked for again by the reading thread, which finds them gone.
    for (const QString& file : std::as_const(m_files))
        if (file.startsWith(prefix))
            m_pending.insert(file);
}

void TLibraryWatcher::Refresh(const QString& filePath) {
    m_pending.insert(filePath);
    if (!m_settle.isActive() && !m_busy)
        m_settle.start();
}

void TLibraryWatcher::check() {
    m_checkDue = true;
    if (!m_busy)
        settle();
}

void TLibraryWatcher::settle() {
    if (m_busy)
        return;
    if (m_pending.isEmpty() && m_pendingFolders.isEmpty() && !m_pendingAll && !m_checkDue)
        return;
    TTask task;
    task.Context = m_context;
    task.Files = QStringList(m_pending.begin(), m_pending.end());
    task.Folders = QStringList(m_pendingFolders.begin(), m_pendingFolders.end());
    task.All = m_pendingAll;
    if (m_checkDue && !m_checkedFolders.isEmpty()) {
        task.CheckRoots = topmost(QStringList(m_checkedFolders.begin(), m_checkedFolders.end()));
        task.Stamps = m_stamps;
        task.Stamped = m_stamped;
    }
    if (task.All || !task.CheckRoots.isEmpty())
        task.Known = m_files;
    m_pending.clear();
    m_pendingFolders.clear();
    m_pendingAll = false;
    m_checkDue = false;
    m_busy = true;
    if (m_thread.joinable())
        m_thread.join();
    const unsigned generation = m_generation;
    m_thread = std::thread(
        [this, task = std::move(task), generation]() mutable { run(std::move(task), generation); });
}

void TLibraryWatcher::run(TTask task, unsigned generation) {
    QSet<QString> toRead(task.Files.begin(), task.Files.end());
    QStringList folders;
    TLibraryChanges changes;
    const auto listInto = [&](const QString& folder) {
        TLibraryListing listing = ListLibraryFiles(folder);
        toRead.unite(QSet<QString>(listing.Files.begin(), listing.Files.end()));
        folders.append(QStringList(listing.Folders.begin(), listing.Folders.end()));
        for (TLibrarySkip& skip : listing.Skipped)
            changes.NotRead << std::move(skip);
    };
    for (const QString& folder : task.Folders)
        listInto(folder);
    if (task.All) {
        listInto(task.Context.DataFolder);
        toRead.unite(task.Known); // those not found again are gone
    }
    QHash<QString, TLibraryFileStamp> stamps;
    for (const QString& root : task.CheckRoots) {
        const TLibraryListing listing = ListLibraryFiles(root, true);
        folders.append(QStringList(listing.Folders.begin(), listing.Folders.end()));
        for (size_t i = 0; i < listing.Files.size(); ++i) {
            const QString& file = listing.Files[i];
            stamps.insert(file, listing.Stamps[i]);
            const auto before = task.Stamps.constFind(file);
            // The first look reads only the files the scan did not know; later looks the files
            // whose size or time changed, and those that came.
            if (task.Stamped ? before == task.Stamps.cend() || *before != listing.Stamps[i]
                             : !task.Known.contains(file))
                toRead.insert(file);
        }
        // Files known under the folder and not found now are gone.
        const QString prefix = underFolder(root);
        const auto lookGone = [&](const QString& file) {
            if (file.startsWith(prefix) && !stamps.contains(file))
                toRead.insert(file);
        };
        if (task.Stamped)
            for (auto it = task.Stamps.cbegin(); it != task.Stamps.cend(); ++it)
                lookGone(it.key());
        else
            for (const QString& file : std::as_const(task.Known))
                lookGone(file);
    }

    QStringList files(toRead.begin(), toRead.end());
    files.sort();
    const int total = static_cast<int>(files.size());
    QElapsedTimer sinceBatch;
    sinceBatch.start();
    int done = 0, inBatch = 0;
    for (const QString& file : files) {
        if (m_stop)
            return;
        struct stat info {};
        if (::lstat(QFile::encodeName(file).constData(), &info) != 0) {
            changes.Removed << file;
        } else {
            auto read = ReadLibraryRow(file, task.Context);
            if (auto* row = std::get_if<TLibraryRow>(&read))
                changes.Rows << std::move(*row);
            else
                changes.NotRead << std::get<TLibrarySkip>(std::move(read));
        }
        ++done;
        if (++inBatch >= kBatchFiles || sinceBatch.elapsed() >= kLibraryBatchMilliseconds) {
            deliver(generation, std::move(changes), done, total);
            changes = {};
            inBatch = 0;
            sinceBatch.restart();
        }
    }
    deliver(generation, std::move(changes), done, total);
    QMetaObject::invokeMethod(
        this,
        [this, generation, folders = std::move(folders), stamps = std::move(stamps),
         checked = !task.CheckRoots.isEmpty()] { finish(generation, folders, stamps, checked); },
        Qt::QueuedConnection);
}

void TLibraryWatcher::deliver(unsigned generation, TLibraryChanges changes, int done, int total) {
    while (m_inFlight > 0 && !m_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ++m_inFlight;
    QMetaObject::invokeMethod(
        this,
        [this, generation, changes = std::move(changes), done, total] {
            --m_inFlight;
            if (generation != m_generation)
                return;
            received(changes);
            emit Progress(done, total);
        },
        Qt::QueuedConnection);
}

void TLibraryWatcher::received(const TLibraryChanges& changes) {
    for (const TLibraryRow& row : changes.Rows)
        m_files.insert(row.FilePath);
    for (const TLibrarySkip& skip : changes.NotRead)
        m_files.insert(skip.FilePath);
    bool told = !changes.Rows.isEmpty() || !changes.NotRead.isEmpty();
    TLibraryChanges known = changes;
    // Only files that were known are told gone.
    known.Removed.removeIf([this](const QString& file) { return !m_files.remove(file); });
    told = told || !known.Removed.isEmpty();
    if (told)
        emit Changes(known);
}

void TLibraryWatcher::finish(unsigned generation, QStringList folders,
                             QHash<QString, TLibraryFileStamp> stamps, bool checked) {
    if (generation != m_generation)
        return;
    for (const QString& folder : folders)
        watchFolder(folder);
    if (checked) {
        m_stamps = std::move(stamps);
        m_stamped = true;
    }
    m_busy = false;
    emit Settled();
    // What came while this was read is read next.
    if (!m_pending.isEmpty() || !m_pendingFolders.isEmpty() || m_pendingAll)
        m_settle.start();
    else if (m_checkDue)
        settle();
}
