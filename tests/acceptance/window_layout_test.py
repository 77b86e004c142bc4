"""The window as a person sizes and uses it: it keeps the size it was given
through every page, a draft typed before survives the pages, wide windows
show the content centred, narrow ones cut no text off, and the new-task
input shows its placeholder while it has the focus."""

import os
import time
import unittest

from PIL import Image, ImageFont

from journey import Journey
from nelvi_app import write_state
from xsession import wait_for

LONG_WORD = "averyveryverylongwordwithnoplacetobreakitbetweenwords"
# Twelve tasks: the counter 有12项待办任务 needs two lines at 400 wide.
TASKS = ["Buy milk", LONG_WORD, "给厨房的水槽打电话找水管工，它从周一开始一直在滴水，越来越厉害了",
         "https://example.com/a/long/address/to/read"] + [f"Task {n}" for n in range(5, 13)]


def task(n, description):
    return {"id": f"00000000-0000-4000-8000-{n:012d}", "description": description, "completed": False,
            "is_repeat": False, "repeat_type": "week", "remind_time": "00:00:00.0", "limited_time": "00:00:00.0",
            "exec_day": 1, "days_of_week": [], "days_of_month": [], "day_of_year": 1}


class WindowLayout(Journey):
    def geometry(self, app):
        """(width, height) of the window as the X server has it."""
        out = self.x.run("xdotool", "getwindowgeometry", str(app.window_id())).stdout
        size = next(line for line in out.splitlines() if "Geometry:" in line).split()[-1]
        return tuple(int(n) for n in size.split("x"))

    def size_hints(self, app):
        return self.x.run("xprop", "-id", str(app.window_id()), "WM_NORMAL_HINTS").stdout

    def assert_window_kept(self, app, when):
        self.assertEqual(self.geometry(app), (500, 800), when)
        hints = self.size_hints(app)
        self.assertNotIn("minimum size", hints, when)
        self.assertNotIn("maximum size", hints, when)

    def resize(self, app, width, height):
        self.x.run("xdotool", "windowsize", str(app.window_id()), str(width), str(height))
        wait_for(lambda: app.window().extents[2:] == (width, height), what=f"the window at {width}x{height}")
        time.sleep(0.5)  # the layout follows on the next turn

    def shot(self, name):
        path = os.path.join(self.homes.root, f"{name}.png")
        self.x.screenshot(path)
        return Image.open(path).convert("RGB")

    def test_pages_leave_the_window_and_the_draft_as_they_were(self):
        app = self.start_to_main_page()
        self.assert_window_kept(app, "at start")
        app.type("preloaded")
        wait_for(lambda: app.new_task_input().text == "preloaded", what="the draft")

        def through(opener, closer, *inside):
            app.click(app.button(opener))
            for step in inside:
                step()
            self.assert_window_kept(app, f"on the page of {opener}")
            app.click(app.button(closer))
            app.wait_main_page()
            self.assert_window_kept(app, f"back from the page of {opener}")

        def toggle_reminder():
            # Radio buttons and togglers are announced as what they are.
            for name in ("每周", "每月", "每年"):
                app.one("radio button", name=name)
            self.assertFalse([w for w in app.find("check box") if w.name in ("重复", "定时提醒", "每周", "每月", "每年")])
            app.one("push button", name="重复")
            app.click(app.one("push button", name="定时提醒"))
            wait_for(lambda: app.find("combo box", description="小时"), what="the hour picker")
            self.assert_window_kept(app, "with the reminder on")
            app.click(app.one("push button", name="定时提醒"))
            wait_for(lambda: not app.find("combo box", description="小时"), what="the hour picker gone")

        through("捐赠", "确定")
        through("+ 定制任务", "取消", toggle_reminder)
        through("主题", "确定")
        app.type("Y")
        wait_for(lambda: app.new_task_input().text == "preloadedY", timeout=5,
                 what="the draft and the new character, not the character alone")

    def test_a_wide_window_centres_the_main_column_and_every_page(self):
        app = self.start_to_main_page()
        self.resize(app, 1200, 800)
        left, _, width, _ = app.window().extents
        centre = left + width // 2

        def assert_centred(a, b, what):
            self.assertLessEqual(abs((a + b) // 2 - centre), 2, f"{what}: {a}..{b} about {centre}")

        field = app.new_task_input().extents
        gear = app.button("主题").extents
        assert_centred(field[0], gear[0] + gear[2], "the header")
        self.assertEqual(gear[0] + gear[2] - field[0], 800 - 2 * 30, "the column is 800 wide, margin included")

        app.click(app.button("主题"))
        ok = app.button("确定").extents
        assert_centred(ok[0], ok[0] + ok[2], "the theme page's button")
        app.click(app.button("确定"))
        app.wait_main_page()

        app.click(app.button("+ 定制任务"))
        field = wait_for(lambda: app.new_task_input().extents, what="the editor's input")
        assert_centred(field[0], field[0] + field[2], "the editor's input")
        self.assertEqual(field[2], 1200 - 2 * 80)
        buttons = [app.button("取消").extents, app.button("确定").extents]
        assert_centred(buttons[0][0], buttons[1][0] + buttons[1][2], "the editor's buttons")
        app.click(app.button("取消"))
        app.wait_main_page()

        app.click(app.button("捐赠"))
        for line in ("如果您喜欢我们的作品，可以捐赠来支持我们", "感谢您的捐助，谢谢！"):
            x, _, w, _ = app.one("label", name=line).extents
            assert_centred(x, x + w, line)

    def test_a_narrow_window_cuts_no_text_off(self):
        write_state(self.homes.data_file, {
            "selected_theme": "Light", "timestamp": "+002026-01-01T08:00:00.000000000+08:00", "input_value": "",
            "filter": "All", "tasks": [task(i + 1, d) for i, d in enumerate(TASKS)]})
        app = self.start_to_main_page()
        app.wait_rows([f"{i + 1}.{d}" for i, d in enumerate(TASKS)])
        self.resize(app, 400, 600)
        self.assert_labels_whole(app, "the main page")
        for opener, closer in (("+ 定制任务", "取消"), ("主题", "确定"), ("捐赠", "确定")):
            app.click(app.button(opener))
            time.sleep(0.5)
            self.assert_labels_whole(app, f"the page of {opener}")
            app.click(app.button(closer))
            app.wait_main_page()

    @property
    def font(self):
        """The font the program's texts resolve to, at the default size."""
        path = self.x.run("fc-match", "-f", "%{file}", "sans-serif:lang=zh-cn").stdout
        return ImageFont.truetype(path, 16)

    def assert_labels_whole(self, app, where):
        """Every label lies inside the window's width and its text inside
        the label (rows the list must scroll to are left out):
        a line cut off at an edge leaves ink along the label's last row or
        column of pixels about as dense as inside the text, where a whole
        text leaves at most the tips of a few descenders there."""
        image = self.shot(where.replace(" ", "-"))
        wx, wy, ww, wh = app.window().extents
        for label in app.widgets():
            if label.role != "label" or not label.name.strip():
                continue
            x, y, w, h = label.extents
            self.assertTrue(wx <= x and x + w <= wx + ww, f"{where}: {label} wider than the window")
            if y + h > wy + wh - 40:
                continue  # a row the list scrolls to, below its bottom margin
            if len(label.name) < 2 or label.name[0] in "\uf164\u2699\u270e\u2191\u2193\uf1f8+":
                continue  # icons fill their box
            # At least as many lines as the text's width needs at the
            # label's width, each at least the text size (16) high.
            lines = -(-int(self.font.getlength(label.name) * 0.95) // max(w, 1))
            self.assertGreaterEqual(h, lines * 16, f"{where}: {label.name!r} needs {lines} lines, has {h} pixels")
            box = image.crop((x, y, x + w, y + h))
            background = max(box.getcolors(w * h), key=lambda c: c[0])[1]
            inked = [[sum(abs(a - b) for a, b in zip(box.getpixel((i, j)), background)) > 120 for i in range(w)]
                     for j in range(h)]
            rows = [sum(r) for r in inked]
            columns = [sum(c) for c in zip(*inked)]
            # Ink along the edge about as dense as inside the text: a cut.
            for edge, counts in (("bottom", rows), ("right", columns)):
                self.assertFalse(counts[-1] > 4 and counts[-1] > 0.3 * max(counts),
                                 f"{where}: {label.name!r} cut off at the {edge}: {counts}")

    def test_the_placeholder_shows_while_the_input_has_the_focus(self):
        app = self.start_to_main_page()
        app.click(app.new_task_input())
        field = wait_for(lambda: next((w for w in app.widgets() if w.description == "新任务..." and w.focused), None),
                         what="the focused new-task input")
        self.assertEqual(field.text, "")
        x, y, w, h = field.extents
        pad = 15 + 4  # the input's inner margin and its frame
        inner = self.shot("placeholder").crop((x + pad, y + pad, x + w - pad, y + h - pad))
        background = max(inner.getcolors(inner.width * inner.height), key=lambda c: c[0])[1]
        columns = {i for i in range(inner.width) for j in range(inner.height)
                   if sum(abs(a - b) for a, b in zip(inner.getpixel((i, j)), background)) > 120}
        # The blinking cursor is a column or two; the placeholder spans many.
        self.assertGreater(len(columns), 40, "the placeholder's text is drawn")
        # The input had the focus for the picture: typing lands in it.
        app.type("x")
        wait_for(lambda: app.new_task_input().text == "x", what="the typed character")


if __name__ == "__main__":
    unittest.main()
