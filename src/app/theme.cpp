/*
 * Maps a stored theme choice to the window layer's built-in theme and picks the theme for the
 * current app state.
 */
#include "app/theme.hpp"

namespace nelvi::app {

gui::ThemeName theme_name(tasks::ThemeChoice choice) {
  switch (choice) {
    case tasks::ThemeChoice::Light:
      return gui::ThemeName::Light;
    case tasks::ThemeChoice::Dark:
      return gui::ThemeName::Dark;
    case tasks::ThemeChoice::CatppuccinMocha:
      return gui::ThemeName::CatppuccinMocha;
    case tasks::ThemeChoice::Ferra:
      return gui::ThemeName::Ferra;
  }
  // Reached only for a choice value outside the four named cases, which then falls back to Light.
  return gui::ThemeName::Light;
}

gui::Theme theme(const AppState& state) {
  const auto* loaded = std::get_if<Loaded>(&state);
  const auto name = loaded ? theme_name(loaded->state.selected_theme) : gui::ThemeName::Light;
  return gui::Theme::builtin(name);
}

}  // namespace nelvi::app
