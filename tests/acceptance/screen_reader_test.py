"""The window as a keyboard and a screen reader meet it: every control that
takes the focus has a role and a name to speak, every Tab stop shows that it
has the focus in each of the four themes, and the task editor in a small
window keeps its margins and its weekday columns."""

import datetime
import os
import shutil
import time
import unittest

import pyatspi
from PIL import Image

from journey import Journey
from nelvi_app import LOCAL, format_timestamp, stored_tasks, write_state
from xsession import wait_for

REPOSITORY = os.path.join(os.path.dirname(__file__), "..", "..")
THEMES = ["Light", "Dark", "CatppuccinMocha", "Ferra"]
TASKS = ["Buy milk", "Buy milk", "Call the plumber"]  # the same text twice: the rows still differ
# A focus drawing counts where it changes a pixel by at least this contrast.
FOCUS_CONTRAST = 3.0


def linear(channel):
    c = channel / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


class FocusDrawing:
    """How one Tab stop's look differs between a screenshot with the focus
    on it and one with the focus elsewhere, inside the stop's extents."""

    def __init__(self, stop, focused, unfocused):
        self.stop = stop
        x, y, w, h = stop.extents
        box = (x, y, x + w, y + h)
        a, b = focused.crop(box).getdata(), unfocused.crop(box).getdata()
        ratios = [contrast(p, q) for p, q in zip(a, b) if p != q]
        self.changed = len(ratios)
        self.strong = sum(r >= FOCUS_CONTRAST for r in ratios)
        self.max_contrast = max(ratios, default=1.0)
        self.max_channel = max((max(abs(i - j) for i, j in zip(p, q)) for p, q in zip(a, b)), default=0)
        # A line along one and a half sides of the stop's smaller extent: a
        # ring, not a cursor or a stray pixel; as much as a ring drawn round
        # a radio button's small circle shows.
        self.needed = 3 * min(w, h) // 2

    @property
    def visible(self):
        return self.strong >= self.needed

    def __str__(self):
        return (f"{self.stop.role} {self.stop.name!r}: {self.strong} pixels changed by >= {FOCUS_CONTRAST}:1 "
                f"(need {self.needed}), largest contrast {self.max_contrast:.1f}, largest channel change "
                f"{self.max_channel}")


class Unannounced:
    """A Tab stop that no focused object on the bus stands for."""

    visible = False

    def __init__(self, after):
        self.after = after

    def __str__(self):
        return f"a Tab stop after {self.after.role} {self.after.name!r} that the accessibility bus shows no focus on"


