/*
 * Drives the update loop with row messages wrapped in ForTask and checks how each changes the
 * stored task list and which follow-up commands it returns, such as focus, select-all and the save
 * job. loaded_with loads a list and settles so every test starts idle, and send returns the
 * follow-ups as strings.
 */
#include <gtest/gtest.h>

#include "update_fixture.hpp"

namespace nelvi::app {
namespace {

using testing::Driver;
using testing::task_named;
using Follow = std::vector<std::string>;

Driver loaded_with(std::initializer_list<const char*> descriptions) {
  Driver d;
  tasks::SavedState saved;
  for (const char* text : descriptions) saved.tasks.push_back(task_named(text));
  d.load(saved);
  d.send(InputEdited{""});
  d.settle();  // idle, so each row message starts a save
  return d;
}

std::vector<std::string> descriptions(Driver& d) {
  std::vector<std::string> out;
  for (const auto& t : d.loaded().tasks) out.push_back(t.description);
  return out;
}

// One of each row message, all sent to indexes that name no task in the first test.
const TaskMessage every_row_message[] = {
    row::SetCompleted{true}, row::BeginEdit{}, row::EditText{"x"}, row::EndEdit{},
    row::Remove{},           row::MoveUp{},    row::MoveDown{},
};

TEST(TaskRows, AnIndexThatNamesNoTaskChangesNothingButStillSaves) {
  // Index count is one past the end, 0 into an empty list and 2 into a list of two, and every
  // message is still followed by exactly one save.
  for (std::size_t count : {0u, 2u}) {
    for (const auto& m : every_row_message) {
      Driver d = count ? loaded_with({"a", "b"}) : loaded_with({});
      const auto before = d.loaded().tasks;
      EXPECT_EQ(d.send(ForTask{count, m}), Follow{"job save"}) << count << " #" << m.index();
      EXPECT_EQ(d.loaded().tasks, before) << count << " #" << m.index();
    }
  }
}

TEST(TaskRows, AHugeIndexIsOutOfRangeToo) {
  Driver d = loaded_with({"a"});
  // The largest 64-bit index leaves the list unchanged as well.
  EXPECT_EQ(d.send(ForTask{~std::uint64_t{0}, row::MoveUp{}}), Follow{"job save"});
  EXPECT_EQ(descriptions(d), (std::vector<std::string>{"a"}));
}

TEST(TaskRows, MovesSwapNeighboursAndStopAtTheEnds) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> before;
    std::uint64_t index;
    TaskMessage move;
    std::vector<std::string> after;
  };
  // Moving past either end leaves the order as it was, and every case, even one that changes
  // nothing, still saves.
  const Case cases[] = {
      {"up from the top", {"a", "b", "c"}, 0, row::MoveUp{}, {"a", "b", "c"}},
      {"down from the bottom", {"a", "b", "c"}, 2, row::MoveDown{}, {"a", "b", "c"}},
      {"down from the one before last", {"a", "b", "c"}, 1, row::MoveDown{}, {"a", "c", "b"}},
      {"up from the last of two", {"a", "b"}, 1, row::MoveUp{}, {"b", "a"}},
      {"up from the middle", {"a", "b", "c"}, 1, row::MoveUp{}, {"b", "a", "c"}},
      {"remove the first", {"a", "b", "c"}, 0, row::Remove{}, {"b", "c"}},
      {"remove the last", {"a", "b", "c"}, 2, row::Remove{}, {"a", "b"}},
  };
  for (const auto& c : cases) {
    Driver d = loaded_with(c.before);
    EXPECT_EQ(d.send(ForTask{c.index, c.move}), Follow{"job save"}) << c.name;
    EXPECT_EQ(descriptions(d), c.after) << c.name;
  }
}

TEST(TaskRows, RemovingShiftsTheRowsBehindForward) {
  Driver d = loaded_with({"a", "b", "c"});
  d.send(ForTask{0, row::Remove{}});
  d.settle();
  // Row ids are positional: once a is removed, b sits at 0 and its input is task-0.
  EXPECT_EQ(d.send(ForTask{0, row::BeginEdit{}}), (Follow{"focus task-0", "select-all task-0", "job save"}));
  EXPECT_EQ(d.loaded().tasks[0].description, "b");
  EXPECT_EQ(d.loaded().tasks[0].edit_state, tasks::TaskEditState::Editing);
}

TEST(TaskRows, BeginEditFocusesAndSelectsTheRowsInputEveryTime) {
  Driver d = loaded_with({"a", "b", "c", "d"});
  d.send(ForTask{3, row::BeginEdit{}});
  d.settle();
  EXPECT_EQ(d.send(ForTask{3, row::BeginEdit{}}), (Follow{"focus task-3", "select-all task-3", "job save"}))
      << "already editing";
  // No settle after the previous message, so this one returns focus and select-all but no second
  // save job.
  EXPECT_EQ(d.send(ForTask{1, row::BeginEdit{}}), (Follow{"focus task-1", "select-all task-1"}));
  // Beginning an edit on row 1 does not end the one on row 3.
  EXPECT_EQ(d.loaded().tasks[3].edit_state, tasks::TaskEditState::Editing) << "several rows edit at once";
}

TEST(TaskRows, AnEmptyDescriptionKeepsTheRowEditing) {
  Driver d = loaded_with({"a"});
  d.send(ForTask{0, row::BeginEdit{}});
  d.send(ForTask{0, row::EditText{""}});
  // Ending an edit while the description is empty is refused: the row stays editing with the empty
  // text.
  d.send(ForTask{0, row::EndEdit{}});
  EXPECT_EQ(d.loaded().tasks[0].edit_state, tasks::TaskEditState::Editing);
  EXPECT_EQ(d.loaded().tasks[0].description, "");

  d.send(ForTask{0, row::EditText{"b"}});
  d.send(ForTask{0, row::EndEdit{}});
  EXPECT_EQ(d.loaded().tasks[0].edit_state, tasks::TaskEditState::Normal);
  EXPECT_EQ(d.loaded().tasks[0].description, "b");
}

TEST(TaskRows, EndEditOnANormalRowKeepsItNormal) {
  Driver d = loaded_with({""});
  // The description is empty here too, yet EndEdit never turns a normal row into an editing one.
  d.send(ForTask{0, row::EndEdit{}});
  EXPECT_EQ(d.loaded().tasks[0].edit_state, tasks::TaskEditState::Normal);
}

TEST(TaskRows, AnEditedTaskMovesWithItsEditState) {
  Driver d = loaded_with({"a", "b"});
  d.send(ForTask{0, row::BeginEdit{}});
  // The edit state travels with the task, so the row that moves into place 0 is normal.
  d.send(ForTask{0, row::MoveDown{}});
  EXPECT_EQ(d.loaded().tasks[1].description, "a");
  EXPECT_EQ(d.loaded().tasks[1].edit_state, tasks::TaskEditState::Editing);
  EXPECT_EQ(d.loaded().tasks[0].edit_state, tasks::TaskEditState::Normal);
}

TEST(TaskRows, SetCompletedSetsTheValueGiven) {
  Driver d = loaded_with({"a"});
  // Sending true twice keeps true: SetCompleted sets the value, it does not toggle it.
  for (bool value : {true, true, false, false}) {
    d.send(ForTask{0, row::SetCompleted{value}});
    EXPECT_EQ(d.loaded().tasks[0].completed, value);
  }
}

}  // namespace
}  // namespace nelvi::app
