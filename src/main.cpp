// Start-up: the window and toolkit settings, then the application loop.
#include <iostream>

#include "app/boot.hpp"
#include "app/data_file_claim.hpp"
#include "app/environment.hpp"
#include "app/theme.hpp"
#include "app/title.hpp"
#include "app/update.hpp"
#include "app/view.hpp"
#include "embedded_assets.hpp"
#include "gui/qt/decode_image.hpp"
#include "gui/qt/qt_message_log.hpp"
#include "gui/qt/run.hpp"
#include "gui/terminal_text.hpp"
#include "tasks/data_file_path.hpp"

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
  gui::qt::log_qt_messages_escaped();
  // One program per data file, decided before the file is read or a window
  // shows; the claim lasts until main returns, after the last save.
  const auto claim = app::claim_data_file(tasks::data_file_path(), app::Environment::real().report);
  if (!claim) return 1;
  gui::Program<app::AppState, app::Message> program{
      .boot = app::boot,
      .update = [](app::AppState& state,
                   app::Message message) { return app::update(state, std::move(message)); },
      .view = app::view,
      .title = app::title,
      .theme = app::theme,
      .close_message = app::Message{app::CloseRequested{}},
  };
  if (auto error = gui::qt::run(std::move(program), window_settings())) {
    std::cerr << "Error: " << gui::terminal_text(*error) << '\n';
    return 1;
  }
  return 0;
}
