"""A private X server for window tests, with the few X11 requests the
tests need (window lookup, properties, a close request) made through
libX11 with ctypes, so no extra Python package is needed."""

import contextlib
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import tempfile
import time


class XServer:
    """Xvfb on a free display number, stopped on exit."""

    def __init__(self, width=1280, height=1024):
        read_fd, write_fd = os.pipe()
        # -noreset: by default the server resets whenever its last client
        # leaves, and a reset drops every client still in its connection
        # handshake. A program started just as a short-lived client (an
        # xdotool call, a killed program) goes away then fails with "could
        # not connect to display".
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("QT_QPA_PLATFORM", None)
        return env

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env(), capture_output=True, text=True, check=check)

    def bind_characters(self, text):
        """Gives every character of `text` a key of its own in the keyboard
        map. xdotool types a character that no key holds by binding a spare
        key for the moment of one press and unbinding it at once; a program
        that fetches the changed map a moment late finds the key unbound and
        the character is lost. Bound before the program starts, the map
        never changes under it."""
        x11 = _libx11()
        dpy = x11.XOpenDisplay(self.display.encode())
        if not dpy:
            raise RuntimeError(f"cannot open display {self.display}")
        try:
            low, high = ctypes.c_int(), ctypes.c_int()
            x11.XDisplayKeycodes(dpy, ctypes.byref(low), ctypes.byref(high))
            count = high.value - low.value + 1
            per = ctypes.c_int()
            table = x11.XGetKeyboardMapping(dpy, low.value, count, ctypes.byref(per))
            rows = [[table[i * per.value + j] for j in range(per.value)] for i in range(count)]
            x11.XFree(table)
            held = {sym for row in rows for sym in row}
            spare = [low.value + i for i, row in enumerate(rows) if not any(row)]
            for char in dict.fromkeys(text):
                sym = ord(char) if ord(char) < 0x100 else 0x01000000 | ord(char)
                if sym in held:
                    continue
                if not spare:
                    raise RuntimeError(f"no spare key left for {char!r}")
                syms = (ctypes.c_ulong * 2)(sym, sym)
                x11.XChangeKeyboardMapping(dpy, spare.pop(0), 2, syms, 1)
                held.add(sym)
            x11.XSync(dpy, 0)
        finally:
            x11.XCloseDisplay(dpy)

    def screenshot(self, path):
        self.run("import", "-window", "root", path)

    def close(self):
        stop(self.process)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def _libx11():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    return x11


def request_close(display, window_id):
    """Sends WM_DELETE_WINDOW, as a window manager's close button does."""
    x11 = _libx11()
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError(f"cannot open display {display}")
    event = _XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window_id
    event.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(dpy, window_id, 0, 0, ctypes.byref(event))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


def stop(process, timeout=10):
    """Ends a helper process: asked first, killed when it does not go."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def wait_started(process, ready, timeout, name, log_path, unavailable):
    """Waits for a helper service just started until `ready()` holds;
    raises `unavailable` with the end of its log when it exits first or the
    time runs out."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise unavailable(f"{name} exited with status {process.returncode}: {log_tail(log_path)}")
        if ready():
            return
        time.sleep(0.05)
    raise unavailable(f"{name} was not ready within {timeout} s: {log_tail(log_path)}")


def log_tail(path, lines=5):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return " | ".join(f.read().splitlines()[-lines:])
    except FileNotFoundError:
        return "(no log)"


@contextlib.contextmanager
def stopped(process):
    """The process held (SIGSTOP) for the time of the block, as a program
    that is busy: what reaches it meanwhile waits for it."""
    os.kill(process.pid, signal.SIGSTOP)
    try:
        yield
    finally:
        os.kill(process.pid, signal.SIGCONT)


def wait_for(predicate, timeout=10.0, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError(f"timed out waiting for {what}")


class Homes:
    """A temporary HOME with its own data and configuration homes."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="nelvi-test-")
        self.home = os.path.join(self.root, "home")
        self.data_home = os.path.join(self.root, "data")
        self.config_home = os.path.join(self.root, "config")
        os.makedirs(self.home)

    @property
    def data_file(self):
        return os.path.join(self.data_home, "nelvi", "nelvi.json")

    @property
    def config_file(self):
        return os.path.join(self.config_home, "nelvi", "config.toml")

    def apply(self, env):
        env["HOME"] = self.home
        env["XDG_DATA_HOME"] = self.data_home
        env["XDG_CONFIG_HOME"] = self.config_home
        return env

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)
