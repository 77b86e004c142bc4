/*
 * Test helpers for the update function. FakeWorld supplies an Environment whose functions read a
 * settable clock, settings and configuration. They also record reports, exit statuses,
 * configuration reads and saves instead of acting on them. Driver owns one FakeWorld, its
 * Environment and an AppState, feeds messages through update and returns the follow-up commands as
 * text from describe. Save commands are only described, so tests report each save's end by hand
 * through save_done or StateSaved.
 */
#pragma once

#include <asio/awaitable.hpp>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "app/environment.hpp"
#include "app/update.hpp"
#include "gui/job.hpp"

// A fake world for driving the update: a settable clock, fixed settings and
// configuration, and saves that are recorded instead of run.
namespace nelvi::app::testing {

// Builds a UTC time point from a calendar day plus hours and minutes. It is noon by default, so
// any offset up to 11 hours keeps the same calendar day.
inline std::chrono::system_clock::time_point utc(int y, unsigned m, unsigned d, int h = 12, int min = 0) {
  using namespace std::chrono;
  return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
}

// A wall-clock time at a whole-hour offset.
inline tasks::Timestamp at(int y, unsigned m, unsigned d, unsigned h, unsigned min, int offset_hours = 8) {
  // The offset is stored in seconds, so 8 hours gives 28800.
  return tasks::Timestamp{y,
                          static_cast<std::uint8_t>(m),
                          static_cast<std::uint8_t>(d),
                          static_cast<std::uint8_t>(h),
                          static_cast<std::uint8_t>(min),
                          0,
                          0,
                          offset_hours * 3600};
}

inline settings::AppSettings fake_settings() {
  return settings::AppSettings{.name = "nelvi",
                               .version = "0.1.1",
                               .image_dir = "/res/image/",
                               .sound_dir = "/res/sound/",
                               .config_dir = "/cfg/nelvi",
                               .config_file = "/cfg/nelvi/config.toml"};
}

struct RecordedSave {
  tasks::StateToSave snapshot;
  tasks::SaveOptions options;
};

struct FakeWorld {
  // Noon UTC by utc's default hour; tests assign it before the load when the day matters.
  std::chrono::system_clock::time_point clock = utc(2025, 3, 12);
  // Assign an error alternative to test how a load handles unusable settings.
  settings::AppSettingsResult settings = fake_settings();
  settings::UserConfigResult config = settings::UserConfig{};
  std::vector<std::string> reports;
  std::vector<int> exits;
  std::vector<RecordedSave> saves;
  std::vector<std::filesystem::path> config_reads;

  // Each function captures this, so it reads from and records into this FakeWorld object, which
  // must outlive the Environment.
  Environment env() {
    return Environment{
        .now = [this] { return clock; },
        .app_settings = [this] { return settings; },
        .load_user_config =
            [this](const std::filesystem::path& file, const std::filesystem::path&) {
              // Records the file asked for, so tests can check whether the configuration was read;
              // the second path is ignored.
              config_reads.push_back(file);
              return config;
            },
        .report = [this](std::string_view line) { reports.emplace_back(line); },
        .exit = [this](int status) { exits.push_back(status); },
        .save_command =
            [this](tasks::StateToSave snapshot, tasks::SaveOptions options) {
              // The snapshot and options are kept for inspection and nothing is written.
              saves.push_back({std::move(snapshot), options});
              return recorded_save_command();
            },
    };
  }

  static gui::Command<Message> recorded_save_command() {
    // Driver only describes commands, so it does not run this job; a save's end comes from
    // save_done or an explicit StateSaved.
    std::function<asio::awaitable<tasks::SaveResult>(asio::any_io_executor)> job =
        [](asio::any_io_executor) -> asio::awaitable<tasks::SaveResult> { co_return tasks::SaveResult{}; };
    // The name given here shows up in describe's output as "job save".
    return gui::Command<Message>::perform<tasks::SaveResult>(
        "save", std::move(job), [](tasks::SaveResult r) { return StateSaved{r}; });
  }
};

// Drives one state through messages in a fake world.
struct Driver {
  FakeWorld world;
  // Declared after world, so world is constructed before env is built from it.
  Environment env = world.env();
  AppState state = Loading{};

  std::vector<std::string> send(Message message) {
    // Returns the follow-up commands as describe renders them, such as "focus new-task" and "job
    // save" after an add.
    return gui::describe(update(state, std::move(message), env));
  }

  void load(tasks::LoadOutcome outcome) { send(StateLoaded{std::move(outcome)}); }
  void load(tasks::SavedState saved) { load(tasks::LoadOutcome{std::move(saved)}); }
  void load_failed(bool file_exists = false) {
    // A Format error stands for any unusable file; with file_exists true the loaded state marks
    // the old file for setting aside.
    load(tasks::LoadOutcome{tasks::LoadError::Format, file_exists});
  }

  LoadedState& loaded() {
    auto* l = std::get_if<Loaded>(&state);
    // Throws rather than returning null, so a test expecting a loaded state fails loudly when it
    // is not.
    if (!l) throw std::logic_error("the state is still Loading");
    return l->state;
  }

  std::vector<std::string> save_done(bool ok = true) {
    tasks::SaveResult result;
    // A default SaveResult is a success; only the error field is set for a failure.
    if (!ok) result.error = tasks::SaveError::WriteFailed;
    return send(StateSaved{result});
  }

  // Reports every save until none runs, so the next change starts one.
  void settle() {
    while (loaded().saving) save_done();
  }
};

inline tasks::Task task_named(std::string description, bool completed = false) {
  tasks::Task t;
  // A fresh random identifier each time, so tasks with equal descriptions still differ.
  t.id = tasks::Uuid::new_v4();
  t.description = std::move(description);
  t.completed = completed;
  return t;
}

}  // namespace nelvi::app::testing
