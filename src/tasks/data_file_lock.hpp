#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "tasks/step_outcome.hpp"

namespace nelvi::tasks {

struct HeldLocks;

// Advisory locks that stand for the data file, held until the value is
// destroyed. The kernel drops them with the process, so a program that was
// killed never leaves a lock behind, and no lock file is made anywhere.
// One is an flock on the folder of the file the path finally names: every
// spelling of the path, every link to the folder and every mount of it
// reach that one folder, whatever the environment says. While that folder
// does not exist yet, the nearest folder above it stands in, until a save
// has made it. The other is an flock on the data file itself, which every
// hard link to it shares.
class DataFileLock {
 public:
  explicit DataFileLock(std::shared_ptr<HeldLocks> held) : held_(std::move(held)) {}

  // Moves the locks on to the folder and the file that stand for
  // `data_file` now; fails, saying so, when another program holds either.
  StepOutcome follow(const std::filesystem::path& data_file);

 private:
  std::shared_ptr<HeldLocks> held_;
};

// Another program holds the lock: it is using the same data file.
struct DataFileInUse {};

// The lock could not be set up at all (the folder cannot be opened, its
// file system has no locks).
struct DataFileLockUnavailable {
  std::string reason;
};

using DataFileLockAttempt = std::variant<DataFileLock, DataFileInUse, DataFileLockUnavailable>;

// Takes the locks without waiting, and without creating anything. While the
// lock lives, `hold_data_file_lock` keeps it on the data file.
DataFileLockAttempt lock_data_file(const std::filesystem::path& data_file);

// Called by every save before and after it writes: the lock this process
// took last follows the data file (`DataFileLock::follow`) to the folder a
// save has made and to the file that stands at the path now. Does nothing
// when this process holds no lock.
StepOutcome hold_data_file_lock(const std::filesystem::path& data_file);

}  // namespace nelvi::tasks
