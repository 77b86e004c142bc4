/*
 * Tests app_settings_new, which finds the configuration directory from XDG_CONFIG_HOME, then HOME,
 * then a user-database callback, and creates that directory. It also takes image and sound
 * directories from the working directory, or from /opt/nelvi when those are absent. The result is
 * a variant holding AppSettings, NoConfigHome or a std::error_code. SettingsEnvironment saves both
 * variables and the working directory in SetUp, moves into a scratch "work" directory, and
 * restores all three in TearDown, so each test can change them freely. expand turns the "{tmp}"
 * marker into the scratch path, so table rows can name paths before the scratch directory exists.
 */
#include "settings/app_settings.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "settings/home_directory.hpp"
#include "settings/scratch_dir.hpp"

namespace nelvi::settings {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// Saves the variables and the working directory the settings depend on and
// puts them back afterwards.
class SettingsEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_home_ = read_env("HOME");
    saved_xdg_ = read_env("XDG_CONFIG_HOME");
    saved_cwd_ = fs::current_path();
    // work_ lies inside the scratch directory, so anything a test creates relative to it goes away
    // along with the scratch directory.
    work_ = scratch_.path() / "work";
    fs::create_directories(work_);
    fs::current_path(work_);
  }

  void TearDown() override {
    // The old working directory is restored first. scratch_ is destroyed after TearDown, and a
    // process left inside it would end up in a deleted directory.
    fs::current_path(saved_cwd_);
    put_env("HOME", saved_home_);
    put_env("XDG_CONFIG_HOME", saved_xdg_);
  }

  static std::optional<std::string> read_env(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty are kept apart, because the cases treat an empty HOME or XDG_CONFIG_HOME
    // differently from a missing one.
    return value ? std::optional<std::string>(value) : std::nullopt;
  }

  static void put_env(const char* name, const std::optional<std::string>& value) {
    // The last argument of setenv, 1, overwrites any existing value; nullopt removes the variable
    // altogether.
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  // "{tmp}" stands for the scratch directory.
  std::string expand(std::string text) const {
    const std::string marker = "{tmp}";
    // Every occurrence of the marker is replaced, so "{tmp}/cfg" becomes the scratch path followed
    // by "/cfg".
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker)) {
      text.replace(at, marker.size(), scratch_.path().string());
    }
    return text;
  }

  // The callback stands in for the user database and always returns the given home; nullopt means
  // the database has none.
  static HomeFromUserDatabase user_database(std::optional<std::string> home) {
    return [home] { return home; };
  }

  ScratchDir scratch_;
  fs::path work_;

 private:
  std::optional<std::string> saved_home_;
  std::optional<std::string> saved_xdg_;
  fs::path saved_cwd_;
};

// In each optional, nullopt means the variable, or the database entry, is absent.
struct ConfigHomeCase {
  const char* name;
  std::optional<std::string> xdg_config_home;
  std::optional<std::string> home;
  std::optional<std::string> user_database_home;
  std::optional<std::string> config_dir;  // nothing: no configuration home
};

using ConfigHome = SettingsEnvironment;

// The rows follow the lookup order. An absolute XDG_CONFIG_HOME wins. An empty or relative one is
// ignored. HOME comes next. An empty or unset HOME falls through to the database. A relative HOME
// is kept as it is, and trailing slashes are dropped.
TEST_F(ConfigHome, FollowsTheRulesInOrder) {
  const ConfigHomeCase cases[] = {
      {"absolute XDG without any home", "{tmp}/cfg", std::nullopt, std::nullopt, "{tmp}/cfg/nelvi"},
      {"absolute XDG wins over HOME", "{tmp}/cfg", "{tmp}/home", std::nullopt, "{tmp}/cfg/nelvi"},
      {"XDG with trailing slash", "{tmp}/cfg/", std::nullopt, std::nullopt, "{tmp}/cfg/nelvi"},
      {"empty XDG is ignored", "", "{tmp}/home", std::nullopt, "{tmp}/home/.config/nelvi"},
      {"relative XDG is ignored", "cfg", "{tmp}/home", std::nullopt, "{tmp}/home/.config/nelvi"},
      {"HOME", std::nullopt, "{tmp}/home", "{tmp}/db", "{tmp}/home/.config/nelvi"},
      {"HOME with trailing slash", std::nullopt, "{tmp}/home/", std::nullopt, "{tmp}/home/.config/nelvi"},
      {"empty HOME uses the user database", std::nullopt, "", "{tmp}/db", "{tmp}/db/.config/nelvi"},
      {"unset HOME uses the user database", std::nullopt, std::nullopt, "{tmp}/db", "{tmp}/db/.config/nelvi"},
      {"relative HOME stays relative", std::nullopt, "u", std::nullopt, "u/.config/nelvi"},
      {"no home anywhere", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"empty home in the user database", std::nullopt, "", "", std::nullopt},
      {"relative XDG and no home", "cfg", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both variables are set or unset on every row, so one case's environment never leaks into the
    // next.
    put_env("XDG_CONFIG_HOME", c.xdg_config_home ? std::optional(expand(*c.xdg_config_home)) : std::nullopt);
    put_env("HOME", c.home ? std::optional(expand(*c.home)) : std::nullopt);
    // The database home is passed to the callback rather than put in the environment.
    const auto database = c.user_database_home ? std::optional(expand(*c.user_database_home)) : std::nullopt;

    const AppSettingsResult result = app_settings_new(user_database(database));

    if (!c.config_dir) {
      EXPECT_TRUE(std::holds_alternative<NoConfigHome>(result));
      continue;
    }
    const auto* settings = std::get_if<AppSettings>(&result);
    ASSERT_NE(settings, nullptr);
    // For the relative HOME row, "u/.config/nelvi" is created relative to work_, the current
    // directory, so it also lies inside the scratch directory.
    EXPECT_EQ(settings->config_dir.string(), expand(*c.config_dir));
    EXPECT_EQ(settings->config_file.string(), expand(*c.config_dir) + "/config.toml");
    EXPECT_TRUE(fs::is_directory(settings->config_dir)) << "missing parents are created too";
    EXPECT_FALSE(fs::exists(settings->config_file)) << "the file itself is never created";
  }
}

using AppSettingsNew = SettingsEnvironment;

TEST_F(AppSettingsNew, NamesTheApplication) {
  put_env("XDG_CONFIG_HOME", expand("{tmp}/cfg"));
  const auto result = app_settings_new(user_database(std::nullopt));
  const auto* settings = std::get_if<AppSettings>(&result);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->name, "nelvi");
  // Besides the name, the settings record carries a fixed version string.
  EXPECT_EQ(settings->version, "0.1.1");
}

