/*
 * Turns a task into readable labels. A visitor appends one string for each focus, select-all or
 * job leaf and nothing for none. It recurses into each batch's tasks in order, writing into the
 * same output vector.
 */
#include "gui/task.hpp"

namespace nelvi::gui {
namespace {

struct Describer {
  std::vector<std::string>& out;
  void operator()(const task::None&) const {}
  void operator()(const task::Focus& f) const { out.push_back("focus " + f.id); }
  void operator()(const task::SelectAll& s) const { out.push_back("select-all " + s.id); }
  void operator()(const task::Job& j) const { out.push_back("job " + j.label); }
  void operator()(const task::Batch& b) const {
    for (const auto& t : b.tasks) std::visit(*this, t.kind);
  }
};

}  // namespace

std::vector<std::string> describe(const UntypedTask& task) {
  std::vector<std::string> out;
  std::visit(Describer{out}, task.kind);
  return out;
}

}  // namespace nelvi::gui
