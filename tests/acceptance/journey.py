"""What every journey shares: a private X server, fresh homes, and the
program started and stopped inside them."""

import datetime
import os
import sys
import unittest
import warnings

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from nelvi_app import TYPED_CHARACTERS, Nelvi  # noqa: E402
from xsession import Homes, XServer  # noqa: E402


# pyatspi's own calls into libatspi are flagged deprecated; not ours to fix.
warnings.filterwarnings("ignore", category=DeprecationWarning)


class Journey(unittest.TestCase):
    # The characters the journey types that need keys of their own; the X
    # server has only a few spare keys.
    typed_characters = TYPED_CHARACTERS

    def setUp(self):
        self.x = XServer()
        self.x.bind_characters(self.typed_characters)
        self.homes = Homes()
        self.runs = []
        self.since = datetime.datetime.now(datetime.timezone.utc)

    def tearDown(self):
        for run in self.runs:
            run.kill()
        self.x.close()
        self.homes.remove()

    def start(self, **kwargs):
        run = Nelvi(self.homes, self.x.env(), **kwargs)
        self.runs.append(run)
        return run

    def start_to_main_page(self, **kwargs):
        run = self.start(**kwargs)
        run.wait_main_page()
        return run

    def background(self, app, name):
        """The colour of an empty spot low in the window, where only the
        window's background shows on every page."""
        path = os.path.join(self.homes.root, f"{name}.png")
        self.x.screenshot(path)
        x, y, width, height = app.window().extents
        with Image.open(path) as image:
            return image.convert("RGB").getpixel((x + width // 2, y + height - 40))

    def restart(self, run):
        self.assertEqual(run.close(), 0, run.stderr)
        return self.start_to_main_page()
