// The data file's reader: one pass over the text, straight into the records.
#include "tasks/saved_state_reader.hpp"

#include <array>
#include <cstdint>

#include "tasks/iso8601_text.hpp"
#include "tasks/saved_state.hpp"
#include "tasks/time_of_day_text.hpp"
#include "tasks/uuid_text.hpp"

namespace nelvi::tasks {
namespace {

template <std::size_t N>
using FieldNames = std::array<std::string_view, N>;

// The position of each name is its field number in the matching read_*_field switch, its place in
// the array form and its bit in the seen mask, so all three must keep the same order; the masks
// are built as 1u << N, so each list must stay under 32 names.
constexpr FieldNames<5> state_fields{"selected_theme", "timestamp", "input_value", "filter", "tasks"};
constexpr FieldNames<11> task_fields{"id",           "description",   "completed",    "is_repeat",
                                     "repeat_type",  "remind_time",   "limited_time", "exec_day",
                                     "days_of_week", "days_of_month", "day_of_year"};
// The position of "id" in task_fields; read_task lets only this field's bit be absent.
constexpr std::size_t task_id_field = 0;

// Compares each name in turn and gives the position of `key`, or -1 when no name matches, which
// read_record_object treats as an unknown key whose value it skips.
template <std::size_t N>
int field_index(const FieldNames<N>& names, std::string_view key) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == key) return static_cast<int>(i);
  return -1;
}

// The field a member's key names (-1 for none of them), or no value when
// no key comes. Tries `expected` first without decoding: files written by
// this program keep field order.
template <std::size_t N>
std::optional<int> read_member_key(JsonReader& reader, const FieldNames<N>& names, std::size_t expected) {
  // When `expected` is N, after the last field, only the full key read runs; otherwise a failed
  // fast match falls back to reading and comparing the key.
  if (expected < N && reader.consume_key(names[expected])) return static_cast<int>(expected);
  const auto key = reader.key();
  if (!key) return std::nullopt;
  return field_index(names, *key);
}

// After "[": exactly N values, in field order.
template <std::size_t N, class ReadField>
bool read_record_array(JsonReader& reader, ReadField& read_field) {
  // Each of the N slots must hold a value: a ']' before the Nth value, or a value that read_field
  // refuses, refuses the whole record.
  for (std::size_t i = 0; i < N; ++i) {
    const auto more = reader.next_item(']', i == 0);
    if (!more || !*more || !read_field(i)) return false;
  }
  // After the N values only the closing ']' may come; a further value makes `more` true and
  // refuses the record.
  const auto more = reader.next_item(']', false);
  return more && !*more;
}

// After "{": members in any order, unknown keys skipped, no field twice.
// Gives the fields read, as bits.
template <std::size_t N, class ReadField>
std::optional<std::uint32_t> read_record_object(JsonReader& reader, const FieldNames<N>& names,
                                                ReadField& read_field) {
  // `seen` holds one bit per field index, and `expected` is the field after the last one read, so
  // a file in written order takes the fast key match for every member.
  std::uint32_t seen = 0;
  std::size_t expected = 0;
  for (bool first = true;; first = false) {
    const auto more = reader.next_item('}', first);
    if (!more) return std::nullopt;
    if (!*more) return seen;
    const auto index = read_member_key(reader, names, expected);
    if (!index) return std::nullopt;
    // An unknown key leaves no bit, and its value is skipped whole, whatever its type.
    if (*index < 0) {
      if (!reader.skip_value()) return std::nullopt;
      continue;
    }
    // Example: a second "completed" (index 2) finds bit 4 already set and refuses the text before
    // read_field could overwrite the first value.
    const std::uint32_t bit = 1u << *index;
    if ((seen & bit) != 0 || !read_field(static_cast<std::size_t>(*index))) return std::nullopt;
    seen |= bit;
    expected = static_cast<std::size_t>(*index) + 1;
  }
}

