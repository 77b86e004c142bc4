/*
 * Runs an asio io_context on io_threads threads, kept alive by a work guard, beside a pool of
 * blocking_threads threads.
 */
#include "gui/runtime.hpp"

namespace nelvi::gui {

Runtime::Runtime(unsigned io_threads, unsigned blocking_threads)
    : guard_(asio::make_work_guard(io_)), blocking_(blocking_threads) {
  for (unsigned i = 0; i < io_threads; ++i) threads_.emplace_back([this] { io_.run(); });
}

// Stops the io threads and joins them, then stops and joins the blocking pool.
Runtime::~Runtime() {
  guard_.reset();
  io_.stop();
  for (auto& t : threads_) t.join();
  blocking_.stop();
  blocking_.join();
}

}  // namespace nelvi::gui
