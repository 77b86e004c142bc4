/*
 * Checks the saved-state JSON writer and the value formatters it relies on. saved_state_to_json
 * must reproduce a fixed text with two-space indents exactly, and returns nullopt for the whole
 * state when a field such as the timestamp cannot be written. The other cases cover fractions of a
 * time of day, timestamp forms, JSON string escaping, UUID text and generation, independent copies
 * from clone_tasks, and the name lookups for themes, filters and repeat types.
 */
#include <gtest/gtest.h>

#include "tasks/json_string.hpp"
#include "tasks/saved_state.hpp"
#include "tasks/text_buffer.hpp"

namespace nelvi::tasks {
namespace {

// Turns lower-case hex with hyphens into the 16 bytes of a Uuid, two digits per byte. It does no
// checking, so it assumes exactly 32 lower-case digits. A hyphen is skipped only where a new pair
// would begin, which the 8-4-4-4-12 layout guarantees.
Uuid uuid_from_hex(std::string_view hex) {
  Uuid id;
  std::size_t n = 0;
  // Maps '0'..'9' to 0..9 and 'a'..'f' to 10..15. For example, '3' then 'f' gives 3*16+15 = 63,
  // the byte 0x3f.
  auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  for (std::size_t i = 0; i + 1 < hex.size(); ++i) {
    if (hex[i] == '-') continue;
    id.bytes[n++] = static_cast<std::uint8_t>(nibble(hex[i]) * 16 + nibble(hex[i + 1]));
    // Together with the loop's own increment, this steps past both digits of the pair just read.
    ++i;
  }
  return id;
}

TEST(SavedStateWriter, ReproducesTheWorkedExampleByteForByte) {
  SavedState state;
  state.selected_theme = ThemeChoice::Dark;
  // The fields are year, month, day, hour, minute, second, nanoseconds and offset in seconds. An
  // offset of 8*3600 = 28800 is written as +08:00.
  state.timestamp = {2025, 3, 1, 8, 30, 5, 123456789, 8 * 3600};
  state.filter = Filter::All;
  Task task;
  task.id = uuid_from_hex("3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51");
  task.description = "写周报";
  task.is_repeat = true;
  task.repeat_type = RepeatType::week;
  task.remind_time = {9, 30, 0, 0};
  task.exec_day = 60;
  // All seven days are given out of order, yet the expected text lists them 0 to 6, so a DaySet
  // comes out in ascending order.
  task.days_of_week = {3, 0, 6, 1, 4, 2, 5};
  task.days_of_month = {1};
  task.day_of_year = 60;
  task.edit_state = TaskEditState::Editing;  // never written
  state.tasks.push_back(task);

  // Day sets enumerate in ascending order.
  const std::string expected = R"({
  "selected_theme": "Dark",
  "timestamp": "+002025-03-01T08:30:05.123456789+08:00",
  "input_value": "",
  "filter": "All",
  "tasks": [
    {
      "id": "3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51",
      "description": "写周报",
      "completed": false,
      "is_repeat": true,
      "repeat_type": "week",
      "remind_time": "09:30:00.0",
      "limited_time": "00:00:00.0",
      "exec_day": 60,
      "days_of_week": [
        0,
        1,
        2,
        3,
        4,
        5,
        6
      ],
      "days_of_month": [
        1
      ],
      "day_of_year": 60
    }
  ]
})";
  // The fields left unset still appear with their defaults: an empty input_value, completed false
  // and limited_time "00:00:00.0". A nullopt result would also fail this comparison.
  EXPECT_EQ(saved_state_to_json(state), expected);
}

