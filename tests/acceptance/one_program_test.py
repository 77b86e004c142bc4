"""One program per data file, however the file is reached: a second start
on it is refused (status 1, one line) whether or not XDG_RUNTIME_DIR is
set, through a bind mount of the data folder, through a hard link in
another folder, and before the data folder exists at all."""

import os
import subprocess
import unittest

from journey import Journey
from mounts import bind_mount, private_mounts
from nelvi_app import Nelvi, read_state
from xsession import Homes, wait_for

NO_RUNTIME_DIR = {"XDG_RUNTIME_DIR": None}


class OneProgram(Journey):
    def other_homes(self):
        homes = Homes()
        self.addCleanup(homes.remove)
        return homes

    def start_in(self, homes, extra_env=None):
        run = Nelvi(homes, self.x.env(), extra_env=extra_env)
        self.runs.append(run)
        return run

    def expect_refused(self, run, data_file):
        try:
            status = run.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.fail(f"a second program runs on {data_file}")
        self.assertEqual(status, 1, run.stderr)
        lines = run.stderr.splitlines()
        self.assertEqual(len(lines), 1, run.stderr)
        self.assertIn(data_file, lines[0])
        self.assertIn("in use", lines[0])

    def expect_runs(self, run):
        run.wait_main_page(timeout=30)
        self.assertEqual(run.close(), 0, run.stderr)

    def descriptions(self):
        state = read_state(self.homes.data_file)
        return [t["description"] for t in state["tasks"]] if state else None

    def test_a_second_program_is_refused_however_it_reaches_the_file(self):
        first = self.start_to_main_page()
        first.add_task("First's task")
        wait_for(lambda: self.descriptions() == ["First's task"], what="the first save")

        with self.subTest("without XDG_RUNTIME_DIR"):
            self.expect_refused(self.start_in(self.homes, NO_RUNTIME_DIR), self.homes.data_file)

        with self.subTest("through a hard link in another folder"):
            linked = self.other_homes()
            os.makedirs(os.path.dirname(linked.data_file))
            os.link(self.homes.data_file, linked.data_file)
            self.expect_refused(self.start_in(linked), linked.data_file)
            self.expect_refused(self.start_in(linked, NO_RUNTIME_DIR), linked.data_file)

        with self.subTest("through a bind mount of the data folder"):
            reason = private_mounts()
            if reason:
                self.skipTest(f"no bind mounts here: {reason}")
            mounted = self.other_homes()
            bind_mount(os.path.dirname(self.homes.data_file), os.path.dirname(mounted.data_file))
            self.expect_refused(self.start_in(mounted), mounted.data_file)
            self.expect_refused(self.start_in(mounted, NO_RUNTIME_DIR), mounted.data_file)

        with self.subTest("another data file runs beside it"):
            self.expect_runs(self.start_in(self.other_homes()))

        first.add_task("First's second task")
        wait_for(lambda: self.descriptions() == ["First's task", "First's second task"],
                 what="the first program's tasks, and no other's")
        self.assertEqual(first.close(), 0, first.stderr)

    def test_before_the_data_folder_exists(self):
        data_folder = os.path.dirname(self.homes.data_file)
        first = self.start_to_main_page()
        self.assertFalse(os.path.exists(self.homes.data_home), "starting creates no folder")
        self.expect_refused(self.start_in(self.homes), self.homes.data_file)
        self.expect_refused(self.start_in(self.homes, NO_RUNTIME_DIR), self.homes.data_file)
        self.expect_runs(self.start_in(self.other_homes()))
        self.assertFalse(os.path.exists(self.homes.data_home), "a refused start creates no folder either")

        # The first save makes the folder; the claim moves to it.
        first.add_task("Made the folder")
        wait_for(lambda: self.descriptions() == ["Made the folder"], what="the first save")
        self.assertTrue(os.path.isdir(data_folder))
        self.expect_refused(self.start_in(self.homes), self.homes.data_file)
        self.expect_refused(self.start_in(self.homes, NO_RUNTIME_DIR), self.homes.data_file)
        self.assertEqual(first.close(), 0, first.stderr)
        self.assertEqual(self.descriptions(), ["Made the folder"])


if __name__ == "__main__":
    unittest.main()
