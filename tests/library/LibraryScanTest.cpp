#include "LibraryScan.h"
#include "FileRightsAsUser.h"
#include "JobFile.h"
#include "JobFolderMaker.h"
#include "LibraryWatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
constexpr int kJobs = 240;

// A data folder as a lab keeps it: generated jobs (some in a subfolder), a job named outside
// ASCII with a lower-case extension, a binary file and a link to a file that is gone, both
// named like jobs, and a file that is no job by its name.
class LibraryFolder : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(jobfolder::WriteJobs(folder(), kJobs));
        write("archive/Ωtrabajo ñ.vla", jobfolder::JobBytes(1000));
        write("BINARY.VLA", QByteArray("MODEL=X\r\n\0\x01\x02", 12));
        write("notes.txt", "MODEL=not a job\r\n");
        ASSERT_TRUE(QFile::link(folder() + "/missing.VLA", folder() + "/GONE.VLA"));
    }
    QString folder() const { return m_dir.path(); }
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(folder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    TLibraryContext context() const {
        TLibraryContext c;
        c.DataFolder = folder();
        return c;
    }
    // Starts the watcher on the scanned folder, as the library does once its scan ends; the
    // files it reports removed go into `removed`.
    void watchScannedFolder(TLibraryWatcher& watcher, QStringList& removed) const {
        QObject::connect(
            &watcher, &TLibraryWatcher::Changes, &watcher,
            [&removed](const TLibraryChanges& changes) { removed << changes.Removed; });
        QStringList files;
        for (const TLibraryRow& row : ScanLibrary(context()).Rows)
            files << row.FilePath;
        watcher.Watch(context(), files);
    }

    QTemporaryDir m_dir;
};
} // namespace

TEST_F(LibraryFolder, EveryJobIsARowAndEveryUnreadableFileIsNamed) {
    const TLibraryScan scan = ScanLibrary(context());
    ASSERT_EQ(scan.Rows.size(), size_t(kJobs + 1));
    ASSERT_EQ(scan.Skipped.size(), 2u);
    EXPECT_TRUE(scan.Skipped[0].FilePath.endsWith("/BINARY.VLA"));
    EXPECT_TRUE(scan.Skipped[0].Reason.contains("NUL"));
    EXPECT_TRUE(scan.Skipped[1].FilePath.endsWith("/GONE.VLA"));
    EXPECT_FALSE(scan.Skipped[1].Reason.isEmpty());
    int inArchive = 0, awaiting = 0;
    for (const TLibraryRow& row : scan.Rows) {
        inArchive += row.Text(TLibraryColumn::File).startsWith("archive/");
        awaiting += !row.WeightsPresent;
    }
    EXPECT_EQ(inArchive, kJobs / 10 + 1);
    EXPECT_EQ(awaiting, kJobs / 5 + 1); // job 1000 awaits its weights as well
    const auto named = std::find_if(scan.Rows.begin(), scan.Rows.end(), [](const auto& row) {
        return row.Text(TLibraryColumn::File) == QString::fromUtf8("archive/Ωtrabajo ñ.vla");
    });
    ASSERT_NE(named, scan.Rows.end());
    EXPECT_EQ(named->Text(TLibraryColumn::JobCode), "J1000");
    EXPECT_TRUE(
        std::is_sorted(scan.Rows.begin(), scan.Rows.end(),
                       [](const auto& a, const auto& b) { return a.FilePath < b.FilePath; }));
}

TEST_F(LibraryFolder, AnUnreadableFileIsSkippedWithTheSystemsReason) {
    write("LOCKED.VLA", jobfolder::JobBytes(7));
    QFile::setPermissions(folder() + "/LOCKED.VLA", {});
    const TFileRightsAsUser asUser;
    ASSERT_FALSE(QFile(folder() + "/LOCKED.VLA").open(QIODevice::ReadOnly));
    const TLibraryScan scan = ScanLibrary(context());
    EXPECT_EQ(scan.Rows.size(), size_t(kJobs + 1));
    ASSERT_EQ(scan.Skipped.size(), 3u);
    EXPECT_TRUE(scan.Skipped[2].Reason.contains("ermission"));
}

