"""The main page as a keyboard user meets it: Tab goes through the controls
in the order they stand on screen after rows were edited, moved or hidden,
a row moved with the keyboard stays in sight, and coming back from another
page never shows the list area empty for a moment."""

import datetime
import os
import threading
import unittest

from PIL import ImageChops

from journey import Journey
from frames import FrameGrabber
from nelvi_app import LOCAL, format_timestamp, is_row_control, stored_tasks, write_state
from xsession import wait_for

# The roles of the controls Tab stops on; the list's scroll area is none.
CONTROL_ROLES = {"push button", "check box", "text", "combo box", "radio button", "toggle button"}

# The share of a region's pixels that may differ between two pictures of the
# same page: the text cursor blinks in the new-task input of the header. A
# missing row takes about 0.3 % of the list area.
HEADER_TOLERANCE = 0.01
LIST_TOLERANCE = 0.002


def top(extents):
    return extents[1]


def bottom(extents):
    return extents[1] + extents[3]


def centre_y(extents):
    return extents[1] + extents[3] / 2


def after_on_screen(a, b):
    """Whether `b` comes after `a` in reading order: further right on the
    same line, or on a lower line."""
    same_line = top(a) <= centre_y(b) <= bottom(a) or top(b) <= centre_y(a) <= bottom(b)
    return a[0] < b[0] if same_line else centre_y(a) < centre_y(b)


def share_differing(a, b):
    """The share of pixels that differ clearly between two pictures of one size."""
    difference = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > 20 else 0)
    return difference.histogram()[255] / (a.width * a.height)


