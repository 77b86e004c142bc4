/*
 * Maps the three outcomes of locking the data file onto a claim or a refusal. A held lock becomes
 * the claim. Another program holding the file gives nothing, and the caller stops. A lock that
 * cannot be set up is reported, and the program goes on with an empty claim.
 */
#include "app/data_file_claim.hpp"

#include <string>

namespace nelvi::app {

std::optional<DataFileClaim> claim_data_file(const std::filesystem::path& data_file,
                                             const std::function<void(std::string_view line)>& report) {
  auto attempt = tasks::lock_data_file(data_file);
  if (auto* lock = std::get_if<tasks::DataFileLock>(&attempt)) return DataFileClaim{std::move(*lock)};
  if (std::holds_alternative<tasks::DataFileInUse>(attempt)) {
    report("nelvi: " + data_file.string() + " is in use by another nelvi; close that one first");
    return std::nullopt;
  }
  const auto* unavailable = std::get_if<tasks::DataFileLockUnavailable>(&attempt);
  report("nelvi: cannot lock " + data_file.string() + " (" +
         (unavailable ? unavailable->reason : std::string("unknown reason")) +
         "); a second nelvi on the same data file would not be stopped");
  // An empty claim lets the program run without a lock instead of refusing to start.
  return DataFileClaim{};
}

}  // namespace nelvi::app
