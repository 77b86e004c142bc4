#pragma once

#include <any>
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <functional>
#include <string>
#include <utility>

#include "gui/command.hpp"

// The coroutine side of a job: only the files that start jobs, and the
// backend that runs them, include this.
namespace nelvi::gui {

namespace command {
// `blocking` is the runtime's pool for blocking work.
struct JobBody {
  std::function<asio::awaitable<std::any>(asio::any_io_executor blocking)> start;
};
}  // namespace command

namespace detail {
// A coroutine of its own with its arguments copied into its frame, so it
// outlives the command value that started it.
template <class Msg, class T, class F>
asio::awaitable<std::any> run_job(std::function<asio::awaitable<T>(asio::any_io_executor)> job, F to_message,
                                  asio::any_io_executor blocking) {
  T result = co_await job(blocking);
  co_return std::any(Msg(to_message(std::move(result))));
}
}  // namespace detail

template <class Msg>
template <class T, class J, class F>
Command<Msg> Command<Msg>::perform(std::string label, J job, F to_message) {
  std::function<asio::awaitable<T>(asio::any_io_executor)> body = std::move(job);
  command::Job j;
  j.label = std::move(label);
  j.run = std::make_shared<const command::JobBody>(command::JobBody{
      [body = std::move(body), to_message = std::move(to_message)](asio::any_io_executor blocking) {
        return detail::run_job<Msg, T, F>(body, to_message, std::move(blocking));
      }});
  return Command(std::move(j));
}

}  // namespace nelvi::gui
