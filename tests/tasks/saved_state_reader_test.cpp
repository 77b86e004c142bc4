/*
 * Checks that saved_state_from_json and the smaller readers it is tested beside (JsonReader,
 * read_filter, read_task_list and others) accept or refuse JSON text exactly as expected, and that
 * they decode the values they accept. Documents are built from ordered member lists, so each row
 * can replace, drop or add one field while the rest stays valid. Table rows pair a text with an
 * expected verdict. Focused tests check decoded values, the object and array forms, id generation,
 * very deep nesting on a small stack, and a round trip through saved_state_to_json over 500 seeded
 * random states.
 */
#include "tasks/saved_state_reader.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tasks/saved_state.hpp"

namespace nelvi::tasks {
namespace {

// A valid document as ordered members, so that a row can replace or drop
// one field and keep the rest valid.
struct Member {
  std::string key;
  // Raw JSON text pasted after the colon, so a row can slip extra members, padding or malformed
  // values into the document.
  std::string value;
};
using Members = std::vector<Member>;

// Eleven members in the order the array form uses. days_of_week is deliberately unsorted, and
// ReadsTheValuesOfTheFile expects it back as DaySet{0, 3, 6}.
Members valid_task() {
  return {{"id", R"("3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51")"},
          {"description", R"("写周报")"},
          {"completed", "false"},
          {"is_repeat", "true"},
          {"repeat_type", R"("week")"},
          {"remind_time", R"("09:30:00.0")"},
          {"limited_time", R"("00:00:00.0")"},
          {"exec_day", "60"},
          {"days_of_week", "[3, 0, 6]"},
          {"days_of_month", "[1]"},
          {"day_of_year", "60"}};
}

// Joins members as "key": value pairs without adding quotes or escaping values, so
// {{"a","1"},{"b","2"}} gives {"a": 1,"b": 2}, and an empty list gives {}.
std::string object(const Members& members) {
  std::string out = "{";
  for (const auto& m : members) {
    // The size is 1 only while just the opening brace is present, so each member after the first
    // is preceded by exactly one comma.
    if (out.size() > 1) out += ",";
    out += "\"" + m.key + "\": " + m.value;
  }
  return out + "}";
}

// The five state members, with tasks taken as raw text so rows can pass [], null, {} or arrays
// holding malformed tasks.
Members valid_state(const std::string& tasks) {
  return {{"selected_theme", R"("Dark")"},
          {"timestamp", R"("+002025-03-01T08:30:05.123456789+08:00")"},
          {"input_value", R"("")"},
          {"filter", R"("All")"},
          {"tasks", tasks}};
}

// Works on its own copy. The first member with that key gets the new value, or is erased when
// value is empty. A key that is absent is appended at the end, or ignored when value is empty, so
// with_state("extra", …) adds a member after tasks.
Members replaced(Members members, const std::string& key, std::optional<std::string> value) {
  for (auto it = members.begin(); it != members.end(); ++it) {
    if (it->key != key) continue;
    if (value) {
      it->value = *value;
    } else {
      // Returning right after the erase means the invalidated iterator is never advanced.
      members.erase(it);
    }
    return members;
  }
  if (value) members.push_back({key, *value});
  return members;
}

// The full valid state holding exactly one valid task. Most rows and tests start from this text.
std::string valid_document() { return object(valid_state("[" + object(valid_task()) + "]")); }

// The document with one state field set to `value` (dropped when none).
std::string with_state(const std::string& key, std::optional<std::string> value) {
  return object(replaced(valid_state("[" + object(valid_task()) + "]"), key, std::move(value)));
}

// The document with the one task's field set to `value` (dropped when none).
std::string with_task(const std::string& key, std::optional<std::string> value) {
  return object(valid_state("[" + object(replaced(valid_task(), key, std::move(value))) + "]"));
}

// Keeps every state field valid and substitutes the whole tasks value.
std::string with_tasks(const std::string& tasks) { return object(valid_state(tasks)); }

// One table case: name becomes the gtest parameter name, text is fed to the reader, and accepted
// is the expected verdict.
struct Row {
  std::string name;
  std::string text;
  bool accepted;
};

// Prints only the name, so gtest labels a case by its row name instead of dumping the whole
// document.
std::ostream& operator<<(std::ostream& os, const Row& row) { return os << row.name; }

// A single fixture shared by the three row tables below.
class Document : public ::testing::TestWithParam<Row> {};

TEST_P(Document, IsAcceptedOrRefused) {
  // Only acceptance is compared here. On a mismatch the offending text is streamed so the failure
  // shows the exact input.
  EXPECT_EQ(saved_state_from_json(GetParam().text).has_value(), GetParam().accepted) << GetParam().text;
}

// The valid task in positional array form: the eleven values in valid_task's member order, except
// that description is "x" and days_of_week is [3]. Rows built from it by dropping or adding an
// element expect ten or twelve elements to be refused.
const std::string task_array =
    R"(["3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51", "x", false, true, "week", "09:30:00.0",)"
    R"( "00:00:00.0", 60, [3], [1], 60])";

// Covers the text as a whole. Space, tab, CR and LF around the value are accepted. A form feed, a
// byte-order mark, comments, trailing text, trailing commas or a second value cause refusal. Keys
// may come in any order, and the state may also be a five-element array. Unknown keys are skipped,
// even when repeated, but their values must still be well-formed JSON. A repeated known key is
// refused, even with the same value.
std::vector<Row> whole_text_rows() {
  // Built once and reused by several rows that wrap or trim it.
  const std::string doc = valid_document();
  return {
      {"valid", doc, true},
      {"surrounding_white_space", " \t\r\n" + doc + " \t\r\n", true},
      {"empty", "", false},
      {"white_space_only", " \n\t ", false},
      {"null", "null", false},
      {"string", R"("x")", false},
      {"empty_object", "{}", false},
      {"byte_order_mark", "\xEF\xBB\xBF" + doc, false},
      {"form_feed_is_not_white_space", "\f" + doc, false},
      {"trailing_character", doc + "x", false},
      {"second_value", doc + "{}", false},
      {"block_comment", "/* c */" + doc, false},
      {"line_comment", doc + "// c", false},
      {"keys_in_reverse_order",
       R"({"tasks": [], "filter": "All", "input_value": "", "timestamp": "2025-03-01T08:30:05Z",)"
       R"( "selected_theme": "Light"})",
       true},
      {"state_as_array", R"(["Light", "2025-03-01T08:30:05Z", "", "All", [)" + task_array + "]]", true},
      {"state_array_of_six", R"(["Light", "2025-03-01T08:30:05Z", "", "All", [], 1])", false},
      {"state_array_of_four", R"(["Light", "2025-03-01T08:30:05Z", "", "All"])", false},
      {"state_array_trailing_comma", R"(["Light", "2025-03-01T08:30:05Z", "", "All", [],])", false},
      {"comma_after_last_member", doc.substr(0, doc.size() - 1) + ",}", false},
      {"filter_twice_same_value", with_state("filter", R"("All", "filter": "All")"), false},
      {"unknown_key_twice", with_state("edit_state", R"(1, "edit_state": 2)"), true},
      {"unknown_key_any_value",
       with_state("extra", R"({"a": [1, -2.5e-3, "\uD800", true, null, {"": {}}], "b": []})"), true},
      {"unknown_key_with_trailing_comma", with_state("extra", "[1,]"), false},
      {"unknown_key_leading_zero", with_state("extra", "01"), false},
      {"unknown_key_bad_escape", with_state("extra", R"("\x")"), false},
      {"unknown_key_raw_control", with_state("extra", "\"a\x01\""), false},
      {"unknown_key_bad_literal", with_state("extra", "nul"), false},
      {"unknown_key_unbalanced", with_state("extra", "[{]}"), false},
      {"unknown_key_non_string_key", with_state("extra", "{1: 2}"), false},
      {"unknown_key_decoded_before_compare", with_state("fil\\u0074er", R"("All")"), false},
      {"key_with_lone_surrogate", with_state("\\uD800", "1"), false},
      {"key_case_matters", with_state("Filter", R"("All")"), true},
      {"missing_filter_with_other_case",
       object(replaced(replaced(valid_state("[]"), "filter", std::nullopt), "Filter", R"("All")")), false},
  };
}

// Covers state fields. Enumerations are accepted as an exact-case name string, even when written
// with escapes, or as an object with one such key whose value is null. input_value must pair its
// surrogates and must not contain raw control characters. The timestamp needs an offset with an
// upper-case Z, and the basic format without separators is accepted. tasks must be an array of
// tasks, each an object or an array of exactly eleven values.
std::vector<Row> state_field_rows() {
  return {
      {"theme_catppuccin", with_state("selected_theme", R"("CatppuccinMocha")"), true},
      {"theme_display_name", with_state("selected_theme", R"("卡布奇诺抹茶")"), false},
      {"theme_lower_case", with_state("selected_theme", R"("dark")"), false},
      {"filter_object", with_state("filter", R"({"Active": null})"), true},
      {"filter_object_spaced", with_state("filter", R"( { "Active" : null } )"), true},
      {"filter_object_value_zero", with_state("filter", R"({"Active": 0})"), false},
      {"filter_object_value_string", with_state("filter", R"({"Active": "null"})"), false},
      {"filter_object_two_keys", with_state("filter", R"({"Active": null, "All": null})"), false},
      {"filter_object_no_key", with_state("filter", "{}"), false},
      {"filter_object_bad_name", with_state("filter", R"({"active": null})"), false},
      {"filter_lower_case", with_state("filter", R"("active")"), false},
      {"filter_escaped_name", with_state("filter", R"("\u0041ll")"), true},
      {"filter_with_nul", with_state("filter", R"("All\u0000")"), false},
      {"filter_padded", with_state("filter", R"(" All")"), false},
      {"filter_null", with_state("filter", "null"), false},
      {"filter_number", with_state("filter", "0"), false},
      {"filter_array", with_state("filter", R"(["All"])"), false},
      {"input_empty", with_state("input_value", R"("")"), true},
      {"input_pair", with_state("input_value", R"("\uD83D\uDE00")"), true},
      {"input_lone_high", with_state("input_value", R"("\uD83D")"), false},
      {"input_lone_low", with_state("input_value", R"("\uDE00")"), false},
      {"input_high_then_char", with_state("input_value", R"("\uD83Dx")"), false},
      {"input_high_then_bmp", with_state("input_value", R"("\uD83D\u0041")"), false},
      {"input_nul_escape", with_state("input_value", R"("\u0000")"), true},
      {"input_raw_tab", with_state("input_value", "\"\t\""), false},
      {"input_null", with_state("input_value", "null"), false},
      {"input_number", with_state("input_value", "5"), false},
      {"timestamp_basic_zulu", with_state("timestamp", R"("20250301T083005Z")"), true},
      {"timestamp_lower_z", with_state("timestamp", R"("2025-03-01T08:30:05z")"), false},
      {"timestamp_no_offset", with_state("timestamp", R"("2025-03-01T08:30:05")"), false},
      {"timestamp_date_only", with_state("timestamp", R"("2025-03-01")"), false},
      {"timestamp_number", with_state("timestamp", "20250301"), false},
      {"tasks_empty", with_tasks("[]"), true},
      {"tasks_null", with_tasks("null"), false},
      {"tasks_object", with_tasks("{}"), false},
      {"tasks_trailing_comma", with_tasks("[" + object(valid_task()) + ",]"), false},
      {"task_as_array", with_tasks("[" + task_array + "]"), true},
      {"task_array_of_ten",
       with_tasks(
           R"([["3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51", "x", false, true, "week", "09:30:00.0", "00:00:00.0", 60, [3], [1]]])"),
       false},
      {"task_array_of_twelve", with_tasks("[" + task_array.substr(0, task_array.size() - 1) + ", 0]]"),
       false},
      {"task_empty_array", with_tasks("[[]]"), false},
      {"task_empty_object", with_tasks("[{}]"), false},
      {"task_string", with_tasks(R"(["task"])"), false},
      {"task_null", with_tasks("[null]"), false},
      {"second_task_refused",
       with_tasks("[" + object(valid_task()) + ", " + object(replaced(valid_task(), "exec_day", "-1")) + "]"),
       false},
  };
}

// Covers task fields. An unknown task key is skipped. id may be missing, upper case, braced,
// urn-prefixed or given as 32 bare digits. exec_day must be a plain integer from 0 to 65535, with
// no sign, fraction, exponent or leading zero. Day members range over 0 to 255 rather than
// calendar days. A time is either an "HH:MM:SS.f" string or four integers with hour below 24 and
// nanoseconds below 10^9.
std::vector<Row> task_field_rows() {
  return {
      {"task_edit_state_skipped", with_task("edit_state", R"("Editing")"), true},
      {"task_key_twice", with_task("completed", "false, \"completed\": false"), false},
      {"description_empty", with_task("description", R"("")"), true},
      {"description_null", with_task("description", "null"), false},
      {"completed_true", with_task("completed", "true"), true},
      {"completed_zero", with_task("completed", "0"), false},
      {"completed_one", with_task("completed", "1"), false},
      {"completed_string", with_task("completed", R"("true")"), false},
      {"completed_null", with_task("completed", "null"), false},
      {"completed_capital", with_task("completed", "True"), false},
      {"repeat_type_object", with_task("repeat_type", R"({"year": null})"), true},
      {"repeat_type_capital", with_task("repeat_type", R"("Week")"), false},
      {"id_upper", with_task("id", R"("3F2A9C1E-5B7D-4E08-A6C4-0D9E8B7F6A51")"), true},
      {"id_braces", with_task("id", R"("{3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51}")"), true},
      {"id_urn", with_task("id", R"("urn:uuid:3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51")"), true},
      {"id_32_digits", with_task("id", R"("3f2a9c1e5b7d4e08a6c40d9e8b7f6a51")"), true},
      {"id_hyphen_misplaced", with_task("id", R"("3f2a9c1e5-b7d-4e08-a6c4-0d9e8b7f6a51")"), false},
      {"id_urn_upper", with_task("id", R"("URN:UUID:3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51")"), false},
      {"id_with_space", with_task("id", R"(" 3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a5")"), false},
      {"id_null", with_task("id", "null"), false},
      {"id_missing", with_task("id", std::nullopt), true},
      {"time_array", with_task("remind_time", "[9, 30, 0, 0]"), true},
      {"time_array_max", with_task("remind_time", "[23, 59, 59, 999999999]"), true},
      {"time_array_hour_24", with_task("remind_time", "[24, 0, 0, 0]"), false},
      {"time_array_ns_too_big", with_task("remind_time", "[0, 0, 0, 1000000000]"), false},
      {"time_array_of_three", with_task("remind_time", "[9, 30, 0]"), false},
      {"time_array_of_five", with_task("remind_time", "[9, 30, 0, 0, 0]"), false},
      {"time_array_fraction", with_task("remind_time", "[9.0, 30, 0, 0]"), false},
      {"time_array_minus_zero", with_task("remind_time", "[9, 30, -0, 0]"), false},
      {"time_one_digit_hour", with_task("remind_time", R"("9:30:00.0")"), false},
      {"time_without_fraction", with_task("limited_time", R"("09:30:00")"), false},
      {"time_hour_24", with_task("limited_time", R"("24:00:00.0")"), false},
      {"time_number", with_task("limited_time", "930"), false},
      {"time_object", with_task("limited_time", R"({"hour": 9})"), false},
      {"exec_day_max", with_task("exec_day", "65535"), true},
      {"exec_day_zero", with_task("exec_day", "0"), true},
      {"exec_day_too_big", with_task("exec_day", "65536"), false},
      {"exec_day_huge", with_task("exec_day", "99999999999999999999"), false},
      {"exec_day_negative", with_task("exec_day", "-1"), false},
      {"exec_day_minus_zero", with_task("exec_day", "-0"), false},
      {"exec_day_fraction", with_task("exec_day", "1.0"), false},
      {"exec_day_exponent", with_task("exec_day", "1e2"), false},
      {"exec_day_string", with_task("exec_day", R"("5")"), false},
      {"exec_day_leading_zero", with_task("exec_day", "05"), false},
      {"day_of_year_400", with_task("day_of_year", "400"), true},
      {"days_empty", with_task("days_of_week", "[]"), true},
      {"days_wide_members", with_task("days_of_week", "[7, 255]"), true},
      {"days_member_256", with_task("days_of_week", "[256]"), false},
      {"days_member_negative", with_task("days_of_month", "[-1]"), false},
      {"days_member_fraction", with_task("days_of_month", "[1.5]"), false},
      {"days_null", with_task("days_of_month", "null"), false},
      {"days_trailing_comma", with_task("days_of_month", "[1,]"), false},
  };
}

// Each row's name becomes its test name, so names must be unique within a table and may contain
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(WholeText, Document, ::testing::ValuesIn(whole_text_rows()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(StateFields, Document, ::testing::ValuesIn(state_field_rows()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(TaskFields, Document, ::testing::ValuesIn(task_field_rows()),
                         [](const auto& info) { return info.param.name; });

// valid_state("[]") is only used for its keys. Each key is then dropped from the full document,
// one at a time.
TEST(SavedStateReader, EveryStateFieldIsRequired) {
  for (const auto& member : valid_state("[]")) {
    EXPECT_FALSE(saved_state_from_json(with_state(member.key, std::nullopt))) << member.key;
  }
}

// Dropping id is the only single omission that is still accepted. A new id is made then, as a
// later test checks.
TEST(SavedStateReader, EveryTaskFieldButIdIsRequired) {
  for (const auto& member : valid_task()) {
    EXPECT_EQ(saved_state_from_json(with_task(member.key, std::nullopt)).has_value(), member.key == "id")
        << member.key;
  }
}

// The timestamp text "+002025-…+08:00" is expected to give year 2025 and an offset of 8*3600 =
// 28800 seconds. Its nine fraction digits become 123456789 nanoseconds. The file has no
// edit_state, so Normal is expected.
TEST(SavedStateReader, ReadsTheValuesOfTheFile) {
  const auto state = saved_state_from_json(valid_document());
  ASSERT_TRUE(state);
  EXPECT_EQ(state->selected_theme, ThemeChoice::Dark);
  EXPECT_EQ(state->timestamp, (Timestamp{2025, 3, 1, 8, 30, 5, 123456789, 8 * 3600}));
  EXPECT_EQ(state->filter, Filter::All);
  ASSERT_EQ(state->tasks.size(), 1u);
  const Task& task = state->tasks[0];
  EXPECT_EQ(task.id.to_string(), "3f2a9c1e-5b7d-4e08-a6c4-0d9e8b7f6a51");
  EXPECT_EQ(task.description, "写周报");
  EXPECT_TRUE(task.is_repeat);
  EXPECT_EQ(task.remind_time, (TimeOfDay{9, 30, 0, 0}));
  EXPECT_EQ(task.days_of_week, (DaySet{0, 3, 6}));
  EXPECT_EQ(task.days_of_month, (DaySet{1}));
  EXPECT_EQ(task.edit_state, TaskEditState::Normal);
}

// The two states differ in theme, timestamp and filter, so only the tasks are compared. The object
// task is adjusted to "x" and [3] to match task_array. The array form's filter uses the object
// form {"Completed": null}.
TEST(SavedStateReader, ObjectAndArrayFormsReadAlike) {
  const auto from_array = saved_state_from_json(
      R"(["Light", "2025-03-01T08:30:05Z", "", {"Completed": null}, [)" + task_array + "]]");
  const auto from_object = saved_state_from_json(with_tasks(
      "[" + object(replaced(replaced(valid_task(), "description", R"("x")"), "days_of_week", "[3]")) + "]"));
  ASSERT_TRUE(from_array && from_object);
  EXPECT_EQ(from_array->filter, Filter::Completed);
  EXPECT_EQ(from_array->tasks, from_object->tasks);
}

// Day sets hold each number once, so [1, 1, 3] reads as {1, 3}.
TEST(SavedStateReader, RepeatedDayNumbersAreOneMember) {
  const auto state = saved_state_from_json(with_task("days_of_week", "[1, 1, 3]"));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->tasks[0].days_of_week, (DaySet{1, 3}));
}

// Bytes 6 and 8 carry the version-4 marker: the high nibble of byte 6 is 4, and the top two bits
// of byte 8 are 10. Two readings of the same text are expected to differ, so the id is generated,
// not derived from the text.
TEST(SavedStateReader, TaskWithoutIdGetsAFreshVersion4IdEachReading) {
  const std::string text = with_task("id", std::nullopt);
  const auto first = saved_state_from_json(text);
  const auto second = saved_state_from_json(text);
  ASSERT_TRUE(first && second);
  const Uuid& id = first->tasks[0].id;
  EXPECT_EQ(id.bytes[6] >> 4, 4);
  EXPECT_EQ(id.bytes[8] & 0xC0, 0x80);
  EXPECT_NE(id, second->tasks[0].id);
}

// Ids are not used to merge or drop tasks. Both tasks are kept, and file order decides which comes
// second.
TEST(SavedStateReader, TasksWithTheSameIdAreBothKeptInOrder) {
  const auto second = replaced(valid_task(), "description", R"("second")");
  const auto state =
      saved_state_from_json(with_tasks("[" + object(valid_task()) + "," + object(second) + "]"));
  ASSERT_TRUE(state);
  ASSERT_EQ(state->tasks.size(), 2u);
  EXPECT_EQ(state->tasks[0].id, state->tasks[1].id);
  EXPECT_EQ(state->tasks[1].description, "second");
}

TEST(SavedStateReader, EscapesInTextsAreDecoded) {
  const auto state =
      saved_state_from_json(with_state("input_value", R"("a\"b\\c\/\t\n\u00e9\uD83D\uDE00\u0000z")"));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->input_value, std::string("a\"b\\c/\t\n\xC3\xA9\xF0\x9F\x98\x80\0z", 16));
}

// Calls the enumeration readers directly on a JsonReader. A trailing comma, a key without a value,
// a misspelled literal or a bare unquoted word each give nullopt.
TEST(EnumerationReaders, ReadStringAndObjectForms) {
  struct Case {
    const char* text;
    std::optional<Filter> expected;
  };
  for (const auto& c : {Case{R"("Completed")", Filter::Completed}, Case{R"({"All":null})", Filter::All},
                        Case{R"({"All":null,})", std::nullopt}, Case{R"({"All"})", std::nullopt},
                        Case{R"({"All":nul})", std::nullopt}, Case{"All", std::nullopt}}) {
    JsonReader reader(c.text);
    EXPECT_EQ(read_filter(reader), c.expected) << c.text;
  }
  JsonReader theme(R"({"Ferra": null})");
  EXPECT_EQ(read_theme_choice(theme), ThemeChoice::Ferra);
  JsonReader repeat(R"("month")");
  EXPECT_EQ(read_repeat_type(repeat), RepeatType::month);
}

// Mixes one task in object form and one in array form in the same list, and expects both back in
// file order.
TEST(TaskListReader, ReadsTasksInFileOrder) {
  const std::string text = "[" + object(valid_task()) + ", " + task_array + "]";
  JsonReader reader(text);
  const auto tasks = read_task_list(reader);
  ASSERT_TRUE(tasks);
  ASSERT_EQ(tasks->size(), 2u);
  EXPECT_EQ((*tasks)[0].description, "写周报");
  EXPECT_EQ((*tasks)[1].description, "x");
}

// Runs `body` on a thread with a small stack, so that reading by recursion
// would overflow it.
bool on_small_stack(bool (*body)()) {
  // Carries the body in and its result out through pthread's single void* argument. The result is
  // read only after the join.
  struct Call {
    bool (*body)();
    bool result = false;
  } call{body};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // 256 KiB is far too little for a million nested calls of recursion, so the deep tests below
  // fail by crashing if the reader recurses per level.
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  // A lambda with no captures converts to the plain function pointer pthread_create expects.
  const auto run = [](void* arg) -> void* {
    auto* c = static_cast<Call*>(arg);
    c->result = c->body();
    return nullptr;
  };
  EXPECT_EQ(pthread_create(&thread, &attr, run, &call), 0);
  // Joining before reading call.result ensures the thread's write to it has finished.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return call.result;
}

constexpr std::size_t million = 1'000'000;

// Gives 2 × depth characters, for example depth 3 gives [[[]]].
std::string deep_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Each level adds {"a": (five characters) and a closing brace, which is six per level, hence the
// reservation. For example, depth 2 gives {"a":{"a":0}}.
std::string deep_objects(std::size_t depth) {
  std::string out;
  out.reserve(depth * 6);
  for (std::size_t i = 0; i < depth; ++i) out += R"({"a":)";
  out += "0";
  out.append(depth, '}');
  return out;
}

// The first two cases nest under unknown keys at state and task level, which must be skipped and
// accepted. The third leaves one bracket unclosed, which must be refused. All three must finish
// without exhausting the small stack.
TEST(SavedStateReader, SkipsAValueNestedAMillionDeepOnASmallStack) {
  EXPECT_TRUE(on_small_stack(
      [] { return saved_state_from_json(with_state("deep", deep_arrays(million))).has_value(); }));
  EXPECT_TRUE(on_small_stack(
      [] { return saved_state_from_json(with_task("deep", deep_objects(million))).has_value(); }));
  EXPECT_FALSE(on_small_stack([] {
    return saved_state_from_json(
               with_state("deep", std::string(million, '[') + std::string(million - 1, ']')))
        .has_value();
  }));
}

// Random states over the whole range of every field.
class StateGenerator {
 public:
  // Seeding makes each seed reproduce the same state, so a failure can be replayed from its traced
  // seed.
  explicit StateGenerator(std::uint64_t seed) : rng_(seed) {}

  // Picks the theme from 0 to 3, the filter from 0 to 2, and zero to five tasks, each cast to its
  // type.
  SavedState state() {
    SavedState s;
    s.selected_theme = static_cast<ThemeChoice>(below(4));
    s.timestamp = timestamp();
    s.input_value = text();
    s.filter = static_cast<Filter>(below(3));
    const auto count = below(6);
    for (std::uint32_t i = 0; i < count; ++i) s.tasks.push_back(task());
    return s;
  }

 private:
  // Returns a value from 0 to n − 1. n must not be zero, because n − 1 would then wrap to the
  // largest value.
  std::uint32_t below(std::uint32_t n) {
    return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng_);
  }
  // Both bounds are inclusive.
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  Timestamp timestamp() {
    using namespace std::chrono;
    Timestamp t;
    t.year = between(-9999, 9999);
    t.month = static_cast<std::uint8_t>(between(1, 12));
    // The last day of the chosen month, so days stay valid. For example, February of 2024 gives 29
    // and February of 2023 gives 28.
    const auto last = year_month_day_last{year{t.year}, month_day_last{month{t.month}}}.day();
    t.day = static_cast<std::uint8_t>(between(1, static_cast<int>(static_cast<unsigned>(last))));
    t.hour = static_cast<std::uint8_t>(below(24));
    t.minute = static_cast<std::uint8_t>(below(60));
    t.second = static_cast<std::uint8_t>(below(60));
    t.nanosecond = below(1'000'000'000);
    // The offset is whole minutes within ±23:59, converted to seconds, so it ranges up to ±86340.
    t.offset_seconds = between(-(23 * 60 + 59), 23 * 60 + 59) * 60;
    return t;
  }

  // Half the time the fraction is 0, so both a zero fraction and the full nanosecond range get
  // written and read.
  TimeOfDay time_of_day() {
    return {static_cast<std::uint8_t>(below(24)), static_cast<std::uint8_t>(below(60)),
            static_cast<std::uint8_t>(below(60)), below(2) ? 0u : below(1'000'000'000)};
  }

  // Up to seven draws from 0 to 255. Repeated draws collapse, so the set may end up smaller.
  DaySet day_set() {
    DaySet set;
    const auto count = below(8);
    for (std::uint32_t i = 0; i < count; ++i) set.insert(static_cast<std::uint8_t>(below(256)));
    return set;
  }

  // Control characters, escapes, ASCII, CJK and characters beyond U+FFFF.
  std::string text() {
    std::string out;
    const auto length = below(12);
    for (std::uint32_t i = 0; i < length; ++i) {
      std::uint32_t cp = 0;
      // The five cases are control characters, the three characters that need escaping, printable
      // ASCII up to 0x7F, non-ASCII code points below the surrogate range, and code points from
      // 0xE000 to 0x10FFFF. Surrogates are never produced, so every code point encodes as UTF-8.
      switch (below(5)) {
        case 0:
          cp = below(0x20);
          break;
        case 1:
          // Indexes 0 to 2 of the three-character literal, never its terminator.
          cp = "\"\\/"[below(3)];
          break;
        case 2:
          cp = 0x20 + below(0x60);
          break;
        case 3:
          cp = 0x80 + below(0xD800 - 0x80);
          break;
        default:
          cp = 0xE000 + below(0x110000 - 0xE000);
          break;
      }
      append_utf8(out, cp);
    }
    return out;
  }

  // Standard UTF-8 encoding by code-point range. For example, 0xE9 gives 0xC0|(0xE9>>6) = 0xC3,
  // then 0x80|(0xE9&0x3F) = 0xA9.
  static void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // The id is fully random, with no version bits set, so the round trip shows that a written id is
  // read back byte for byte. exec_day and day_of_year span the full 16-bit range.
  Task task() {
    Task t;
    for (auto& b : t.id.bytes) b = static_cast<std::uint8_t>(below(256));
    t.description = text();
    t.completed = below(2);
    t.is_repeat = below(2);
    t.repeat_type = static_cast<RepeatType>(below(3));
    t.remind_time = time_of_day();
    t.limited_time = time_of_day();
    t.exec_day = static_cast<std::uint16_t>(below(65536));
    t.days_of_week = day_set();
    t.days_of_month = day_set();
    t.day_of_year = static_cast<std::uint16_t>(below(65536));
    // Randomised on purpose. The round trip resets it before comparing.
    t.edit_state = below(2) ? TaskEditState::Editing : TaskEditState::Normal;
    return t;
  }

  std::mt19937_64 rng_;
};

// Across 500 seeds, whatever the writer produces must read back equal to the generated state. On
// failure, the seed and the written text are reported.
TEST(SavedStateReader, ReadsBackEverythingTheWriterWrites) {
  for (std::uint64_t seed = 1; seed <= 500; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SavedState state = StateGenerator(seed).state();
    const auto text = saved_state_to_json(state);
    ASSERT_TRUE(text);
    // Reading is expected to yield Normal whatever edit state was written, so the expected state
    // is adjusted to match.
    for (auto& task : state.tasks) task.edit_state = TaskEditState::Normal;
    const auto read = saved_state_from_json(*text);
    ASSERT_TRUE(read) << *text;
    ASSERT_EQ(*read, state) << *text;
  }
}

}  // namespace
}  // namespace nelvi::tasks