// Things a shared folder may hold under a job's name that are no job: a pipe, which a reader
// waiting for its writer would wait on for ever, and a disk image, which would be read whole.
TEST_F(LibraryFolder, APipeOrAHugeFileNamedLikeAJobIsSkippedUnread) {
    const QString pipe = folder() + "/PIPE.VLA";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QFile image(folder() + "/IMAGE.VLA");
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.resize(qint64(kLargestJobFile) + 1)); // sparse: no disk space taken
    image.close();
    // Should the scan wait on the pipe, a writer comes after a while and lets it go on, so
    // that the test fails instead of hanging.
    std::atomic<bool> scanned = false;
    std::thread writer([&] {
        for (int i = 0; i < 50 && !scanned; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });

    const TLibraryScan scan = ScanLibrary(context());
    scanned = true;
    writer.join();

    EXPECT_EQ(scan.Rows.size(), size_t(kJobs + 1));
    QStringList reasons;
    for (const TLibrarySkip& skip : scan.Skipped)
        reasons << QFileInfo(skip.FilePath).fileName() + ": " + skip.Reason;
    EXPECT_TRUE(reasons.contains("PIPE.VLA: Unable to open " + pipe + ": not a plain file"))
        << reasons.join("\n").toStdString();
    EXPECT_TRUE(reasons.contains("IMAGE.VLA: Unable to open " + image.fileName() +
                                 ": File too large (a job file holds at most 64 MiB)"))
        << reasons.join("\n").toStdString();
}

TEST_F(LibraryFolder, TheScannerHandsOverTheSameRowsInBatches) {
    TLibraryScanner scanner;
    QList<TLibraryRow> rows;
    QList<TLibrarySkip> skipped;
    int lastDone = -1, lastTotal = -1;
    bool finished = false;
    QObject::connect(&scanner, &TLibraryScanner::RowsRead, &scanner,
                     [&rows](const QList<TLibraryRow>& batch) { rows += batch; });
    QObject::connect(&scanner, &TLibraryScanner::FilesSkipped, &scanner,
                     [&skipped](const QList<TLibrarySkip>& batch) { skipped += batch; });
    QObject::connect(&scanner, &TLibraryScanner::Progress, &scanner, [&](int done, int total) {
        EXPECT_GE(done, lastDone);
        lastDone = done;
        lastTotal = total;
    });
    QObject::connect(&scanner, &TLibraryScanner::Finished, &scanner, [&] { finished = true; });
    scanner.Start(context());
    EXPECT_TRUE(scanner.IsRunning());
    QElapsedTimer waited;
    waited.start();
    while (!finished && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(finished);
    EXPECT_FALSE(scanner.IsRunning());
    const TLibraryScan direct = ScanLibrary(context());
    ASSERT_EQ(size_t(rows.size()), direct.Rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].FilePath, direct.Rows[size_t(i)].FilePath);
        EXPECT_EQ(rows[i].Texts, direct.Rows[size_t(i)].Texts);
    }
    EXPECT_EQ(skipped.size(), 2);
    EXPECT_EQ(lastTotal, kJobs + 3);
    EXPECT_EQ(lastDone, lastTotal);
}

namespace {
// Runs the event loop until `done` holds or a few seconds have passed.
template <typename Done> bool waitFor(Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}
} // namespace

TEST_F(LibraryFolder, TheWatcherReadsAgainOnlyWhatChanged) {
    TLibraryWatcher watcher;
    QStringList read, removed;
    QObject::connect(&watcher, &TLibraryWatcher::Changes, &watcher,
                     [&read](const TLibraryChanges& changes) {
                         for (const TLibraryRow& row : changes.Rows)
                             read << row.FilePath;
                     });
    watchScannedFolder(watcher, removed);

    const QString inPlace = folder() + "/JOB000001.VLA";
    write("JOB000001.VLA", jobfolder::JobBytes(2));
    ASSERT_TRUE(waitFor([&] { return read.contains(inPlace); }));
    EXPECT_EQ(read, QStringList{inPlace});

    read.clear();
    write("renamed.tmp", jobfolder::JobBytes(3));
    const QString replaced = folder() + "/archive/JOB000010.VLA";
    ASSERT_TRUE(std::rename((folder() + "/renamed.tmp").toUtf8(), replaced.toUtf8()) == 0);
    ASSERT_TRUE(waitFor([&] { return read.contains(replaced); }));

    read.clear();
    QDir().mkpath(folder() + "/new");
    write("new/NEWJOB.VLA", jobfolder::JobBytes(4));
    ASSERT_TRUE(waitFor([&] { return read.contains(folder() + "/new/NEWJOB.VLA"); }));

    ASSERT_TRUE(QFile::remove(folder() + "/JOB000002.VLA"));
    ASSERT_TRUE(waitFor([&] { return removed.contains(folder() + "/JOB000002.VLA"); }));
    EXPECT_EQ(removed.size(), 1);
    EXPECT_FALSE(read.contains(folder() + "/JOB000003.VLA"));
}

