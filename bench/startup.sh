#!/usr/bin/env bash
# Start-up time and memory of nelvi beside an empty Qt window, in one run:
#   bench/startup.sh <build-dir>
# "Mapped" is the window visible to the X server; "main page" is the first
# moment the accessibility tree shows the new-task input and no loading
# screen. Both programs run with accessibility on, so both pay for it.
# Then the time and CPU until each process goes quiet, also beside the main
# page's texts in plain Qt (bench/plain_page_window.cpp).
set -euo pipefail
build=$(cd "${1:-build-bench}" && pwd)
reps=${NELVI_STARTUP_REPS:-7}
here=$(cd "$(dirname "$0")" && pwd)
exec dbus-run-session -- /usr/bin/python3 - "$build" "$reps" "$here/../tests/support" <<'PY'
import os, statistics, subprocess, sys, time, uuid, json, warnings, datetime
warnings.filterwarnings("ignore")
build, reps, support = sys.argv[1], int(sys.argv[2]), sys.argv[3]
sys.path.insert(0, support)
from xsession import XServer, Homes
from nelvi_app import Nelvi, new_task_fields, format_timestamp, LOCAL, write_state
import nelvi_app

def data(n):
    tasks = []
    for i in range(n):
        t = new_task_fields(f"Task {i}")
        t.update(id=str(uuid.uuid4()), days_of_week=sorted(t["days_of_week"]), days_of_month=sorted(t["days_of_month"]))
        tasks.append(t)
    return {"selected_theme": "Light", "timestamp": format_timestamp(datetime.datetime.now(LOCAL)),
            "input_value": "", "filter": "All", "tasks": tasks}

def memory(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                fields[key] = int(value.split()[0]) // 1024
    return fields

def mapped(env, pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                         capture_output=True, text=True).stdout
    return bool(out.split())

def cpu_seconds(pid):
    """CPU time of every live thread of the process."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total / 1e9

def until_quiet(program, env, silence=0.5):
    """(seconds from the start to the last CPU use before `silence` seconds
    without any, CPU seconds used by then)."""
    start = time.monotonic()
    p = subprocess.Popen(program, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    last_use, used = start, 0.0
    try:
        while time.monotonic() - last_use < silence:
            time.sleep(0.003)
            now_used = cpu_seconds(p.pid)
            if now_used - used > 0.0005:
                last_use, used = time.monotonic(), now_used
    finally:
        p.kill(); p.wait()
    return last_use - start, used

def quiet_env(homes):
    """Accessibility as on most desktops: available on the bus, not asked for."""
    env = homes.apply(x.env())
    for key in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY"):
        env.pop(key, None)
    return env

x = XServer()
results = {}
quiet = {"minimal window": [], "plain main page": [], "nelvi, 0 tasks": []}
try:
    # The empty window: time to mapped.
    times, mem = [], None
    for _ in range(reps):
        homes = Homes()
        env = homes.apply(x.env()); env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        start = time.monotonic()
        p = subprocess.Popen([os.path.join(build, "bench", "minimal_window")], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        while not mapped(env, p.pid):
            time.sleep(0.002)
        times.append(time.monotonic() - start)
        time.sleep(0.3); mem = memory(p.pid)
        p.kill(); p.wait(); homes.remove()
    results["minimal window"] = (statistics.median(times), None, mem)

    # Until the process goes quiet: both programs take turns, so a busy
    # moment hits them alike.
    for _ in range(reps):
        for name, program in (("minimal window", os.path.join(build, "bench", "minimal_window")),
                              ("plain main page", os.path.join(build, "bench", "plain_page_window")),
                              ("nelvi, 0 tasks", os.path.join(build, "src", "nelvi"))):
            homes = Homes()
            quiet[name].append(until_quiet([program], quiet_env(homes)))
            homes.remove()

    nelvi_app.NELVI = os.path.join(build, "src", "nelvi")
    for n in (0, 1000, 10000):
        map_times, page_times, mem = [], [], None
        for _ in range(reps):
            homes = Homes()
            if n:
                write_state(homes.data_file, data(n))
            app = Nelvi(homes, x.env())
            while not mapped(app.env, app.process.pid):
                time.sleep(0.002)
            map_times.append(time.monotonic() - app.started)
            app.wait_main_page(timeout=30)
            page_times.append(time.monotonic() - app.started)
            time.sleep(0.3); mem = memory(app.process.pid)
            app.kill(); homes.remove()
        results[f"nelvi, {n} tasks"] = (statistics.median(map_times), statistics.median(page_times), mem)
finally:
    x.close()

base = results["minimal window"][0]
print(f"start-up, median of {reps} runs (ratios to the minimal window's time to mapped)")
print(f"{'program':<20}{'mapped ms':>10}{'ratio':>7}{'main page ms':>14}{'ratio':>7}{'VmRSS MiB':>11}{'VmHWM MiB':>11}")
for name, (m, page, mem) in results.items():
    page_text = f"{page * 1000:14.0f}{page / base:7.2f}" if page is not None else f"{'-':>14}{'-':>7}"
    print(f"{name:<20}{m * 1000:10.0f}{m / base:7.2f}{page_text}{mem['VmRSS']:11d}{mem['VmHWM']:11d}")

print()
print(f"until the process goes quiet (no CPU use for 0.5 s), median of {reps} runs, accessibility not asked for")
print(f"{'program':<20}{'quiet at ms':>12}{'ratio':>7}{'CPU ms':>8}{'ratio':>7}")
base_at = statistics.median(r[0] for r in quiet["minimal window"])
base_cpu = statistics.median(r[1] for r in quiet["minimal window"])
for name, runs in quiet.items():
    at = statistics.median(r[0] for r in runs)
    cpu = statistics.median(r[1] for r in runs)
    print(f"{name:<20}{at * 1000:12.0f}{at / base_at:7.2f}{cpu * 1000:8.0f}{cpu / base_cpu:7.2f}")
PY
