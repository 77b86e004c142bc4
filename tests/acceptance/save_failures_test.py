"""Unsaved work is never hidden: a save that cannot be written is reported
once and keeps the title's "*", and closing tries it once more; a second
program on the same data file is refused; what goes to standard error is
escaped."""

import os
import signal
import unittest

from journey import Journey
from nelvi_app import read_state
from xsession import wait_for

CLEAN_TITLE = "奈维待办清单 - nelvi v0.1.1"
STARRED_TITLE = "奈维待办清单* - nelvi v0.1.1"


class SaveFailures(Journey):
    def block_data_folder(self):
        """A regular file where the data folder should be: every save fails
        until it is removed."""
        os.makedirs(self.homes.data_home, exist_ok=True)
        blocker = os.path.dirname(self.homes.data_file)
        with open(blocker, "w") as f:
            f.write("in the way")
        return blocker

    def save_lines(self, app):
        return [line for line in app.stderr.splitlines() if line.startswith("nelvi: could not save")]

    def test_a_failed_save_is_reported_starred_and_retried_when_closing(self):
        for how in ("close", "SIGTERM"):
            with self.subTest(how):
                blocker = self.block_data_folder()
                app = self.start_to_main_page()
                app.add_task("Written while full")
                wait_for(lambda: self.save_lines(app), what="the failed-save line")
                wait_for(lambda: app.window().name == STARRED_TITLE, what="the * after a failed save")
                app.add_task("Also while full")
                app.type("draft")
                wait_for(lambda: app.new_task_input().text == "draft", what="the draft")
                self.assertEqual(app.window().name, STARRED_TITLE)
                lines = self.save_lines(app)
                self.assertEqual(len(lines), 1, app.stderr)
                self.assertIn(self.homes.data_file, lines[0])
                self.assertRegex(lines[0], r": cannot create its folder: \S", "the reason is given")
                self.assertTrue(os.path.isfile(blocker), "nothing was written")

                os.remove(blocker)  # space is back
                if how == "close":
                    status = app.close()
                else:
                    app.process.send_signal(signal.SIGTERM)
                    status = app.process.wait(timeout=15)
                self.assertEqual(status, 0, app.stderr)
                state = read_state(self.homes.data_file)
                self.assertIsNotNone(state, app.stderr)
                self.assertEqual([t["description"] for t in state["tasks"]], ["Written while full", "Also while full"])
                self.assertEqual(state["input_value"], "draft")
                self.assertEqual(len(self.save_lines(app)), 1, app.stderr)
                self.runs.remove(app)
                os.remove(self.homes.data_file)
                os.rmdir(os.path.dirname(self.homes.data_file))

    def test_a_retry_that_fails_again_says_the_changes_are_lost(self):
        self.block_data_folder()
        app = self.start_to_main_page()
        app.add_task("Never written")
        wait_for(lambda: self.save_lines(app), what="the failed-save line")
        self.assertEqual(app.close(), 0, app.stderr)
        lines = self.save_lines(app)
        self.assertEqual(len(lines), 2, app.stderr)
        self.assertIn("before closing", lines[1])
        self.assertIn("lost", lines[1])

    def test_one_program_per_data_file(self):
        first = self.start_to_main_page()
        first.add_task("First's task")

        second = self.start()
        self.assertEqual(second.process.wait(timeout=20), 1, second.stderr)
        lines = second.stderr.splitlines()
        self.assertEqual(len(lines), 1, second.stderr)
        self.assertIn(self.homes.data_file, lines[0])
        self.assertIn("in use", lines[0])
        self.assertIsNone(second.window_id())

        # The first one works on, and nothing of it was overwritten.
        first.add_task("First's second task")
        wait_for(lambda: app_tasks(self.homes.data_file) == ["First's task", "First's second task"],
                 what="the first program's tasks on disk")

        # A killed program leaves no lock behind.
        first.process.kill()
        first.process.wait()
        third = self.start_to_main_page()
        third.wait_rows(["1.First's task", "2.First's second task"])
        self.assertEqual(third.close(), 0, third.stderr)

    def test_control_characters_reach_standard_error_escaped(self):
        odd_home = os.path.join(self.homes.root, "line\nbreak\x1b[31m")
        config_home = os.path.join(odd_home, ".config")
        config_file = os.path.join(config_home, "nelvi", "config.toml")
        os.makedirs(os.path.dirname(config_file))
        with open(config_file, "w") as f:
            f.write('"cycle_time" = 5\n"cycle_time" = 5\n')
        app = self.start_to_main_page(extra_env={"HOME": odd_home, "XDG_CONFIG_HOME": config_home})
        self.assertEqual(app.close(), 0, app.stderr)
        with open(app.stderr_path, "rb") as f:
            raw = f.read()
        self.assertNotIn(b"\x1b", raw)
        lines = raw.decode().splitlines()
        naming = [line for line in lines if "config.toml" in line]
        self.assertEqual(len(naming), 1, raw)
        self.assertIn("line\\nbreak\\x1b[31m", naming[0])
        self.assertIn("'\"cycle_time\"'", naming[0])


def app_tasks(path):
    state = read_state(path)
    return [t["description"] for t in state["tasks"]] if state else None


if __name__ == "__main__":
    unittest.main()
