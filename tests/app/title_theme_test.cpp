/*
 * Checks that the window title and GUI theme are derived from the app state, and that boot starts
 * in Loading with the load job as its only follow-up.
 */
#include <gtest/gtest.h>

#include "app/boot.hpp"
#include "app/theme.hpp"
#include "app/title.hpp"

namespace nelvi::app {
namespace {

// Builds a loaded state with only the dirty flag and theme choice set; everything else stays
// default.
Loaded loaded(bool dirty, tasks::ThemeChoice theme) {
  Loaded l;
  l.state.dirty = dirty;
  l.state.selected_theme = theme;
  return l;
}

TEST(TitleAndTheme, FollowTheStateOnceLoaded) {
  struct Case {
    AppState state;
    const char* title;
    gui::ThemeName theme;
  };
  using tasks::ThemeChoice;
  // A dirty state adds an asterisk right after the name; Loading shows the clean title and the
  // light theme, since no choice exists yet.
  const Case cases[] = {
      {Loading{}, "奈维待办清单 - nelvi v0.1.1", gui::ThemeName::Light},
      {loaded(false, ThemeChoice::Light), "奈维待办清单 - nelvi v0.1.1", gui::ThemeName::Light},
      {loaded(true, ThemeChoice::Light), "奈维待办清单* - nelvi v0.1.1", gui::ThemeName::Light},
      {loaded(false, ThemeChoice::Dark), "奈维待办清单 - nelvi v0.1.1", gui::ThemeName::Dark},
      {loaded(true, ThemeChoice::CatppuccinMocha), "奈维待办清单* - nelvi v0.1.1",
       gui::ThemeName::CatppuccinMocha},
      {loaded(false, ThemeChoice::Ferra), "奈维待办清单 - nelvi v0.1.1", gui::ThemeName::Ferra},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(title(c.state), c.title);
    EXPECT_EQ(theme(c.state).name, c.theme) << c.title;
  }
}

TEST(TitleAndTheme, BootStartsLoadingWithTheLoadAlone) {
  auto [state, task] = boot();
  EXPECT_TRUE(std::holds_alternative<Loading>(state));
  // describe lists the boot command's follow-ups, and exactly one, the load job, is expected.
  EXPECT_EQ(gui::describe(task), std::vector<std::string>{"job load"});
}

}  // namespace
}  // namespace nelvi::app
