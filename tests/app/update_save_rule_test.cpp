/*
 * These tests check the save bookkeeping in the update. Two flags, dirty and saving, form three
 * states: idle, saving, and saving with more to save. A change while idle starts a save. A change
 * during a save only sets dirty. The report of the running save starts one more save exactly when
 * dirty was set, and that save carries the latest content. Other tests check that follow-up
 * commands put "job save" last, that a snapshot takes the clock and content at the moment its save
 * starts, that it keeps its own tasks and shares them until the list changes, and that the
 * set-aside option holds until the first successful save.
 */
#include <gtest/gtest.h>

#include "app/title.hpp"
#include "update_fixture.hpp"

namespace nelvi::app {
namespace {

using testing::Driver;
using testing::utc;
using Follow = std::vector<std::string>;

// The two flags compared as one value; idle is {false, false}, saving {false, true} and more to
// save {true, true}.
struct Bookkeeping {
  bool dirty, saving;
  friend bool operator==(const Bookkeeping&, const Bookkeeping&) = default;
};

Bookkeeping bookkeeping(Driver& d) { return {d.loaded().dirty, d.loaded().saving}; }

// A loaded state brought to one of the three bookkeeping states.
void reach(Driver& d, Bookkeeping target) {
  // Loading leaves both flags false, so a target of idle needs no message.
  d.load_failed();
  // From idle, the first edit starts a save.
  if (target.saving) d.send(InputEdited{"a"});
  // The second edit arrives while the save runs, so it only sets dirty. A target of {true, false}
  // cannot be reached: the single edit would start a save and give {false, true}, and the ASSERT
  // would fail.
  if (target.dirty) d.send(InputEdited{"b"});
  ASSERT_EQ(bookkeeping(d), target);
}

TEST(SaveRule, BookkeepingMovesBetweenIdleSavingAndMore) {
  struct Case {
    const char* name;
    Bookkeeping before;
    bool state_saved;
    Bookkeeping after;
    bool save_starts;
  };
  // A save report with nothing running changes nothing; with dirty set, the report clears dirty
  // and starts the next save at once, so saving stays true.
  const Case cases[] = {
      {"idle, a change", {false, false}, false, {false, true}, true},
      {"idle, a save report", {false, false}, true, {false, false}, false},
      {"saving, a change", {false, true}, false, {true, true}, false},
      {"saving, its report", {false, true}, true, {false, false}, false},
      {"more to save, a change", {true, true}, false, {true, true}, false},
      {"more to save, the report", {true, true}, true, {false, true}, true},
  };
  for (const auto& c : cases) {
    Driver d;
    reach(d, c.before);
    const auto saves_before = d.world.saves.size();
    // A change is sent as FilterSelected with the filter already in use; it still counts as a
    // change for saving.
    const Follow follow = c.state_saved ? d.save_done() : d.send(FilterSelected{tasks::Filter::All});
    EXPECT_EQ(bookkeeping(d), c.after) << c.name;
    EXPECT_EQ(d.world.saves.size() - saves_before, c.save_starts ? 1u : 0u) << c.name;
    EXPECT_EQ(follow, c.save_starts ? Follow{"job save"} : Follow{}) << c.name;
  }
}

TEST(SaveRule, ChangesDuringOneSaveLeadToExactlyOneMoreSave) {
  Driver d;
  d.load_failed();
  EXPECT_EQ(title(d.state), "奈维待办清单 - nelvi v0.1.1");
  d.send(InputEdited{"a"});
  // The star follows dirty, not saving: a change that goes straight into a save leaves nothing
  // waiting.
  EXPECT_EQ(title(d.state), "奈维待办清单 - nelvi v0.1.1") << "the change went straight into a save";
  d.send(InputEdited{"ab"});
  EXPECT_EQ(title(d.state), "奈维待办清单* - nelvi v0.1.1");
  d.send(InputEdited{"abc"});
  EXPECT_EQ(title(d.state), "奈维待办清单* - nelvi v0.1.1");
  EXPECT_EQ(d.world.saves.size(), 1u);

  // The edits "ab" and "abc" both arrived during the first save, yet its report starts exactly one
  // save, and that save carries "abc". "ab" is never written on its own.
  EXPECT_EQ(d.save_done(), Follow{"job save"});
  EXPECT_EQ(title(d.state), "奈维待办清单 - nelvi v0.1.1");
  ASSERT_EQ(d.world.saves.size(), 2u);
  EXPECT_EQ(d.world.saves[0].snapshot.input_value, "a");
  EXPECT_EQ(d.world.saves[1].snapshot.input_value, "abc");

  // This report finds dirty clear, so no third save starts.
  d.save_done();
  EXPECT_EQ(d.world.saves.size(), 2u);
  EXPECT_EQ(bookkeeping(d), (Bookkeeping{false, false}));
}

TEST(SaveRule, TheRealSaveIsOneBackgroundJob) {
  EXPECT_EQ(gui::describe(save_state_command(tasks::StateToSave::of({}), tasks::SaveOptions{})),
            Follow{"job save"});
}

TEST(SaveRule, AFailedSaveIsNotRetriedUntilTheNextMessage) {
  Driver d;
  d.load_failed();
  d.send(InputEdited{"a"});
  // A failed report gives no follow-up, and the count stays at one.
  EXPECT_TRUE(d.save_done(/*ok=*/false).empty());
  EXPECT_EQ(d.world.saves.size(), 1u);
  // Any next message, even one that repeats the same text, starts the next save.
  d.send(InputEdited{"a"});
  EXPECT_EQ(d.world.saves.size(), 2u);
}

TEST(SaveRule, EachMessageHasItsOwnFollowUpBeforeTheSave) {
  struct Case {
    const char* name;
    Message message;
    Follow own;
  };
  const Follow focus{"focus new-task"};
  // Every message, including ones that change nothing visible (an unchanged filter, an empty
  // AddTask, a row index past the end), still leads to a save when idle.
  const Case cases[] = {
      {"InputEdited", InputEdited{"x"}, {}},
      {"ThemeSelected", ThemeSelected{tasks::ThemeChoice::Dark}, {}},
      {"the filter already chosen", FilterSelected{tasks::Filter::All}, {}},
      {"OpenTaskEditor", OpenTaskEditor{}, focus},
      {"CloseTaskEditor", CloseTaskEditor{}, focus},
      {"OpenThemePanel", OpenThemePanel{}, {}},
      {"CloseThemePanel", CloseThemePanel{}, focus},
      {"OpenDonationPanel", OpenDonationPanel{}, {}},
      {"CloseDonationPanel", CloseDonationPanel{}, focus},
      {"AddTask with an empty input", AddTask{}, focus},
      {"a row message out of range", ForTask{0, row::SetCompleted{true}}, {}},
      {"an editor choice", RepeatToggled{false}, {}},
  };
  for (const auto& c : cases) {
    Driver idle;
    idle.load_failed();
    auto with_save = c.own;
    with_save.push_back("job save");
    // The message's own follow-ups come first and "job save" last.
    EXPECT_EQ(idle.send(c.message), with_save) << c.name << " when idle";

    // The same message sent again while the first save runs gives only its own follow-ups.
    EXPECT_EQ(idle.send(c.message), c.own) << c.name << " while a save runs";
  }
}

TEST(SaveRule, PagesOpenAndCloseIndependently) {
  Driver d;
  d.load_failed();
  d.send(OpenThemePanel{});
  d.send(OpenDonationPanel{});
  d.send(OpenTaskEditor{});
  // Each page has its own flag, so all three can be set at once.
  EXPECT_TRUE(d.loaded().show_theme_panel && d.loaded().show_donation_panel && d.loaded().show_task_editor);
  d.send(CloseDonationPanel{});
  EXPECT_TRUE(d.loaded().show_theme_panel && d.loaded().show_task_editor);
  EXPECT_FALSE(d.loaded().show_donation_panel);
}

TEST(SaveRule, TheSnapshotIsStampedWhenTheSaveStarts) {
  Driver d;
  d.world.clock = utc(2025, 3, 12, 4, 0);
  d.load_failed();
  d.send(InputEdited{"first"});
  d.world.clock = utc(2025, 3, 12, 4, 5);
  // The theme and filter changes only set dirty; their save starts with the next report.
  d.send(ThemeSelected{tasks::ThemeChoice::CatppuccinMocha});  // waits behind the running save
  d.send(FilterSelected{tasks::Filter::Active});
  d.world.clock = utc(2025, 3, 12, 4, 9);
  d.save_done();

  ASSERT_EQ(d.world.saves.size(), 2u);
  // Each snapshot takes the clock when its save starts: the first at the first edit, the second at
  // the report nine minutes later, not at the five-minute theme change.
  EXPECT_EQ(d.world.saves[0].snapshot.timestamp, utc8_now(utc(2025, 3, 12, 4, 0)));
  const auto& second = d.world.saves[1].snapshot;
  EXPECT_EQ(second.timestamp, utc8_now(utc(2025, 3, 12, 4, 9)));
  EXPECT_EQ(second.timestamp.offset_seconds, 8 * 3600);
  EXPECT_EQ(second.selected_theme, tasks::ThemeChoice::CatppuccinMocha);
  EXPECT_EQ(second.filter, tasks::Filter::Active);
  // The input is unchanged since "first", so the second snapshot still carries it.
  EXPECT_EQ(second.input_value, "first");
}

TEST(SaveRule, TheSnapshotHoldsTasksBeingEditedAndIsTheSavesOwn) {
  Driver d;
  d.load_failed();
  d.send(InputEdited{"draft"});
  // AddTask takes "draft" from the input while the first save runs; BeginEdit then puts the new
  // row into editing form before the report starts the second save.
  d.send(AddTask{});
  d.send(ForTask{0, row::BeginEdit{}});
  d.save_done();
  ASSERT_EQ(d.world.saves.size(), 2u);
  const auto& snapshot = d.world.saves.back().snapshot;
  EXPECT_EQ(snapshot.tasks->tasks(), d.loaded().tasks);
  EXPECT_EQ(snapshot.tasks->tasks().at(0).edit_state, tasks::TaskEditState::Editing);

  d.send(ForTask{0, row::EditText{"renamed"}});
  // Renaming the row after the save started leaves the snapshot's copy as it was.
  EXPECT_EQ(snapshot.tasks->tasks().at(0).description, "draft");
}

TEST(SaveRule, SavesShareOneCopyOfTheTasksUntilTheListChanges) {
  Driver d;
  d.load_failed();
  // Save 0 starts here, before the task exists. AddTask sets dirty, so the report starts save 1
  // with the task. Each later edit then waits for a report and makes one more save.
  d.send(InputEdited{"buy milk"});
  d.send(AddTask{});
  d.save_done();
  d.send(InputEdited{"a"});
  d.save_done();
  d.send(InputEdited{"ab"});
  d.save_done();
  ASSERT_EQ(d.world.saves.size(), 4u);
  const auto& saves = d.world.saves;
  EXPECT_NE(saves[0].snapshot.tasks, saves[1].snapshot.tasks) << "the task was added in between";
  // Pointer equality: snapshots taken while only the input changed hold the same tasks object.
  EXPECT_EQ(saves[1].snapshot.tasks, saves[2].snapshot.tasks) << "typing leaves the tasks alone";
  EXPECT_EQ(saves[2].snapshot.tasks, saves[3].snapshot.tasks);

  // A change the revision never heard of still reaches the next save.
  d.loaded().tasks.at(0).description = "buy bread";
  d.send(InputEdited{"abc"});
  d.save_done();
  ASSERT_EQ(d.world.saves.size(), 5u);
  EXPECT_EQ(d.world.saves[4].snapshot.tasks->tasks(), d.loaded().tasks);
  // saves is a reference, so it also sees the fifth save; the fourth save's tasks still hold the
  // old text.
  EXPECT_EQ(saves[3].snapshot.tasks->tasks().at(0).description, "buy milk") << "earlier saves keep theirs";
}

TEST(SaveRule, ABrokenFileIsSetAsideByTheFirstSaveThatSucceeds) {
  Driver d;
  // A file that exists but could not be loaded marks set_aside_pending, so saves carry
  // set_aside_existing.
  d.load_failed(/*file_exists=*/true);
  d.send(InputEdited{"a"});
  ASSERT_EQ(d.world.saves.size(), 1u);
  EXPECT_TRUE(d.world.saves[0].options.set_aside_existing);

  d.save_done(/*ok=*/false);
  d.send(InputEdited{"ab"});
  ASSERT_EQ(d.world.saves.size(), 2u);
  // A failure leaves set_aside_pending set, so the next save asks for the set-aside again.
  EXPECT_TRUE(d.world.saves[1].options.set_aside_existing) << "a failed save did not deal with the file";

  d.send(InputEdited{"abc"});  // waits; started by the successful report
  d.save_done(/*ok=*/true);
  ASSERT_EQ(d.world.saves.size(), 3u);
  // The successful report clears the pending flag before it starts the waiting save, so that save
  // no longer asks for the set-aside.
  EXPECT_FALSE(d.world.saves[2].options.set_aside_existing);
  EXPECT_FALSE(d.loaded().set_aside_pending);
}

TEST(SaveRule, AMissingOrGoodFileIsNeverSetAside) {
  for (bool loaded_ok : {true, false}) {
    Driver d;
    if (loaded_ok)
      d.load(tasks::SavedState{});
    else
      d.load_failed(/*file_exists=*/false);
    d.send(InputEdited{"a"});
    ASSERT_EQ(d.world.saves.size(), 1u);
    EXPECT_FALSE(d.world.saves[0].options.set_aside_existing) << loaded_ok;
    EXPECT_TRUE(d.world.saves[0].options.pause);
  }
}

}  // namespace
}  // namespace nelvi::app
