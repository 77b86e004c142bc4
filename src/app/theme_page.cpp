/*
 * Builds the theme settings page: a row with the "主题设置" label beside a combo box over
 * state.theme_options, then a "确定" button that sends CloseThemePanel, all in a page_frame filling
 * the window. Picking an entry only sends ThemeSelected; the state changes later, through update.
 */
#include "app/theme_page.hpp"

#include <string>
#include <utility>
#include <vector>

#include "app/page_frame.hpp"

namespace nelvi::app {
namespace {

using El = gui::Element<Message>;

El theme_picker(const LoadedState& state) {
  // Entries are shown by display_name, and the current selection is state.selected_theme, so the
  // picker reflects the stored choice.
  return gui::combo_box<Message, tasks::ThemeChoice>(
      state.theme_options, {.placeholder = "主题", .width = 120, .padding = 5, .accessible_name = "主题设置"},
      state.selected_theme, [](const tasks::ThemeChoice& t) { return std::string(tasks::display_name(t)); },
      [](tasks::ThemeChoice t) { return Message(ThemeSelected{t}); });
}

El theme_row(const LoadedState& state) {
  std::vector<El> children;
  children.reserve(2);
  children.push_back(gui::text<Message>({.content = "主题设置"}));
  children.push_back(theme_picker(state));
  return gui::row<Message>({.spacing = 20, .width = gui::fill, .align_y = gui::Alignment::Center},
                           std::move(children));
}

}  // namespace

gui::Element<Message> theme_page(const LoadedState& state) {
  std::vector<El> children;
  children.reserve(2);
  children.push_back(theme_row(state));
  children.push_back(page_button("确定", CloseThemePanel{}));
  return page_frame(gui::column<Message>(
                        {.spacing = 15, .padding = 20, .width = gui::fill, .align_x = gui::Alignment::Center},
                        std::move(children)),
                    gui::fill);
}

}  // namespace nelvi::app
