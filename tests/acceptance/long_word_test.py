"""A task whose description is one word a mebibyte long: the window shows
it about as soon as a description of words as long, answers keys at once,
draws the row's text wrapped all down the list, edits the whole text and
closes when asked. The precise figures are bench/long_word.sh's."""

import datetime
import os
import time
import unittest

from PIL import Image

from journey import Journey
from nelvi_app import LOCAL, format_timestamp, read_state, stored_tasks, write_state
from xsession import wait_for

SIZE = 1 << 20
# Generous bounds, for a loaded machine; the program needs a fraction.
KEY_BOUND = 3.0
CLOSE_BOUND = 10.0


def long_text(worded):
    unit = "abcdefghi " if worded else "abcdefghij"
    return (unit * (SIZE // len(unit) + 1))[:SIZE]


class LongWord(Journey):
    def start_with(self, description):
        write_state(self.homes.data_file, {
            "selected_theme": "Light", "timestamp": format_timestamp(datetime.datetime.now(LOCAL)),
            "input_value": "", "filter": "All", "tasks": stored_tasks([description])})
        return self.start()

    def until_main_page(self, app, timeout):
        """Seconds from the start until the new-task input shows (the loading
        screen has none), found without asking for the row's long name."""
        wait_for(lambda: app.first_by_description("text", "新任务..."), timeout=timeout,
                 interval=0.01, what="the main page")
        return time.monotonic() - app.started

    def key_lands(self, app, field, key, expected):
        """Seconds from a key press until the field holds `expected`."""
        start = time.monotonic()
        app.key(key)
        wait_for(lambda: field.queryText().getText(0, -1) == expected, timeout=30, interval=0.01,
                 what=f"{key} in the field")
        return time.monotonic() - start

    def assert_row_drawn_to_the_bottom(self, app, name):
        """The row's text fills the list down to the window's bottom margin:
        no band taller than two lines without ink."""
        path = os.path.join(self.homes.root, f"{name}.png")
        self.x.screenshot(path)
        label = next(w for w in app.widgets() if w.role == "label" and w.name.startswith("1."))
        x, y, w, h = label.extents
        wx, wy, ww, wh = app.window().extents
        bottom = min(y + h, wy + wh - 50)
        self.assertGreater(bottom - y, 300, f"{name}: the row's text fills the list, from its top: {label.extents}")
        with Image.open(path) as shot:
            box = shot.convert("RGB").crop((x, y, x + w, bottom))
        background = max(box.getcolors(box.width * box.height), key=lambda c: c[0])[1]
        inked = [any(sum(abs(a - b) for a, b in zip(box.getpixel((i, j)), background)) > 120
                     for i in range(box.width)) for j in range(box.height)]
        gap = longest = 0
        for row in inked:
            gap = 0 if row else gap + 1
            longest = max(longest, gap)
        self.assertLess(longest, 48, f"{name}: a band of {longest} pixels without text")
        self.assertTrue(any(inked[-30:]), f"{name}: text down to the bottom")

    def open_and_type(self, description, name, page_timeout):
        app = self.start_with(description)
        page = self.until_main_page(app, page_timeout)
        field = app.first_by_description("text", "新任务...")
        app.click(app.new_task_input())
        key = max(self.key_lands(app, field, "k", "k"), self.key_lands(app, field, "j", "kj"))
        self.assertEqual(app.row_labels(), ["1." + description], f"{name}: the whole description, unchanged")
        self.assert_row_drawn_to_the_bottom(app, name)
        start = time.monotonic()
        self.assertEqual(app.close(timeout=CLOSE_BOUND), 0, app.stderr)
        closing = time.monotonic() - start
        state = read_state(self.homes.data_file)
        self.assertEqual([t["description"] for t in state["tasks"]], [description], f"{name}: stored as it was")
        self.assertEqual(state["input_value"], "kj")
        return page, key, closing

    def test_one_long_word_loads_like_words_and_answers_keys(self):
        words_page, words_key, _ = self.open_and_type(long_text(True), "words", 120)
        word_page, word_key, word_close = self.open_and_type(long_text(False), "one word", 2 * words_page + 30)
        print(f"\n1 MiB in words: main page {words_page:.2f} s, slowest key {words_key * 1000:.0f} ms; "
              f"in one word: main page {word_page:.2f} s, slowest key {word_key * 1000:.0f} ms, "
              f"close {word_close:.2f} s")
        self.assertLessEqual(word_page, 2 * words_page + 5, "one word loads within twice the time of words")
        self.assertLess(word_key, KEY_BOUND)
        self.assertLess(words_key, KEY_BOUND)

    def test_the_row_being_edited_holds_the_whole_description(self):
        description = long_text(True)
        app = self.start_with(description)
        self.until_main_page(app, 120)
        # The row's buttons stand at the middle of its height, far below the
        # window's bottom: pressed as a screen reader would.
        app.button("编辑").node.queryAction().doAction(0)
        field = wait_for(lambda: app.first_by_description("text", "描述你的任务..."), timeout=30,
                         what="the row's input")
        self.assertEqual(field.queryText().characterCount, SIZE, "the input holds the whole text")
        app.key("End")
        app.type("z")
        wait_for(lambda: field.queryText().characterCount == SIZE + 1, timeout=30, what="z in the input")
        app.key("Return")
        wait_for(lambda: (read_state(self.homes.data_file) or {}).get("tasks", [{}])[0].get("description")
                 == description + "z", timeout=30, what="the edited description saved whole")
        self.assertEqual(app.close(timeout=CLOSE_BOUND), 0, app.stderr)


if __name__ == "__main__":
    unittest.main()