TEST_F(AppSettingsNew, TakesResourceDirectoriesFromTheWorkingDirectoryOnlyWhenTheyAreDirectories) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because none of the preparing lambdas captures anything.
    void (*prepare)(const fs::path& work);
    bool local_image;
    bool local_sound;
  };
  const Case cases[] = {
      {"nothing there", [](const fs::path&) {}, false, false},
      {"both directories",
       [](const fs::path& work) {
         fs::create_directory(work / "image");
         fs::create_directory(work / "sound");
       },
       true, true},
      {"plain files of those names",
       [](const fs::path& work) {
         std::ofstream(work / "image") << "x";
         std::ofstream(work / "sound") << "x";
       },
       false, false},
      {"links to directories",
       [](const fs::path& work) {
         fs::create_directory(work.parent_path() / "real-image");
         fs::create_directory_symlink(work.parent_path() / "real-image", work / "image");
         // A link to a directory counts as a directory, but a link whose target is missing does
         // not, so sound falls back to /opt/nelvi.
         fs::create_directory_symlink(work / "missing", work / "sound");
       },
       true, false},
  };
  put_env("XDG_CONFIG_HOME", expand("{tmp}/cfg"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all on a symlink removes the link itself, clearing the previous row's files or links
    // before the next row prepares its own.
    fs::remove_all(work_ / "image");
    fs::remove_all(work_ / "sound");
    c.prepare(work_);

    const auto result = app_settings_new(user_database(std::nullopt));
    const auto* settings = std::get_if<AppSettings>(&result);
    ASSERT_NE(settings, nullptr);
    // Both the local and the fallback paths are expected to end with a slash.
    EXPECT_EQ(settings->image_dir.string(), c.local_image ? work_.string() + "/image/" : "/opt/nelvi/image/");
    EXPECT_EQ(settings->sound_dir.string(), c.local_sound ? work_.string() + "/sound/" : "/opt/nelvi/sound/");
  }
}

TEST_F(AppSettingsNew, LeavesAnExistingConfigDirectoryOrLinkUntouched) {
  const fs::path real = scratch_.path() / "real-config";
  fs::create_directories(real);
  std::ofstream(real / "keep") << "x";
  fs::create_directories(scratch_.path() / "cfg");
  // The config directory already exists as a link to another directory holding a file; both must
  // survive the call.
  fs::create_directory_symlink(real, scratch_.path() / "cfg" / "nelvi");
  put_env("XDG_CONFIG_HOME", expand("{tmp}/cfg"));

  const auto result = app_settings_new(user_database(std::nullopt));

  ASSERT_TRUE(std::holds_alternative<AppSettings>(result));
  EXPECT_TRUE(fs::is_symlink(scratch_.path() / "cfg" / "nelvi"));
  EXPECT_TRUE(fs::exists(real / "keep"));
}

TEST_F(AppSettingsNew, StillReturnsTheRecordWhenTheConfigDirectoryCannotBeCreated) {
  // A regular file named cfg makes creating cfg/nelvi impossible, yet a settings record with the
  // config file path must still come back.
  std::ofstream(scratch_.path() / "cfg") << "a file where a directory should be";
  put_env("XDG_CONFIG_HOME", expand("{tmp}/cfg"));

  const auto result = app_settings_new(user_database(std::nullopt));

  const auto* settings = std::get_if<AppSettings>(&result);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->config_file.string(), expand("{tmp}/cfg/nelvi/config.toml"));
}

TEST_F(AppSettingsNew, ReportsAMissingWorkingDirectoryBeforeLookingForAHome) {
  const fs::path gone = scratch_.path() / "gone";
  fs::create_directory(gone);
  fs::current_path(gone);
  // The working directory is deleted while the process is still inside it. The call must return an
  // error code without ever asking the database, which shows the working directory is checked
  // first.
  fs::remove(gone);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  bool database_asked = false;

  const auto result = app_settings_new([&]() -> std::optional<std::string> {
    database_asked = true;
    return std::nullopt;
  });

  const auto* error = std::get_if<std::error_code>(&result);
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(*error);
  EXPECT_FALSE(database_asked);
}

}  // namespace
}  // namespace nelvi::settings