class ScreenReader(Journey):
    def setUp(self):
        super().setUp()
        shutil.copytree(os.path.join(REPOSITORY, "image"), os.path.join(self.homes.root, "image"))

    def start_with_tasks(self, theme="Light"):
        tasks = stored_tasks(TASKS)
        tasks[1]["completed"] = True
        write_state(self.homes.data_file, {
            "selected_theme": theme, "timestamp": format_timestamp(datetime.datetime.now(LOCAL)),
            "input_value": "", "filter": "All", "tasks": tasks})
        app = self.start_to_main_page()
        app.wait_rows(["1.Buy milk", "🎉2.Buy milk", "3.Call the plumber"])
        return app

    def shot(self, name):
        path = os.path.join(self.homes.root, f"{name}.png")
        self.x.screenshot(path)
        with Image.open(path) as image:
            return image.convert("RGB")

    def settled_shot(self, name):
        """A screenshot once two in a row agree: the window has drawn what it
        had to draw."""
        last = [self.shot(name)]

        def same_again():
            now = self.shot(name)
            same = now.tobytes() == last[0].tobytes()
            last[0] = now
            return same
        wait_for(same_again, timeout=10, what="the window to settle")
        return last[0]

    def shot_of_change(self, name, stop, before):
        """A screenshot in which `stop` looks different from `before`, as it
        does once it has repainted with or without the focus; the last one
        taken if it never does within a few seconds."""
        deadline = time.monotonic() + 3
        while True:
            shot = self.shot(name)
            if FocusDrawing(stop, shot, before).changed or time.monotonic() > deadline:
                return shot

    # -- names and roles ----------------------------------------------------

    def focusable(self, app):
        return [w for w in app.widgets() if w.node.getState().contains(pyatspi.STATE_FOCUSABLE)]

    def assert_controls(self, app, page, expected):
        """The focusable objects of the page are exactly these, by name and role."""
        found = [(w.name, w.role) for w in self.focusable(app)]
        self.assertEqual(sorted(found), sorted(expected.items()), page)

    def test_every_focusable_object_has_its_name_and_role_on_every_page(self):
        app = self.start_with_tasks()
        app.click(app.button("编辑", 2))
        app.one("text", description="描述你的任务...")
        self.assert_controls(app, "the main page", {
            "新任务": "text", "捐赠": "push button", "主题": "push button", "+ 定制任务": "push button",
            "所有任务": "push button", "待办": "push button", "已完成": "push button",
            "编辑 1.Buy milk": "push button", "完成 1.Buy milk": "check box",
            "编辑 2.Buy milk": "push button", "完成 2.Buy milk": "check box",
            "3. 描述你的任务": "text", "上移 3.Call the plumber": "push button",
            "下移 3.Call the plumber": "push button", "删除 3.Call the plumber": "push button",
            "确认 3.Call the plumber": "push button"})

        app.click(app.button("主题"))
        app.one("label", name="主题设置")
        self.assert_controls(app, "the theme page", {"主题设置": "combo box", "确定": "push button"})
        self.assertEqual(app.theme_picker().text, "浅色")
        app.click(app.button("确定"))
        app.wait_main_page()

        app.click(app.button("捐赠"))
        pictures = wait_for(lambda: [w for w in app.widgets() if w.role == "image"], what="the pictures")
        self.assertEqual([(w.name, w.description) for w in pictures],
                         [("如果您喜欢我们的作品，可以捐赠来支持我们", "z.png"),
                          ("如果您喜欢我们的作品，可以捐赠来支持我们", "f.png")])
        self.assert_controls(app, "the donation page", {"确定": "push button"})
        app.click(app.button("确定"))
        app.wait_main_page()

        app.click(app.button("+ 定制任务"))
        app.click(app.one("push button", name="定时提醒"))
        self.picker(app, "小时")
        weekly = {"新任务": "text", "重复": "push button", "每周": "radio button", "每月": "radio button",
                  "每年": "radio button", "每天": "check box", "定时提醒": "push button",
                  "定时提醒 时": "combo box", "定时提醒 分": "combo box", "取消": "push button",
                  "确定": "push button"}
        weekly.update({day: "check box" for day in ("周一", "周二", "周三", "周四", "周五", "周六", "周日")})
        self.assert_controls(app, "the editor, weekly with a reminder", weekly)
        pickers = {"每年": {"每年 月": "combo box", "每年 日": "combo box"},
                   "每月": {"每月 日": "combo box", "每月最后一天": "check box"}}
        for kind, controls in pickers.items():
            app.click(app.one("radio button", name=kind))
            self.picker(app, "日")
            expected = {name: role for name, role in weekly.items() if role != "check box"}
            expected.update(controls)
            self.assert_controls(app, f"the editor, {kind}", expected)
        app.click(app.one("push button", name="重复"))
        self.picker(app, "月")
        self.assert_controls(app, "the editor, once", {
            "新任务": "text", "重复": "push button", "执行日期：月": "combo box", "执行日期：日": "combo box",
            "定时提醒": "push button", "定时提醒 时": "combo box", "定时提醒 分": "combo box",
            "取消": "push button", "确定": "push button"})

    def picker(self, app, placeholder):
        """The one picker with this placeholder, whatever it is announced as."""
        return app.one(description=placeholder)

    # -- focus drawing ------------------------------------------------------

    def focused(self, app):
        found = [w for w in app.widgets() if w.focused]
        return found[0] if len(found) == 1 else None

    def tab_round(self, app, page, first_shot, drawings):
        """Tabs once round the page's stops from the focused one, and keeps
        how each stop's look changes with the focus."""
        start = wait_for(lambda: self.focused(app), what=f"the focus on {page}")
        stops, shots = [start], [first_shot]
        previous = start
        for step in range(40):
            app.key("Tab")

            def moved_on():
                now = self.focused(app)
                return now if now and now.extents != previous.extents else None
            try:
                now = wait_for(moved_on, timeout=5, what="")
            except AssertionError:
                # Tab went on to something the bus does not show focused.
                drawings.append((page, Unannounced(previous)))
                continue
            if now.extents == start.extents:
                break
            # The widget repaints after the focus moved.
            stops.append(now)
            shots.append(self.shot_of_change(f"{page}-{step}", now, shots[-1]))
            previous = now
        for i, stop in enumerate(stops):
            unfocused = shots[i - 1] if i > 0 else shots[1]
            drawings.append((page, FocusDrawing(stop, shots[i], unfocused)))

    def test_every_tab_stop_draws_its_focus_in_every_theme(self):
        failures, figures = [], []
        for theme in THEMES:
            with self.subTest(theme=theme):
                drawings = self.focus_drawings(theme)
                for page, d in drawings:
                    figures.append(f"{theme}, {page}: {d}")
                    if not d.visible:
                        failures.append(f"{theme}, {page}: {d}")
        print("\n".join(figures))
        self.assertEqual(failures, [])

    def focus_drawings(self, theme):
        app = self.start_with_tasks(theme)
        try:
            return self.focus_drawings_of(app, theme)
        finally:
            app.kill()  # the next theme's run takes the data file

    def focus_drawings_of(self, app, theme):
        drawings = []
        # The only stop of the donation page, before and after the keyboard
        # moved the focus: Qt shows a button's focus once it has.
        app.click(app.button("捐赠"))
        ok = app.button("确定")
        before = self.settled_shot(f"{theme}-donation-mouse")
        app.key("Tab")
        wait_for(lambda: (self.focused(app) or ok).name == "确定", what="the focus on 确定")
        after = self.shot_of_change(f"{theme}-donation", ok, before)
        drawings.append(("the donation page", FocusDrawing(ok, after, before)))
        app.click(ok)
        app.wait_main_page()

        app.click(app.button("编辑", 2))
        app.one("text", description="描述你的任务...")
        self.tab_round(app, f"{theme}-main", self.settled_shot(f"{theme}-main-start"), drawings)
        app.click(app.button("确认"))
        app.wait_rows(["1.Buy milk", "🎉2.Buy milk", "3.Call the plumber"])

        app.click(app.button("主题"))
        app.click(self.picker(app, "主题"))
        wait_for(app.popup_height, what="the theme list")
        app.key("Escape")
        wait_for(lambda: app.popup_height() is None, what="the theme list closed")
        self.tab_round(app, f"{theme}-theme", self.settled_shot(f"{theme}-theme-start"), drawings)
        app.click(app.button("确定"))
        app.wait_main_page()

        app.click(app.button("+ 定制任务"))
        app.click(app.one("push button", name="定时提醒"))
        app.click(app.new_task_input())
        self.picker(app, "小时")
        self.tab_round(app, f"{theme}-editor", self.settled_shot(f"{theme}-editor-start"), drawings)
        return drawings

    # -- the editor in a small window ---------------------------------------

    def test_the_editor_at_400_by_600_keeps_its_margins_and_its_weekday_columns(self):
        app = self.start_to_main_page()
        self.x.run("xdotool", "windowsize", str(app.window_id()), "400", "600")
        wait_for(lambda: app.window().extents[2:] == (400, 600), what="the window at 400x600")
        app.click(app.button("+ 定制任务"))
        app.one("check box", name="周日")

        def check(state, step=None, shown=None):
            if step:
                app.click(app.one(*step))
                app.one(**shown)
            wx, wy, _, _ = app.window().extents
            controls = [w for w in app.widgets() if w.role not in ("filler", "panel", "frame")]
            for w in controls:
                x, y, width, height = w.extents
                self.assertTrue(80 <= x - wx and x - wx + width <= 320, f"{state}: {w} outside the margins")
                self.assertTrue(0 <= y - wy and y - wy + height <= 600, f"{state}: {w} outside the window")
            for i, a in enumerate(controls):
                for b in controls[i + 1:]:
                    self.assertFalse(overlap(a.extents, b.extents), f"{state}: {a} over {b}")

        check("weekly")
        x = {name: app.one("check box", name=name).extents[0] for name in
             ("每天", "周一", "周二", "周三", "周四", "周五", "周六", "周日")}
        self.assertEqual((x["周一"], x["周二"], x["周三"]), (x["周五"], x["周六"], x["周日"]))
        self.assertEqual((x["每天"], x["周四"]), (x["周一"], x["周一"]))
        check("reminder", ("push button", "定时提醒"), {"description": "小时"})
        check("monthly", ("radio button", "每月"), {"role": "check box", "name": "每月最后一天"})
        check("yearly", ("radio button", "每年"), {"role": "label", "name": "每年"})
        check("once", ("push button", "重复"), {"role": "label", "name": "执行日期："})


def overlap(a, b):
    """Whether two rectangles share pixels without one holding the other (a
    button and its label)."""
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    shared = ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah
    return shared and not (inside(a, b) or inside(b, a))


def inside(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return bx <= ax and by <= ay and ax + aw <= bx + bw and ay + ah <= by + bh


if __name__ == "__main__":
    unittest.main()
