#pragma once

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "tasks/state_to_save.hpp"
#include "tasks/storage_results.hpp"

namespace nelvi::tasks {

// Reads and parses the data file once. Every file operation runs as one job
// on `blocking`; the coroutine itself runs on the runtime's own threads.
asio::awaitable<LoadOutcome> load_saved_state(asio::any_io_executor blocking);

// Writes `snapshot` to the data file, then pauses 500 ms after a successful
// write before it reports.
asio::awaitable<SaveResult> save_state(StateToSave snapshot, SaveOptions options,
                                       asio::any_io_executor blocking);

}  // namespace nelvi::tasks
