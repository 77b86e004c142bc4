#!/usr/bin/env bash
# One task with a very long description, in one word and in words:
#   bench/long_word.sh <build-dir>
# For each: the time from the start to the main page (the new-task input on
# the accessibility bus), the time for a key typed into the new-task input
# to land there (the first and the slowest of a few), the time from a close
# request to the end of the process, and the peak resident memory.
# Medians of NELVI_LONG_WORD_REPS runs (3); NELVI_LONG_WORD_SIZES (KiB,
# comma-separated) and NELVI_LONG_WORD_TIMEOUT (seconds for each step)
# change what is run. A run that misses a step counts as the timeout.
set -euo pipefail
build=$(cd "${1:-build-bench}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
exec dbus-run-session -- /usr/bin/python3 - "$build" "$here/../tests/support" <<'PY'
import datetime, os, statistics, sys, time, warnings
warnings.filterwarnings("ignore")
build, support = sys.argv[1], sys.argv[2]
sys.path.insert(0, support)
import pyatspi
from gi.repository import GLib
from xsession import XServer, Homes, request_close
from nelvi_app import Nelvi, LOCAL, format_timestamp, stored_tasks, write_state
import nelvi_app
nelvi_app.NELVI = os.path.join(build, "src", "nelvi")

sizes = [int(s) for s in os.environ.get("NELVI_LONG_WORD_SIZES", "32,256,1024,4096").split(",")]
timeout = float(os.environ.get("NELVI_LONG_WORD_TIMEOUT", "60"))
reps = int(os.environ.get("NELVI_LONG_WORD_REPS", "3"))
KEYS = "kkkkk"


def description(kib, worded):
    n = kib * 1024
    unit = "abcdefghi " if worded else "abcdefghij"
    return (unit * (n // len(unit) + 1))[:n]


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) // 1024
    return None


def until(predicate, limit):
    """Seconds until `predicate` holds, or None after `limit` seconds."""
    start = time.monotonic()
    while time.monotonic() - start < limit:
        try:
            if predicate():
                return time.monotonic() - start
        except GLib.GError:
            pass
        time.sleep(0.005)
    return None


def text_of(node):
    return node.queryText().getText(0, -1)


def run(x, kib, worded):
    homes = Homes()
    write_state(homes.data_file, {"selected_theme": "Light", "timestamp": format_timestamp(datetime.datetime.now(LOCAL)),
                                  "input_value": "", "filter": "All",
                                  "tasks": stored_tasks([description(kib, worded)])})
    app = Nelvi(homes, x.env())
    result = {"page": None, "first key": None, "slowest key": None, "close": None, "peak": None}
    try:
        found = []
        page = until(lambda: found.append(app.first_by_description("text", "新任务...")) or found[-1] is not None,
                     timeout)
        if page is None:
            return result
        result["page"] = time.monotonic() - app.started
        field = found[-1]
        x0, y0, w, h = (lambda e: (e.x, e.y, e.width, e.height))(field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
        app.xdotool("mousemove", str(x0 + w // 2), str(y0 + h // 2), "click", "1")
        latencies = []
        for typed in range(1, len(KEYS) + 1):
            start = time.monotonic()
            app.xdotool("key", KEYS[typed - 1])
            took = until(lambda: text_of(field) == KEYS[:typed], timeout)
            if took is None:
                break
            latencies.append(time.monotonic() - start)
        if latencies:
            result["first key"] = latencies[0]
        if len(latencies) == len(KEYS):
            result["slowest key"] = max(latencies)
        result["peak"] = peak_mib(app.process.pid)
        wid = app.window_id()
        start = time.monotonic()
        request_close(app.env["DISPLAY"], wid)
        try:
            app.process.wait(timeout=timeout)
            result["close"] = time.monotonic() - start
        except Exception:
            pass
        return result
    finally:
        peak = peak_mib(app.process.pid) if app.process.poll() is None else None
        if result["peak"] is None:
            result["peak"] = peak
        app.kill()
        homes.remove()


def median(runs, key):
    values = [r[key] for r in runs]
    if any(v is None for v in values):
        return None
    return statistics.median(values)


def ms(value):
    return f"{value * 1000:.0f}" if value is not None else f">{timeout:.0f}s"


x = XServer()
try:
    cases = [(1, False)] + [(kib, False) for kib in sizes] + [(1024, True)]
    print(f"one task with a long description, median of {reps} runs; each step given {timeout:.0f} s")
    print(f"{'description':<24}{'main page ms':>14}{'first key ms':>14}{'slowest key ms':>16}{'close ms':>10}"
          f"{'peak MiB':>10}")
    for kib, worded in cases:
        runs = [run(x, kib, worded) for _ in range(reps)]
        name = f"{kib} KiB {'in words' if worded else 'one word'}"
        peak = median(runs, "peak")
        print(f"{name:<24}{ms(median(runs, 'page')):>14}{ms(median(runs, 'first key')):>14}"
              f"{ms(median(runs, 'slowest key')):>16}{ms(median(runs, 'close')):>10}"
              f"{peak if peak is not None else '-':>10}", flush=True)
finally:
    x.close()
PY