// A record as an object or as an array of its N values. Gives the set of
// fields read, as bits; the caller decides which may be missing.
template <std::size_t N, class ReadField>
std::optional<std::uint32_t> read_record(JsonReader& reader, const FieldNames<N>& names,
                                         ReadField&& read_field) {
  // For the five state fields this is 31, and for the eleven task fields 2047; the array form
  // reports every bit because read_record_array succeeds only with exactly N values.
  constexpr std::uint32_t all_fields = (1u << N) - 1;
  // The next character picks the form; anything other than '[' or '{' refuses the record.
  if (reader.consume('[')) {
    if (!read_record_array<N>(reader, read_field)) return std::nullopt;
    return all_fields;
  }
  if (!reader.consume('{')) return std::nullopt;
  return read_record_object(reader, names, read_field);
}

bool read_u16(JsonReader& reader, std::uint16_t& out) {
  // The reader's limit refuses any value above 65535, so the cast never truncates.
  const auto value = reader.unsigned_integer(0xFFFF);
  if (!value) return false;
  out = static_cast<std::uint16_t>(*value);
  return true;
}

// Numbers are inserted into `out` without clearing it first; each must fit in a byte, and no
// weekday or month-day range is checked here.
bool read_day_set(JsonReader& reader, DaySet& out) {
  if (!reader.consume('[')) return false;
  for (bool first = true;; first = false) {
    const auto more = reader.next_item(']', first);
    if (!more) return false;
    if (!*more) return true;
    const auto day = reader.unsigned_integer(0xFF);
    if (!day) return false;
    out.insert(static_cast<std::uint8_t>(*day));
  }
}

bool read_text(JsonReader& reader, std::string& out) {
  const auto text = reader.string();
  if (!text) return false;
  out.assign(*text);
  return true;
}

bool read_bool(JsonReader& reader, bool& out) {
  const auto value = reader.boolean();
  if (!value) return false;
  out = *value;
  return true;
}

// An id string that uuid_from_text rejects refuses the whole text; it does not get a fresh id.
bool read_uuid(JsonReader& reader, Uuid& out) {
  const auto text = reader.string();
  if (!text) return false;
  const auto id = uuid_from_text(*text);
  if (!id) return false;
  out = *id;
  return true;
}

// The four numbers hour, minute, second and nanosecond.
bool read_time_array(JsonReader& reader, TimeOfDay& out) {
  // Example: [8, 30, 0, 0] gives 08:30:00, while a minute of 60 exceeds its limit of 59 and is
  // refused.
  constexpr std::array<std::uint32_t, 4> limits{23, 59, 59, 999'999'999};
  std::array<std::uint32_t, 4> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto more = reader.next_item(']', i == 0);
    if (!more || !*more) return false;
    const auto value = reader.unsigned_integer(limits[i]);
    if (!value) return false;
    parts[i] = *value;
  }
  // A fifth value is refused just as a missing fourth one is.
  const auto more = reader.next_item(']', false);
  if (!more || *more) return false;
  out = TimeOfDay{static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                  static_cast<std::uint8_t>(parts[2]), parts[3]};
  return true;
}

// Two stored forms are read: an array of four numbers, or a string that time_of_day_from_text
// parses.
bool read_time_of_day(JsonReader& reader, TimeOfDay& out) {
  if (reader.consume('[')) return read_time_array(reader, out);
  const auto text = reader.string();
  if (!text) return false;
  const auto time = time_of_day_from_text(*text);
  if (!time) return false;
  out = *time;
  return true;
}

bool read_timestamp(JsonReader& reader, Timestamp& out) {
  const auto text = reader.string();
  if (!text) return false;
  const auto stamp = timestamp_from_iso8601(*text);
  if (!stamp) return false;
  out = *stamp;
  return true;
}

// peek picks the form without consuming anything. Example: {"name": null} gives the same value as
// "name", but a non-null value, a second member or an unknown name is refused.
template <class Enum>
std::optional<Enum> read_enum(JsonReader& reader, std::optional<Enum> (*from_str)(std::string_view)) {
  if (reader.peek() == '"') {
    const auto name = reader.string();
    return name ? from_str(*name) : std::nullopt;
  }
  if (!reader.consume('{')) return std::nullopt;
  const auto name = reader.key();
  if (!name) return std::nullopt;
  const auto value = from_str(*name);
  if (!value || !reader.null() || !reader.consume('}')) return std::nullopt;
  return value;
}

// Turns read_enum's optional into the bool that the field readers return, and writes `out` only on
// success.
template <class Enum>
bool assign(std::optional<Enum> value, Enum& out) {
  if (!value) return false;
  out = *value;
  return true;
}

