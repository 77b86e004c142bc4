// A failed save is never shown as success: one line on standard error for
// a run of failures, the "*" kept until a save succeeds, and one more try
// when the window is closed.
#include <gtest/gtest.h>

#include "app/title.hpp"
#include "update_fixture.hpp"

namespace nelvi::app {
namespace {

using testing::Driver;
using Follow = std::vector<std::string>;
using Lines = std::vector<std::string>;

// Title expected while nothing is waiting to be written; the starred one below is expected while a
// change is not yet on disk.
const std::string clean_title = "奈维待办清单 - nelvi v0.1.1";
const std::string starred_title = "奈维待办清单* - nelvi v0.1.1";
// The one report line for an ordinary failed save; it ends with the path and detail that
// disk_full() carries.
const std::string disk_full_line =
    "nelvi: could not save /d/nelvi/nelvi.json: cannot write it: No space left on device";
// The report when the save made after a close also fails; unlike disk_full_line it says the
// unsaved changes are lost.
const std::string lost_line =
    "nelvi: could not save /d/nelvi/nelvi.json before closing: cannot write it: No space left on device; "
    "the changes since the last successful save are lost";

tasks::SaveResult disk_full() {
  return {tasks::SaveError::WriteFailed, "/d/nelvi/nelvi.json", "cannot write it: No space left on device"};
}

// Delivers a failed save report and returns the follow-up commands the update asks for; an empty
// result means no new save was started.
Follow fail(Driver& d) { return d.send(StateSaved{disk_full()}); }

TEST(SaveFailure, OneLineForARunOfFailuresAndTheStarUntilASaveSucceeds) {
  Driver d;
  // Starts from a loaded state with no save running and nothing dirty, so the first edit starts a
  // save at once.
  d.load_failed();
  d.send(InputEdited{"a"});
  EXPECT_TRUE(fail(d).empty()) << "a failed save is not retried by itself";
  EXPECT_EQ(d.world.reports, Lines{disk_full_line});
  EXPECT_EQ(title(d.state), starred_title) << "the change is not on disk";

  // No save is running after a failure, so each of these edits starts its own save, which then
  // fails too.
  for (const char* text : {"ab", "abc", "abcd"}) {
    d.send(InputEdited{text});  // each keystroke starts a save that fails again
    EXPECT_EQ(title(d.state), starred_title) << "while the retry runs";
    fail(d);
  }
  // The three failures in the loop add no line: only the first failure of a run is reported.
  EXPECT_EQ(d.world.reports.size(), 1u) << "not one line a keystroke";
  // One save for "a" and one for each of the three loop edits.
  EXPECT_EQ(d.world.saves.size(), 4u);

  d.send(InputEdited{"abcde"});
  d.save_done(/*ok=*/true);
  EXPECT_EQ(title(d.state), clean_title);
  // Success clears the flag that held back the later reports, so the next failure starts a new run
  // with its own line.
  EXPECT_FALSE(d.loaded().last_save_failed);

  d.send(InputEdited{"abcdef"});
  fail(d);
  EXPECT_EQ(d.world.reports, (Lines{disk_full_line, disk_full_line})) << "a new run after a success";
  EXPECT_EQ(title(d.state), starred_title);
}

TEST(SaveFailure, ClosingTriesAFailedSaveOnceMore) {
  struct Case {
    const char* name;
    // Brings the loaded state to the moment of the close.
    std::function<void(Driver&)> before_close;
    // Whether the close itself returns a "job save" follow-up.
    bool save_at_close;
    // The reports of the saves that follow the close, in order.
    std::vector<bool> later_results;
    std::size_t saves_after_close;
    Lines reports_after_close;
    bool star_at_end;
  };
  // Leaves the last save failed and no save running; its one report comes before the close, so it
  // is not counted below.
  const auto edit_and_fail = [](Driver& d) {
    d.send(InputEdited{"a"});
    fail(d);
    d.send(InputEdited{"while full"});
    fail(d);
  };
  // With a save already running the close asks for nothing; when that save fails its single retry
  // follows, so each such case ends with one save after the close. With a change waiting, the
  // first success starts the save of that change.
  const Case cases[] = {
      {"the last save failed: space is back", edit_and_fail, true, {true}, 1, {}, false},
      {"the last save failed: still full", edit_and_fail, true, {false}, 1, {lost_line}, true},
      {"the last save succeeded",
       [](Driver& d) {
         d.send(InputEdited{"a"});
         d.save_done();
       },
       false,
       {},
       0,
       {},
       false},
      {"a save runs and then fails",
       [](Driver& d) { d.send(InputEdited{"a"}); },
       false,
       {false, true},
       1,
       {disk_full_line},
       false},
      {"a save runs, fails, and its retry fails",
       [](Driver& d) { d.send(InputEdited{"a"}); },
       false,
       {false, false},
       1,
       {disk_full_line, lost_line},
       true},
      {"a save runs with a change waiting, then succeeds",
       [](Driver& d) {
         d.send(InputEdited{"a"});
         d.send(InputEdited{"ab"});
       },
       false,
       {true, true},
       1,
       {},
       false},
  };
  for (const auto& c : cases) {
    Driver d;
    d.load_failed();
    c.before_close(d);
    // Counted after before_close, so only the saves and reports that follow the close are
    // compared.
    const auto saves_before = d.world.saves.size();
    const auto reports_before = d.world.reports.size();

    const Follow at_close = d.send(CloseRequested{});
    EXPECT_EQ(at_close, c.save_at_close ? Follow{"job save"} : Follow{}) << c.name;
    for (bool ok : c.later_results) {
      if (ok)
        d.save_done();
      else
        fail(d);
    }
    EXPECT_FALSE(d.loaded().saving) << c.name << ": no save left running";
    // ASSERT rather than EXPECT, so a wrong count stops this test before the loop below reads the
    // saves.
    ASSERT_EQ(d.world.saves.size() - saves_before, c.saves_after_close) << c.name;
    for (auto i = saves_before; i < d.world.saves.size(); ++i) {
      // Ordinary saves carry pause set, as the save rule tests check; saves made after a close do
      // not.
      EXPECT_FALSE(d.world.saves[i].options.pause)
          << c.name << ": the program waits for nothing after a close";
      EXPECT_EQ(d.world.saves[i].snapshot.input_value, d.loaded().input_value)
          << c.name << ": the latest content";
    }
    // The cast turns the unsigned count into an iterator offset, so only the reports made after
    // the close are sliced out.
    EXPECT_EQ(
        Lines(d.world.reports.begin() + static_cast<std::ptrdiff_t>(reports_before), d.world.reports.end()),
        c.reports_after_close)
        << c.name;
    EXPECT_EQ(title(d.state), c.star_at_end ? starred_title : clean_title) << c.name;
  }
}

TEST(SaveFailure, TheCloseIsNoChange) {
  Driver d;
  // Before loading finishes, the close gives only the focus command and the state stays Loading.
  EXPECT_EQ(d.send(CloseRequested{}), Follow{"focus new-task"}) << "dropped while loading, like any message";
  EXPECT_TRUE(std::holds_alternative<Loading>(d.state));

  d.load_failed();
  d.send(CloseRequested{});
  // With no change since loading, the close neither starts a save nor sets dirty.
  EXPECT_TRUE(d.world.saves.empty());
  EXPECT_FALSE(d.loaded().dirty);
  EXPECT_EQ(title(d.state), clean_title);
}

}  // namespace
}  // namespace nelvi::app
