// The save, step by step: serialise, locate, create the directory, write,
// pause. Every failure reports at once; only a written file pauses.
#include <chrono>

#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>

#include "tasks/blocking_job.hpp"
#include "tasks/data_file_path.hpp"
#include "tasks/file_io.hpp"
#include "tasks/storage.hpp"
#include "tasks/write_data_file.hpp"

namespace nelvi::tasks {
namespace {

constexpr auto kPauseAfterWrite = std::chrono::milliseconds(500);

SaveResult failed(SaveError error) { return {error}; }

asio::awaitable<void> pause_after_write() {
  asio::steady_timer timer(co_await asio::this_coro::executor, kPauseAfterWrite);
  co_await timer.async_wait(asio::use_awaitable);
}

}  // namespace

// Jobs are named locals rather than temporaries inside the co_await
// expressions: g++ 12 destroys such temporaries twice.
asio::awaitable<SaveResult> save_state(SavedState snapshot, SaveOptions options,
                                       asio::any_io_executor blocking) {
  auto text = saved_state_to_json(snapshot);
  if (!text) co_return failed(SaveError::Format);
  const auto path = data_file_path();

  auto create_directory = [path] { return create_parent_directories(path); };
  bool directory_ready = co_await run_blocking_job(blocking, std::move(create_directory), false);
  if (!directory_ready) co_return failed(SaveError::WriteFailed);

  auto write = [path, text = std::move(*text), set_aside = options.set_aside_existing] {
    return write_data_file(path, text, set_aside);
  };
  bool written = co_await run_blocking_job(blocking, std::move(write), false);
  if (!written) co_return failed(SaveError::WriteFailed);

  if (options.pause) co_await pause_after_write();
  co_return SaveResult{};
}

}  // namespace nelvi::tasks
