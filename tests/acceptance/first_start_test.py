"""First start with no files: an empty main page, then tasks typed, completed,
filtered, edited, moved and deleted, with the data file checked after each
step."""

import os
import time
import unittest

from journey import Journey
from nelvi_app import new_task_fields, read_state, wait_for_state
from xsession import wait_for


class FirstStart(Journey):
    def expect_file(self, tasks, filter="All", input_value="", theme="Light"):
        """Waits until the data file holds these tasks (dicts of stored fields)."""
        expected = {"selected_theme": theme, "input_value": input_value, "filter": filter, "tasks": tasks}
        return wait_for_state(self.homes.data_file, expected, self.since)

    def test_a_day_with_three_tasks(self):
        app = self.start()
        app.wait_main_page()
        self.assertEqual(app.counter(), " ")
        self.assertIn("您还没有创建任务...", app.labels())
        time.sleep(1.0)
        self.assertFalse(os.path.exists(self.homes.data_file), "nothing is written before the first change")
        self.assertFalse(os.path.exists(os.path.dirname(self.homes.data_file)))

        # The new-task input has the focus at start: typing needs no click.
        app.type("Buy milk")
        wait_for(lambda: app.new_task_input().text == "Buy milk", what="the typed text")
        app.key("Return")
        app.wait_rows(["1.Buy milk"])
        self.assertEqual(app.new_task_input().text, "", "Enter empties the input")
        app.add_task("Walk the dog")
        app.add_task("Read")
        self.assertEqual(app.row_labels(), ["1.Buy milk", "2.Walk the dog", "3.Read"])
        self.assertEqual(app.counter(), "有3项待办任务")
        milk, dog, read = (new_task_fields(d) for d in ("Buy milk", "Walk the dog", "Read"))
        state = self.expect_file([milk, dog, read])
        ids = [task["id"] for task in state["tasks"]]
        self.assertEqual(len(set(ids)), 3)
        for fields, id_ in zip((milk, dog, read), ids):
            fields["id"] = id_

        # Complete the second task.
        app.click(app.row_check_boxes()[1])
        app.wait_rows(["1.Buy milk", "🎉2.Walk the dog", "3.Read"])
        self.assertEqual(app.counter(), "有2项待办任务")
        self.assertEqual([checked for _, checked in app.rows()], [False, True, False])
        dog["completed"] = True
        self.expect_file([milk, dog, read])

        # Each filter lists its rows, numbered by their place in the whole list.
        for button, filter, rows in (("待办", "Active", ["1.Buy milk", "3.Read"]),
                                     ("已完成", "Completed", ["🎉2.Walk the dog"]),
                                     ("所有任务", "All", ["1.Buy milk", "🎉2.Walk the dog", "3.Read"])):
            app.click(app.button(button))
            app.wait_rows(rows)
            self.assertEqual(app.counter(), "有2项待办任务", "the counter ignores the filter")
            self.expect_file([milk, dog, read], filter=filter)

        # Edit the first description in place: the whole text is selected, so
        # typing replaces it; Enter confirms.
        app.click(app.button("编辑", 0))
        editor = app.one("text", description="描述你的任务...")
        self.assertEqual(editor.text, "Buy milk")
        self.assertEqual(app.row_labels(), ["1.", "🎉2.Walk the dog", "3.Read"])
        app.type("Buy bread")
        wait_for(lambda: app.one("text", description="描述你的任务...").text == "Buy bread", what="the edited text")
        app.key("Return")
        app.wait_rows(["1.Buy bread", "🎉2.Walk the dog", "3.Read"])
        milk["description"] = "Buy bread"
        self.expect_file([milk, dog, read])

        # Move the last task up, then down again, in editing form.
        app.click(app.button("编辑", 2))
        app.wait_rows(["1.Buy bread", "🎉2.Walk the dog", "3."])
        app.click(app.button("上移"))
        app.wait_rows(["1.Buy bread", "2.", "🎉3.Walk the dog"])
        self.assertEqual(app.one("text", description="描述你的任务...").text, "Read")
        self.expect_file([milk, read, dog])
        app.click(app.button("下移"))
        app.wait_rows(["1.Buy bread", "🎉2.Walk the dog", "3."])
        self.expect_file([milk, dog, read])
        app.click(app.button("确认"))
        app.wait_rows(["1.Buy bread", "🎉2.Walk the dog", "3.Read"])

        # Delete the first task; the others move up and are renumbered.
        app.click(app.button("编辑", 0))
        wait_for(lambda: app.row_labels()[0] == "1.", what="row 1 in editing")
        app.click(app.button("删除"))
        app.wait_rows(["🎉1.Walk the dog", "2.Read"])
        self.assertEqual(app.counter(), "有1项待办任务")
        self.expect_file([dog, read])

        # Completing the last open task leaves the all-done counter.
        app.click(app.row_check_boxes()[1])
        wait_for(lambda: app.counter() == "已完成所有任务！", what="the all-done counter")
        read["completed"] = True
        self.expect_file([dog, read])

        self.assertEqual(app.close(), 0, app.stderr)
        self.assertEqual(read_state(self.homes.data_file)["tasks"][1]["description"], "Read")
        leftovers = [n for n in os.listdir(os.path.dirname(self.homes.data_file)) if n != "nelvi.json"]
        self.assertEqual(leftovers, [], "only the data file is left beside itself")


if __name__ == "__main__":
    unittest.main()
