// The data file's text, written in one pass into one string.
#include "tasks/json_writer.hpp"
#include "tasks/saved_state.hpp"

namespace nelvi::tasks {
namespace {

void write_day_set(JsonWriter& w, const DaySet& set) {
  if (set.empty()) {
    w.empty_array();
    return;
  }
  w.begin_array();
  set.for_each([&](std::uint8_t day) {
    w.element();
    w.unsigned_number(day);
  });
  w.end_array();
}

void write_time(JsonWriter& w, std::string& scratch, const TimeOfDay& time) {
  scratch.clear();
  time.append_to(scratch);
  w.string(scratch);
}

void write_task(JsonWriter& w, std::string& scratch, const Task& task) {
  w.begin_object();
  w.key("id");
  scratch.clear();
  task.id.append_to(scratch);
  w.string(scratch);
  w.key("description");
  w.string(task.description);
  w.key("completed");
  w.boolean(task.completed);
  w.key("is_repeat");
  w.boolean(task.is_repeat);
  w.key("repeat_type");
  w.string(stored_name(task.repeat_type));
  w.key("remind_time");
  write_time(w, scratch, task.remind_time);
  w.key("limited_time");
  write_time(w, scratch, task.limited_time);
  w.key("exec_day");
  w.unsigned_number(task.exec_day);
  w.key("days_of_week");
  write_day_set(w, task.days_of_week);
  w.key("days_of_month");
  write_day_set(w, task.days_of_month);
  w.key("day_of_year");
  w.unsigned_number(task.day_of_year);
  w.end_object();
}

// A task object is about 330 bytes, 10 more per day set member, plus its
// description; a little over is cheaper than growing a large string.
std::size_t estimated_size(const SavedState& state) {
  std::size_t size = 256 + state.input_value.size();
  for (const auto& task : state.tasks)
    size += 360 + task.description.size() + 10 * (task.days_of_week.size() + task.days_of_month.size());
  return size;
}

}  // namespace

std::optional<std::string> saved_state_to_json(const SavedState& state) {
  std::string scratch;
  if (!state.timestamp.append_to(scratch)) return std::nullopt;

  std::string out;
  out.reserve(estimated_size(state));
  JsonWriter w(out);
  w.begin_object();
  w.key("selected_theme");
  w.string(stored_name(state.selected_theme));
  w.key("timestamp");
  w.string(scratch);
  w.key("input_value");
  w.string(state.input_value);
  w.key("filter");
  w.string(stored_name(state.filter));
  w.key("tasks");
  if (state.tasks.empty()) {
    w.empty_array();
  } else {
    w.begin_array();
    for (const auto& task : state.tasks) {
      w.element();
      write_task(w, scratch, task);
    }
    w.end_array();
  }
  w.end_object();
  return out;
}

}  // namespace nelvi::tasks
