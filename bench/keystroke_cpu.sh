#!/usr/bin/env bash
# CPU time of the whole process (every thread, the saves included) per
# character typed into the new-task input, beside a bare Qt window with one
# line edit and 40 labels typed into the same way, in one run:
#   bench/keystroke_cpu.sh <build-dir>
# 40 characters, 60 ms apart, through xdotool under Xvfb; the figure is the
# median over NELVI_KEYSTROKE_REPS fresh starts of each program.
set -euo pipefail
build=$(cd "${1:-build-bench}" && pwd)
reps=${NELVI_KEYSTROKE_REPS:-5}
here=$(cd "$(dirname "$0")" && pwd)
exec /usr/bin/python3 - "$build" "$reps" "$here/../tests/support" <<'PY'
import datetime, os, statistics, subprocess, sys, time, uuid
build, reps, support = sys.argv[1], int(sys.argv[2]), sys.argv[3]
sys.path.insert(0, support)
from xsession import XServer, Homes
from nelvi_app import new_task_fields, format_timestamp, LOCAL, write_state, read_state

TYPED = "thequickbrownfoxjumpsoverthelazydogagain"  # 40 characters
assert len(TYPED) == 40
SIZES = (100, 1000, 10000)

def data(n):
    tasks = []
    for i in range(n):
        t = new_task_fields(f"task number {i} with a few words", completed=i % 3 == 0)
        t.update(id=str(uuid.uuid4()), days_of_week=sorted(t["days_of_week"]), days_of_month=sorted(t["days_of_month"]))
        tasks.append(t)
    return {"selected_theme": "Light", "timestamp": format_timestamp(datetime.datetime.now(LOCAL)),
            "input_value": "", "filter": "All", "tasks": tasks}

def cpu_ns(pid):
    """(nanoseconds run by the live threads, their ids, utime+stime of the process in ns)."""
    total, tids, main = 0, set(), 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                spent = int(f.read().split()[0])
            total += spent
            tids.add(tid)
            if tid == str(pid):
                main = spent
        except OSError:
            pass
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    return total, tids, ticks * 1_000_000_000 // os.sysconf("SC_CLK_TCK"), main

def wait_quiet(pid, quiet_ns=1_000_000, period=0.4, timeout=60):
    deadline = time.monotonic() + timeout
    last = cpu_ns(pid)[0]
    while time.monotonic() < deadline:
        time.sleep(period)
        now = cpu_ns(pid)[0]
        if now - last < quiet_ns:
            return
        last = now
    raise RuntimeError("the program did not go quiet")

def mapped(env, pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                         capture_output=True, text=True).stdout
    return bool(out.split())

def one_run(x, n):
    homes = Homes()
    env = homes.apply(x.env())
    for key in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "DBUS_SESSION_BUS_ADDRESS", "QT_ACCESSIBILITY"):
        env.pop(key, None)
    if n is None:
        program = [os.path.join(build, "bench", "typing_window")]
    else:
        write_state(homes.data_file, data(n))
        program = [os.path.join(build, "src", "nelvi")]
    out_path = os.path.join(homes.root, "stdout.txt")
    with open(out_path, "w") as out:
        p = subprocess.Popen(program, env=env, cwd=homes.root, stdin=subprocess.DEVNULL,
                             stdout=out, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 60
        while not mapped(env, p.pid):
            if p.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{program[0]} did not show its window")
            time.sleep(0.01)
        time.sleep(0.5)
        wait_quiet(p.pid)
        before = cpu_ns(p.pid)
        subprocess.run(["xdotool", "type", "--delay", "60", TYPED], env=env, check=True)
        wait_quiet(p.pid)
        if n is not None:  # the last save may still be on its way
            saved = lambda: (read_state(homes.data_file) or {}).get("input_value")
            deadline = time.monotonic() + 10
            while saved() != TYPED and time.monotonic() < deadline:
                time.sleep(0.05)
            wait_quiet(p.pid)
        after = cpu_ns(p.pid)
        if before[1] <= after[1]:
            spent = after[0] - before[0]
        else:  # a thread ended in between: fall back on the coarser process total
            spent = after[2] - before[2]
        if n is None:
            with open(out_path) as f:
                if f.read().strip() != TYPED:
                    raise RuntimeError("the keys did not reach the bare window's line edit")
        else:
            state = read_state(homes.data_file)
            if not state or state.get("input_value") != TYPED:
                raise RuntimeError(f"the keys did not reach the new-task input: {state and state.get('input_value')!r}")
        return spent / len(TYPED) / 1e6, (after[3] - before[3]) / len(TYPED) / 1e6
    finally:
        p.kill()
        p.wait()
        homes.remove()

x = XServer()
try:
    figures = {None: []}
    figures.update({n: [] for n in SIZES})
    for _ in range(reps):  # the programs take turns, so a busy moment hits them all
        for n in figures:
            figures[n].append(one_run(x, n))
finally:
    x.close()

base = statistics.median(r[0] for r in figures[None])
print(f"CPU per character typed, median of {reps} runs (all threads; ratio to the bare window;")
print("main: the GUI thread alone, the rest being mostly the saves)")
print(f"{'program':<22}{'ms/char':>9}{'ratio':>7}{'main':>7}   runs")
for n, runs in figures.items():
    name = "bare Qt window" if n is None else f"nelvi, {n} tasks"
    med = statistics.median(r[0] for r in runs)
    main = statistics.median(r[1] for r in runs)
    print(f"{name:<22}{med:9.2f}{med / base:7.2f}{main:7.2f}   " + " ".join(f"{r[0]:.2f}" for r in runs))
PY
