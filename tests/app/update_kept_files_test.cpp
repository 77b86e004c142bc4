// What the program keeps of a file it could not use is named on standard
// error: the copy a start loaded from, and the name a file was set aside to.
#include <gtest/gtest.h>

#include "update_fixture.hpp"

namespace nelvi::app {
namespace {

using testing::Driver;
using Lines = std::vector<std::string>;

TEST(KeptFiles, AStartThatLoadedTheLastGoodCopySaysSoInOneLine) {
  Driver d;
  tasks::SavedState saved;
  saved.timestamp = testing::at(2025, 3, 12, 8, 0);
  saved.tasks = {testing::task_named("kept by the copy")};
  tasks::LoadOutcome outcome{saved};
  // Recovery names the damaged file and the copy that was loaded instead, and both appear in the
  // single report line.
  outcome.recovered =
      tasks::LoadOutcome::Recovery{"/d/nelvi/nelvi.json", "/d/nelvi/.nelvi.json.last-good-9-1"};
  d.load(std::move(outcome));
  EXPECT_EQ(
      d.world.reports,
      Lines{"nelvi: /d/nelvi/nelvi.json was left half-written by a save that was cut off; its last good "
            "text was loaded from /d/nelvi/.nelvi.json.last-good-9-1"});
  EXPECT_EQ(d.loaded().tasks, saved.tasks);
  EXPECT_TRUE(d.world.saves.empty()) << "loading still writes nothing";
}

TEST(KeptFiles, ASaveThatSetAFileAsideNamesWhereItWentOnce) {
  const std::string line =
      "nelvi: /d/nelvi/nelvi.json could not be loaded, so it was kept as "
      "/d/nelvi/nelvi.json.broken-20250312T200000 before the first save";
  // In both outcomes of the write that follows setting aside, the set-aside report must come first
  // and only once; a failed write adds its own second line.
  for (const bool write_ok : {true, false}) {
    SCOPED_TRACE(write_ok ? "the write after it worked" : "the write after it failed");
    Driver d;
    // With file_exists true, the first save asks to set the old file aside.
    d.load_failed(/*file_exists=*/true);
    d.send(InputEdited{"a"});
    ASSERT_TRUE(d.world.saves.back().options.set_aside_existing);
    tasks::SaveResult result;
    result.file = "/d/nelvi/nelvi.json";
    result.set_aside_to = "/d/nelvi/nelvi.json.broken-20250312T200000";
    if (!write_ok) {
      result.error = tasks::SaveError::WriteFailed;
      result.reason = "cannot write it: No space left on device";
    }
    // The result names both the file written and where the old one went, which the report quotes.
    d.send(StateSaved{result});
    ASSERT_FALSE(d.world.reports.empty());
    EXPECT_EQ(d.world.reports.front(), line);
    EXPECT_EQ(d.world.reports.size(), write_ok ? 1u : 2u) << "a failed write says so too";
    // After that result the next save no longer asks to set aside, even when the write failed,
    // because the old file was already moved.
    d.send(InputEdited{"ab"});
    EXPECT_FALSE(d.world.saves.back().options.set_aside_existing) << "what was set aside is safe";
  }
}

}  // namespace
}  // namespace nelvi::app
