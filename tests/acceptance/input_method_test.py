"""Chinese typed through a real input method, fcitx5 with pinyin, lands as
typed: also when the keys come while the program is stopped and its list is
long, beside an open composition, in the theme picker and when a button is
clicked mid-composition. Where it helps, a plain QLineEdit (the yardstick,
plain_line_edit.cpp) shows that the expectations are what Qt's own line
edit gives."""

import contextlib
import datetime
import os
import shutil
import sys
import unittest

from PIL import Image

from journey import Journey
from nelvi_app import LOCAL, Nelvi, format_timestamp, read_state, stored_tasks, write_state
from xsession import stopped, wait_for

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from input_method import Fcitx5, Fcitx5Unavailable  # noqa: E402

PLAIN = os.environ.get("NELVI_PLAIN_LINE_EDIT", "build/tests/acceptance/nelvi_plain_line_edit")

# Keys, then what pinyin's first candidates make of them.
TASKS = [("nihao shijie ", "你好世界"), ("mingtian kaihui ", "明天开会"), ("xiugai renwu ", "修改任务"),
         ("dianhua ", "电话")]
TYPED = [text for _, text in TASKS] * 2  # each round types the four tasks twice
ROUNDS = 5
LONG_LIST = 10_000
# The yardstick is busy this long on each Enter, as the program is when it
# redraws its long list: it takes the keys' replies from the input method
# just as late.
PLAIN_BUSY_MS = 300


def typed_ahead_problems(saved):
    """What is wrong with the tasks saved from one round of TYPED: a task
    that begins with the one before it, stray pinyin letters, or text that
    is not what was committed, once and in order (tasks typed ahead may
    merge where Enter reaches the input after the next task's keys)."""
    problems = [f"{task!r} begins with the task before it" for before, task in zip(saved, saved[1:])
                if task.startswith(before)]
    problems += [f"{task!r} keeps pinyin letters" for task in saved if any(c.isascii() and c.isalpha() for c in task)]
    if "".join(saved) != "".join(TYPED):
        problems.append(f"{''.join(saved)!r} is not the committed text {''.join(TYPED)!r}")
    return problems


def differs(colour, other):
    return max(abs(a - b) for a, b in zip(colour, other)) > 60


def inked(image, pixels, background):
    """How many of the pixels differ clearly from the background."""
    return sum(1 for p in pixels if differs(image.getpixel(p), background))


def changed(image, before, pixels):
    return sum(1 for p in pixels if differs(image.getpixel(p), before.getpixel(p)))


