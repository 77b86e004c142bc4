"""Keys typed while the program is busy land where they were typed: a
stopped program, once resumed, holds exactly the tasks, the edit and the
theme typed meanwhile; so does a long list typed into at full speed."""

import datetime
import unittest

import pyatspi
from gi.repository import GLib

from journey import Journey
from nelvi_app import LOCAL, format_timestamp, read_state, stored_tasks, write_state
from xsession import stopped, wait_for

NEW = ["aa", "买牛奶", "bb", "写周报 2", "cc"]
EDITED = "改过的第一项"
THEME_LETTER, THEME, STORED_THEME = "深", "深色", "Dark"


def settled(ask):
    """What `ask` finds, asked again while objects vanish under the walk (the
    tree changes as the window fills in)."""
    def attempt():
        try:
            return ask()
        except GLib.GError:
            return None
    return wait_for(attempt, timeout=60, what="an answer from the accessibility tree")


class TypedAhead(Journey):
    typed_characters = "".join(NEW) + EDITED + THEME_LETTER

    def start_with(self, count):
        descriptions = [f"task {i}" for i in range(1, count + 1)]
        write_state(self.homes.data_file, {
            "selected_theme": "Light", "timestamp": format_timestamp(datetime.datetime.now(LOCAL)),
            "input_value": "", "filter": "All", "tasks": stored_tasks(descriptions)})
        app = self.start()
        return app, descriptions

    def type_everything(self, app, pencil, gear):
        """New tasks, a new text for the first row and a theme, each step
        typed straight after the one before, with no look at the window."""
        for text in NEW:
            app.xdotool("type", "--delay", "0", text)
            app.xdotool("key", "Return")
        app.click(pencil)
        app.xdotool("type", "--delay", "0", EDITED)
        app.xdotool("key", "Return")
        app.click(gear)
        # The picker takes the focus when the page opens; the down arrow
        # lists the themes, the letter leaves the one that holds it.
        app.xdotool("key", "Down")
        app.xdotool("type", "--delay", "0", THEME_LETTER)
        app.xdotool("key", "--delay", "0", "Down", "Return")

    def check_everything(self, app, descriptions):
        expected = [EDITED] + descriptions[1:] + NEW
        seen = {}

        def saved():
            state = read_state(self.homes.data_file) or {}
            seen.update(theme=state.get("selected_theme"), input=state.get("input_value"),
                        tasks=[t["description"] for t in state.get("tasks", [])])
            return seen["tasks"] == expected and seen["theme"] == STORED_THEME and seen["input"] == ""
        try:
            wait_for(saved, timeout=30, what="the typed tasks, edit and theme in the data file")
        except AssertionError:
            tail = seen.get("tasks", [])[-len(NEW) - 1:]
            raise AssertionError(f"saved theme {seen.get('theme')!r}, input {seen.get('input')!r}, "
                                 f"first task {seen.get('tasks', [None])[:1]}, last tasks {tail}") from None
        self.assertEqual(settled(lambda: app.theme_picker().text), THEME)

    def activate(self, app):
        """Clicks into the new-task input and waits until the window is the
        active one, as a window manager would have made it: a window that
        is not active opens no list."""
        app.click(settled(app.new_task_input))
        settled(lambda: app.window().node.getState().contains(pyatspi.STATE_ACTIVE))

    def test_keys_typed_while_stopped_land_where_they_were_typed(self):
        app, descriptions = self.start_with(3)
        settled(app.wait_main_page)
        settled(lambda: app.wait_rows([f"{i}.{d}" for i, d in enumerate(descriptions, 1)]) or True)
        self.activate(app)
        # A stopped program answers no question: find what to click first.
        pencil, gear = settled(lambda: app.button("编辑", 0)), settled(lambda: app.button("主题"))
        with stopped(app.process):
            self.type_everything(app, pencil, gear)
        self.check_everything(app, descriptions)

    def test_keys_typed_at_full_speed_into_a_long_list_land_where_they_were_typed(self):
        app, descriptions = self.start_with(10_000)
        settled(lambda: app.wait_main_page(timeout=60))
        self.activate(app)
        self.type_everything(app, settled(lambda: app.button("编辑", 0)), settled(lambda: app.button("主题")))
        self.check_everything(app, descriptions)


if __name__ == "__main__":
    unittest.main()
