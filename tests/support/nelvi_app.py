"""The real nelvi binary in a private window system, driven as a person
would: widgets are found through the accessibility tree (AT-SPI), clicked
and typed at with xdotool on X11, or triggered through AT-SPI actions where
no X server is there to take synthetic input (Wayland)."""

import datetime
import json
import os
import subprocess
import time

import pyatspi
from gi.repository import GLib

from xsession import request_close, wait_for

# A call over the accessibility bus gives up after 800 ms by default, which a
# loaded machine exceeds now and then; the failed call then reads as a
# missing widget or a walk that breaks off. Wait longer instead.
pyatspi.setTimeout(10_000, 60_000)

NELVI = os.environ.get("NELVI_BINARY", "build/src/nelvi")
LOCAL = datetime.timezone(datetime.timedelta(hours=8))
TASK_KEYS = ["id", "description", "completed", "is_repeat", "repeat_type", "remind_time", "limited_time",
             "exec_day", "days_of_week", "days_of_month", "day_of_year"]
STATE_KEYS = ["selected_theme", "timestamp", "input_value", "filter", "tasks"]
COUNTER_PREFIXES = ("有", "已完成所有任务")


class Widget:
    """One accessible object as seen at the moment of the walk."""

    def __init__(self, node):
        self.node = node
        self.role = node.getRoleName()
        self.name = node.name or ""
        self.description = node.description or ""
        states = node.getState()
        self.checked = states.contains(pyatspi.STATE_CHECKED)
        self.focused = states.contains(pyatspi.STATE_FOCUSED)
        self.showing = states.contains(pyatspi.STATE_SHOWING)
        try:
            e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            self.extents = (e.x, e.y, e.width, e.height)
        except NotImplementedError:
            self.extents = None

    @property
    def text(self):
        try:
            return self.node.queryText().getText(0, -1)
        except NotImplementedError:
            return None

    @property
    def center(self):
        x, y, w, h = self.extents
        return x + w // 2, y + h // 2

    def __repr__(self):
        return f"<{self.role} {self.name!r} {self.description!r} {self.extents}>"


# Characters typed in the journeys that no key of the usual keyboard map
# holds: the theme names.
TYPED_CHARACTERS = "浅色深卡布奇诺抹茶锈"

# A row's controls are named by what they do and the row they belong to,
# "编辑 1.Buy milk"; the row's check box shows no label of its own.
ROW_CHECK_BOX = "完成"
ROW_ACTIONS = ("编辑", "上移", "下移", "删除", "确认")


def is_row_control(widget, action):
    return widget.name.startswith(action + " ")


