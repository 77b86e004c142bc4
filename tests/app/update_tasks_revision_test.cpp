/*
 * A randomized check that every message that changes the task list also changes tasks_revision.
 * Forty seeded runs each send 300 messages drawn from a table with one maker per alternative of
 * Message. Before each message the test records a copy of the list and the revision. After it, any
 * difference in the list must come with a different revision. Counters per message kind show that
 * AddTask and ForTask did change tasks at least once. A second test checks that typing into the
 * new-task input, with settle run between edits, leaves the revision as it was.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>

#include "update_fixture.hpp"

namespace nelvi::app::testing {
namespace {

using Maker = std::function<Message(std::mt19937&)>;

// The bound is inclusive: pick(rng, n) gives one of the n + 1 values from 0 to n.
std::uint64_t pick(std::mt19937& rng, std::uint64_t n) {
  return std::uniform_int_distribution<std::uint64_t>(0, n)(rng);
}

TaskMessage row_message(std::mt19937& rng) {
  // Values 0 to 6 give seven outcomes, and 6 falls to the default MoveDown.
  switch (pick(rng, 6)) {
    case 0:
      return row::SetCompleted{pick(rng, 1) == 1};
    case 1:
      return row::BeginEdit{};
    case 2:
      // One time in four the text is empty; otherwise it is "text " followed by 0 to 9.
      return row::EditText{pick(rng, 3) == 0 ? std::string() : "text " + std::to_string(pick(rng, 9))};
    case 3:
      return row::EndEdit{};
    case 4:
      return row::Remove{};
    case 5:
      return row::MoveUp{};
    default:
      return row::MoveDown{};
  }
}

// A state with a completed repeat task set for all seven weekdays and an open task, so loading it
// has a completed task to reset.
tasks::SavedState saved_yesterday() {
  tasks::SavedState saved;
  saved.timestamp = at(2025, 3, 11, 9, 0);
  auto done = task_named("done yesterday", true);
  done.is_repeat = true;
  done.days_of_week = all_weekdays();
  saved.tasks.push_back(std::move(done));
  saved.tasks.push_back(task_named("open"));
  return saved;
}

// One maker per message kind, in the variant's order, so a new kind cannot
// be left out of the sequence below.
const std::array<Maker, std::variant_size_v<Message>> makers{
    [](std::mt19937&) -> Message { return StateLoaded{tasks::LoadOutcome{saved_yesterday()}}; },
    [](std::mt19937&) -> Message { return StateSaved{}; },
    [](std::mt19937& r) -> Message {
      // One time in five the input is empty, so AddTask with an empty input also occurs.
      return InputEdited{pick(r, 4) == 0 ? std::string() : "new " + std::to_string(pick(r, 99))};
    },
    [](std::mt19937& r) -> Message {
      return ThemeSelected{pick(r, 1) ? tasks::ThemeChoice::Dark : tasks::ThemeChoice::Light};
    },
    [](std::mt19937&) -> Message { return OpenTaskEditor{}; },
    [](std::mt19937&) -> Message { return AddTask{}; },
    [](std::mt19937&) -> Message { return CloseTaskEditor{}; },
    [](std::mt19937&) -> Message { return OpenThemePanel{}; },
    [](std::mt19937&) -> Message { return CloseThemePanel{}; },
    [](std::mt19937&) -> Message { return OpenDonationPanel{}; },
    [](std::mt19937&) -> Message { return CloseDonationPanel{}; },
    [](std::mt19937& r) -> Message { return FilterSelected{static_cast<tasks::Filter>(pick(r, 2))}; },
    [](std::mt19937& r) -> Message {
      // Indexes run from 0 to 6, while the list starts with two tasks, so many row messages fall
      // out of range.
      return ForTask{pick(r, 6), row_message(r)};
    },
    [](std::mt19937& r) -> Message { return RepeatToggled{pick(r, 1) == 1}; },
    [](std::mt19937& r) -> Message { return RepeatTypeSelected{static_cast<tasks::RepeatType>(pick(r, 2))}; },
    [](std::mt19937& r) -> Message { return EveryDayToggled{pick(r, 1) == 1}; },
    [](std::mt19937& r) -> Message { return MondayToggled{pick(r, 1) == 1}; },
    [](std::mt19937& r) -> Message { return TuesdayToggled{pick(r, 1) == 1}; },
    [](std::mt19937& r) -> Message { return WednesdayToggled{pick(r, 1) == 1}; },
    [](std::mt19937& r) -> Message { return ThursdayToggled{pick(r, 1) == 1}; },
    [](std::mt19937& r) -> Message { return FridayToggled{pick(r, 1) == 1}; },
    [](std::mt19937& r) -> Message { return SaturdayToggled{pick(r, 1) == 1}; },
    [](std::mt19937& r) -> Message { return SundayToggled{pick(r, 1) == 1}; },
    [](std::mt19937& r) -> Message { return LastDayOfMonthToggled{pick(r, 1) == 1}; },
    [](std::mt19937& r) -> Message { return MonthlyDaySelected{static_cast<std::uint8_t>(1 + pick(r, 30))}; },
    [](std::mt19937& r) -> Message {
      // Months 1 to 12; the day makers give 1 to 31, so days that a month lacks also occur.
      return YearlyMonthSelected{static_cast<std::uint8_t>(1 + pick(r, 11))};
    },
    [](std::mt19937& r) -> Message {
      return YearlyMonthDaySelected{static_cast<std::uint8_t>(1 + pick(r, 30))};
    },
    [](std::mt19937& r) -> Message { return ExecMonthSelected{static_cast<std::uint8_t>(1 + pick(r, 11))}; },
    [](std::mt19937& r) -> Message {
      return ExecMonthDaySelected{static_cast<std::uint8_t>(1 + pick(r, 30))};
    },
    [](std::mt19937& r) -> Message { return ReminderToggled{pick(r, 1) == 1}; },
    [](std::mt19937& r) -> Message { return RemindHourSelected{static_cast<std::uint8_t>(pick(r, 23))}; },
    [](std::mt19937& r) -> Message { return RemindMinuteSelected{static_cast<std::uint8_t>(pick(r, 59))}; },
    [](std::mt19937&) -> Message { return CloseRequested{}; },
};

// The view skips the whole task list when its revision is unchanged, so
// every message that changes a task, their order or their number must move
// the revision on, or a change would never reach the screen.
TEST(TasksRevision, EveryChangeOfTheTaskListMovesItOn) {
  // Counts, per message kind, the steps that changed the list; the checks after the loop read it.
  std::array<int, std::variant_size_v<Message>> changed_tasks{};
  // Fixed seeds make the sequences repeat, so the seed and step in a failure message reproduce it.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    Driver d;
    d.load(saved_yesterday());  // a daily reset on the way in
    for (int step = 0; step < 300; ++step) {
      Message message = makers[pick(rng, makers.size() - 1)](rng);
      const std::size_t kind = message.index();
      const auto tasks_before = tasks::clone_tasks(d.loaded().tasks);
      const auto revision_before = d.loaded().tasks_revision;
      d.send(std::move(message));
      // Only a real change of the list is checked; a message that leaves it equal may move the
      // revision or not.
      if (d.loaded().tasks == tasks_before) continue;
      ++changed_tasks[kind];
      ASSERT_NE(d.loaded().tasks_revision, revision_before)
          << "seed " << seed << " step " << step << " kind " << kind;
    }
  }
  // The sequence did reach the messages that change tasks.
  EXPECT_GT(changed_tasks[Message(AddTask{}).index()], 0);
  EXPECT_GT(changed_tasks[Message(ForTask{}).index()], 0);
}

TEST(TasksRevision, TypingIntoTheNewTaskInputAndSavesLeaveItAlone) {
  Driver d;
  d.load(saved_yesterday());
  const auto revision = d.loaded().tasks_revision;
  d.send(InputEdited{"a"});
  d.settle();
  d.send(InputEdited{"ab"});
  // The revision after both edits equals the one right after loading.
  EXPECT_EQ(d.loaded().tasks_revision, revision);
}

}  // namespace
}  // namespace nelvi::app::testing
