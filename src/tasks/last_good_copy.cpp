#include "tasks/last_good_copy.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <system_error>

#include "base/file_descriptor.hpp"
#include "tasks/file_io.hpp"
#include "tasks/private_folder.hpp"
#include "tasks/temp_file.hpp"

namespace nelvi::tasks {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = ".last-good-";

// Where copies of one file may lie: a folder and the name they start with.
struct Place {
  fs::path folder;
  std::string stem;   // the name before kMarker
  fs::path temp_for;  // what the temporary files there are named after
};

Place beside(const fs::path& target) {
  // Built by appending: g++ 12 warns falsely (-Wrestrict) on "." + string.
  std::string stem = ".";
  stem += target.filename().string();
  return {target.parent_path(), std::move(stem), target};
}

// A private folder is shared by every data file, so the file's identity
// names its copies there.
Place in_private(const fs::path& folder, const struct stat& file) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "nelvi-%" PRIxMAX "-%" PRIxMAX, static_cast<std::uintmax_t>(file.st_dev),
                static_cast<std::uintmax_t>(file.st_ino));
  return {folder, stem, folder / stem};
}

std::vector<Place> places(const fs::path& target, const struct stat* file) {
  std::vector<Place> found{beside(target)};
  if (file) {
    for (const auto& folder : private_folders(false)) found.push_back(in_private(folder, *file));
  }
  return found;
}

std::string copy_name(const Place& place, TextFingerprint written) {
  char tail[64];
  std::snprintf(tail, sizeof tail, "%" PRIu64 "-%016" PRIx64, written.size, written.hash);
  return place.stem + std::string(kMarker) + tail;
}

// "<size>-<hash>" after the marker; nothing for a name of another form.
std::optional<TextFingerprint> written_by_name(std::string_view tail) {
  TextFingerprint print;
  const char* end = tail.data() + tail.size();
  auto [dash, size_error] = std::from_chars(tail.data(), end, print.size);
  if (size_error != std::errc() || dash == end || *dash != '-') return std::nullopt;
  auto [stop, hash_error] = std::from_chars(dash + 1, end, print.hash, 16);
  if (hash_error != std::errc() || stop != end) return std::nullopt;
  return print;
}

// Only a plain file of this user's, with no other name, is trusted: no one
// else can have put it there or changed it since.
bool made_by_us(const fs::path& path, struct timespec& made) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  made = info.st_mtim;
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1;
}

struct Found {
  LastGoodCopy copy;
  struct timespec made;
};

void collect(const Place& place, std::vector<Found>& found) {
  const std::string prefix = place.stem + std::string(kMarker);
  std::error_code error;
  fs::directory_iterator it(place.folder.empty() ? "." : place.folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const auto name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const auto written = written_by_name(std::string_view(name).substr(prefix.size()));
    Found candidate{{it->path(), written.value_or(TextFingerprint{})}, {}};
    if (written && made_by_us(candidate.copy.path, candidate.made)) found.push_back(std::move(candidate));
  }
}

bool newer(const Found& a, const Found& b) {
  if (a.made.tv_sec != b.made.tv_sec) return a.made.tv_sec > b.made.tv_sec;
  if (a.made.tv_nsec != b.made.tv_nsec) return a.made.tv_nsec > b.made.tv_nsec;
  return a.copy.path < b.copy.path;
}

std::optional<std::string> read_copy(const fs::path& path) {
  base::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.valid()) return std::nullopt;
  return read_open_file(fd.get());
}

// The file shows that no write was left half done: it holds the text a
// write meant to leave, or the text that was there before it.
bool file_settles(const std::string& file_text, const std::vector<LastGoodCopy>& copies) {
  const auto file_print = fingerprint_of(file_text);
  for (const auto& copy : copies) {
    if (copy.written == file_print) return true;
    std::error_code error;
    if (fs::file_size(copy.path, error) != file_text.size() || error) continue;
    if (read_copy(copy.path) == file_text) return true;
  }
  return false;
}

// Writes `text` to a new file in `place`, flushed and then renamed to the
// copy's name, so that a copy under that name is always whole.
std::optional<LastGoodCopy> write_copy(const Place& place, std::string_view text, TextFingerprint written,
                                       const FileCalls& calls) {
  remove_leftover_temp_files(place.temp_for);
  auto temp = create_temp_beside(place.temp_for, 0600);
  if (temp.fd < 0) {
    errno = temp.error;
    return std::nullopt;
  }
  base::FileDescriptor fd(temp.fd);
  LastGoodCopy copy{place.folder / copy_name(place, written), written};
  const std::string_view pieces[] = {text};
  const bool kept = write_all_at_start(calls, fd.get(), pieces) && calls.fsync(fd.get()) == 0 &&
                    calls.rename(temp.path.c_str(), copy.path.c_str()) == 0;
  if (!kept) {
    const int error = errno;
    ::unlink(temp.path.c_str());
    errno = error;
    return std::nullopt;
  }
  sync_directory(place.folder);
  return copy;
}

}  // namespace

std::vector<LastGoodCopy> find_last_good_copies(const fs::path& target, const struct stat* file) {
  std::vector<Found> found;
  for (const auto& place : places(target, file)) collect(place, found);
  std::sort(found.begin(), found.end(), newer);
  std::vector<LastGoodCopy> copies;
  for (auto& f : found) copies.push_back(std::move(f.copy));
  return copies;
}

std::optional<CopyText> copy_to_trust(const std::optional<std::string>& file_text,
                                      const std::vector<LastGoodCopy>& copies) {
  if (copies.empty() || (file_text && file_settles(*file_text, copies))) return std::nullopt;
  for (const auto& copy : copies) {
    if (auto text = read_copy(copy.path)) return CopyText{copy, std::move(*text)};
  }
  return std::nullopt;
}

std::optional<LastGoodCopy> keep_last_good_copy(const fs::path& target, const struct stat& file,
                                                std::string_view text, TextFingerprint written,
                                                const FileCalls& calls) {
  if (auto copy = write_copy(beside(target), text, written, calls)) return copy;
  const int beside_error = errno;
  // Asked only now: a private folder may have to be made first.
  for (const auto& folder : private_folders(true)) {
    if (auto copy = write_copy(in_private(folder, file), text, written, calls)) return copy;
  }
  errno = beside_error;
  return std::nullopt;
}

StepOutcome rename_copy_for(LastGoodCopy& copy, TextFingerprint written, const FileCalls& calls) {
  if (copy.written == written) return StepOutcome::success();
  const auto name = copy.path.filename().string();
  const Place place{copy.path.parent_path(), name.substr(0, name.find(kMarker)), {}};
  const auto renamed = place.folder / copy_name(place, written);
  if (calls.rename(copy.path.c_str(), renamed.c_str()) != 0) return StepOutcome::failure();
  copy = {renamed, written};
  sync_directory(place.folder);
  return StepOutcome::success();
}

void remove_copies(const std::vector<LastGoodCopy>& copies, const FileCalls& calls) {
  for (const auto& copy : copies) calls.unlink(copy.path.c_str());
}

}  // namespace nelvi::tasks
