#!/usr/bin/env bash
# Start-up time and memory of nelvi beside an empty Qt window, in one run:
#   bench/startup.sh <build-dir>
# "Mapped" is the window visible to the X server; "main page" is the first
# moment the accessibility tree shows the new-task input and no loading
# screen. Both programs run with accessibility on, so both pay for it.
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

x = XServer()
results = {}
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
PY
