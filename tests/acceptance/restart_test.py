"""Closing the window and starting again brings back the tasks, the filter,
the theme and the new-task text."""

import time
import unittest

from journey import Journey
from nelvi_app import new_task_fields, wait_for_state
from xsession import wait_for


class Restart(Journey):
    def test_everything_saved_is_back(self):
        app = self.start_to_main_page()
        app.add_task("First")
        app.add_task("Second")
        app.click(app.row_check_boxes()[0])
        app.wait_rows(["🎉1.First", "2.Second"])
        app.click(app.button("待办"))
        app.wait_rows(["2.Second"])
        app.click(app.button("主题"))
        app.choose_theme("深色", "深")
        app.click(app.button("确定"))
        app.wait_main_page()
        dark = self.background(app, "dark")
        app.click(app.new_task_input())
        app.type("draft note")
        expected = {"selected_theme": "Dark", "input_value": "draft note", "filter": "Active",
                    "tasks": [new_task_fields("First", completed=True), new_task_fields("Second")]}
        state = wait_for_state(self.homes.data_file, expected, self.since)
        self.assertEqual(app.close(), 0, app.stderr)
        with open(self.homes.data_file, "rb") as f:
            saved = f.read()

        app = self.start_to_main_page()
        app.wait_rows(["2.Second"])
        self.assertEqual(app.new_task_input().text, "draft note")
        self.assertEqual(app.counter(), "有1项待办任务")
        time.sleep(1.0)
        with open(self.homes.data_file, "rb") as f:
            self.assertEqual(f.read(), saved, "starting again writes nothing")
        self.assertEqual(self.background(app, "restarted"), dark, "the theme is back")
        app.click(app.button("所有任务"))
        app.wait_rows(["🎉1.First", "2.Second"])
        expected["filter"] = "All"
        for task, stored in zip(expected["tasks"], state["tasks"]):
            task["id"] = stored["id"]
        wait_for_state(self.homes.data_file, expected, self.since)
        wait_for(lambda: app.new_task_input().text == "draft note", what="the draft kept")


if __name__ == "__main__":
    unittest.main()
