#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/command.hpp"
#include "gui/element.hpp"
#include "gui/theme.hpp"

namespace nelvi::gui {

struct RgbaImage {
  unsigned width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  // Refuses a byte count that is not a multiple of 4 or does not match the size.
  static std::optional<RgbaImage> from_rgba(unsigned width, unsigned height,
                                            std::vector<std::uint8_t> pixels) {
    if (pixels.size() % 4 != 0 || pixels.size() / 4 != std::size_t{width} * height) return std::nullopt;
    return RgbaImage{width, height, std::move(pixels)};
  }
};

struct WindowSettings {
  float width = 500, height = 800;  // logical pixels
  bool centered = true;
  bool always_on_top = false;
  std::optional<RgbaImage> icon;
  std::string application_id;  // Wayland app id and X11 class
  bool visible = true;
  bool resizable = true;
  bool decorated = true;
  bool maximized = false;
};

struct Settings {
  std::vector<std::vector<std::uint8_t>> fonts;  // font files loaded from memory
  float default_text_size = 16;
  bool antialiasing = true;
  WindowSettings window;
};

// A message-driven application: one state, an update that returns a
// follow-up command, and a view rebuilt after updates.
template <class State, class Msg>
struct Program {
  std::function<std::pair<State, Command<Msg>>()> boot;
  std::function<Command<Msg>(State&, Msg)> update;
  std::function<Element<Msg>(const State&)> view;
  std::function<std::string(const State&)> title;
  std::function<Theme(const State&)> theme;
  // Handed to `update` when the window is closed, before the program waits
  // for its running jobs and ends; none by default.
  std::optional<Msg> close_message;
};

// The same with the state held inside the closures and messages erased;
// what a backend runs.
struct UntypedProgram {
  std::function<UntypedCommand()> boot;
  std::function<UntypedCommand(std::any)> update;
  std::function<Node()> view;
  std::function<std::string()> title;
  std::function<Theme()> theme;
  std::optional<std::any> close_message;
};

template <class State, class Msg>
UntypedProgram erase(Program<State, Msg> program) {
  auto state = std::make_shared<std::optional<State>>();
  auto p = std::make_shared<Program<State, Msg>>(std::move(program));
  UntypedProgram u;
  u.boot = [state, p] {
    auto [initial, first] = p->boot();
    state->emplace(std::move(initial));
    return std::move(first).untyped();
  };
  u.update = [state, p](std::any message) {
    return p->update(**state, std::move(*std::any_cast<Msg>(&message))).untyped();
  };
  u.view = [state, p] { return p->view(**state).node(); };
  u.title = [state, p] { return p->title(**state); };
  u.theme = [state, p] { return p->theme(**state); };
  if (p->close_message) u.close_message = std::any(*p->close_message);
  return u;
}

}  // namespace nelvi::gui