class InputMethod(Journey):
    typed_characters = ""  # only pinyin letters are typed
    unavailable = None  # why fcitx5 did not start, once it did not

    def setUp(self):
        if InputMethod.unavailable:
            self.skipTest(InputMethod.unavailable)
        super().setUp()
        try:
            self.im = Fcitx5(self.homes.root, self.x.env())
        except Fcitx5Unavailable as error:
            InputMethod.unavailable = f"fcitx5 could not start: {error}"
            super().tearDown()  # a skip in setUp runs no tearDown
            self.skipTest(InputMethod.unavailable)
        self.addCleanup(self.im.close)
        self.env = Fcitx5.program_env(self.x.env())

    def start_nelvi(self, tasks=()):
        if tasks:
            write_state(self.homes.data_file, {
                "selected_theme": "Light", "timestamp": format_timestamp(datetime.datetime.now(LOCAL)),
                "input_value": "", "filter": "All", "tasks": stored_tasks(tasks)})
        app = Nelvi(self.homes, self.env)
        self.runs.append(app)
        app.wait_main_page(timeout=90)
        self.type_into(app, app.new_task_input())
        return app

    def start_plain(self, busy_ms=0):
        records = os.path.join(self.homes.root, f"plain-{len(self.runs)}.txt")
        open(records, "w").close()
        plain = Nelvi(self.homes, self.env, command=[PLAIN, records, str(busy_ms)])
        plain.records = records
        self.runs.append(plain)
        self.type_into(plain, plain.one("text", description="新任务...", timeout=30))
        return plain

    def type_into(self, app, text_input):
        """Clicks into the input and switches pinyin on there, as the user's
        Ctrl+Space would: each window has its own input context."""
        app.click(text_input)
        self.im.turn_on()

    def type_pinyin(self, app, keys):
        app.xdotool("type", "--delay", "0", keys)

    def type_round(self, app):
        with stopped(app.process):
            for _ in range(2):
                for keys, _ in TASKS:
                    self.type_pinyin(app, keys)
                    app.key("Return")

    @staticmethod
    def plain_records(plain, kind):
        with open(plain.records, encoding="utf-8") as f:
            return [line.rstrip("\n").split("\t", 1)[1] for line in f if line.startswith(kind + "\t")]

    def shot_until(self, name, good, what):
        """A screenshot that passes `good`, taken again until one does."""
        def attempt():
            image = self.shot(name)
            return image if good(image) else None
        return wait_for(attempt, what=what)

    def shot(self, name):
        path = os.path.join(self.homes.root, f"{name}.png")
        self.x.screenshot(path)
        if os.environ.get("NELVI_SHOT_DIR"):
            shutil.copy(path, os.environ["NELVI_SHOT_DIR"])
        return Image.open(path).convert("RGB")

    # -- the journeys ----------------------------------------------------------

    def test_a_task_typed_in_pinyin_is_saved_as_typed(self):
        app = self.start_nelvi()
        self.type_pinyin(app, "nihao shijie ")
        wait_for(lambda: app.new_task_input().text == "你好世界", what="你好世界 in the input")
        app.key("Return")

        def saved():
            state = read_state(self.homes.data_file) or {}
            return [t["description"] for t in state.get("tasks", [])] == ["你好世界"] and state["input_value"] == ""
        wait_for(saved, timeout=20, what="你好世界 in the data file")

    def test_tasks_typed_ahead_while_stopped_at_a_long_list_land_as_typed(self):
        # Each round is a new start: the first tasks added after loading
        # the long list keep the program busiest.
        bad = []
        for i in range(ROUNDS):
            app = self.start_nelvi([f"task {n}" for n in range(1, LONG_LIST + 1)])
            self.type_round(app)
            seen = {}

            def landed():
                state = read_state(self.homes.data_file)
                if state is None:
                    return False
                seen.update(tasks=[t["description"] for t in state["tasks"][LONG_LIST:]], input=state["input_value"])
                return "".join(seen["tasks"]) == "".join(TYPED) and seen["input"] == ""
            with contextlib.suppress(AssertionError):
                wait_for(landed, timeout=30, what="the round's tasks in the data file")
            problems = typed_ahead_problems(seen.get("tasks", []))
            if problems:
                bad.append(f"round {i + 1}: {seen.get('tasks')} ({'; '.join(problems)})")
            self.assertEqual(app.close(timeout=60), 0, app.stderr)
        print(f"typed ahead at {LONG_LIST} tasks, stopped: {len(bad)} of {ROUNDS} rounds corrupted",
              file=sys.stderr)
        self.assertEqual(bad, [])

    def test_a_plain_line_edit_busy_as_long_meets_the_same_expectations(self):
        plain = self.start_plain(PLAIN_BUSY_MS)
        bad = []
        for i in range(ROUNDS):
            count = len(self.plain_records(plain, "task"))
            self.type_round(plain)
            try:
                wait_for(lambda: "".join(self.plain_records(plain, "task")[count:]) == "".join(TYPED), timeout=30,
                         what="the round's tasks")
            except AssertionError:
                pass
            tasks = self.plain_records(plain, "task")[count:]
            if typed_ahead_problems(tasks):
                bad.append(f"round {i + 1}: {tasks} ({'; '.join(typed_ahead_problems(tasks))})")
        print(f"plain line edit, busy {PLAIN_BUSY_MS} ms on Enter, stopped: {len(bad)} of {ROUNDS} rounds corrupted",
              file=sys.stderr)
        self.assertEqual(bad, [])

    def test_no_placeholder_is_painted_beside_an_open_composition(self):
        app = self.start_nelvi()
        x, y, width, height = app.new_task_input().extents
        inside = [(px, py) for px in range(x + 4, x + width - 4) for py in range(y + 4, y + height - 4)]
        middle = x + width // 2
        empty = self.shot("placeholder")
        background = empty.getpixel((x + 8, y + height // 2))  # left of the centred text
        # The placeholder's ink away from the middle, where the cursor and a
        # short composition go.
        sides = [p for p in inside if abs(p[0] - middle) > 30 and differs(empty.getpixel(p), background)]
        centre = [p for p in inside if abs(p[0] - middle) <= 30]
        self.assertGreater(len(sides), 30, "the placeholder shows in the empty focused input")

        self.type_pinyin(app, "ni")
        composing = self.shot_until("composing", lambda shot: changed(shot, empty, centre) > 150,
                                    "the composition drawn")
        self.assertLessEqual(inked(composing, sides, background), len(sides) // 50,
                             "the placeholder is painted beside the composition")

        app.key("Escape")  # drops the composition; the input is empty again
        self.shot_until("placeholder-again", lambda shot: inked(shot, sides, background) >= len(sides) * 0.9,
                        "the placeholder back")
        self.assertEqual(app.new_task_input().text, "")

    def test_the_theme_picker_chooses_through_pinyin(self):
        app = self.start_nelvi()
        app.click(app.button("主题"))
        picker = app.theme_picker()
        app.click(picker)
        full = wait_for(app.popup_height, what="the theme list")
        self.type_pinyin(app, "shense")
        wait_for(self.im.panel_shown, what="the composition's candidates")
        app.key("space")
        wait_for(lambda: app.theme_picker().text == "深色", what="深色 committed in the picker")
        wait_for(lambda: (app.popup_height() or full) < full, what="the list narrowed to 深色")
        app.key("Down")
        app.key("Return")
        wait_for(lambda: (read_state(self.homes.data_file) or {}).get("selected_theme") == "Dark", timeout=20,
                 what="the dark theme saved")
        self.assertEqual(app.theme_picker().text, "深色")

    def test_a_composition_open_when_a_button_is_clicked_is_committed_once(self):
        # A button click takes the focus, and the input method commits what
        # it composed so far: in the plain line edit first, as the yardstick.
        plain = self.start_plain()
        self.type_pinyin(plain, "nihao")
        wait_for(self.im.panel_shown, what="the composition's candidates")
        plain.click(plain.button("待办"))
        wait_for(lambda: not self.im.panel_shown(), what="the composition closed")
        wait_for(lambda: self.plain_records(plain, "edited"), what="the commit in the plain line edit")
        expected = plain.one("text", description="新任务...").text
        self.assertTrue(expected)
        plain.kill()

        app = self.start_nelvi()
        self.type_pinyin(app, "nihao")
        wait_for(self.im.panel_shown, what="the composition's candidates")
        app.click(app.button("待办"))
        wait_for(lambda: not self.im.panel_shown(), what="the composition closed")

        def saved():
            state = read_state(self.homes.data_file) or {}
            return state.get("filter") == "Active" and state.get("input_value") == app.new_task_input().text
        wait_for(saved, timeout=20, what="the filter and the input saved")
        self.assertEqual(app.new_task_input().text, expected)
        self.assertEqual(read_state(self.homes.data_file)["input_value"], expected)


if __name__ == "__main__":
    unittest.main()
