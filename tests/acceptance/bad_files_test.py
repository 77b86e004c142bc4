"""Files the program cannot use: a data file it cannot read is kept aside
byte for byte, and a bad configuration is reported on standard error."""

import glob
import os
import re
import unittest

from journey import Journey
from nelvi_app import Nelvi, new_task_fields, wait_for_state
from xsession import Homes

BROKEN_DATA = [
    ("malformed JSON", b'{\n  "selected_theme": "Light",\n  "tasks": [ {"id": '),
    ("not UTF-8", b'{"selected_theme": "\xff\xfe"}'),
    ("empty", b""),
]

BAD_CONFIG = [
    ("not TOML", "focus_time_as_secs = = 3\n"),
    ("a number as text", 'focus_time_as_secs = "soon"\n'),
]


class BadFiles(Journey):
    def test_an_unreadable_data_file_is_set_aside_at_the_first_save(self):
        for what, content in BROKEN_DATA:
            with self.subTest(what):
                homes = Homes()
                try:
                    os.makedirs(os.path.dirname(homes.data_file))
                    with open(homes.data_file, "wb") as f:
                        f.write(content)
                    app = Nelvi(homes, self.x.env())
                    self.runs.append(app)
                    app.wait_main_page()
                    self.assertEqual(app.counter(), " ")
                    self.assertIn("您还没有创建任务...", app.labels())
                    with open(homes.data_file, "rb") as f:
                        self.assertEqual(f.read(), content, "the load leaves the file alone")

                    app.add_task("After")
                    wait_for_state(homes.data_file, {"selected_theme": "Light", "input_value": "", "filter": "All",
                                                     "tasks": [new_task_fields("After")]}, self.since)
                    aside = glob.glob(homes.data_file + ".broken-*")
                    self.assertEqual(len(aside), 1, os.listdir(os.path.dirname(homes.data_file)))
                    self.assertRegex(os.path.basename(aside[0]), r"^nelvi\.json\.broken-\d{8}T\d{6}$")
                    with open(aside[0], "rb") as f:
                        self.assertEqual(f.read(), content)
                    self.assertEqual(app.close(), 0, app.stderr)
                finally:
                    homes.remove()

    def test_a_bad_configuration_is_reported_and_the_program_runs(self):
        for what, content in BAD_CONFIG:
            with self.subTest(what):
                homes = Homes()
                try:
                    os.makedirs(os.path.dirname(homes.config_file))
                    with open(homes.config_file, "w") as f:
                        f.write(content)
                    app = Nelvi(homes, self.x.env())
                    self.runs.append(app)
                    app.wait_main_page()
                    app.add_task("Still works")
                    self.assertEqual(app.close(), 0, app.stderr)
                    naming = [line for line in app.stderr.splitlines() if homes.config_file in line]
                    self.assertEqual(len(naming), 1, app.stderr)
                    self.assertTrue(re.search(r"config", naming[0]), naming[0])
                finally:
                    homes.remove()


if __name__ == "__main__":
    unittest.main()
