// The save, step by step: serialise, locate, create the directory, write,
// pause. Every failure reports at once; only a written file pauses.
#include <array>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <cerrno>
#include <chrono>
#include <string_view>

#include "tasks/blocking_job.hpp"
#include "tasks/data_file_lock.hpp"
#include "tasks/data_file_path.hpp"
#include "tasks/file_io.hpp"
#include "tasks/step_outcome.hpp"
#include "tasks/storage.hpp"
#include "tasks/write_data_file.hpp"

namespace nelvi::tasks {
namespace {

constexpr auto kPauseAfterWrite = std::chrono::milliseconds(500);

SaveResult failed(SaveError error, std::filesystem::path file, std::string reason) {
  return {error, std::move(file), std::move(reason)};
}

// The lock follows the file to a folder this save made, and to the file a
// replacement put there.
DataFileWrite write_locked(const std::filesystem::path& path, TextPieces text, bool set_aside) {
  errno = 0;
  if (auto held = hold_data_file_lock(path); !held.ok) return {held, {}};
  auto written = write_data_file(path, text, set_aside);
  hold_data_file_lock(path);
  return written;
}

asio::awaitable<void> pause_after_write() {
  asio::steady_timer timer(co_await asio::this_coro::executor, kPauseAfterWrite);
  co_await timer.async_wait(asio::use_awaitable);
}

}  // namespace

// Jobs are named locals rather than temporaries inside the co_await
// expressions: g++ 12 destroys such temporaries twice.
asio::awaitable<SaveResult> save_state(StateToSave snapshot, SaveOptions options,
                                       asio::any_io_executor blocking) {
  auto head = data_file_head(snapshot);
  // The path only names the file in the report; nothing on disk is touched.
  if (!head) co_return failed(SaveError::Format, data_file_path(), "the tasks cannot be written as JSON");
  const auto path = data_file_path();

  auto create_directory = [path] { return run_step([&] { return create_parent_directories(path); }); };
  auto directory = co_await run_blocking_job(blocking, std::move(create_directory), StepOutcome{});
  if (!directory.ok)
    co_return failed(SaveError::WriteFailed, path, directory.reason("cannot create its folder"));

  // The tasks' JSON is made by the first save of an unchanged list, in its
  // write job, and only written out again by the saves after it.
  auto write = [path, head = std::move(*head), tasks = std::move(snapshot.tasks),
                set_aside = options.set_aside_existing] {
    const std::array<std::string_view, 3> text{head, tasks->json(), data_file_tail};
    return write_locked(path, text, set_aside);
  };
  const DataFileWrite write_failed{};
  auto written = co_await run_blocking_job(blocking, std::move(write), write_failed);
  if (!written.outcome.ok) {
    auto result = failed(SaveError::WriteFailed, path, written.outcome.reason("cannot write it"));
    result.set_aside_to = std::move(written.set_aside_to);
    co_return result;
  }

  if (options.pause) co_await pause_after_write();
  SaveResult saved;
  saved.set_aside_to = std::move(written.set_aside_to);
  co_return saved;
}

}  // namespace nelvi::tasks
