"""A private Wayland compositor for window tests: Debian's weston with its
headless backend, in a runtime directory of its own."""

import os
import shutil
import subprocess
import tempfile

from xsession import log_tail, stop, wait_started

HEADLESS_BACKEND = "headless-backend.so"


class WestonUnavailable(RuntimeError):
    """weston is missing or would not start here."""


class WestonServer:
    """weston on a private socket, stopped on exit. Raises WestonUnavailable
    when no compositor comes up, so a test can skip rather than fail."""

    def __init__(self, width=1280, height=1024, timeout=10):
        if shutil.which("weston") is None:
            raise WestonUnavailable("weston is not installed")
        self.runtime_dir = tempfile.mkdtemp(prefix="nelvi-wayland-")
        os.chmod(self.runtime_dir, 0o700)  # Wayland clients refuse a runtime dir others can read
        self.socket = "nelvi-wayland-0"
        self.log_path = os.path.join(self.runtime_dir, "weston.log")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime_dir)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"):
            env.pop(name, None)  # a nested backend would be chosen if one of these were set
        self.process = subprocess.Popen(
            ["weston", f"--backend={HEADLESS_BACKEND}", f"--socket={self.socket}", "--idle-time=0",
             "--no-config", f"--width={width}", f"--height={height}", f"--log={self.log_path}"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self._wait_ready(timeout)
        except WestonUnavailable:
            self.close()
            raise

    def _wait_ready(self, timeout):
        socket_path = os.path.join(self.runtime_dir, self.socket)
        wait_started(self.process, lambda: os.path.exists(socket_path), timeout, "weston (its socket)", self.log_path,
                     WestonUnavailable)

    def log_tail(self):
        return log_tail(self.log_path)

    def env(self):
        """An environment whose Qt programs connect natively to this compositor,
        with no X display to fall back on."""
        env = dict(os.environ)
        for name in ("DISPLAY", "XAUTHORITY", "WAYLAND_SOCKET"):
            env.pop(name, None)
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        env["WAYLAND_DISPLAY"] = self.socket
        env["QT_QPA_PLATFORM"] = "wayland"
        return env

    @property
    def running(self):
        return self.process.poll() is None

    def close(self):
        stop(self.process)
        shutil.rmtree(self.runtime_dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
