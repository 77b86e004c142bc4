// The data file's text, written in one pass into one string. The layout is
// fixed, so the keys with their indentation are written as whole literals.
#include "tasks/json_string.hpp"
#include "tasks/saved_state.hpp"
#include "tasks/state_to_save.hpp"
#include "tasks/text_buffer.hpp"

namespace nelvi::tasks {
namespace {

constexpr std::size_t task_level = 4;    // spaces before a task's braces
constexpr std::size_t member_level = 6;  // before a task's members
constexpr std::size_t day_level = 8;     // before a day set's members

// Room for one day set member: a line break, its indentation, three digits
// and a comma.
constexpr std::size_t day_member_room = 1 + day_level + 3 + 1;

void put_day_set(TextBuffer& out, const DaySet& set) {
  if (set.empty()) {
    out.put("[]");
    return;
  }
  out.put('[');
  bool first = true;
  set.for_each([&](std::uint8_t day) {
    if (!first) out.put(',');
    first = false;
    out.put('\n');
    out.put_spaces(day_level);
    out.put_unsigned(day);
  });
  out.put('\n');
  out.put_spaces(member_level);
  out.put(']');
}

void put_uuid(TextBuffer& out, const Uuid& id) {
  static constexpr char digits[] = "0123456789abcdef";
  out.put('"');
  for (std::size_t i = 0; i < id.bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.put('-');
    out.put(digits[id.bytes[i] >> 4]);
    out.put(digits[id.bytes[i] & 0x0f]);
  }
  out.put('"');
}

void put_time(TextBuffer& out, const TimeOfDay& time) {
  out.put('"');
  time.put_to(out);
  out.put('"');
}

std::size_t task_room(const Task& task) {
  return 512 + max_json_string_size(task.description.size()) +
         day_member_room * (task.days_of_week.size() + task.days_of_month.size());
}

void put_task(TextBuffer& out, const Task& task) {
  out.make_room(task_room(task));
  out.put_spaces(task_level);
  out.put("{\n      \"id\": ");
  put_uuid(out, task.id);
  out.put(",\n      \"description\": ");
  put_json_string(out, task.description);
  out.put(",\n      \"completed\": ");
  out.put(task.completed ? "true" : "false");
  out.put(",\n      \"is_repeat\": ");
  out.put(task.is_repeat ? "true" : "false");
  out.put(",\n      \"repeat_type\": \"");
  out.put(stored_name(task.repeat_type));
  out.put("\",\n      \"remind_time\": ");
  put_time(out, task.remind_time);
  out.put(",\n      \"limited_time\": ");
  put_time(out, task.limited_time);
  out.put(",\n      \"exec_day\": ");
  out.put_unsigned(task.exec_day);
  out.put(",\n      \"days_of_week\": ");
  put_day_set(out, task.days_of_week);
  out.put(",\n      \"days_of_month\": ");
  put_day_set(out, task.days_of_month);
  out.put(",\n      \"day_of_year\": ");
  out.put_unsigned(task.day_of_year);
  out.put('\n');
  out.put_spaces(task_level);
  out.put('}');
}

// Close to the written size, so a large list is not copied while it grows:
// a task without day set members takes about 330 bytes besides its text.
std::size_t estimated_size(const TaskList& tasks) {
  std::size_t size = 16;
  for (const auto& task : tasks)
    size += 340 + task.description.size() +
            (day_member_room - 2) * (task.days_of_week.size() + task.days_of_month.size());
  return size;
}

std::optional<std::string> head_text(ThemeChoice theme, const Timestamp& timestamp_value,
                                     std::string_view input_value, Filter filter) {
  std::string timestamp;
  if (!timestamp_value.append_to(timestamp)) return std::nullopt;

  TextBuffer out(512 + max_json_string_size(input_value.size()));
  out.put("{\n  \"selected_theme\": \"");
  out.put(stored_name(theme));
  out.put("\",\n  \"timestamp\": \"");
  out.put(timestamp);
  out.put("\",\n  \"input_value\": ");
  put_json_string(out, input_value);
  out.put(",\n  \"filter\": \"");
  out.put(stored_name(filter));
  out.put("\",\n  \"tasks\": ");
  return std::move(out).take();
}

}  // namespace

std::string tasks_json(const TaskList& tasks) {
  if (tasks.empty()) return "[]";
  TextBuffer out(estimated_size(tasks));
  out.make_room(1);
  out.put('[');
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    out.make_room(2);
    out.put(i == 0 ? "\n" : ",\n");
    put_task(out, tasks[i]);
  }
  out.make_room(4);
  out.put("\n  ]");
  return std::move(out).take();
}

std::optional<std::string> data_file_head(const StateToSave& state) {
  return head_text(state.selected_theme, state.timestamp, state.input_value, state.filter);
}

std::optional<std::string> saved_state_to_json(const SavedState& state) {
  auto text = head_text(state.selected_theme, state.timestamp, state.input_value, state.filter);
  if (!text) return std::nullopt;
  const auto tasks = tasks_json(state.tasks);
  text->reserve(text->size() + tasks.size() + data_file_tail.size());
  text->append(tasks);
  text->append(data_file_tail);
  return text;
}

}  // namespace nelvi::tasks