// A zero offset is written as "Z", a zero fraction is padded to nine digits, and an empty task
// list is written as [] on one line.
TEST(SavedStateWriter, EmptyListsAndBoundaryNumbers) {
  SavedState state;
  state.timestamp = {2025, 1, 2, 3, 4, 5, 0, 0};
  state.filter = Filter::Completed;
  state.selected_theme = ThemeChoice::CatppuccinMocha;
  state.input_value = "draft";
  EXPECT_EQ(saved_state_to_json(state), R"({
  "selected_theme": "CatppuccinMocha",
  "timestamp": "+002025-01-02T03:04:05.000000000Z",
  "input_value": "draft",
  "filter": "Completed",
  "tasks": []
})");

  Task task;
  // 65535 is the largest 16-bit unsigned value and must appear as is, with no wrap or sign.
  task.exec_day = 65535;
  task.day_of_year = 0;
  task.repeat_type = RepeatType::year;
  task.days_of_month = {3};
  state.tasks = {task};
  // value() throws if writing failed, which fails the test at this point.
  const auto text = saved_state_to_json(state).value();
  EXPECT_NE(text.find("\"id\": \"00000000-0000-0000-0000-000000000000\""), std::string::npos);
  EXPECT_NE(text.find("\"exec_day\": 65535,\n"), std::string::npos);
  // day_of_year is a task's last field, so no comma follows it.
  EXPECT_NE(text.find("\"day_of_year\": 0\n"), std::string::npos);
  // An empty day set stays on one line, while a non-empty one puts each element on its own line,
  // indented eight spaces.
  EXPECT_NE(text.find("\"days_of_week\": [],\n"), std::string::npos);
  EXPECT_NE(text.find("\"days_of_month\": [\n        3\n      ],\n"), std::string::npos);
  EXPECT_NE(text.find("\"repeat_type\": \"year\""), std::string::npos);
  EXPECT_EQ(text.back(), '}');
  // Catches trailing spaces that indenting an empty array or the closing lines could leave behind.
  EXPECT_EQ(text.find(" \n"), std::string::npos) << "no line ends with a space";
}

// Trailing zeros of the fraction are dropped but at least one digit stays. For example, 120000000
// ns gives ".12", 100 ns gives ".0000001" and 0 gives ".0".
TEST(SavedStateWriter, TimeOfDayFraction) {
  struct Case {
    std::uint32_t ns;
    const char* text;
  };
  const Case cases[] = {
      {0, "09:30:00.0"},         {500'000'000, "09:30:00.5"}, {120'000'000, "09:30:00.12"},
      {100, "09:30:00.0000001"}, {1, "09:30:00.000000001"},   {999'999'999, "09:30:00.999999999"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeOfDay({9, 30, 0, c.ns}).to_string(), c.text) << c.ns;
  }
}

// Offsets must be whole minutes, so 3601 s and -30 s give nullopt. A negative offset under an hour
// keeps its sign: -1800 gives "-00:30". Years take a sign and six digits: -44 gives "-000044" and
// 0 gives "+000000".
TEST(SavedStateWriter, TimestampForms) {
  struct Case {
    Timestamp t;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {{2025, 3, 1, 8, 30, 5, 0, 0}, "+002025-03-01T08:30:05.000000000Z"},
      {{2025, 3, 1, 8, 30, 5, 5000, 0}, "+002025-03-01T08:30:05.000005000Z"},
      {{2025, 3, 1, 8, 30, 5, 0, -(5 * 3600 + 1800)}, "+002025-03-01T08:30:05.000000000-05:30"},
      {{2025, 3, 1, 8, 30, 5, 0, -1800}, "+002025-03-01T08:30:05.000000000-00:30"},
      {{2025, 3, 1, 8, 30, 5, 0, 8 * 3600}, "+002025-03-01T08:30:05.000000000+08:00"},
      {{-44, 3, 15, 12, 0, 0, 1, 3600}, "-000044-03-15T12:00:00.000000001+01:00"},
      {{0, 1, 1, 0, 0, 0, 0, 0}, "+000000-01-01T00:00:00.000000000Z"},
      {{2025, 3, 1, 8, 30, 5, 0, 3600 + 1}, std::nullopt},
      {{2025, 3, 1, 8, 30, 5, 0, -30}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.t.to_string(), c.text) << c.text.value_or("(failure)");
  }
}

