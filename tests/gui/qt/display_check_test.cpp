/*
 * Tests display_problem, which returns a message when the environment names no display or one that
 * cannot be reached, and nothing when the platform needs none. An Environment guard sets or unsets
 * variables for one test and restores them in its destructor. Each case expects the message to
 * contain a given substring.
 */
#include "gui/qt/display_check.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace nelvi::gui::qt {
namespace {

// Sets environment variables for one test and puts them back after it.
class Environment {
 public:
  void set(const char* name, const char* value) {
    // Only the first set of a name saves its original value or absence, so later sets in the same
    // test cannot overwrite what is restored.
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DisplayCheck, NoDisplayOrAnUnreachableOneIsAnError) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* needle;
  };
  // Display 987 is assumed not to be running, and the host is in the reserved .invalid domain, so
  // it cannot resolve.
  const Case cases[] = {
      {nullptr, nullptr, "no display"},
      {":987", nullptr, "X11 display \":987\""},
      {"nohost.invalid:0", nullptr, "nohost.invalid:0"},
      {nullptr, "wayland-987", "Wayland display \"wayland-987\""},
  };
  for (const auto& c : cases) {
    Environment env;
    env.set("QT_QPA_PLATFORM", nullptr);
    env.set("DISPLAY", c.display);
    env.set("WAYLAND_DISPLAY", c.wayland);
    // A missing runtime directory leaves no Wayland socket to find.
    env.set("XDG_RUNTIME_DIR", "/nonexistent");
    auto problem = display_problem();
    ASSERT_TRUE(problem) << (c.display ? c.display : "-");
    EXPECT_NE(problem->find(c.needle), std::string::npos) << *problem;
  }
}

TEST(DisplayCheck, APlatformWithoutDisplayNeedsNone) {
  Environment env;
  // The offscreen platform draws without any display, so an empty DISPLAY is no problem.
  env.set("QT_QPA_PLATFORM", "offscreen");
  env.set("DISPLAY", nullptr);
  env.set("WAYLAND_DISPLAY", nullptr);
  EXPECT_EQ(display_problem(), std::nullopt);
}

}  // namespace
}  // namespace nelvi::gui::qt
