/*
 * Tests run_blocking_job. One coroutine records its thread id before awaiting, inside the job and
 * after resuming, and the first test checks that the job ran on another thread and the coroutine
 * came back to its own. A second coroutine awaits a job that throws, and the second test checks
 * that the awaited result is the fallback value -1 passed in.
 */
#include "tasks/blocking_job.hpp"

#include <asio/this_coro.hpp>
#include <stdexcept>
#include <thread>

#include "storage_test_support.hpp"

namespace nelvi::tasks::testing {
namespace {

struct Threads {
  std::thread::id job;
  std::thread::id before;
  std::thread::id after;
  int value = 0;
};

asio::awaitable<Threads> run_and_record(asio::any_io_executor blocking) {
  Threads seen;
  seen.before = std::this_thread::get_id();
  // The job captures seen by reference and writes through it from the pool thread; the coroutine
  // reads it only after the await has returned.
  auto job = [&seen] {
    seen.job = std::this_thread::get_id();
    return 7;
  };
  // The last argument, -1, is the result delivered if the job fails, as the throwing case below
  // checks.
  seen.value = co_await run_blocking_job(blocking, std::move(job), -1);
  seen.after = std::this_thread::get_id();
  co_return seen;
}

asio::awaitable<int> run_throwing(asio::any_io_executor blocking) {
  auto job = []() -> int { throw std::runtime_error("disk on fire"); };
  co_return co_await run_blocking_job(blocking, std::move(job), -1);
}

TEST(RunBlockingJob, RunsOnThePoolAndResumesOnTheRuntimeThread) {
  gui::Runtime runtime(1, 1);
  auto seen = run_to_completion(runtime, run_and_record(runtime.blocking())).value;
  EXPECT_EQ(seen.value, 7);
  EXPECT_NE(seen.job, seen.before);
  // These ids are equal only if the coroutine resumed on the thread it started on, and the job's
  // id differed from both.
  EXPECT_EQ(seen.after, seen.before);
}

TEST(RunBlockingJob, AJobThatThrowsYieldsTheFailureValue) {
  gui::Runtime runtime;
  EXPECT_EQ(run_to_completion(runtime, run_throwing(runtime.blocking())).value, -1);
}

}  // namespace
}  // namespace nelvi::tasks::testing