// Every file of a watched folder is followed, however many there are: a file overwritten in
// place with as many bytes, under its own name; a file moved in from outside; a folder moved in
// with a job; a folder removed with its jobs. A burst of writes to one file is read once.
TEST_F(LibraryFolder, TheWatcherFollowsEveryFileOfItsFolders) {
    TLibraryWatcher watcher;
    QList<TLibraryRow> read;
    QStringList removed;
    QObject::connect(&watcher, &TLibraryWatcher::Changes, &watcher,
                     [&read](const TLibraryChanges& changes) { read << changes.Rows; });
    watchScannedFolder(watcher, removed);
    const auto readFiles = [&read] {
        QStringList paths;
        for (const TLibraryRow& row : read)
            paths << row.FilePath;
        return paths;
    };

    const QString inPlace = folder() + "/JOB000007.VLA";
    QByteArray bytes = jobfolder::JobBytes(7);
    const QByteArray site = "SITENAME=Harbour Road";
    ASSERT_TRUE(bytes.contains(site));
    bytes.replace(site, "SITENAME=Harbour Moor");
    ASSERT_EQ(bytes.size(), jobfolder::JobBytes(7).size());
    for (int write = 0; write < 5; ++write)
        this->write("JOB000007.VLA", bytes);
    ASSERT_TRUE(waitFor([&] { return !read.isEmpty(); }));
    QElapsedTimer more;
    more.start();
    while (more.elapsed() < 500) // time for a second read, were there one
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_EQ(readFiles(), QStringList{inPlace});
    EXPECT_EQ(read[0].Site(), "Harbour Moor");

    read.clear();
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    {
        QFile in(outside.path() + "/IN.VLA");
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        in.write(jobfolder::JobBytes(5));
    }
    ASSERT_EQ(std::rename((outside.path() + "/IN.VLA").toUtf8(), (folder() + "/IN.VLA").toUtf8()),
              0);
    QDir().mkpath(outside.path() + "/batch/deeper");
    {
        QFile job(outside.path() + "/batch/deeper/B.VLA");
        ASSERT_TRUE(job.open(QIODevice::WriteOnly));
        job.write(jobfolder::JobBytes(6));
    }
    const QByteArray batch = (folder() + "/batch").toUtf8();
    ASSERT_EQ(std::rename((outside.path() + "/batch").toUtf8(), batch), 0);
    ASSERT_TRUE(waitFor([&] { return read.size() == 2; }));
    EXPECT_EQ(readFiles(), (QStringList{folder() + "/IN.VLA", folder() + "/batch/deeper/B.VLA"}));

    // A job written later into the folder moved in is followed as well.
    read.clear();
    write("batch/deeper/C.VLA", jobfolder::JobBytes(7));
    ASSERT_TRUE(waitFor([&] { return read.size() == 1; }));
    EXPECT_EQ(readFiles(), QStringList{folder() + "/batch/deeper/C.VLA"});

    ASSERT_TRUE(QDir(folder() + "/batch").removeRecursively());
    ASSERT_TRUE(QFile::remove(folder() + "/IN.VLA"));
    ASSERT_TRUE(waitFor([&] { return removed.size() == 3; }));
    removed.sort();
    EXPECT_EQ(removed, (QStringList{folder() + "/IN.VLA", folder() + "/batch/deeper/B.VLA",
                                    folder() + "/batch/deeper/C.VLA"}));
}

// A folder whose changes cannot be followed is told with the system's reason; a folder gone
// meanwhile is not (the scan names a missing data folder).
TEST_F(LibraryFolder, AFolderThatCannotBeWatchedIsTold) {
    TLibraryWatcher watcher;
    QStringList told;
    QObject::connect(&watcher, &TLibraryWatcher::FolderNotWatched, &watcher,
                     [&told](const TLibrarySkip& f) { told << f.FilePath + ": " + f.Reason; });
    TLibraryContext notAFolder = context();
    notAFolder.DataFolder = folder() + "/notes.txt";
    watcher.Watch(notAFolder, {});
    EXPECT_EQ(told, QStringList{notAFolder.DataFolder +
                                ": its changes cannot be followed: Not a directory"});
    told.clear();
    TLibraryContext missing = context();
    missing.DataFolder = folder() + "/missing";
    watcher.Watch(missing, {});
    EXPECT_TRUE(told.isEmpty());
}

