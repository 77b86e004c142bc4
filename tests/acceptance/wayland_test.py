"""The first-start journey once more, natively under a headless Wayland
compositor (weston). Nothing can type into a Wayland window from outside,
so the journey starts from a saved list of three tasks and presses buttons
and check boxes through their accessibility actions."""

import datetime
import os
import signal
import sys
import unittest
import warnings

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from nelvi_app import LOCAL, Nelvi, format_timestamp, read_state, wait_for_state, write_state  # noqa: E402
from wayland_session import WestonServer, WestonUnavailable  # noqa: E402
from xsession import Homes, wait_for  # noqa: E402

# pyatspi's own calls into libatspi are flagged deprecated; not ours to fix.
warnings.filterwarnings("ignore", category=DeprecationWarning)

NEVER = 400  # a day of the year that no day has: no daily reset touches these tasks


def saved_task(number, description):
    return {"id": f"00000000-0000-4000-8000-{number:012d}", "description": description, "completed": False,
            "is_repeat": False, "repeat_type": "week", "remind_time": "00:00:00.0", "limited_time": "00:00:00.0",
            "exec_day": NEVER, "days_of_week": [], "days_of_month": [], "day_of_year": NEVER}


def expected_fields(task, **changes):
    """A saved task as state_problems compares it: the day lists as sets."""
    fields = dict(task, days_of_week=set(task["days_of_week"]), days_of_month=set(task["days_of_month"]))
    fields.update(changes)
    return fields


class ActionDrivenNelvi(Nelvi):
    """The program pressed only through accessibility actions. A press
    rebuilds rows at once, with no typing delay before the next look, so a
    walk of the tree can meet an object that has just gone: walk again."""

    def __init__(self, homes, display_env):
        super().__init__(homes, display_env, input_by_actions=True)

    def widgets(self):
        for _ in range(20):
            try:
                return super().widgets()
            except GLib.GError:
                continue
        return super().widgets()


def process_environment(pid):
    with open(f"/proc/{pid}/environ", "rb") as f:
        pairs = (entry.partition(b"=") for entry in f.read().split(b"\0") if entry)
        return {key.decode(): value.decode(errors="replace") for key, _, value in pairs}


def mapped_libraries(pid):
    with open(f"/proc/{pid}/maps", encoding="utf-8", errors="replace") as f:
        return {os.path.basename(line.split()[-1]) for line in f if "/" in line}


