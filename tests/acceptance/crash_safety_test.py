"""SIGKILL at random moments while changes pour in: the data file is always
absent (before the first save) or one complete document, and temporary
files do not pile up.

The journey runs a fixed number of rounds however slow the machine is. Its
random kill moments come from a seed printed at the start; set
NELVI_CRASH_SEED to that number to run the same moments again."""

import glob
import os
import random
import signal
import subprocess
import sys
import time
import unittest

from journey import Journey
from nelvi_app import STATE_KEYS, Nelvi, read_state
from xsession import wait_for

ROUNDS = int(os.environ.get("NELVI_CRASH_ROUNDS", 50))


def crash_seed():
    given = os.environ.get("NELVI_CRASH_SEED")
    return int(given) if given else random.SystemRandom().randrange(2**32)


class CrashSafety(Journey):
    def check_file(self, round_, seen_file, previous_count):
        path = self.homes.data_file
        if not os.path.exists(path):
            self.assertFalse(seen_file, f"round {round_}: the data file vanished")
            return False, previous_count
        with open(path, "rb") as f:
            raw = f.read()
        state = read_state(path)
        self.assertIsNotNone(state, f"round {round_}: not one complete document: {raw[-80:]!r}")
        self.assertEqual(list(state), STATE_KEYS, f"round {round_}")
        count = len(state["tasks"])
        self.assertGreaterEqual(count, previous_count, f"round {round_}: tasks were lost")
        temps = glob.glob(os.path.join(os.path.dirname(path), ".nelvi.json.tmp-*"))
        self.assertLessEqual(len(temps), 1, f"round {round_}: temporary files pile up: {temps}")
        return True, count

    def test_kill_at_random_moments(self):
        seed = crash_seed()
        print(f"crash safety: NELVI_CRASH_SEED={seed}", file=sys.stderr, flush=True)
        self.addCleanup(lambda: print(f"crash safety: replay with NELVI_CRASH_SEED={seed}", file=sys.stderr))
        rng = random.Random(seed)
        seen_file, count = False, 0
        for round_ in range(ROUNDS):
            app = Nelvi(self.homes, self.x.env())
            self.runs.append(app)
            # Keys typed while the list loads are dropped by design: type
            # once the main page shows, so that each round has changes to save.
            try:
                wait_for(lambda: app.process.poll() is not None or app.main_page_shown(), timeout=60,
                         what="the main page")
            except AssertionError:
                raise AssertionError(f"round {round_}: no main page: {app.stderr}") from None
            self.assertIsNone(app.process.poll(), f"round {round_}: the program ended at start-up: {app.stderr}")
            typist = subprocess.Popen(
                ["sh", "-c", f"for i in $(seq 40); do xdotool type --delay 8 r{round_}t$i; xdotool key Return; done"],
                env=app.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
            time.sleep(rng.uniform(0.2, 1.6))  # the random moment of the kill
            app.process.kill()
            app.process.wait()
            os.killpg(typist.pid, signal.SIGKILL)
            typist.wait()
            # Keys the typist sent before it died may still wait in the X
            # server; a round trip lets them land nowhere rather than in the
            # next program (which would then hold a task the file lacks).
            self.x.run("xdotool", "getmouselocation")
            self.runs.remove(app)
            seen_file, count = self.check_file(round_, seen_file, count)
            if os.environ.get("NELVI_CRASH_VERBOSE"):
                print(f"round {round_}: {count} tasks", read_state(self.homes.data_file), flush=True)
        self.assertTrue(seen_file and count > 0, "no round got as far as a save")

        # What the last kill left reads back in the program.
        # A walk of the whole list takes seconds on a loaded machine.
        app = self.start()
        app.wait_main_page(timeout=120)
        seen = []
        try:
            wait_for(lambda: seen.append(app.counter()) or seen[-1] == f"有{count}项待办任务", timeout=120)
        except AssertionError:
            raise AssertionError(f"the counter reads {seen[-1:]}, expected the {count} saved tasks") from None


if __name__ == "__main__":
    unittest.main()
