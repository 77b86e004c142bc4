// The load: read and parse the file on the pool. It never writes, creates
// or renames anything.
#include "tasks/blocking_job.hpp"
#include "tasks/data_file_path.hpp"
#include "tasks/read_saved_state.hpp"
#include "tasks/storage.hpp"

namespace nelvi::tasks {

asio::awaitable<LoadOutcome> load_saved_state(asio::any_io_executor blocking) {
  const auto path = data_file_path();
  // A job that dies cannot tell whether a file is there; assuming one keeps
  // the first save from replacing it.
  const LoadOutcome job_failed{LoadError::ReadFailed, true, {}};
  // A named job, not a temporary in the co_await: g++ 12 destroys those twice.
  auto read_job = [path] { return read_saved_state(path); };
  co_return co_await run_blocking_job(blocking, std::move(read_job), job_failed);
}

}  // namespace nelvi::tasks
