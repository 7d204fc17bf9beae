#!/usr/bin/python3
"""A folder shown through FUSE the way many network shares (SMB) behave: a rename that must
not replace an existing name and a hard link are both refused, everything else passes
through to the backing folder. With --capacity the share also holds at most that many bytes
of file data, and a write beyond them fails with "No space left on device".

Usage: refusing_share.py BACKING MOUNTPOINT [--capacity BYTES]
Runs in the foreground until unmounted."""

import errno
import os
import sys

from fusepy import FUSE, FuseOSError, Operations


class RefusingShare(Operations):
    def __init__(self, backing, capacity):
        self.backing = os.path.realpath(backing)
        self.capacity = capacity

    def _full(self, path):
        return os.path.join(self.backing, path.lstrip("/"))

    def _used(self):
        total = 0
        for folder, _, files in os.walk(self.backing):
            for name in files:
                try:
                    total += os.lstat(os.path.join(folder, name)).st_size
                except OSError:
                    pass
        return total

    def _room_for(self, path, end):
        if self.capacity is None:
            return
        try:
            current = os.lstat(self._full(path)).st_size
        except OSError:
            current = 0
        if end > current and self._used() + (end - current) > self.capacity:
            raise FuseOSError(errno.ENOSPC)

    def _call(self, function, *args):
        try:
            return function(*args)
        except OSError as e:
            raise FuseOSError(e.errno)

    # Refused, as the shares this stands in for refuse them.
    def link(self, target, source):
        raise FuseOSError(errno.EPERM)

    def rename(self, old, new):
        # The kernel asks for a rename that must not replace through a call this library
        # cannot answer, so it is refused before it gets here; a plain rename replaces.
        self._call(os.rename, self._full(old), self._full(new))

    def access(self, path, mode):
        if not os.access(self._full(path), mode):
            raise FuseOSError(errno.EACCES)

    def chmod(self, path, mode):
        self._call(os.chmod, self._full(path), mode)

    def chown(self, path, uid, gid):
        self._call(os.chown, self._full(path), uid, gid)

    def getattr(self, path, fh=None):
        st = self._call(os.lstat, self._full(path))
        return {key: getattr(st, key) for key in (
            "st_atime", "st_ctime", "st_gid", "st_mode", "st_mtime", "st_nlink", "st_size",
            "st_uid")}

    def readdir(self, path, fh):
        return [".", ".."] + self._call(os.listdir, self._full(path))

    def readlink(self, path):
        return self._call(os.readlink, self._full(path))

    def mknod(self, path, mode, dev):
        self._call(os.mknod, self._full(path), mode, dev)

    def mkdir(self, path, mode):
        self._call(os.mkdir, self._full(path), mode)

    def rmdir(self, path):
        self._call(os.rmdir, self._full(path))

    def symlink(self, name, target):
        self._call(os.symlink, target, self._full(name))

    def unlink(self, path):
        self._call(os.unlink, self._full(path))

    def utimens(self, path, times=None):
        self._call(os.utime, self._full(path), times)

    def statfs(self, path):
        st = self._call(os.statvfs, self._full(path))
        return {key: getattr(st, key) for key in (
            "f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files",
            "f_flag", "f_frsize", "f_namemax")}

    def open(self, path, flags):
        return self._call(os.open, self._full(path), flags)

    def create(self, path, mode, fi=None):
        # O_EXCL reaches here: the kernel asks for the create only after finding no such name,
        # and the backing folder refuses a name that appeared meanwhile.
        return self._call(os.open, self._full(path), os.O_WRONLY | os.O_CREAT | os.O_EXCL, mode)

    def read(self, path, size, offset, fh):
        return self._call(os.pread, fh, size, offset)

    def write(self, path, data, offset, fh):
        self._room_for(path, offset + len(data))
        return self._call(os.pwrite, fh, data, offset)

    def truncate(self, path, length, fh=None):
        self._room_for(path, length)
        if fh is None:
            self._call(os.truncate, self._full(path), length)
        else:
            self._call(os.ftruncate, fh, length)

    def flush(self, path, fh):
        return 0

    def fsync(self, path, datasync, fh):
        self._call(os.fdatasync if datasync else os.fsync, fh)

    def release(self, path, fh):
        self._call(os.close, fh)


def main(argv):
    capacity = None
    if len(argv) == 5 and argv[3] == "--capacity":
        capacity = int(argv[4])
    elif len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    FUSE(RefusingShare(argv[1], capacity), argv[2], foreground=True, nothreads=True,
         default_permissions=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
