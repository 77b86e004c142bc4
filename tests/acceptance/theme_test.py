"""The theme page: each theme recolours the window, and the last choice is
back after a restart."""

import unittest

from journey import Journey
from nelvi_app import read_state
from xsession import wait_for

# Display name, stored name, and a character of the display name that only
# its own option holds (the picker narrows its list by typed text).
THEMES = [("深色", "Dark", "深"), ("卡布奇诺抹茶", "CatppuccinMocha", "卡"), ("锈色", "Ferra", "锈"),
          ("浅色", "Light", "浅"), ("锈色", "Ferra", "锈")]


class Theme(Journey):
    def test_each_theme_recolours_the_window_and_the_last_persists(self):
        app = self.start_to_main_page()
        light = self.background(app, "start")
        app.click(app.button("主题"))
        app.one("label", name="主题设置")
        self.assertEqual(app.theme_picker().text, "浅色")
        seen = {"Light": light}
        previous = light
        for display, stored, letter in THEMES:
            app.choose_theme(display, letter)
            wait_for(lambda: self.background(app, stored) != previous, what=f"the window recoloured for {stored}")
            colour = self.background(app, stored)
            if stored in seen:
                self.assertEqual(colour, seen[stored], f"{stored} looks as it did before")
            seen[stored] = colour
            previous = colour
            wait_for(lambda: (read_state(self.homes.data_file) or {}).get("selected_theme") == stored,
                     what=f"{stored} in the data file")
        self.assertEqual(len(set(seen.values())), 4, f"four different backgrounds: {seen}")

        app.click(app.button("确定"))
        app.wait_main_page()
        self.assertEqual(self.background(app, "closed"), seen["Ferra"], "the main page keeps the theme")

        app = self.restart(app)
        self.assertEqual(self.background(app, "restarted"), seen["Ferra"])
        app.click(app.button("主题"))
        self.assertEqual(app.theme_picker().text, "锈色")


    def test_confirm_closes_the_page_at_the_first_press(self):
        app = self.start_to_main_page()
        app.add_task("Something")
        app.click(app.button("主题"))
        app.one("label", name="主题设置")
        app.click(app.button("确定"))
        app.wait_main_page(timeout=5)
        app.wait_rows(["1.Something"])


if __name__ == "__main__":
    unittest.main()
