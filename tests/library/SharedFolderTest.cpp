// A data folder on a file system whose changes the kernel reports only for this computer's own
// writes, as an SMB or NFS share is for the jobs another computer saves: a FUSE mount (bindfs)
// of a folder, with the jobs written into the folder behind it. The watcher looks at the mount
// every interval and finds the jobs that came, changed or went.
#include "FuseMount.h"
#include "JobFolderMaker.h"
#include "LibraryWatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Runs the event loop until `done` holds or `ms` milliseconds have passed.
template <typename Done> bool waitFor(Done done, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

void writeJob(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(LibrarySharedFolder, JobsWrittenBehindAFuseMountAppearWithinTheInterval) {
    ASSERT_FALSE(QStandardPaths::findExecutable("bindfs").isEmpty())
        << "bindfs is missing: scripts/setup-machine installs it";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString behind = root.path() + "/behind", mount = root.path() + "/share";
    ASSERT_TRUE(QDir().mkpath(behind + "/archive") && QDir().mkpath(mount));
    writeJob(behind + "/JOB000001.VLA", jobfolder::JobBytes(1));
    writeJob(behind + "/JOB000002.VLA", jobfolder::JobBytes(2));
    FuseMount fuse(behind, mount);
    if (!fuse.Mounted())
        GTEST_SKIP() << "the system refuses a FUSE mount: " << fuse.Error().toStdString();
    EXPECT_TRUE(FolderReportsChanges(root.path()));
    EXPECT_FALSE(FolderReportsChanges(mount));

    TLibraryContext context;
    context.DataFolder = mount;
    TLibraryWatcher watcher;
    QStringList read, removed;
    QObject::connect(&watcher, &TLibraryWatcher::Changes, &watcher,
                     [&](const TLibraryChanges& changes) {
                         removed << changes.Removed;
                         for (const TLibraryRow& row : changes.Rows)
                             read << row.FilePath + " " + row.Site();
                     });
    // First a long interval: a job written behind the mount is not told by the kernel.
    watcher.SetCheckInterval(std::chrono::hours(1));
    watcher.Watch(context, {mount + "/JOB000001.VLA", mount + "/JOB000002.VLA"});
    EXPECT_TRUE(watcher.IsChecking());
    ASSERT_TRUE(waitFor([&] { return !watcher.IsBusy(); }, 5000)); // the first look
    writeJob(behind + "/archive/JOB000003.VLA", jobfolder::JobBytes(3));
    waitFor([] { return false; }, 1000);
    EXPECT_TRUE(read.isEmpty()) << read.join(", ").toStdString();

    // Looked at every second: what came, changed and went behind the mount is found.
    constexpr int kIntervalMs = 1000;
    watcher.SetCheckInterval(std::chrono::milliseconds(kIntervalMs));
    QByteArray changed = jobfolder::JobBytes(1);
    changed.replace(QString::fromUtf8("SITENAME=Estación José María").toLatin1(),
                    "SITENAME=Otro Sitio");
    writeJob(behind + "/JOB000001.VLA", changed);
    ASSERT_TRUE(QFile::remove(behind + "/JOB000002.VLA"));
    // Within the interval, with room for a loaded machine to read the files.
    const int within = kIntervalMs + 2000;
    ASSERT_TRUE(waitFor([&] { return read.size() >= 2 && removed.size() == 1; }, within))
        << read.join(", ").toStdString();
    read.sort();
    EXPECT_EQ(read, (QStringList{mount + "/JOB000001.VLA Otro Sitio",
                                 mount + QString::fromUtf8("/archive/JOB000003.VLA Río Seco")}));
    EXPECT_EQ(removed, QStringList{mount + "/JOB000002.VLA"});

    // Nothing changed: nothing is read again.
    read.clear();
    waitFor([] { return false; }, 2 * kIntervalMs + 200);
    EXPECT_TRUE(read.isEmpty()) << read.join(", ").toStdString();
}
