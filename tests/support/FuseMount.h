// A FUSE mount (bindfs, from Debian) of a folder, made by a test and unmounted when it goes: a
// file system whose changes the kernel reports only for this computer's own writes, standing in
// for an SMB or NFS share where other computers save jobs. Writes into the folder behind the
// mount are another computer's.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A bindfs mount of `behind` at `mount`, unmounted when it goes.
class FuseMount {
public:
    FuseMount(const QString& behind, const QString& mount) : m_mount(mount) {
        QProcess bindfs;
        bindfs.start("bindfs", {behind, mount});
        m_mounted = bindfs.waitForFinished(20000) && bindfs.exitStatus() == QProcess::NormalExit &&
                    bindfs.exitCode() == 0;
        m_error = QString::fromLocal8Bit(bindfs.readAllStandardError()).trimmed();
        if (!bindfs.errorString().isEmpty() && !m_mounted && m_error.isEmpty())
            m_error = bindfs.errorString();
    }
    ~FuseMount() {
        if (!m_mounted)
            return;
        for (const char* unmount : {"fusermount3", "fusermount"})
            if (!QStandardPaths::findExecutable(unmount).isEmpty() &&
                QProcess::execute(unmount, {"-u", m_mount}) == 0)
                return;
        QProcess::execute("umount", {m_mount});
    }
    bool Mounted() const { return m_mounted; }
    QString Error() const { return m_error; }

private:
    QString m_mount;
    bool m_mounted = false;
    QString m_error;
};

// Whether bindfs is installed (scripts/setup-machine installs it).
inline bool HaveBindfs() {
    return !QStandardPaths::findExecutable("bindfs").isEmpty();
}
