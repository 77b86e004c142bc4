/*
 * Drives the update from Loading through its first StateLoaded in a fake world and checks what a
 * load brings in. That covers saved content, the reset of repeating tasks when the local day has
 * changed, defaults after a failed load, and how settings and configuration problems are reported.
 * Messages before the load are dropped, and a second load result leaves the content alone. Effects
 * are read from the loaded state and from what FakeWorld recorded: saves, reports, exit statuses
 * and configuration reads.
 */
#include <gtest/gtest.h>

#include "update_fixture.hpp"

namespace nelvi::app {
namespace {

using testing::at;
using testing::Driver;
using testing::utc;

// The only follow-up a load or an early message is expected to give: refocusing the add-task
// input.
const std::vector<std::string> focus_only{"focus new-task"};

// Theme, input and filter are off their defaults so a load can be told from a fresh start. The
// first task repeats on every weekday and the second is a one-off, and both are completed.
tasks::SavedState saved_on(const tasks::Timestamp& when) {
  tasks::SavedState saved;
  saved.selected_theme = tasks::ThemeChoice::Ferra;
  saved.timestamp = when;
  saved.input_value = "half typed";
  saved.filter = tasks::Filter::Completed;
  auto repeating = testing::task_named("water the plants", true);
  repeating.is_repeat = true;
  repeating.days_of_week = all_weekdays();
  saved.tasks = {repeating, testing::task_named("one-off", true)};
  return saved;
}

TEST(UpdateLoading, MessagesBeforeTheLoadAreDroppedWithAFocus) {
  // Messages of several kinds, each sent to a fresh Driver still in Loading.
  const Message messages[] = {
      InputEdited{"typed early"}, AddTask{},
      OpenThemePanel{},           StateSaved{},
      ForTask{0, row::Remove{}},  FilterSelected{tasks::Filter::Active},
  };
  for (const auto& message : messages) {
    Driver d;
    // Each is answered with just the focus, and the state stays Loading with nothing saved.
    EXPECT_EQ(d.send(message), focus_only) << "message #" << message.index();
    EXPECT_TRUE(std::holds_alternative<Loading>(d.state));
    EXPECT_TRUE(d.world.saves.empty());
  }
}

TEST(UpdateLoading, ALoadAt2330UtcOnNewYearsEveIsNewYearsDay) {
  Driver d;
  // 23:30 UTC is already the next day at +08:00, so the load's local day is the first of the year.
  d.world.clock = utc(2024, 12, 31, 23, 30);
  tasks::SavedState saved;
  saved.timestamp = at(2024, 12, 31, 22, 0);
  for (std::uint8_t weekday : {1, 2}) {  // Tuesday, Wednesday
    auto t = testing::task_named("weekday " + std::to_string(weekday), true);
    t.is_repeat = true;
    t.days_of_week = {weekday};
    saved.tasks.push_back(t);
  }
  EXPECT_EQ(d.send(StateLoaded{tasks::LoadOutcome{saved}}), focus_only);
  const auto& s = d.loaded();
  // The Tuesday task is not due on the new day, so it stays completed; only the Wednesday task is
  // reset.
  EXPECT_TRUE(s.tasks[0].completed);
  EXPECT_FALSE(s.tasks[1].completed) << "1 January 2025 is a Wednesday";
  // Day and month choices start from the local date of the load, day 1 of month 1.
  EXPECT_EQ(s.monthly_day, 1);
  EXPECT_EQ(s.yearly_month_day, 1);
  EXPECT_EQ(s.exec_month_day, 1);
  EXPECT_EQ(s.yearly_month, 1);
  EXPECT_EQ(s.exec_month, 1);
}

TEST(UpdateLoading, ASuccessfulLoadTakesTheFileContent) {
  Driver d;
  d.world.clock = utc(2025, 3, 12, 4, 0);  // 12:00 local, same day as the save
  const auto saved = saved_on(at(2025, 3, 12, 8, 0));
  d.load(saved);
  const auto& s = d.loaded();
  EXPECT_EQ(s.selected_theme, tasks::ThemeChoice::Ferra);
  EXPECT_EQ(s.filter, tasks::Filter::Completed);
  EXPECT_EQ(s.input_value, "half typed");
  EXPECT_EQ(s.tasks, saved.tasks) << "same day: completed flags as stored";
  EXPECT_EQ(s.image_dir, "/res/image/");
  EXPECT_FALSE(s.dirty);
  EXPECT_FALSE(s.saving);
  EXPECT_FALSE(s.set_aside_pending);
  EXPECT_TRUE(d.world.saves.empty()) << "loading writes nothing";
  // The configuration path comes from the settings' config_file.
  EXPECT_EQ(d.world.config_reads, std::vector<std::filesystem::path>{"/cfg/nelvi/config.toml"});
}

TEST(UpdateLoading, ALoadOnALaterDayResetsRepeatingTasks) {
  Driver d;
  d.world.clock = utc(2025, 3, 12, 4, 0);
  // Saved at 21:00 on the previous local day, so the repeating task resets while the one-off keeps
  // its completed flag.
  d.load(saved_on(at(2025, 3, 11, 21, 0)));
  const auto& s = d.loaded();
  EXPECT_FALSE(s.tasks[0].completed);
  EXPECT_TRUE(s.tasks[1].completed);
  EXPECT_TRUE(d.world.saves.empty()) << "the reset is not written by itself";
}

TEST(UpdateLoading, AFailedLoadStartsFromTheDefaults) {
  Driver d;
  d.world.clock = utc(2025, 3, 12, 4, 0);
  // The defaults are computed from the clock: monthly day 12 and exec month 3 come from the local
  // date.
  d.load_failed();
  const auto& s = d.loaded();
  EXPECT_TRUE(s.input_value.empty());
  EXPECT_TRUE(s.tasks.empty());
  EXPECT_EQ(s.filter, tasks::Filter::All);
  EXPECT_EQ(s.selected_theme, tasks::ThemeChoice::Light);
  EXPECT_TRUE(s.is_repeat);
  EXPECT_EQ(s.repeat_type, tasks::RepeatType::week);
  EXPECT_TRUE(s.every_day && s.monday && s.wednesday && s.sunday);
  EXPECT_EQ(s.days_of_week, all_weekdays());
  EXPECT_TRUE(s.days_of_month.empty());
  EXPECT_EQ(s.monthly_day, 12);
  EXPECT_EQ(s.exec_month, 3);
  EXPECT_EQ(s.remind_hour, 0);
  EXPECT_EQ(s.remind_minute, 0);
  EXPECT_FALSE(s.set_aside_pending) << "no file on disk";
  EXPECT_TRUE(d.world.saves.empty());
}

TEST(UpdateLoading, ABrokenFileOnDiskIsMarkedForSettingAside) {
  Driver d;
  d.load_failed(/*file_exists=*/true);
  EXPECT_TRUE(d.loaded().set_aside_pending);
}

TEST(UpdateLoading, ASecondLoadResultChangesNothingButCountsAsAChange) {
  Driver d;
  d.load_failed();
  d.send(InputEdited{"kept"});
  d.save_done();
  // A load result after the first load leaves the content alone but marks the state changed, so a
  // save starts. The save_done above leaves no save in flight, so it starts at once.
  const auto follow_ups = d.send(StateLoaded{tasks::LoadOutcome{saved_on(at(2025, 3, 1, 8, 0))}});
  EXPECT_EQ(follow_ups, std::vector<std::string>{"job save"});
  EXPECT_EQ(d.loaded().input_value, "kept");
  EXPECT_TRUE(d.loaded().tasks.empty());
}

TEST(UpdateLoading, NoConfigurationHomeStopsWithStatusOne) {
  Driver d;
  // Without a configuration home the load cannot go on at all.
  d.world.settings = settings::NoConfigHome{};
  // It gives no follow-ups: the program reports, asks to exit with status 1 and stays in Loading.
  EXPECT_TRUE(d.send(StateLoaded{tasks::LoadOutcome{tasks::LoadError::ReadFailed}}).empty());
  EXPECT_EQ(d.world.reports, std::vector<std::string>{"没有找到home root dir."});
  EXPECT_EQ(d.world.exits, std::vector<int>{1});
  EXPECT_TRUE(std::holds_alternative<Loading>(d.state));
  EXPECT_TRUE(d.world.config_reads.empty());
}

TEST(UpdateLoading, ABadConfigurationIsReportedInOneLineAndIgnored) {
  Driver d;
  // A syntax error with a position, so the report can be checked for file:line:column and the
  // reason.
  d.world.config = settings::ConfigError{.kind = settings::ConfigErrorKind::Syntax,
                                         .file = "/cfg/nelvi/config.toml",
                                         .position = settings::TextPosition{3, 7},
                                         .reason = "expected a value"};
  d.load(saved_on(at(2025, 3, 12, 8, 0)));
  ASSERT_EQ(d.world.reports.size(), 1u);
  const auto& line = d.world.reports.front();
  EXPECT_NE(line.find("/cfg/nelvi/config.toml:3:7"), std::string::npos) << line;
  EXPECT_NE(line.find("expected a value"), std::string::npos) << line;
  // The report must fit on one line.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_TRUE(d.world.exits.empty());
  // The load itself still goes through and takes the saved theme.
  EXPECT_EQ(d.loaded().selected_theme, tasks::ThemeChoice::Ferra);
}

TEST(UpdateLoading, OtherSettingsErrorsFallBackToTheInstalledImages) {
  Driver d;
  // Any other settings error, here a missing file, falls back to a built-in image directory
  // instead of stopping.
  d.world.settings = std::make_error_code(std::errc::no_such_file_or_directory);
  d.load_failed();
  EXPECT_EQ(d.loaded().image_dir, "/opt/nelvi/image/");
  EXPECT_TRUE(d.world.config_reads.empty()) << "no settings, no configuration file to read";
  ASSERT_EQ(d.world.reports.size(), 1u);
  EXPECT_TRUE(d.world.exits.empty());
}

}  // namespace
}  // namespace nelvi::app
