// Start-up: the window and toolkit settings, then the application loop.
#include <iostream>

#include "app/boot.hpp"
#include "app/theme.hpp"
#include "app/title.hpp"
#include "app/update.hpp"
#include "app/view.hpp"
#include "embedded_assets.hpp"
#include "gui/qt/decode_image.hpp"
#include "gui/qt/run.hpp"

namespace {

nelvi::gui::Settings window_settings() {
  nelvi::gui::Settings s;
  s.fonts.push_back(nelvi::embedded_icon_font());
  s.default_text_size = 16;
  s.antialiasing = true;
  s.window.width = 500;
  s.window.height = 800;
  s.window.centered = true;
  s.window.always_on_top = true;
  s.window.icon = nelvi::gui::qt::decode_rgba(nelvi::embedded_icon_png());
  s.window.application_id = "nelvi";
  s.window.visible = true;
  s.window.resizable = true;
  s.window.decorated = true;
  s.window.maximized = false;
  return s;
}

}  // namespace

// The command line is ignored.
int main() {
  using namespace nelvi;
  gui::Program<app::AppState, app::Message> program{
      .boot = app::boot,
      .update = [](app::AppState& state, app::Message message) { return app::update(state, std::move(message)); },
      .view = app::view,
      .title = app::title,
      .theme = app::theme,
  };
  if (auto error = gui::qt::run(std::move(program), window_settings())) {
    std::cerr << "Error: " << *error << '\n';
    return 1;
  }
  return 0;
}