// Things a folder holds that the listing once got wrong, each named with its own reason or
// followed: an empty file named like a job, links that lead round in a loop, a subfolder that
// is a link (followed once, where the link stands), and a link back to a folder listed already.
TEST_F(LibraryFolder, EmptyFilesLinkLoopsAndLinkedSubfoldersAreToldOrFollowed) {
    write("EMPTY.VLA", "");
    ASSERT_TRUE(QFile::link(folder() + "/LOOPB.VLA", folder() + "/LOOPA.VLA"));
    ASSERT_TRUE(QFile::link(folder() + "/LOOPA.VLA", folder() + "/LOOPB.VLA"));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    {
        QFile job(elsewhere.path() + "/LINKED.VLA");
        ASSERT_TRUE(job.open(QIODevice::WriteOnly));
        job.write(jobfolder::JobBytes(9));
    }
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder() + "/linked"));
    ASSERT_TRUE(QFile::link(folder(), folder() + "/archive/back"));

    const TLibraryScan scan = ScanLibrary(context());
    QStringList reasons;
    for (const TLibrarySkip& skip : scan.Skipped)
        reasons << skip.FilePath.mid(folder().size() + 1) + ": " + skip.Reason;
    const auto reasonOf = [&](const QString& name) {
        for (const QString& line : reasons)
            if (line.startsWith(name + ": "))
                return line.mid(name.size() + 2);
        return QString("(not named)");
    };
    const struct {
        const char* name;
        const char* reason;
    } told[] = {
        {"EMPTY.VLA", "the file is empty (no job)"},
        {"LOOPA.VLA", "its symbolic links lead round in a loop"},
        {"LOOPB.VLA", "its symbolic links lead round in a loop"},
        {"archive/back", "a link to a folder listed already: not followed"},
    };
    for (const auto& t : told)
        EXPECT_EQ(reasonOf(t.name), t.reason) << reasons.join("\n").toStdString();
    EXPECT_EQ(scan.Skipped.size(), 2u + std::size(told)); // BINARY.VLA and GONE.VLA as before
    const auto linked = std::find_if(scan.Rows.begin(), scan.Rows.end(), [](const auto& row) {
        return row.Text(TLibraryColumn::File) == "linked/LINKED.VLA";
    });
    ASSERT_NE(linked, scan.Rows.end());
    EXPECT_EQ(linked->Text(TLibraryColumn::JobCode), "J9");
    EXPECT_EQ(scan.Rows.size(), size_t(kJobs + 2));
}

// Many files going and coming at once reach the library as a few batches, not one signal per
// file: the window then spends one pass over its rows per batch. Every file is told.
TEST_F(LibraryFolder, TheWatcherHandsOverManyChangesInFewBatches) {
    TLibraryWatcher watcher;
    QStringList removed, read;
    int batches = 0, settled = 0;
    QObject::connect(&watcher, &TLibraryWatcher::Changes, &watcher,
                     [&](const TLibraryChanges& changes) {
                         ++batches;
                         removed << changes.Removed;
                         for (const TLibraryRow& row : changes.Rows)
                             read << row.FilePath;
                     });
    QObject::connect(&watcher, &TLibraryWatcher::Settled, &watcher, [&] { ++settled; });
    QStringList files;
    for (const TLibraryRow& row : ScanLibrary(context()).Rows)
        files << row.FilePath;
    watcher.Watch(context(), files);
    QStringList gone;
    for (int n = 1; n <= kJobs; ++n)
        if (n % 10 != 0 && n % 2 == 0)
            gone << folder() + QString("/JOB%1.VLA").arg(n, 6, 10, QChar('0'));
    for (const QString& file : gone)
        ASSERT_TRUE(QFile::remove(file));
    // The archive moved out and back in: its jobs go, then come again.
    QTemporaryDir outside;
    ASSERT_EQ(std::rename(QFile::encodeName(folder() + "/archive").constData(),
                          QFile::encodeName(outside.path() + "/archive").constData()),
              0);
    ASSERT_TRUE(waitFor([&] { return removed.size() == gone.size() + kJobs / 10 + 1; }));
    ASSERT_EQ(std::rename(QFile::encodeName(outside.path() + "/archive").constData(),
                          QFile::encodeName(folder() + "/archive").constData()),
              0);
    ASSERT_TRUE(waitFor([&] { return read.size() == kJobs / 10 + 1; }));
    EXPECT_LE(batches, 6);
    EXPECT_GE(settled, 1);
    for (const QString& file : gone)
        EXPECT_TRUE(removed.contains(file)) << file.toStdString();
    EXPECT_TRUE(read.contains(folder() + "/archive/JOB000010.VLA"));
}
