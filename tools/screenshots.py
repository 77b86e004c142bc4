"""Takes screenshots of the real window under Xvfb: the main page in each
theme with a few tasks (one completed, one being edited) and the other
pages. Run from the repository's folder after a build:

    dbus-run-session -- /usr/bin/python3 tools/screenshots.py build/src/nelvi /tmp/shots [WIDTHxHEIGHT]

With a size, the window is resized to it before the first click and the
file names end in it (main-Light-1200x800.png).
"""

import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "support"))
from xsession import Homes, XServer, request_close, wait_for  # noqa: E402

import pyatspi  # noqa: E402

THEMES = ["Light", "Dark", "CatppuccinMocha", "Ferra"]


def task(n, description, completed=False):
    return {"id": f"00000000-0000-4000-8000-{n:012d}", "description": description, "completed": completed,
            "is_repeat": True, "repeat_type": "week", "remind_time": "00:00:00.0", "limited_time": "00:00:00.0",
            "exec_day": 1, "days_of_week": [0, 1, 2, 3, 4, 5, 6], "days_of_month": [], "day_of_year": 1}


def data_file(theme):
    return {"selected_theme": theme, "timestamp": time.strftime("+00%Y-%m-%dT%H:%M:%S.000000000+08:00"),
            "input_value": "", "filter": "All",
            "tasks": [task(1, "Buy milk"), task(2, "写周报", True), task(3, "Call the plumber about the kitchen sink, "
                                                                       "which has been dripping since Monday"),
                      task(4, "Water the plants")]}


def find(acc, pred):
    if acc is None:
        return None
    if pred(acc):
        return acc
    for i in range(acc.childCount):
        found = find(acc.getChildAtIndex(i), pred)
        if found:
            return found
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "nelvi":
            return app
    return None


def click(x, name):
    app = wait_for(application, what="the application on the accessibility bus")
    widget = wait_for(lambda: find(app, lambda a: a.name == name), what=name)
    box = widget.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x.run("xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")
    time.sleep(0.4)


def shoot(binary, out_dir, theme, steps, name, size=None):
    homes = Homes()
    os.makedirs(os.path.dirname(homes.data_file))
    with open(homes.data_file, "w") as f:
        json.dump(data_file(theme), f)
    with XServer() as x:
        env = homes.apply(x.env())
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        # The accessibility bus must be up before the program starts, or the
        # program does not register on it.
        pyatspi.Registry.getDesktop(0)
        app = subprocess.Popen([binary], env=env, cwd=os.getcwd())
        try:
            wid = wait_for(lambda: x.run("xdotool", "search", "--onlyvisible", "--class", "nelvi",
                                         check=False).stdout.split(), what="window")[0]
            time.sleep(1.0)
            if size:
                # At the screen's corner, so a wide window stays on screen.
                x.run("xdotool", "windowmove", wid, "0", "0")
                x.run("xdotool", "windowsize", wid, *size.split("x"))
                time.sleep(0.8)
                name = f"{name}-{size}"
            for step in steps:
                click(x, step)
            time.sleep(0.5)
            x.run("import", "-window", wid, os.path.join(out_dir, f"{name}.png"))
            request_close(x.display, int(wid))
            app.wait(timeout=15)
        finally:
            if app.poll() is None:
                app.kill()
    homes.remove()


def main():
    binary, out_dir = sys.argv[1], sys.argv[2]
    size = sys.argv[3] if len(sys.argv) > 3 else None
    os.makedirs(out_dir, exist_ok=True)
    for theme in THEMES:
        shoot(binary, out_dir, theme, ["编辑"], f"main-{theme}", size)
    shoot(binary, out_dir, "Light", ["主题"], "theme-page", size)
    shoot(binary, out_dir, "Dark", ["捐赠"], "donation-page", size)
    shoot(binary, out_dir, "Light", ["定制任务"], "editor-weekly", size)
    shoot(binary, out_dir, "Light", ["定制任务", "每月"], "editor-monthly", size)
    shoot(binary, out_dir, "Light", ["定制任务", "每年"], "editor-yearly", size)
    shoot(binary, out_dir, "Light", ["定制任务", "重复"], "editor-once", size)
    shoot(binary, out_dir, "Light", ["定制任务", "定时提醒"], "editor-reminder", size)
    shoot(binary, out_dir, "Ferra", ["定制任务", "定时提醒"], "editor-reminder-Ferra", size)


if __name__ == "__main__":
    main()
