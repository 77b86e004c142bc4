"""A full disk never costs the saved list: a data file written in place
(here one with a second hard link) keeps its text byte for byte when the new
text has no room, and a temporary file left by a killed writer is cleared
before a save needs its room. The disks are small tmpfs mounts in the
journey's own mount namespace."""

import glob
import os
import unittest

from journey import Journey
from mounts import fill_disk, free_bytes, mount_tmpfs, private_mounts
from nelvi_app import read_state, stored_tasks, write_state
from xsession import wait_for

KIB = 1024
PAGE = 4096


def state_with(count, first="Saved task 0"):
    names = [first] + [f"Saved task {i}" for i in range(1, count)]
    return {"selected_theme": "Light", "timestamp": "+002025-03-01T08:30:05.000000000+08:00", "input_value": "",
            "filter": "All", "tasks": stored_tasks(names)}


def write_page_sized_state(path, count):
    """A data file that ends exactly at the end of a memory page, so that
    any longer text needs a page more than the file holds now."""
    write_state(path, state_with(count))
    short = -os.path.getsize(path) % PAGE
    write_state(path, state_with(count, "Saved task 0" + "." * short))
    assert os.path.getsize(path) % PAGE == 0


class FullDisk(Journey):
    def setUp(self):
        reason = private_mounts()
        if reason:
            self.skipTest(f"no small disks here: {reason}")
        super().setUp()

    def data_folder(self):
        return os.path.dirname(self.homes.data_file)

    def read(self, path):
        with open(path, "rb") as f:
            return f.read()

    def save_lines(self, app):
        return [line for line in app.stderr.splitlines() if line.startswith("nelvi: could not save")]

    def add_to_long_list(self, app, description, count):
        """Adds a task below `count` others; the new row is out of sight,
        so the counter tells that it is there."""
        app.click(app.new_task_input())
        app.type(description)
        wait_for(lambda: app.new_task_input().text == description, what=f"{description!r} in the input")
        app.key("Return")
        wait_for(lambda: app.counter() == f"有{count + 1}项待办任务", what=f"the counter after {description!r}")

    def descriptions(self, path):
        state = read_state(path)
        return [t["description"] for t in state["tasks"]] if state else None

    def test_a_linked_file_on_a_full_disk_keeps_its_text(self):
        mount_tmpfs(self.homes.data_home, 300 * KIB)
        write_page_sized_state(self.homes.data_file, 200)
        backup = os.path.join(self.data_folder(), "backup.json")
        os.link(self.homes.data_file, backup)
        before = self.read(self.homes.data_file)
        filler = fill_disk(self.homes.data_home)

        app = self.start()
        app.wait_main_page(timeout=60)
        self.assertEqual(app.counter(), "有200项待办任务")
        self.add_to_long_list(app, "No room for me", 200)
        self.assertEqual(app.close(), 0, app.stderr)
        lines = self.save_lines(app)
        self.assertTrue(lines and "No space left on device" in lines[0], app.stderr)
        self.assertIn("lost", lines[-1])
        for name in (self.homes.data_file, backup):
            self.assertEqual(self.read(name), before, f"{name} holds its old text byte for byte")
        self.assertEqual(os.stat(self.homes.data_file).st_nlink, 2)
        self.assertEqual(sorted(os.listdir(self.data_folder())), ["backup.json", "nelvi.json"])
        runtime = os.environ["XDG_RUNTIME_DIR"]
        self.assertEqual([n for n in os.listdir(runtime) if "last-good" in n or n.startswith(".nelvi")], [],
                         "no copy left in the runtime folder")

        # Room again: the next run saves, and both names take the new text.
        os.remove(filler)
        app = self.start()
        app.wait_main_page(timeout=60)
        self.assertEqual(app.counter(), "有200项待办任务")
        self.add_to_long_list(app, "Room for me", 200)
        self.assertEqual(app.close(), 0, app.stderr)
        self.assertEqual(self.save_lines(app), [])
        names = self.descriptions(self.homes.data_file)
        self.assertEqual(names[-1], "Room for me")
        self.assertEqual(len(names), 201)
        self.assertTrue(os.path.samefile(self.homes.data_file, backup))
        self.assertEqual(sorted(os.listdir(self.data_folder())), ["backup.json", "nelvi.json"])

    def test_a_leftover_temporary_file_does_not_block_the_save(self):
        mount_tmpfs(self.homes.data_home, 400 * KIB)
        write_state(self.homes.data_file, state_with(200))
        size = os.path.getsize(self.homes.data_file)
        # What a writer killed in mid-save leaves: a file of the temporary
        # name that no live writer holds.
        leftover = os.path.join(self.data_folder(), ".nelvi.json.tmp-K1lled")
        with open(leftover, "wb") as f:
            f.write(b"x" * size)
        filler = fill_disk(self.homes.data_home)
        # Less room than one more copy of the file takes, more than enough
        # once the leftover is gone.
        with open(filler, "r+b") as f:
            f.truncate(os.path.getsize(filler) - size // 2)
        self.assertLess(free_bytes(self.homes.data_home), size)

        app = self.start()
        app.wait_main_page(timeout=60)
        self.add_to_long_list(app, "Saved in the room the leftover held", 200)
        self.assertEqual(app.close(), 0, app.stderr)
        self.assertEqual(self.save_lines(app), [])
        self.assertEqual(self.descriptions(self.homes.data_file)[-1], "Saved in the room the leftover held")
        self.assertEqual(glob.glob(os.path.join(self.data_folder(), ".nelvi.json.tmp-*")), [])


if __name__ == "__main__":
    unittest.main()
