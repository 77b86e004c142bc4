"""SIGKILL at random moments while changes pour in: the data file is always
absent (before the first save) or one complete document, and temporary
files do not pile up."""

import glob
import os
import random
import signal
import subprocess
import time
import unittest

from journey import Journey
from nelvi_app import STATE_KEYS, Nelvi, read_state
from xsession import wait_for

ROUNDS = int(os.environ.get("NELVI_CRASH_ROUNDS", 50))
TIME_BOUND = 90  # seconds for all rounds together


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
        rng = random.Random(int(os.environ.get("NELVI_CRASH_SEED", time.time())))
        deadline = time.monotonic() + TIME_BOUND
        seen_file, count, rounds = False, 0, 0
        while rounds < ROUNDS and time.monotonic() < deadline:
            app = Nelvi(self.homes, self.x.env(), accessible=False)
            self.runs.append(app)
            wait_for(lambda: app.window_id() or app.process.poll() is not None, timeout=30, what="the window")
            self.assertIsNone(app.process.poll(), f"round {rounds}: the program ended at start-up: {app.stderr}")
            time.sleep(0.4)  # past the load: keys typed while loading are dropped by design
            typist = subprocess.Popen(
                ["sh", "-c", f"for i in $(seq 40); do xdotool type --delay 8 r{rounds}t$i; xdotool key Return; done"],
                env=app.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
            time.sleep(rng.uniform(0.2, 1.6))
            app.process.kill()
            app.process.wait()
            os.killpg(typist.pid, signal.SIGKILL)
            typist.wait()
            self.runs.remove(app)
            seen_file, count = self.check_file(rounds, seen_file, count)
            rounds += 1
            if os.environ.get("NELVI_CRASH_VERBOSE"):
                print(f"round {rounds}: {count} tasks", read_state(self.homes.data_file), flush=True)
        self.assertGreaterEqual(rounds, ROUNDS, "too few rounds in the time bound")
        self.assertTrue(seen_file and count > 0, "no round got as far as a save")

        # What the last kill left reads back in the program.
        app = self.start_to_main_page()
        wait_for(lambda: app.counter() == f"有{count}项待办任务", what=f"the {count} saved tasks")


if __name__ == "__main__":
    unittest.main()