// `index` is a position in task_fields, so the cases must follow that list's order.
bool read_task_field(JsonReader& reader, Task& task, std::size_t index) {
  switch (index) {
    case 0:
      return read_uuid(reader, task.id);
    case 1:
      return read_text(reader, task.description);
    case 2:
      return read_bool(reader, task.completed);
    case 3:
      return read_bool(reader, task.is_repeat);
    case 4:
      return assign(read_repeat_type(reader), task.repeat_type);
    case 5:
      return read_time_of_day(reader, task.remind_time);
    case 6:
      return read_time_of_day(reader, task.limited_time);
    case 7:
      return read_u16(reader, task.exec_day);
    case 8:
      return read_day_set(reader, task.days_of_week);
    case 9:
      return read_day_set(reader, task.days_of_month);
    case 10:
      return read_u16(reader, task.day_of_year);
    default:
      return false;
  }
}

// Only a task in the object form may lack its id; it then gets a new one.
bool read_task(JsonReader& reader, Task& task) {
  const auto seen =
      read_record(reader, task_fields, [&](std::size_t i) { return read_task_field(reader, task, i); });
  if (!seen) return false;
  constexpr std::uint32_t all_fields = (1u << task_fields.size()) - 1;
  constexpr std::uint32_t id_bit = 1u << task_id_field;
  // The id bit is forced on, so any other missing field fails the comparison. Example: a task
  // lacking only "id" gives 2046, which becomes 2047 and passes; one lacking "completed" gives
  // 2043 and is refused.
  if ((*seen | id_bit) != all_fields) return false;
  if ((*seen & id_bit) == 0) task.id = Uuid::new_v4();
  // The edit state is never stored, so every task that is read starts as Normal.
  task.edit_state = TaskEditState::Normal;
  return true;
}

// `index` is a position in state_fields, so the cases must follow that list's order.
bool read_state_field(JsonReader& reader, SavedState& state, std::size_t index) {
  switch (index) {
    case 0:
      return assign(read_theme_choice(reader), state.selected_theme);
    case 1:
      return read_timestamp(reader, state.timestamp);
    case 2:
      return read_text(reader, state.input_value);
    case 3:
      return assign(read_filter(reader), state.filter);
    case 4: {
      // The list is read into a local and moved in only when the whole array was accepted.
      auto tasks = read_task_list(reader);
      if (!tasks) return false;
      state.tasks = std::move(*tasks);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// Each task is emplaced before it is read, so a refused task leaves a partial entry at the end,
// and the whole list is then dropped with the nullopt.
std::optional<TaskList> read_task_list(JsonReader& reader) {
  if (!reader.consume('[')) return std::nullopt;
  TaskList tasks;
  // A written task takes over 300 bytes, so 256 bytes a task never counts too
  // few; reserving that many spares the copies of a growing list, and pages
  // of unused capacity are never touched.
  constexpr std::size_t bytes_per_written_task = 256;
  // Example: with 64 KiB of text left, room for 256 tasks is reserved.
  tasks.reserve(reader.remaining() / bytes_per_written_task);
  for (bool first = true;; first = false) {
    const auto more = reader.next_item(']', first);
    if (!more) return std::nullopt;
    if (!*more) return tasks;
    if (!read_task(reader, tasks.emplace_back())) return std::nullopt;
  }
}

std::optional<RepeatType> read_repeat_type(JsonReader& reader) {
  return read_enum(reader, &repeat_type_from_str);
}

std::optional<Filter> read_filter(JsonReader& reader) { return read_enum(reader, &filter_from_str); }

std::optional<ThemeChoice> read_theme_choice(JsonReader& reader) {
  return read_enum(reader, &theme_choice_from_str);
}

// The top-level record needs all five fields, in either form, and reader.at_end() must hold after
// it. Example: a text lacking "filter" gives 23 instead of 31 and is refused.
std::optional<SavedState> saved_state_from_json(std::string_view text) {
  JsonReader reader(text);
  SavedState state;
  const auto seen =
      read_record(reader, state_fields, [&](std::size_t i) { return read_state_field(reader, state, i); });
  constexpr std::uint32_t all_fields = (1u << state_fields.size()) - 1;
  if (!seen || *seen != all_fields || !reader.at_end()) return std::nullopt;
  return state;
}

}  // namespace nelvi::tasks
