"""Starting on a later day than the last save makes repeating tasks due
again; the file itself is rewritten only by the first change."""

import datetime
import unittest

from journey import Journey
from nelvi_app import LOCAL, format_timestamp, read_state, wait_for_state, write_state

NEVER = 400  # a day of the year that no day has


def stored_task(number, description, is_repeat, week=(), month=(), year=NEVER, exec_day=NEVER):
    return {"id": f"00000000-0000-4000-8000-{number:012d}", "description": description, "completed": True,
            "is_repeat": is_repeat, "repeat_type": "week", "remind_time": "08:00:00.0",
            "limited_time": "00:00:00.0", "exec_day": exec_day, "days_of_week": list(week),
            "days_of_month": list(month), "day_of_year": year}


class NewDay(Journey):
    def saved_tasks(self, today):
        weekday, day, doy = today.weekday(), today.day, today.timetuple().tm_yday
        other_day = day % 28 + 1
        return [  # (task, completed after a reset)
            (stored_task(1, "Weekly", True, week=[weekday]), False),
            (stored_task(2, "Monthly", True, month=[day]), False),
            (stored_task(3, "Yearly", True, year=doy), False),
            (stored_task(4, "Other days", True, week=[(weekday + 1) % 7], month=[other_day]), True),
            (stored_task(5, "Due today", False, exec_day=doy), False),
            (stored_task(6, "Once", False, week=[weekday], month=[day], year=doy), True),
        ]

    def test_a_save_from_yesterday_resets_the_due_tasks(self):
        now = datetime.datetime.now(LOCAL)
        cases = self.saved_tasks(now.date())
        write_state(self.homes.data_file, {
            "selected_theme": "Light", "timestamp": format_timestamp(now - datetime.timedelta(days=1)),
            "input_value": "", "filter": "All", "tasks": [task for task, _ in cases]})
        with open(self.homes.data_file, "rb") as f:
            before = f.read()

        app = self.start_to_main_page()
        labels = [("🎉" if done else "") + f"{i}.{task['description']}" for i, (task, done) in enumerate(cases, 1)]
        self.assertEqual(app.counter(), "有4项待办任务")
        with open(self.homes.data_file, "rb") as f:
            self.assertEqual(f.read(), before, "the reset alone writes nothing")

        app.click(app.button("所有任务"))  # the filter already shown: still a change
        expected_tasks = []
        for task, done in cases:
            fields = dict(task, completed=done)
            fields["days_of_week"], fields["days_of_month"] = set(task["days_of_week"]), set(task["days_of_month"])
            expected_tasks.append(fields)
        wait_for_state(self.homes.data_file, {"selected_theme": "Light", "input_value": "", "filter": "All",
                                              "tasks": expected_tasks}, self.since)
        app.wait_rows(labels)

    def test_a_save_from_earlier_today_keeps_every_flag(self):
        now = datetime.datetime.now(LOCAL)
        earlier = max(now - datetime.timedelta(minutes=1), now.replace(hour=0, minute=0, second=0, microsecond=0))
        cases = self.saved_tasks(now.date())
        write_state(self.homes.data_file, {"selected_theme": "Light", "timestamp": format_timestamp(earlier),
                                           "input_value": "", "filter": "All", "tasks": [t for t, _ in cases]})
        app = self.start_to_main_page()
        app.wait_rows([f"🎉{i}.{task['description']}" for i, (task, _) in enumerate(cases, 1)])
        self.assertEqual(app.counter(), "已完成所有任务！")
        self.assertEqual(read_state(self.homes.data_file)["timestamp"], format_timestamp(earlier))


if __name__ == "__main__":
    unittest.main()
