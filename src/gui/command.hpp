#pragma once

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace nelvi::gui {

struct UntypedCommand;

namespace command {
struct None {};
// Gives the keyboard focus to the text input with this identifier; every
// other widget loses it.
struct Focus {
  std::string id;
};
// Selects the whole content of the text input with this identifier.
struct SelectAll {
  std::string id;
};
// Started in order.
struct Batch {
  std::vector<UntypedCommand> parts;
};
// Runs on the async runtime and yields one message, posted back to the
// main thread. The coroutine is defined in gui/job.hpp, which brings in
// Asio; this header, which every view file reaches, stays without it.
struct JobBody;
struct Job {
  std::string label;
  std::shared_ptr<const JobBody> run;
};
}  // namespace command

struct UntypedCommand {
  std::variant<command::None, command::Focus, command::SelectAll, command::Batch, command::Job> kind;
};

// A follow-up command that the update hands back to the loop; a plain value
// that tests can inspect. Widget operations act on the tree as rebuilt after
// the update that returned them.
template <class Msg>
class Command {
 public:
  Command() = default;

  static Command none() { return Command(); }
  static Command focus(std::string id) { return Command(command::Focus{std::move(id)}); }
  static Command select_all(std::string id) { return Command(command::SelectAll{std::move(id)}); }

  static Command batch(std::vector<Command> parts) {
    command::Batch b;
    b.parts.reserve(parts.size());
    for (auto& t : parts) b.parts.push_back(std::move(t.inner_));
    return Command(std::move(b));
  }

  // `job` runs on the runtime; its result of type T becomes a message through
  // `to_message`. Defined in gui/job.hpp: include that to call it.
  template <class T, class J, class F>
  static Command perform(std::string label, J job, F to_message);

  const UntypedCommand& untyped() const& { return inner_; }
  UntypedCommand&& untyped() && { return std::move(inner_); }

 private:
  template <class Kind>
  explicit Command(Kind kind) : inner_{std::move(kind)} {}

  UntypedCommand inner_;
};

// The command's leaves in the order they start, e.g. {"focus new-task",
// "select-all task-3", "job save"}; batches are flattened, none is left out.
std::vector<std::string> describe(const UntypedCommand& c);

template <class Msg>
std::vector<std::string> describe(const Command<Msg>& c) {
  return describe(c.untyped());
}

}  // namespace nelvi::gui
