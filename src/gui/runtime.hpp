#pragma once

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace nelvi::gui {

// The asynchronous runtime: threads running an io_context for coroutines and
// timers, and a separate pool for blocking work such as file access.
class Runtime {
 public:
  explicit Runtime(unsigned io_threads = 1, unsigned blocking_threads = 2);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  asio::any_io_executor executor() { return io_.get_executor(); }
  asio::any_io_executor blocking() { return blocking_.get_executor(); }

  // Runs `work` on the runtime. `done` gets its result on a runtime thread;
  // it is not called when the work ends by an exception or at shutdown.
  template <class T>
  void spawn(asio::awaitable<T> work, std::function<void(T)> done) {
    asio::co_spawn(io_, std::move(work), [done = std::move(done)](std::exception_ptr error, T value) {
      if (!error) done(std::move(value));
    });
  }

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  asio::thread_pool blocking_;
  std::vector<std::thread> threads_;
};

}  // namespace nelvi::gui
