#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "tasks/file_calls.hpp"
#include "tasks/step_outcome.hpp"

namespace nelvi::tasks {

enum class SetAsideResult {
  NothingThere,
  MovedAside,
  // A copy of the file's text lies under the new name; the file itself
  // stays, with its other links, to be written in place.
  CopiedAside,
  // A device or a FIFO: written through, never moved.
  KeptInPlace,
  Failed,
};

struct SetAside {
  SetAsideResult result = SetAsideResult::Failed;
  std::filesystem::path aside;  // the new name, when there is one
  StepOutcome failure;          // why, when it failed
};

// "nelvi.json.broken-20250301T083005" for `now` at UTC+08:00, with "-1",
// "-2"… appended from `attempt` 1 on.
std::string set_aside_name(const std::string& file_name, std::chrono::system_clock::time_point now,
                           int attempt);

// Renames `name` itself (a link is moved, not followed) to a new name
// beside it, never replacing an earlier one.
SetAside move_aside(const std::filesystem::path& name, std::chrono::system_clock::time_point now);

// Keeps what stands at `target` (no link: the file a link points to) after
// the load failed on it, so that it is never written over:
// - nothing there, a device or a FIFO: nothing to keep (a FIFO that no
//   program reads is moved aside by the write that finds so);
// - a file that may be read but not written: left alone, and it fails;
// - a file with other links that may be read: its text is copied aside,
//   so the links stay together;
// - anything else (a file, a folder, a socket): moved aside.
SetAside set_aside_unloadable(const std::filesystem::path& target, std::chrono::system_clock::time_point now,
                              const FileCalls& calls);

}  // namespace nelvi::tasks
