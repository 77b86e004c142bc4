// Any bytes: the reader must not crash, and every state it accepts must
// survive a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tasks/saved_state.hpp"

namespace {

[[noreturn]] void fail(const char* why) {
  __builtin_fprintf(stderr, "fuzz_saved_state: %s\n", why);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nelvi::tasks;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto state = saved_state_from_json(text);
  if (!state) return 0;

  const auto written = saved_state_to_json(*state);
  if (!written) fail("an accepted state has no written form");
  const auto reread = saved_state_from_json(*written);
  if (!reread) fail("the written text of an accepted state is refused");
  if (*reread != *state) fail("reading the written text gives another state");
  const auto rewritten = saved_state_to_json(*reread);
  if (rewritten != written) fail("writing the state again gives another text");
  return 0;
}
