/*
 * Reads the data file once and then looks for a leftover last-good copy. When `copy_to_trust`
 * picks one and its text parses, the state comes from the copy with a Recovery naming both paths;
 * otherwise the file's own read decides.
 */
#include "tasks/read_saved_state.hpp"

#include <sys/stat.h>

#include "base/utf8.hpp"
#include "tasks/file_io.hpp"
#include "tasks/last_good_copy.hpp"

namespace nelvi::tasks {
namespace {

namespace fs = std::filesystem;

std::optional<SavedState> parsed(const std::optional<std::string>& text) {
  if (!text || !base::is_valid_utf8(*text)) return std::nullopt;
  return saved_state_from_json(*text);
}

LoadOutcome from_file(const FileRead& read) {
  // Unreadable or non-UTF-8 bytes count as ReadFailed and keep whether the file exists; bad JSON
  // is Format.
  if (!read.bytes || !base::is_valid_utf8(*read.bytes)) return {LoadError::ReadFailed, read.file_exists, {}};
  auto state = saved_state_from_json(*read.bytes);
  if (!state) return {LoadError::Format, true, {}};
  return {std::move(*state), false, {}};
}

std::optional<CopyText> copy_standing_for(const fs::path& path, const FileRead& read) {
  // Copies are named after the resolved target. When stat fails, only copies beside it are
  // searched.
  const auto target = follow_symlinks(path).value_or(path);
  struct stat info {};
  const bool there = ::stat(target.c_str(), &info) == 0;
  return copy_to_trust(read.bytes, find_last_good_copies(target, there ? &info : nullptr));
}

}  // namespace

LoadOutcome read_saved_state(const fs::path& path) {
  const FileRead read = read_whole_file(path);
  // A copy that cannot be used leaves the file to speak for itself.
  if (auto copy = copy_standing_for(path, read)) {
    if (auto state = parsed(copy->text))
      return {std::move(*state), false, LoadOutcome::Recovery{path, copy->copy.path}};
  }
  return from_file(read);
}

}  // namespace nelvi::tasks
