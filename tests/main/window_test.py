"""The real program's window under Xvfb: title, size, level, class, close."""

import json
import os
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from xsession import Homes, XServer, request_close, wait_for  # noqa: E402

NELVI = os.environ.get("NELVI_BINARY", "build/src/nelvi")


class NoDisplay(unittest.TestCase):
    def test_exits_1_with_an_error_line(self):
        cases = {"no display at all": None, "an unreachable display": ":4093"}
        for case, display in cases.items():
            with self.subTest(case):
                env = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
                if display:
                    env["DISPLAY"] = display
                homes = Homes()
                try:
                    result = subprocess.run([NELVI], env=homes.apply(env), capture_output=True, text=True,
                                            timeout=30)
                finally:
                    homes.remove()
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertTrue(result.stderr.startswith("Error: "), result.stderr)


class Window(unittest.TestCase):
    def setUp(self):
        self.x = XServer()
        self.homes = Homes()
        self.app = subprocess.Popen([NELVI], env=self.homes.apply(self.x.env()), cwd=self.homes.root,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def tearDown(self):
        if self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        self.x.close()
        self.homes.remove()

    def window_id(self):
        found = self.x.run("xdotool", "search", "--onlyvisible", "--class", "nelvi", check=False).stdout.split()
        return int(found[0]) if found else None

    def prop(self, wid, name):
        return self.x.run("xprop", "-id", str(wid), name).stdout.strip()

    def test_window_settings_and_close(self):
        wid = wait_for(self.window_id, what="the window")
        wait_for(lambda: "奈维待办清单 - nelvi v0.1.1" in self.prop(wid, "_NET_WM_NAME"), what="the title")
        self.assertIn("_NET_WM_STATE_ABOVE", self.prop(wid, "_NET_WM_STATE"))
        self.assertIn('"nelvi"', self.prop(wid, "WM_CLASS"))
        info = self.x.run("xwininfo", "-id", str(wid)).stdout
        self.assertIn("Width: 500", info)
        self.assertIn("Height: 800", info)

        request_close(self.x.display, wid)
        self.assertEqual(self.app.wait(timeout=15), 0)
        self.assertFalse(os.path.exists(self.homes.data_file), "nothing is written before the first change")

    def test_termination_signal_saves_the_last_change_first(self):
        wid = wait_for(self.window_id, what="the window")
        wait_for(lambda: "nelvi v0.1.1" in self.prop(wid, "_NET_WM_NAME"), what="the title")
        self.x.run("xdotool", "type", "--delay", "20", "Buy milk")
        self.x.run("xdotool", "key", "Return")
        # Typed while the first save pauses: only a later save writes it.
        self.x.run("xdotool", "type", "--delay", "20", "draft")
        self.app.send_signal(signal.SIGTERM)
        self.assertEqual(self.app.wait(timeout=15), 0)
        with open(self.homes.data_file) as f:
            state = json.load(f)
        self.assertEqual([t["description"] for t in state["tasks"]], ["Buy milk"])
        self.assertEqual(state["input_value"], "draft")


class StandardError(unittest.TestCase):
    """Qt's own warnings reach standard error escaped like the program's lines."""

    def test_a_hostile_runtime_directory_gives_one_escaped_line(self):
        x, homes = XServer(), Homes()
        try:
            # Its parent is missing, so Qt cannot create it and says so.
            runtime = os.path.join(homes.root, "missing", "run\n\x1b[31mtime\u202e")
            env = homes.apply(x.env())
            env["XDG_RUNTIME_DIR"] = runtime
            app = subprocess.Popen([NELVI], env=env, cwd=homes.root, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
            try:
                wid = wait_for(lambda: x.run("xdotool", "search", "--onlyvisible", "--pid", str(app.pid),
                                             check=False).stdout.split(), what="the window")[0]
                request_close(x.display, int(wid))
                _, err = app.communicate(timeout=15)
            finally:
                if app.poll() is None:
                    app.kill()
                    app.wait()
            self.assertEqual(app.returncode, 0, err)
            text = err.decode("utf-8")
            self.assertNotIn("\x1b", text, "no escape reaches the terminal raw")
            self.assertNotIn("\u202e", text, "nor a right-to-left override")
            escaped = runtime.replace("\n", "\\n").replace("\x1b", "\\x1b").replace("\u202e", "\\u202e")
            qt_lines = [line for line in text.splitlines() if line.startswith("QStandardPaths: ")]
            self.assertTrue(qt_lines, text)
            for line in qt_lines:
                self.assertIn(f"'{escaped}'", line, "the whole directory on the warning's one line")
        finally:
            x.close()
            homes.remove()


if __name__ == "__main__":
    unittest.main()
