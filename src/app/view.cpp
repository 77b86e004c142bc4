/*
 * Chooses the window's widget tree from the app state: the loading screen until the state is
 * Loaded, then one full page at a time.
 */
#include "app/view.hpp"

#include "app/donation_page.hpp"
#include "app/main_page.hpp"
#include "app/task_editor_page.hpp"
#include "app/theme_page.hpp"

namespace nelvi::app {
namespace {

gui::Element<Message> loaded_view(const LoadedState& state) {
  // Checked in this order, so when several flags are set the task editor wins over the theme page,
  // and the theme page over the donation page.
  if (state.show_task_editor) return task_editor_page(state);
  if (state.show_theme_panel) return theme_page(state);
  if (state.show_donation_panel) return donation_page(state);
  return main_page(state);
}

}  // namespace

gui::Element<Message> loading_screen() {
  return gui::container<Message>(
      {.width = gui::fill,
       .height = gui::fill,
       .align_x = gui::Alignment::Center,
       .align_y = gui::Alignment::Center},
      gui::text<Message>(
          {.content = "Loading...", .size = 50, .width = gui::fill, .align_x = gui::Alignment::Center}));
}

gui::Element<Message> view(const AppState& state) {
  if (const auto* loaded = std::get_if<Loaded>(&state)) return loaded_view(loaded->state);
  return loading_screen();
}

}  // namespace nelvi::app
