#pragma once

#include <optional>
#include <string>

#include "gui/program.hpp"

namespace nelvi::gui::qt {

// Runs the program in a window until the window is closed (and the jobs
// still running then have reported). Returns the error text when the window
// system cannot be reached; nothing after a normal close. Creates the
// QApplication itself, so call it once, from main.
std::optional<std::string> run(UntypedProgram program, Settings settings);

template <class State, class Msg>
std::optional<std::string> run(Program<State, Msg> program, Settings settings) {
  return run(erase(std::move(program)), std::move(settings));
}

}  // namespace nelvi::gui::qt
