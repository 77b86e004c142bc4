#pragma once

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>
#include <exception>
#include <utility>

namespace nelvi::tasks {

// Runs `job` as one job on `blocking` and resumes the caller on its own
// executor with the job's result. A job that throws, or that the pool drops
// with an exception, yields `failed`: its step failed.
template <class Result, class Job>
asio::awaitable<Result> run_blocking_job(asio::any_io_executor blocking, Job job, Result failed) {
  auto on_pool = [job = std::move(job), failed]() mutable -> asio::awaitable<Result> {
    try {
      co_return job();
    } catch (...) {
      co_return failed;
    }
  };
  try {
    co_return co_await asio::co_spawn(blocking, std::move(on_pool), asio::use_awaitable);
  } catch (...) {
    co_return failed;
  }
}

}  // namespace nelvi::tasks