// 8*3600 + 7 is eight hours and seven seconds, which cannot be written, so the whole state yields
// nullopt rather than partial text.
TEST(SavedStateWriter, OffsetWithSecondsFailsTheWholeText) {
  SavedState state;
  state.timestamp.offset_seconds = 8 * 3600 + 7;
  EXPECT_EQ(saved_state_to_json(state), std::nullopt);
}

TEST(SavedStateWriter, StringEscaping) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"a\"b", R"("a\"b")"},
      {"a\\b", R"("a\\b")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x00", 1), R"("\u0000")"},
      {"\x01", R"("\u0001")"},
      {"\x1b", R"("\u001b")"},
      {"\x1f", R"("\u001f")"},
      {"/é周\x7f", "\"/é周\x7f\""},
      {"", R"("")"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_string(out, c.in);
    EXPECT_EQ(out, c.out);
  }
}

// Bytes 0xa0..0xaf show that to_string writes two lower-case digits per byte in 8-4-4-4-12 groups.
TEST(SavedStateWriter, UuidIsLowerCaseHyphenated) {
  Uuid id;
  for (std::size_t i = 0; i < 16; ++i) id.bytes[i] = static_cast<std::uint8_t>(0xa0 + i);
  EXPECT_EQ(id.to_string(), "a0a1a2a3-a4a5-a6a7-a8a9-aaabacadaeaf");
  EXPECT_EQ(Uuid{}.to_string(), "00000000-0000-0000-0000-000000000000");
}

TEST(SavedStateWriter, NewUuidsAreVersion4AndDistinct) {
  const auto a = Uuid::new_v4();
  const auto b = Uuid::new_v4();
  EXPECT_NE(a, b);
  // A version 4 id has 4 in the high nibble of byte 6 and the bits 10 at the top of byte 8.
  EXPECT_EQ(a.bytes[6] >> 4, 4);
  EXPECT_EQ(a.bytes[8] & 0xc0, 0x80);
}

// clone_tasks copies edit_state as well, a field the writer leaves out. Changing the originals'
// strings or day sets afterwards leaves the copies untouched.
TEST(CloneTasks, CopiesAreIndependent) {
  EXPECT_TRUE(clone_tasks({}).empty());

  TaskList tasks(2);
  tasks[0].description = "one";
  tasks[0].edit_state = TaskEditState::Editing;
  tasks[0].days_of_week = {1, 3};
  const auto copy = clone_tasks(tasks);
  ASSERT_EQ(copy, tasks);
  EXPECT_EQ(copy[0].edit_state, TaskEditState::Editing);
  EXPECT_TRUE(copy[1].days_of_week.empty());

  tasks[0].description = "changed";
  tasks[0].days_of_week.insert(5);
  EXPECT_EQ(copy[0].description, "one");
  EXPECT_EQ(copy[0].days_of_week, (DaySet{1, 3}));
}

// The readers take stored names only and match case exactly. A display name gives nullopt, and so
// does "active" in lower case, while repeat types are stored in lower case, as "month" is.
TEST(ThemeChoiceNames, DisplayAndStoredNames) {
  EXPECT_EQ(display_name(ThemeChoice::CatppuccinMocha), "卡布奇诺抹茶");
  EXPECT_EQ(display_name(ThemeChoice::Ferra), "锈色");
  EXPECT_EQ(stored_name(ThemeChoice::CatppuccinMocha), "CatppuccinMocha");
  EXPECT_EQ(theme_choice_from_str("卡布奇诺抹茶"), std::nullopt);
  EXPECT_EQ(filter_from_str("active"), std::nullopt);
  EXPECT_EQ(repeat_type_from_str("month"), RepeatType::month);
}

}  // namespace
}  // namespace nelvi::tasks