class WaylandJourney(unittest.TestCase):
    def setUp(self):
        try:
            self.weston = WestonServer()
        except WestonUnavailable as reason:
            self.skipTest(f"no headless Wayland compositor: {reason}")
        self.addCleanup(self.weston.close)
        pyatspi.Registry.getDesktop(0)  # the accessibility bus must be up before the program asks for it
        self.homes = Homes()
        self.addCleanup(self.homes.remove)
        self.since = datetime.datetime.now(datetime.timezone.utc)
        self.a, self.b, self.c = saved_task(1, "A"), saved_task(2, "B"), saved_task(3, "C")
        saved_at = datetime.datetime.now(LOCAL) - datetime.timedelta(minutes=1)
        write_state(self.homes.data_file, {"selected_theme": "Light", "timestamp": format_timestamp(saved_at),
                                           "input_value": "", "filter": "All",
                                           "tasks": [self.a, self.b, self.c]})

    def start(self):
        app = ActionDrivenNelvi(self.homes, self.weston.env())
        self.addCleanup(app.kill)
        app.wait_main_page()
        app.wait_rows(["1.A", "2.B", "3.C"])
        return app

    def expect_file(self, tasks, filter="All", timeout=10):
        expected = {"selected_theme": "Light", "input_value": "", "filter": filter, "tasks": tasks}
        return wait_for_state(self.homes.data_file, expected, self.since, timeout=timeout)

    def check_native_wayland(self, app):
        env = process_environment(app.process.pid)
        self.assertNotIn("DISPLAY", env, "no X display to fall back on")
        self.assertEqual(env.get("QT_QPA_PLATFORM"), "wayland")
        self.assertEqual(env.get("WAYLAND_DISPLAY"), self.weston.socket)
        libraries = mapped_libraries(app.process.pid)
        self.assertTrue(any(name.startswith("libqwayland") for name in libraries), "the Wayland platform plugin")
        self.assertFalse(any(name.startswith("libqxcb") for name in libraries), "no X11 platform plugin")

    def end(self, app):
        """SIGTERM closes the program as a close request does; the compositor
        must have outlived it."""
        app.process.send_signal(signal.SIGTERM)
        self.assertEqual(app.process.wait(timeout=15), 0, app.stderr)
        self.assertTrue(self.weston.running, f"the compositor went away: {self.weston.log_tail()}")
        self.assertNotIn("Error", app.stderr)

    def test_first_start_journey_without_typing(self):
        a, b, c = (expected_fields(t) for t in (self.a, self.b, self.c))
        with open(self.homes.data_file, "rb") as f:
            before = f.read()
        app = self.start()
        self.check_native_wayland(app)
        self.assertEqual(app.counter(), "有3项待办任务")
        with open(self.homes.data_file, "rb") as f:
            self.assertEqual(f.read(), before, "nothing is written before the first change")

        # No task is completed yet: the open filter shows all, the done one none.
        for button, filter, rows in (("待办", "Active", ["1.A", "2.B", "3.C"]),
                                     ("已完成", "Completed", []),
                                     ("所有任务", "All", ["1.A", "2.B", "3.C"])):
            app.click(app.button(button))
            app.wait_rows(rows)
            self.assertEqual(app.counter(), "有3项待办任务", "the counter ignores the filter")
            self.expect_file([a, b, c], filter=filter)

        # Editing without typing: the editor holds the description; 确认 keeps it.
        app.click(app.button("编辑", 0))
        app.wait_rows(["1.", "2.B", "3.C"])
        self.assertEqual(app.one("text", description="描述你的任务...").text, "A")
        app.click(app.button("确认"))
        app.wait_rows(["1.A", "2.B", "3.C"])
        self.expect_file([a, b, c])

        # Move the last task up, then down again, in editing form.
        app.click(app.button("编辑", 2))
        app.wait_rows(["1.A", "2.B", "3."])
        app.click(app.button("上移"))
        app.wait_rows(["1.A", "2.", "3.B"])
        self.assertEqual(app.one("text", description="描述你的任务...").text, "C")
        self.expect_file([a, c, b])
        app.click(app.button("下移"))
        app.wait_rows(["1.A", "2.B", "3."])
        self.expect_file([a, b, c])
        app.click(app.button("确认"))
        app.wait_rows(["1.A", "2.B", "3.C"])

        # Delete the first task; the others move up and are renumbered.
        app.click(app.button("编辑", 0))
        app.wait_rows(["1.", "2.B", "3.C"])
        app.click(app.button("删除"))
        app.wait_rows(["1.B", "2.C"])
        self.assertEqual(app.counter(), "有2项待办任务")
        self.expect_file([b, c])

        self.end(app)
        self.assertEqual([t["description"] for t in read_state(self.homes.data_file)["tasks"]], ["B", "C"])
        leftovers = [n for n in os.listdir(os.path.dirname(self.homes.data_file)) if n != "nelvi.json"]
        self.assertEqual(leftovers, [], "only the data file is left beside itself")

    # The check box's accessibility action is Qt's "Toggle", which flips the
    # box without a click: the task must be completed all the same.
    def test_ticking_a_row_check_box_through_its_action_completes_the_task(self):
        a, b, c = (expected_fields(t) for t in (self.a, self.b, self.c))
        app = self.start()
        app.click(app.row_check_boxes()[1])
        wait_for(lambda: [checked for _, checked in app.rows()] == [False, True, False], what="the ticked box")
        app.wait_rows(["1.A", "🎉2.B", "3.C"], timeout=3)
        self.assertEqual(app.counter(), "有2项待办任务")
        self.expect_file([a, expected_fields(self.b, completed=True), c], timeout=3)

        for button, filter, rows in (("待办", "Active", ["1.A", "3.C"]),
                                     ("已完成", "Completed", ["🎉2.B"]),
                                     ("所有任务", "All", ["1.A", "🎉2.B", "3.C"])):
            app.click(app.button(button))
            app.wait_rows(rows)
            self.expect_file([a, expected_fields(self.b, completed=True), c], filter=filter)

        app.click(app.row_check_boxes()[1])
        app.wait_rows(["1.A", "2.B", "3.C"])
        self.expect_file([a, b, c])
        self.end(app)


if __name__ == "__main__":
    unittest.main()
