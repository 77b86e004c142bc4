#pragma once

#include <any>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

namespace nelvi::gui {

struct UntypedTask;

namespace task {
struct None {};
// Gives the keyboard focus to the text input with this identifier; every
// other widget loses it.
struct Focus { std::string id; };
// Selects the whole content of the text input with this identifier.
struct SelectAll { std::string id; };
// Started in order.
struct Batch { std::vector<UntypedTask> tasks; };
// Runs on the async runtime and yields one message, posted back to the
// main thread. `blocking` is the runtime's pool for blocking work.
struct Job {
  std::string label;
  std::function<asio::awaitable<std::any>(asio::any_io_executor blocking)> run;
};
}  // namespace task

struct UntypedTask {
  std::variant<task::None, task::Focus, task::SelectAll, task::Batch, task::Job> kind;
};

// A follow-up task that the update hands back to the loop; a plain value
// that tests can inspect. Widget operations act on the tree as rebuilt after
// the update that returned them.
template <class Msg>
class Task {
 public:
  Task() = default;

  static Task none() { return Task(); }
  static Task focus(std::string id) { return Task(task::Focus{std::move(id)}); }
  static Task select_all(std::string id) { return Task(task::SelectAll{std::move(id)}); }

  static Task batch(std::vector<Task> tasks) {
    task::Batch b;
    b.tasks.reserve(tasks.size());
    for (auto& t : tasks) b.tasks.push_back(std::move(t.inner_));
    return Task(std::move(b));
  }

  // `job` runs on the runtime; its result becomes a message through `to_message`.
  template <class T, class F>
  static Task perform(std::string label, std::function<asio::awaitable<T>(asio::any_io_executor)> job,
                      F to_message) {
    task::Job j;
    j.label = std::move(label);
    j.run = [job = std::move(job), to_message = std::move(to_message)](asio::any_io_executor blocking) {
      return run_job<T, F>(job, to_message, std::move(blocking));
    };
    return Task(std::move(j));
  }

  const UntypedTask& untyped() const& { return inner_; }
  UntypedTask&& untyped() && { return std::move(inner_); }

 private:
  // A coroutine of its own with its arguments copied into its frame, so it
  // outlives the task value that started it.
  template <class T, class F>
  static asio::awaitable<std::any> run_job(std::function<asio::awaitable<T>(asio::any_io_executor)> job,
                                           F to_message, asio::any_io_executor blocking) {
    T result = co_await job(blocking);
    co_return std::any(Msg(to_message(std::move(result))));
  }

  template <class Kind>
  explicit Task(Kind kind) : inner_{std::move(kind)} {}

  UntypedTask inner_;
};

// The task's leaves in the order they start, e.g. {"focus new-task",
// "select-all task-3", "job save"}; batches are flattened, none is left out.
std::vector<std::string> describe(const UntypedTask& task);

template <class Msg>
std::vector<std::string> describe(const Task<Msg>& task) {
  return describe(task.untyped());
}

}  // namespace nelvi::gui