class Keyboard(Journey):
    def start_with(self, descriptions, completed=()):
        tasks = stored_tasks(descriptions)
        for i in completed:
            tasks[i]["completed"] = True
        write_state(self.homes.data_file, {
            "selected_theme": "Light", "timestamp": format_timestamp(datetime.datetime.now(LOCAL)),
            "input_value": "", "filter": "All", "tasks": tasks})
        app = self.start()
        app.wait_main_page(timeout=60)
        return app

    @staticmethod
    def kept(name):
        """A path for a picture to look at afterwards: the journey's runtime
        directory outlives its homes."""
        return os.path.join(os.environ.get("XDG_RUNTIME_DIR", "/tmp"), name)

    # -- focus, as the accessibility bus reports it --------------------------

    @staticmethod
    def focused(app):
        """The object with the focus, or None."""
        return next((w for w in app.widgets() if w.focused), None)

    @staticmethod
    def same(a, b):
        return a is not None and b is not None and (a.role, a.name, a.extents) == (b.role, b.name, b.extents)

    def focused_where(self, app, test, what):
        return wait_for(lambda: (lambda w: w if w is not None and test(w) else None)(self.focused(app)),
                        what=f"{what} focused")

    def focused_row_control(self, app, action):
        return self.focused_where(app, lambda w: is_row_control(w, action), action)

    def focused_input(self, app):
        return self.focused_where(app, lambda w: w.role == "text" and w.description == "新任务...", "the new-task input")

    def tab_to_next(self, app, before):
        """Presses Tab and waits for the focus to move on; a stop on the
        list's scroll area, which is no control, is passed over."""
        app.key("Tab")
        now = wait_for(lambda: (lambda w: w if w is not None and not self.same(w, before) else None)(self.focused(app)),
                       what=f"the focus moved on from {before}")
        return now if now.role in CONTROL_ROLES else self.tab_to_next(app, now)

    def tab_round(self, app):
        """The controls Tab visits from the new-task input until it is back."""
        app.click(app.new_task_input())
        start = self.focused_input(app)
        seen, current = [], start
        for _ in range(60):
            current = self.tab_to_next(app, current)
            if self.same(current, start):
                return seen
            seen.append(current)
        self.fail(f"Tab never came back to the new-task input: {seen}")

    def assert_round_follows_the_screen(self, app, when):
        stops = self.tab_round(app)
        out_of_order = [(a, b) for a, b in zip(stops, stops[1:]) if not after_on_screen(a.extents, b.extents)]
        self.assertFalse(out_of_order, f"{when}: Tab went back up or left: {out_of_order}")
        controls = {(w.role, w.extents) for w in app.widgets() if w.role in CONTROL_ROLES}
        missed = controls - {(w.role, w.extents) for w in stops} - {("text", app.new_task_input().extents)}
        self.assertFalse(missed, f"{when}: Tab never reached {missed}")

    def test_tab_order_follows_the_screen_after_an_edit_a_move_and_a_filter_change(self):
        app = self.start_with(["one", "two", "three", "four"], completed=[1])
        app.wait_rows(["1.one", "🎉2.two", "3.three", "4.four"])

        app.click(app.button("编辑", 0))
        app.click(app.button("确认"))
        app.wait_rows(["1.one", "🎉2.two", "3.three", "4.four"])
        self.assert_round_follows_the_screen(app, "after an edit")

        app.click(app.button("编辑", 3))
        app.click(app.button("上移"))
        wait_for(lambda: app.find("label", name="3."), what="the row moved to place 3")
        app.click(app.button("确认"))
        app.wait_rows(["1.one", "🎉2.two", "3.four", "4.three"])
        self.assert_round_follows_the_screen(app, "after a move")

        app.click(app.button("待办"))
        app.wait_rows(["1.one", "3.four", "4.three"])
        app.click(app.button("所有任务"))
        app.wait_rows(["1.one", "🎉2.two", "3.four", "4.three"])
        self.assert_round_follows_the_screen(app, "after a filter change")

    def test_a_row_moved_down_with_the_keyboard_stays_in_view(self):
        app = self.start_with([f"task {i}" for i in range(1, 201)])
        window = app.window().extents
        list_top = bottom(app.button("所有任务").extents)
        list_bottom = bottom(window) - 30  # the main column's margin

        def in_view(extents):
            return list_top <= top(extents) and bottom(extents) <= list_bottom

        pencils = [b for b in app.find("push button") if is_row_control(b, "编辑") and in_view(b.extents)]
        last = max(pencils, key=lambda b: top(b.extents))
        number = len(pencils)
        app.click(last)
        wait_for(lambda: app.find("label", name=f"{number}."), what="the row in editing form")
        app.key("Tab", "Tab")  # from the row's input past 上移 to 下移
        down = self.focused_row_control(app, "下移")
        self.assertTrue(in_view(down.extents), down)
        for step in range(1, 11):
            app.key("space")
            wait_for(lambda: app.find("label", name=f"{number + step}."), what=f"the row at place {number + step}")
            down = self.focused_row_control(app, "下移")
            self.assertTrue(in_view(down.extents),
                            f"move {step}: 下移 at {down.extents}, the list shows {list_top}..{list_bottom}")
        self.x.screenshot(self.kept("moved-ten-times.png"))

    def test_coming_back_from_a_page_never_shows_the_list_empty(self):
        app = self.start_with([f"task {i}" for i in range(1, 201)])
        app.wait_rows([f"{i}.task {i}" for i in range(1, len(app.rows()) + 1)])
        window = app.window().extents
        header_bottom = bottom(app.button("所有任务").extents) - top(window)
        header = (0, 0, window[2], header_bottom)
        list_area = (0, header_bottom, window[2], window[3] - 30)
        # The page as it comes back: the window active, the focus in the
        # new-task input.
        app.click(app.new_task_input())
        self.focused_input(app)
        with FrameGrabber(self.x.display) as grabber:
            reference = grabber.grab(*window)
            for opener, closer in (("主题", "确定"), ("捐赠", "确定"), ("+ 定制任务", "取消")):
                app.click(app.button(opener))
                button = app.button(closer)
                frames = []

                def back(image):
                    return (share_differing(image.crop(header), reference.crop(header)) <= HEADER_TOLERANCE
                            and share_differing(image.crop(list_area), reference.crop(list_area)) <= LIST_TOLERANCE)

                capture = threading.Thread(target=lambda: frames.extend(grabber.frames(window, 20, until=back)))
                capture.start()
                app.click(button)
                capture.join()
                self.assertTrue(frames and back(frames[-1][1]), f"the main page came back after {closer}")
                self.assert_no_half_built_frame(frames, reference, header, list_area, opener)

    def assert_no_half_built_frame(self, frames, reference, header, list_area, opener):
        """A frame that shows the main page's header must show its list too."""
        for i, (moment, image) in enumerate(frames):
            if share_differing(image.crop(header), reference.crop(header)) > HEADER_TOLERANCE:
                continue  # the other page, still
            differing = share_differing(image.crop(list_area), reference.crop(list_area))
            if differing > LIST_TOLERANCE:
                path = self.kept(f"half-built-{opener[-2:]}-{i}.png")
                image.save(path)
                self.fail(f"back from {opener}: frame {i} at {moment * 1000:.0f} ms shows the header with "
                          f"{differing:.0%} of the list area unlike the page (whole at "
                          f"{frames[-1][0] * 1000:.0f} ms); saved as {path}")


if __name__ == "__main__":
    unittest.main()
