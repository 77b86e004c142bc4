// The load: read the file whole on the pool, then parse it here. It never
// writes, creates or renames anything.
#include "base/utf8.hpp"
#include "tasks/blocking_job.hpp"
#include "tasks/data_file_path.hpp"
#include "tasks/file_io.hpp"
#include "tasks/storage.hpp"

namespace nelvi::tasks {
namespace {

FileRead read_text_file(const std::filesystem::path& path) {
  FileRead read = read_whole_file(path);
  if (read.bytes && !base::is_valid_utf8(*read.bytes)) read.bytes.reset();
  return read;
}

LoadOutcome failed_load(LoadError error, bool file_exists) { return {error, file_exists}; }

}  // namespace

asio::awaitable<LoadOutcome> load_saved_state(asio::any_io_executor blocking) {
  const auto path = data_file_path();
  // A job that dies cannot tell whether a file is there; assuming one keeps
  // the first save from replacing it.
  const FileRead job_failed{std::nullopt, true};
  // A named job, not a temporary in the co_await: g++ 12 destroys those twice.
  auto read_job = [path] { return read_text_file(path); };
  FileRead read = co_await run_blocking_job(blocking, std::move(read_job), job_failed);
  if (!read.bytes) co_return failed_load(LoadError::ReadFailed, read.file_exists);
  auto state = saved_state_from_json(*read.bytes);
  if (!state) co_return failed_load(LoadError::Format, true);
  co_return LoadOutcome{std::move(*state), false};
}

}  // namespace nelvi::tasks
