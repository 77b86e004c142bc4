/*
 * Flattens a command into text labels for its leaves by visiting its variant; batches recurse in
 * their stored order, and None adds no entry.
 */
#include "gui/command.hpp"

namespace nelvi::gui {
namespace {

struct Describer {
  std::vector<std::string>& out;
  void operator()(const command::None&) const {}
  void operator()(const command::Focus& f) const { out.push_back("focus " + f.id); }
  void operator()(const command::SelectAll& s) const { out.push_back("select-all " + s.id); }
  void operator()(const command::Job& j) const { out.push_back("job " + j.label); }
  void operator()(const command::Batch& b) const {
    // Visits each part with this same describer, so nested batches flatten into the one shared
    // list.
    for (const auto& t : b.parts) std::visit(*this, t.kind);
  }
};

}  // namespace

std::vector<std::string> describe(const UntypedCommand& c) {
  std::vector<std::string> out;
  std::visit(Describer{out}, c.kind);
  return out;
}

}  // namespace nelvi::gui
