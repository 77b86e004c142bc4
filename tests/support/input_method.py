"""A private fcitx5 with its pinyin engine for window tests: its own
configuration home, on the X display and session bus it is given, stopped on
exit. Programs that should type through it take `program_env()`."""

import os
import shutil
import subprocess

from xsession import stop, wait_for, wait_started

PROFILE = """[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
"""

# No window naming the input method on a switch: fcitx5's only window is
# then its candidate window, which shows while a composition is open.
CONFIG = """[Behavior]
ShowInputMethodInformation=False
"""

# Addons a test has no use for and that look for desktop services.
DISABLED = "clipboard,fcitx4frontend,ibusfrontend,kimpanel,notificationitem,wayland,waylandim"


BUS_NAME = "org.fcitx.Fcitx5"


def _name_has_owner(name):
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                          GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, 10_000,
                          None)
    return reply.unpack()[0]


class Fcitx5Unavailable(RuntimeError):
    """fcitx5 is missing or would not start here."""


class Fcitx5:
    """fcitx5 on the given display and session bus. Raises Fcitx5Unavailable
    when it does not come up, so a test can skip rather than fail."""

    def __init__(self, root, display_env, timeout=30):
        if shutil.which("fcitx5") is None or shutil.which("fcitx5-remote") is None:
            raise Fcitx5Unavailable("fcitx5 is not installed")
        if not display_env.get("DBUS_SESSION_BUS_ADDRESS"):
            raise Fcitx5Unavailable("no session bus")
        self.home = os.path.join(root, "fcitx5-home")
        config = os.path.join(self.home, "config", "fcitx5")
        os.makedirs(config)
        # Otherwise fcitx5's defaults: each window has an input context of
        # its own, which starts with pinyin off.
        for name, text in (("profile", PROFILE), ("config", CONFIG)):
            with open(os.path.join(config, name), "w", encoding="utf-8") as f:
                f.write(text)
        self.env = dict(display_env, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_DATA_HOME=os.path.join(self.home, "data"))
        self.log_path = os.path.join(root, "fcitx5.log")
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(["fcitx5", "-D", "--disable", DISABLED], env=self.env,
                                            stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        try:
            self._wait_ready(timeout)
        except Fcitx5Unavailable:
            self.close()
            raise

    def _wait_ready(self, timeout):
        # Its name is asked for without starting anything: the bus would
        # start an fcitx5 of its own, with none of this configuration.
        wait_started(self.process, lambda: _name_has_owner(BUS_NAME), timeout, "fcitx5 (on the session bus)",
                     self.log_path, Fcitx5Unavailable)

    def turn_on(self, timeout=20):
        """Switches pinyin on in the focused input context, as the user's
        Ctrl+Space would; waits for a program's context to have the focus."""
        wait_for(lambda: self.remote() == "1", timeout=timeout, what="a focused input context with pinyin off")
        self.remote("-o")
        wait_for(lambda: self.remote() == "2", timeout=timeout, what="pinyin on")

    def panel_shown(self):
        """Whether fcitx5's candidate window shows, as it does while a
        composition is open."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)], env=self.env,
                               capture_output=True, text=True).stdout.split()
        return bool(found)

    def remote(self, *args):
        done = subprocess.run(["fcitx5-remote", *args], env=self.env, capture_output=True, text=True)
        return done.stdout.strip() if done.returncode == 0 else None

    @staticmethod
    def program_env(env):
        """`env` with Qt's input method set to this fcitx5."""
        return dict(env, QT_IM_MODULE="fcitx", XMODIFIERS="@im=fcitx")

    def close(self):
        stop(self.process)