class Nelvi:
    """One run of the program (or of another Qt program: `command`).
    `display_env` names the window system; the process gets accessibility
    switched on and its own homes."""

    def __init__(self, homes, display_env, input_by_actions=False, extra_env=None, accessible=True, command=None):
        self.homes = homes
        env = homes.apply(dict(display_env))
        if accessible:
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            accessibility_bus()
        # A value of None in `extra_env` leaves that variable unset.
        for name, value in (extra_env or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        self.env = env
        self.input_by_actions = input_by_actions
        self.stderr_path = os.path.join(homes.root, f"stderr-{time.monotonic_ns()}.txt")
        with open(self.stderr_path, "w") as stderr:
            self.process = subprocess.Popen(command or [NELVI], env=env, cwd=homes.root, stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=stderr)
        self.started = time.monotonic()
        self._app = None

    # -- process -----------------------------------------------------------

    @property
    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def window_id(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                               env=self.env, capture_output=True, text=True).stdout.split()
        return int(found[0]) if found else None

    def close(self, timeout=15):
        """Closes the window as a window manager would; returns the exit status."""
        wid = wait_for(self.window_id, what="the window")
        request_close(self.env["DISPLAY"], wid)
        return self.process.wait(timeout=timeout)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()

    # -- accessibility tree --------------------------------------------------

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:  # an application that went away during the walk
                continue
        return None

    def app(self, timeout=60):
        if self._app is None:
            def registered():
                status = self.process.poll()
                if status is not None:
                    raise AssertionError(f"the program ended with status {status} before it showed on the "
                                         f"accessibility bus: {self.stderr}")
                return self._find_app()
            self._app = wait_for(registered, timeout=timeout, what="the program on the accessibility bus")
        return self._app

    def widgets(self):
        """Every showing widget, in tree order."""
        found = []

        # An object can go between its parent's listing and the question put
        # to it, as when a page is replaced: it is no longer on screen.
        def walk(node):
            try:
                count = node.childCount
            except GLib.GError:
                return
            for i in range(count):
                try:
                    child = node.getChildAtIndex(i)
                    widget = None if child is None else Widget(child)
                except GLib.GError:
                    continue
                if widget is None:
                    continue
                if widget.showing:
                    found.append(widget)
                    walk(child)

        walk(self.app())
        return found

    def find(self, role=None, name=None, description=None, starts=None):
        return [w for w in self.widgets()
                if (role is None or w.role == role) and (name is None or w.name == name)
                and (description is None or w.description == description)
                and (starts is None or w.name.startswith(starts))]

    def first_by_description(self, role, description):
        """The first object of this role and description, found without asking
        any object its name (a row label's name is its whole description, which
        may be megabytes long); None when there is none."""
        def walk(node):
            try:
                for i in range(node.childCount):
                    child = node.getChildAtIndex(i)
                    if child is None:
                        continue
                    if child.getRoleName() == role and child.description == description:
                        return child
                    found = walk(child)
                    if found is not None:
                        return found
            except GLib.GError:  # gone during the walk
                return None
            return None
        return walk(self.app())

    def one(self, role=None, name=None, description=None, timeout=10):
        def single():
            matches = self.find(role, name, description)
            return matches[0] if len(matches) == 1 else None
        return wait_for(single, timeout=timeout, what=f"one {role} {name!r} {description!r}")

    def window(self):
        """The top-level window: its accessible name is the title."""
        return Widget(self.app().getChildAtIndex(0))

    def labels(self):
        return [w.name for w in self.widgets() if w.role == "label"]

    def main_page_shown(self):
        widgets = self.widgets()  # one walk: a long list takes a while
        return (any(w.role == "text" and w.description == "新任务..." for w in widgets)
                and not any(w.role == "label" and w.name == "Loading..." for w in widgets))

    def wait_main_page(self, timeout=20):
        return wait_for(self.main_page_shown, timeout=timeout, what="the main page")

    # -- what the main page shows --------------------------------------------

    def rows(self):
        """The visible rows as (label, checked), top to bottom as drawn; a row in
        editing form shows as ("{n}.", None). The tree's order need not be
        the drawn order, so rows are placed by their position on screen."""
        widgets = self.widgets()
        labels = sorted((w for w in widgets if w.role == "label" and _is_row_label(w.name)),
                        key=lambda w: w.extents[1])
        boxes = [w for w in widgets if w.role == "check box" and is_row_control(w, ROW_CHECK_BOX)]
        rows = []
        for label in labels:
            _, top, _, height = label.extents
            checked = [b.checked for b in boxes if top - 20 <= b.center[1] <= top + height + 20]
            rows.append((label.name, checked[0] if len(checked) == 1 else None))
        return rows

    def row_labels(self):
        return [label for label, _ in self.rows()]

    def wait_rows(self, labels, timeout=10):
        """Waits until the visible rows carry these labels, top to bottom."""
        seen = []

        def match():
            seen[:] = self.row_labels()
            return seen == labels
        try:
            wait_for(match, timeout=timeout, what="the rows")
        except AssertionError:
            raise AssertionError(f"rows {seen}, expected {labels}") from None

    def counter(self):
        for label in self.labels():
            if label.startswith(COUNTER_PREFIXES) or label == " ":
                return label
        return None

    # -- input ---------------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True)

    def click(self, widget):
        if self.input_by_actions:
            action = widget.node.queryAction()
            action.doAction(0)
            return
        x, y = widget.center
        self.xdotool("mousemove", str(x), str(y), "click", "1")

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def new_task_input(self):
        return self.one("text", description="新任务...")

    def add_task(self, description):
        count = len(self.rows())
        self.click(self.new_task_input())
        self.type(description)
        wait_for(lambda: self.new_task_input().text == description, what=f"{description!r} in the input")
        self.key("Return")
        wait_for(lambda: len(self.rows()) == count + 1, what=f"the row of {description!r}")

    def button(self, name, index=0, timeout=10):
        """The index-th showing push button with this accessible name, or for
        a row's action ("编辑") the index-th row's button for it."""
        def named(w):
            return w.name == name or (name in ROW_ACTIONS and is_row_control(w, name))

        def pick():
            found = sorted((w for w in self.find("push button") if named(w)), key=lambda w: (w.extents[1], w.extents[0]))
            return found[index] if len(found) > index else None
        return wait_for(pick, timeout=timeout, what=f"button {name!r} #{index}")

    def choose_theme(self, display, letter):
        """Picks a theme on the open theme page by typing a character that
        only its option holds, then taking the one option left. Each step
        waits for what the last one leads to: the list open, the character
        in the field, the list narrowed. `letter` must be one of
        TYPED_CHARACTERS, which the journeys' X servers give keys of their own."""
        assert letter in TYPED_CHARACTERS, letter
        self.click(self.theme_picker())
        full = wait_for(self.popup_height, what="the theme list")
        self.key("ctrl+a")  # the picker may hold the focus and the text of the last choice
        self.type(letter)
        wait_for(lambda: self.theme_picker().text == letter, what=f"{letter} in the picker")
        wait_for(lambda: (self.popup_height() or full) < full, what=f"the list narrowed by {letter}")
        self.key("Down", "Return")
        wait_for(lambda: self.theme_picker().text == display, what=f"{display} in the picker")

    def theme_picker(self):
        return self.one("combo box", description="主题")

    def popup_height(self):
        """The height of the program's open pop-up (a picker's list), or None."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                               env=self.env, capture_output=True, text=True).stdout.split()
        for wid in found:
            info = subprocess.run(["xwininfo", "-id", wid], env=self.env, capture_output=True, text=True).stdout
            if "Override Redirect State: yes" in info:
                heights = [line.split(":")[1] for line in info.splitlines() if line.strip().startswith("Height:")]
                if heights:
                    return int(heights[0])
        return None

    def row_check_boxes(self):
        """The rows' check boxes, top to bottom."""
        return sorted((w for w in self.widgets() if w.role == "check box" and is_row_control(w, ROW_CHECK_BOX)),
                      key=lambda w: w.extents[1])


def _is_row_label(name):
    body = name[1:] if name.startswith("🎉") else name
    number, dot, _ = body.partition(".")
    return bool(dot) and number.isdigit()


# -- the data file -----------------------------------------------------------

def read_state(path):
    """The parsed data file, or None while it is absent or incomplete.
    Key order is kept so that tests can check it."""
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f, object_pairs_hook=lambda pairs: dict(pairs))
    except (FileNotFoundError, json.JSONDecodeError, UnicodeDecodeError):
        return None


