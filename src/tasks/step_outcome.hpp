#pragma once

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

namespace nelvi::tasks {

// Whether one file step worked and, when it did not, the system's error
// number, read on the thread the step ran on (errno is per thread).
struct StepOutcome {
  bool ok = false;
  int error = 0;

  // "<what>: <system message>", or `what` alone when no error number was left.
  std::string reason(std::string_view what) const {
    std::string text(what);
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
