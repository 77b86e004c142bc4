"""Small disks and bind mounts for journeys, in a mount namespace of the
journey's own: whatever is mounted there vanishes with the journey, and the
machine's other mounts never see it. Only root with CAP_SYS_ADMIN can do
this; `private_mounts()` says why not otherwise, so that the journey can
skip with that one line."""

import ctypes
import ctypes.util
import os
import subprocess

CLONE_NEWNS = 0x00020000
MS_REC = 0x4000
MS_PRIVATE = 1 << 18

_private = None


def private_mounts():
    """Moves this process (and all it starts from now on) into a mount
    namespace of its own. None once that worked, else the reason it cannot."""
    global _private
    if _private is None:
        _private = _enter_private_namespace()
    return None if _private is True else _private


def _enter_private_namespace():
    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    if libc.unshare(CLONE_NEWNS) != 0:
        return f"cannot make a mount namespace: {os.strerror(ctypes.get_errno())}"
    # Without this, mounts made here would still reach the machine's own tree.
    if libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None) != 0:
        return f"cannot make the mounts private: {os.strerror(ctypes.get_errno())}"
    return True


def mount_tmpfs(path, size_bytes):
    """A fresh tmpfs of `size_bytes` at `path` (made when missing)."""
    os.makedirs(path, exist_ok=True)
    _mount("-t", "tmpfs", "-o", f"size={size_bytes},mode=0755", "tmpfs", path)


def bind_mount(source, path):
    os.makedirs(path, exist_ok=True)
    _mount("--bind", source, path)


def _mount(*args):
    assert private_mounts() is None, "mount only in the journey's own namespace"
    subprocess.run(["mount", *args], check=True, capture_output=True)


def fill_disk(path, name="filler"):
    """Writes a file in `path` until its disk has no room left, and returns
    the file's path."""
    filler = os.path.join(path, name)
    block = b"\0" * 4096
    with open(filler, "wb", buffering=0) as f:
        try:
            while True:
                f.write(block)
        except OSError:
            pass
        # The last blocks: the disk takes less than a whole one at the end.
        try:
            while True:
                f.write(b"\0")
        except OSError:
            pass
    return filler


def free_bytes(path):
    info = os.statvfs(path)
    return info.f_bavail * info.f_frsize