def parse_timestamp(text):
    """"+002026-03-01T08:30:05.123456789+08:00" as an aware datetime (to the microsecond)."""
    sign, year, rest = text[0], int(text[1:7]), text[7:]
    date_part, time_part = rest[1:].split("T")
    clock, offset = time_part[:18], time_part[18:]
    month, day = (int(p) for p in date_part.split("-"))
    hour, minute, second = int(clock[0:2]), int(clock[3:5]), int(clock[6:8])
    nanos = int(clock[9:18])
    if sign == "-":
        year = -year
    if offset == "Z":
        tz = datetime.timezone.utc
    else:
        minutes = int(offset[1:3]) * 60 + int(offset[4:6])
        tz = datetime.timezone(datetime.timedelta(minutes=-minutes if offset[0] == "-" else minutes))
    return datetime.datetime(year, month, day, hour, minute, second, nanos // 1000, tzinfo=tz), offset


def format_timestamp(moment):
    """The data file's timestamp form of an aware datetime."""
    offset = moment.utcoffset()
    minutes = int(offset.total_seconds()) // 60
    sign = "-" if minutes < 0 else "+"
    zone = "Z" if minutes == 0 else f"{sign}{abs(minutes) // 60:02d}:{abs(minutes) % 60:02d}"
    return (f"+{moment.year:06d}-{moment.month:02d}-{moment.day:02d}T{moment.hour:02d}:{moment.minute:02d}:"
            f"{moment.second:02d}.{moment.microsecond * 1000:09d}{zone}")


def today_local():
    return datetime.datetime.now(LOCAL).date()


def new_task_fields(description, completed=False, day=None):
    """The stored fields of a task added with the editor's initial choices on
    `day` (today in +08:00 by default), without its id."""
    day = day or today_local()
    doy = day.timetuple().tm_yday
    return {"description": description, "completed": completed, "is_repeat": True, "repeat_type": "week",
            "remind_time": "00:00:00.0", "limited_time": "00:00:00.0", "exec_day": doy,
            "days_of_week": set(range(7)), "days_of_month": {day.day}, "day_of_year": doy}


def state_problems(state, expected, since):
    """What differs between a parsed data file and the expected content
    (theme, input, filter and tasks without ids, or with them when given);
    an empty list when they agree. The timestamp must lie between `since`
    and now, in +08:00."""
    if state is None:
        return ["no complete data file"]
    problems = []
    if list(state) != STATE_KEYS:
        problems.append(f"keys {list(state)}")
    for key in ("selected_theme", "input_value", "filter"):
        if state.get(key) != expected[key]:
            problems.append(f"{key}: {state.get(key)!r} != {expected[key]!r}")
    try:
        moment, offset = parse_timestamp(state["timestamp"])
        now = datetime.datetime.now(datetime.timezone.utc)
        if offset != "+08:00" or not (since - datetime.timedelta(seconds=1) <= moment <= now):
            problems.append(f"timestamp {state['timestamp']} outside {since} .. {now}")
    except (KeyError, ValueError, TypeError, IndexError) as error:
        problems.append(f"timestamp unreadable: {error}")
    tasks = state.get("tasks", [])
    if len(tasks) != len(expected["tasks"]):
        problems.append(f"{len(tasks)} tasks, expected {len(expected['tasks'])}")
        return problems
    for i, (task, want) in enumerate(zip(tasks, expected["tasks"])):
        if list(task) != TASK_KEYS:
            problems.append(f"task {i} keys {list(task)}")
        for key, value in want.items():
            got = task.get(key)
            if isinstance(value, set):
                got = set(got) if isinstance(got, list) and len(set(got)) == len(got) else got
            if got != value:
                problems.append(f"task {i} {key}: {got!r} != {value!r}")
    return problems


def wait_for_state(path, expected, since, timeout=10):
    """Polls the data file until it holds the expected content; saves are
    spaced at least 500 ms apart, so the file may lag a change."""
    deadline = time.monotonic() + timeout
    problems = []
    while time.monotonic() < deadline:
        state = read_state(path)
        problems = state_problems(state, expected, since)
        if not problems:
            return state
        time.sleep(0.1)
    raise AssertionError("data file never matched: " + "; ".join(problems))


def write_state(path, state):
    """Writes a data file as the program would (two-space indent, no final line feed)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(state, ensure_ascii=False, indent=2))


def stored_tasks(descriptions, day=None):
    """Tasks as the data file holds them, with the editor's initial choices
    on `day` (today in +08:00 by default) and ids in order."""
    day = day or today_local()
    doy = day.timetuple().tm_yday
    return [{"id": f"00000000-0000-4000-8000-{i:012d}", "description": d, "completed": False, "is_repeat": True,
             "repeat_type": "week", "remind_time": "00:00:00.0", "limited_time": "00:00:00.0", "exec_day": doy,
             "days_of_week": list(range(7)), "days_of_month": [day.day], "day_of_year": doy}
            for i, d in enumerate(descriptions, 1)]


# -- the accessibility bus ---------------------------------------------------

_bus_address = None


def accessibility_bus(timeout=60):
    """The address of this session's accessibility bus, once the bus and its
    registry answer; None without a session bus. Both are started on demand,
    which takes seconds on a loaded machine: started here with a generous
    bound, before any program, they are up when a program looks for them,
    and a program started next registers at once."""
    global _bus_address
    if _bus_address is None:
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            return None
        from gi.repository import Gio, GLib
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                  GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, timeout * 1000, None)
        wait_for(_registry_answers, timeout=timeout, what="the accessibility registry")
        _bus_address = reply.unpack()[0]
    return _bus_address


def _registry_answers():
    try:
        return pyatspi.Registry.getDesktop(0).childCount >= 0
    except Exception:  # the registry is still starting
        return False
