#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "tasks/data_file_lock.hpp"

namespace nelvi::app {

// The data file held for this program's life: kept until the program ends,
// so that a second program on the same file cannot write over its tasks.
struct DataFileClaim {
  // Empty when no lock could be set up; the program then runs without one.
  std::optional<tasks::DataFileLock> lock;
};

// Locks `data_file` before anything reads it. Nothing when another program
// holds it: that is reported in one line and this program must stop. A lock
// that cannot be set up at all is reported, and the claim holds none.
std::optional<DataFileClaim> claim_data_file(const std::filesystem::path& data_file,
                                             const std::function<void(std::string_view line)>& report);

}  // namespace nelvi::app
