/*
 * Tests data_file_path, which builds the data file location from HOME, XDG_DATA_HOME, a user
 * database lookup and the working directory. The last two are supplied through DataFilePathSources
 * callbacks. ScopedEnv sets each variable for one case and restores it afterwards. A table of
 * cases fixes the order of precedence, and two further tests check that the user database is not
 * consulted when HOME is set and that the environment is read again on each call.
 */
#include "tasks/data_file_path.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "tasks/data_file_path_sources.hpp"

namespace nelvi::tasks {
namespace {

using Text = std::optional<std::string>;

class ScopedEnv {
 public:
  // The old value is captured before set runs, so the destructor restores exactly what was there.
  ScopedEnv(const char* name, const Text& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~ScopedEnv() { set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // An empty optional unsets the variable, while an empty string sets it to an empty value; the
  // two are different cases in the table.
  void set(const Text& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  const char* name_;
  Text old_;
};

// An empty Text means the variable is unset or the callback finds nothing.
struct Case {
  const char* name;
  Text home;
  Text xdg_data_home;
  Text user_database_home;
  Text working_directory;
  const char* expected;
};

// Empty or relative XDG_DATA_HOME is ignored, and empty or unset HOME falls back to the user
// database. With no home at all, XDG is ignored and the file sits straight in the working
// directory, or is the bare name if there is none. No path is normalised: dots and doubled slashes
// are kept.
const Case kCases[] = {
    {"home without xdg", "/home/u", {}, {}, "/cwd", "/home/u/.local/share/nelvi/nelvi.json"},
    {"absolute xdg", "/home/u", "/srv/data", {}, {}, "/srv/data/nelvi/nelvi.json"},
    {"xdg with trailing slash", "/home/u", "/srv/data/", {}, {}, "/srv/data/nelvi/nelvi.json"},
    {"empty xdg ignored", "/home/u", "", {}, {}, "/home/u/.local/share/nelvi/nelvi.json"},
    {"relative xdg ignored", "/home/u", "data", {}, {}, "/home/u/.local/share/nelvi/nelvi.json"},
    {"empty home uses user database", "", {}, "/home/db", {}, "/home/db/.local/share/nelvi/nelvi.json"},
    {"unset home uses user database", {}, "/srv/data", "/home/db", {}, "/srv/data/nelvi/nelvi.json"},
    {"home wins over user database", "/home/u", {}, "/home/db", {}, "/home/u/.local/share/nelvi/nelvi.json"},
    {"relative home used as is", "h", {}, {}, {}, "h/.local/share/nelvi/nelvi.json"},
    {"root home", "/", {}, {}, {}, "/.local/share/nelvi/nelvi.json"},
    {"home with trailing slash", "/home/u/", {}, {}, {}, "/home/u/.local/share/nelvi/nelvi.json"},
    {"dots in home kept", "/home/u/../v", {}, {}, {}, "/home/u/../v/.local/share/nelvi/nelvi.json"},
    {"dots in xdg kept", "/home/u", "/a/./b//", {}, {}, "/a/./b//nelvi/nelvi.json"},
    {"no home ignores xdg", {}, "/srv/data", {}, "/work/dir", "/work/dir/nelvi.json"},
    {"no home, cwd is root", "", {}, {}, "/", "/nelvi.json"},
    {"no home, no cwd", {}, "/srv/data", {}, {}, "nelvi.json"},
};

TEST(DataFilePath, FollowsHomeThenDataHomeThenWorkingDirectory) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ScopedEnv home("HOME", c.home);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg_data_home);
    // The callbacks just return this case's fields, so no real user database or working directory
    // is used.
    const DataFilePathSources sources{[&] { return c.user_database_home; },
                                      [&] { return c.working_directory; }};
    const auto first = data_file_path(sources);
    EXPECT_EQ(first.string(), c.expected);
    // A second call with the same inputs must give the same path.
    EXPECT_EQ(data_file_path(sources), first);
  }
}

TEST(DataFilePath, AsksTheUserDatabaseOnlyWithoutHome) {
  ScopedEnv home("HOME", "/home/u");
  int lookups = 0;
  // Each call to the user database callback is counted; zero calls are expected because HOME is
  // set.
  const DataFilePathSources sources{[&] {
                                      ++lookups;
                                      return Text("/home/db");
                                    },
                                    [] { return Text("/cwd"); }};
  data_file_path(sources);
  EXPECT_EQ(lookups, 0);
}

TEST(DataFilePath, ReadsTheEnvironmentAfreshOnEveryCall) {
  // XDG_DATA_HOME is unset so that only HOME decides the path. The direct setenv below is undone
  // when home restores the value it saved.
  ScopedEnv xdg("XDG_DATA_HOME", {});
  ScopedEnv home("HOME", "/home/first");
  EXPECT_EQ(data_file_path().string(), "/home/first/.local/share/nelvi/nelvi.json");
  ::setenv("HOME", "/home/second", 1);
  // The new HOME shows up at once, so nothing is cached between calls.
  EXPECT_EQ(data_file_path().string(), "/home/second/.local/share/nelvi/nelvi.json");
}

}  // namespace
}  // namespace nelvi::tasks
