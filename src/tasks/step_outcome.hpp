#pragma once

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

namespace nelvi::tasks {

// Whether one file step worked and, when it did not, the system's error
// number, read on the thread the step ran on (errno is per thread), and
// what failed when the step knows it better than its caller.
struct StepOutcome {
  bool ok = false;
  int error = 0;
  std::string_view what = {};

  static StepOutcome success() { return {true, 0}; }
  // The step failed with errno as it is now.
  static StepOutcome failure(std::string_view what = {}) { return {false, errno, what}; }

  // "<what>: <system message>", or `what` alone when no error number was
  // left; the step's own `what` stands in for the caller's.
  std::string reason(std::string_view caller_what) const {
    std::string text(what.empty() ? caller_what : what);
    if (error != 0) text += ": " + std::generic_category().message(error);
    return text;
  }
};

template <class Step>
StepOutcome run_step(Step&& step) {
  errno = 0;
  const bool ok = step();
  return {ok, ok ? 0 : errno};
}

}  // namespace nelvi::tasks
