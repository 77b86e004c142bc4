/*
 * Tests load_user_config(file, sound_dir). It returns either a UserConfig record or a ConfigError
 * carrying a kind (Read, Syntax or Content), a key, the file, a position and a reason, which
 * describe turns into a message. valid_body is a TOML text whose values are those of valid_config.
 * body_with swaps or drops one of its lines, and config_with and config_with_sound build the
 * matching expected records. The main table writes each text to config.toml in turn and checks
 * either the record or the error's kind and key. Other tests cover defaults when no regular file
 * exists, joining the default sound file name to the sound directory, following links, unreadable
 * files, error positions, missing keys and keys defined twice.
 */
#include "settings/user_config.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "settings/scratch_dir.hpp"

namespace nelvi::settings {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// The sound directory passed to every load. It is used only when the defaults apply, as in
// defaults().
const fs::path sound_dir = "/opt/nelvi/sound/";

// Each line starts with its key followed by a space and ends in '\n'; body_with depends on both.
constexpr std::string_view valid_body =
    "task_remind_sound_file = \"/s/ding.mp3\"\n"
    "focus_time_as_secs = 1200\n"
    "relax_time_as_secs = 240\n"
    "cycle_time = 3\n"
    "is_count_down = true\n";

UserConfig valid_config() { return {"/s/ding.mp3", 1200, 240, 3, true}; }

// Only "focus", "relax" and "cycle" change a field; any other name returns valid_config unchanged.
UserConfig config_with(std::string_view field, std::uint64_t value) {
  UserConfig config = valid_config();
  if (field == "focus") config.focus_time_as_secs = value;
  if (field == "relax") config.relax_time_as_secs = value;
  if (field == "cycle") config.cycle_time = static_cast<std::uint32_t>(value);
  return config;
}

UserConfig config_with_sound(std::string sound) {
  UserConfig config = valid_config();
  config.task_remind_sound_file = sound;
  return config;
}

// The valid body with the line of `key` replaced (or dropped when empty).
std::string body_with(std::string_view key, std::string_view line) {
  // valid_body is split into lines, each keeping its '\n'. This relies on the last line also
  // ending in '\n', so that find never returns npos. The key plus a space must start the line, so
  // body_with("cycle_time", "cycle_time = 5") swaps exactly the fourth line.
  std::string text;
  std::string_view rest = valid_body;
  while (!rest.empty()) {
    const auto end = rest.find('\n') + 1;
    const std::string_view current = rest.substr(0, end);
    rest.remove_prefix(end);
    if (current.starts_with(std::string(key) + " ")) {
      // An empty replacement drops the key's line altogether.
      if (!line.empty()) text += std::string(line) + "\n";
    } else {
      text += current;
    }
  }
  return text;
}

std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// A set config means a record is expected. Otherwise kind and key describe the expected error, and
// the key stays empty for syntax and read errors.
struct Expected {
  std::optional<UserConfig> config;
  ConfigErrorKind kind = ConfigErrorKind::Content;
  std::string key;
};

// The kind is not read when a record is expected, so its value here does not matter.
Expected record(UserConfig config) { return {config, {}, {}}; }
Expected content_error(std::string key) { return {std::nullopt, ConfigErrorKind::Content, std::move(key)}; }
Expected syntax_error() { return {std::nullopt, ConfigErrorKind::Syntax, {}}; }
Expected read_error() { return {std::nullopt, ConfigErrorKind::Read, {}}; }

struct ContentCase {
  const char* name;
  std::string text;
  Expected expected;
};

// The rows fall into groups. Accepted layouts of the five keys come first, then missing keys,
// integer ranges and value types, sound paths, syntax faults and which fault is reported first,
// UTF-8 and size, and finally nesting depth.
std::vector<ContentCase> content_cases() {
  // The three bytes of a UTF-8 byte-order mark. One at the start is accepted; two are a syntax
  // error.
  const std::string bom = "\xEF\xBB\xBF";
  // The worked numbers follow from the rows. cycle_time is 32-bit, so 4294967295 is accepted while
  // 4294967296 is a Content error. 9223372036854775807 is the largest TOML integer, and one more
  // is a Syntax error, since TOML itself cannot hold it. 0x5DC, 0o2734, 0b10111011100 and +1_500
  // are all 1500. When several values are wrong, the one earliest in the text is named, whatever
  // the key order. A comment of 2^20 bytes pushes the file past the size cap and gives a Read
  // error. Nesting 100000 deep is a Syntax error, while 20 levels load.
  return {
      {"five valid keys", std::string(valid_body), record(valid_config())},
      {"keys in another order",
       body_with("task_remind_sound_file", "") + "task_remind_sound_file = '/s/ding.mp3'",
       record(valid_config())},
      {"quoted keys", body_with("cycle_time", "\"cycle_time\" = 3"), record(valid_config())},
      {"further keys, tables and arrays of tables",
       "other = [1, 'x', {a = 2}]\n" + std::string(valid_body) +
           "[table]\ncycle_time = 'ignored'\n[[items]]\nfocus_time_as_secs = 1.5\n[[items]]\n",
       record(valid_config())},
      {"one byte-order mark", bom + std::string(valid_body), record(valid_config())},

      {"empty file", "", content_error("task_remind_sound_file")},
      {"comments only", "# nothing\n   # more\n", content_error("task_remind_sound_file")},
      {"byte-order mark only", bom, content_error("task_remind_sound_file")},
      {"only the sound file", "task_remind_sound_file = 'x'\n", content_error("focus_time_as_secs")},
      {"keys below a table header", "[settings]\n" + std::string(valid_body),
       content_error("task_remind_sound_file")},
      {"key in other letter case", body_with("cycle_time", "Cycle_Time = 3"), content_error("cycle_time")},

      {"cycle_time at its maximum", body_with("cycle_time", "cycle_time = 4294967295"),
       config_with("cycle", 4294967295)},
      {"cycle_time above", body_with("cycle_time", "cycle_time = 4294967296"), content_error("cycle_time")},
      {"cycle_time negative", body_with("cycle_time", "cycle_time = -1"), content_error("cycle_time")},
      {"focus zero", body_with("focus_time_as_secs", "focus_time_as_secs = 0"), config_with("focus", 0)},
      {"focus hexadecimal", body_with("focus_time_as_secs", "focus_time_as_secs = 0x5DC"),
       config_with("focus", 1500)},
      {"focus octal", body_with("focus_time_as_secs", "focus_time_as_secs = 0o2734"),
       config_with("focus", 1500)},
      {"focus binary", body_with("focus_time_as_secs", "focus_time_as_secs = 0b10111011100"),
       config_with("focus", 1500)},
      {"focus with sign and underscores", body_with("focus_time_as_secs", "focus_time_as_secs = +1_500"),
       config_with("focus", 1500)},
      {"relax at the largest TOML integer",
       body_with("relax_time_as_secs", "relax_time_as_secs = 9223372036854775807"),
       config_with("relax", 9223372036854775807ULL)},
      {"relax beyond TOML integers",
       body_with("relax_time_as_secs", "relax_time_as_secs = 9223372036854775808"), syntax_error()},
      {"minus zero", body_with("relax_time_as_secs", "relax_time_as_secs = -0"), config_with("relax", 0)},
      {"focus as float", body_with("focus_time_as_secs", "focus_time_as_secs = 1500.0"),
       content_error("focus_time_as_secs")},
      {"focus as string", body_with("focus_time_as_secs", "focus_time_as_secs = \"1500\""),
       content_error("focus_time_as_secs")},
      {"focus as boolean", body_with("focus_time_as_secs", "focus_time_as_secs = true"),
       content_error("focus_time_as_secs")},
      {"relax as date", body_with("relax_time_as_secs", "relax_time_as_secs = 2024-01-01"),
       content_error("relax_time_as_secs")},
      {"relax as array", body_with("relax_time_as_secs", "relax_time_as_secs = [300]"),
       content_error("relax_time_as_secs")},
      {"relax as inline table", body_with("relax_time_as_secs", "relax_time_as_secs = {v = 300}"),
       content_error("relax_time_as_secs")},
      {"focus as dotted-key table", body_with("focus_time_as_secs", "focus_time_as_secs.v = 1"),
       content_error("focus_time_as_secs")},
      {"cycle_time as table header", body_with("cycle_time", "") + "[cycle_time]\n",
       content_error("cycle_time")},
      {"count-down as integer", body_with("is_count_down", "is_count_down = 0"),
       content_error("is_count_down")},
      {"count-down as string", body_with("is_count_down", "is_count_down = \"false\""),
       content_error("is_count_down")},
      {"sound file as number", body_with("task_remind_sound_file", "task_remind_sound_file = 1"),
       content_error("task_remind_sound_file")},

      {"empty sound path", body_with("task_remind_sound_file", "task_remind_sound_file = ''"),
       config_with_sound("")},
      {"relative sound path", body_with("task_remind_sound_file", "task_remind_sound_file = 'a/~/$HOME.mp3'"),
       config_with_sound("a/~/$HOME.mp3")},
      {"multi-line basic sound path",
       body_with("task_remind_sound_file", "task_remind_sound_file = \"\"\"\n/s/\\u00e9.mp3\"\"\""),
       config_with_sound("/s/\xC3\xA9.mp3")},
      {"multi-line literal sound path",
       body_with("task_remind_sound_file", "task_remind_sound_file = '''/s/\\n.mp3'''"),
       config_with_sound("/s/\\n.mp3")},

      {"key given bare and quoted", std::string(valid_body) + "\"cycle_time\" = 3\n", syntax_error()},
      {"syntax error in an ignored key", std::string(valid_body) + "other = [1, 2\n", syntax_error()},
      {"two byte-order marks", bom + bom + std::string(valid_body), syntax_error()},
      {"wrong cycle_time and no count-down flag",
       "task_remind_sound_file = ''\nfocus_time_as_secs = 1\nrelax_time_as_secs = 1\ncycle_time = 'x'\n",
       content_error("cycle_time")},
      {"first wrong value in the text wins",
       "task_remind_sound_file = 1\nfocus_time_as_secs = 'x'\nrelax_time_as_secs = 1\ncycle_time = 'x'\n",
       content_error("task_remind_sound_file")},
      {"first wrong value in the text wins, reversed",
       "cycle_time = 'x'\nrelax_time_as_secs = 1\nfocus_time_as_secs = 'x'\ntask_remind_sound_file = 1\n",
       content_error("cycle_time")},

      {"not UTF-8", std::string(valid_body) + "other = 'caf\xE9'\n", read_error()},
      {"four-byte characters are text", std::string(valid_body) + "other = '\xF0\x9F\x8D\x85 \xE5\xA5\x88'\n",
       record(valid_config())},
      {"overlong encoding", std::string(valid_body) + "other = '\xC0\xAF'\n", read_error()},
      {"sequence cut off at the end", std::string(valid_body) + "# \xE5\xA5", read_error()},
      {"surrogate encoded as UTF-8", std::string(valid_body) + "other = '\xED\xA0\x80'\n", read_error()},
      {"larger than the size cap",
       std::string(valid_body) + "# " + std::string(std::size_t{1} << 20, 'x') + "\n", read_error()},

      {"very deep dotted key", repeated("a.", 100000) + "a = 1\n" + std::string(valid_body), syntax_error()},
      {"very deep table header", std::string(valid_body) + "[" + repeated("a.", 100000) + "a]\n",
       syntax_error()},
      {"very deep arrays",
       std::string(valid_body) + "x = " + repeated("[", 100000) + repeated("]", 100000) + "\n",
       syntax_error()},
      {"very deep inline tables",
       std::string(valid_body) + "x = " + repeated("{a = ", 100000) + "1" + repeated("}", 100000),
       syntax_error()},
      {"modest nesting is fine",
       std::string(valid_body) + "x = " + repeated("[", 20) + repeated("]", 20) + "\n[" + repeated("a.", 20) +
           "b]\n" + repeated("c.", 20) + "d = {" + repeated("e.", 10) + "f = 1}\n",
       record(valid_config())},
      {"dots and brackets inside strings and comments",
       std::string(valid_body) + "s = '" + repeated("[{.", 1000) + "'\n# " + repeated("[.", 1000) +
           "\nm = \"\"\"" + repeated("[.\"", 1000) + "\"\"\"\"\n",
       record(valid_config())},
      {"many shallow tables",
       std::string(valid_body) + repeated("[t.u.v]\nw.x.y = [{z.q = 1.5}, {z.q = 2.5}]\n[[arr.x]]\n", 1) +
           "list = [" + repeated("{a.b.c = 1.5}, ", 500) + "]\n",
       record(valid_config())},
  };
}

// Each row overwrites the same config.toml, since the stream truncates the file. When a record is
// expected but an error comes back, describe shows that error in the failure message.
TEST(LoadUserConfig, ReadsTheRecordOrNamesTheFirstFault) {
  ScratchDir dir;
  for (const auto& c : content_cases()) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir.write("config.toml", c.text);

    const UserConfigResult result = load_user_config(file, sound_dir);

    if (c.expected.config) {
      const auto* config = std::get_if<UserConfig>(&result);
      ASSERT_NE(config, nullptr) << describe(std::get<ConfigError>(result));
      EXPECT_EQ(*config, *c.expected.config);
      continue;
    }
    const auto* error = std::get_if<ConfigError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->kind, c.expected.kind) << describe(*error);
    EXPECT_EQ(error->key, c.expected.key) << describe(*error);
    // The error names the path that was passed in.
    EXPECT_EQ(error->file, file);
  }
}

// The defaults are the default sound file joined to the sound directory, with 1500, 300, 4 and
// false for the other fields.
UserConfig defaults() { return {"/opt/nelvi/sound/task_remind_sound.mp3", 1500, 300, 4, false}; }

TEST(LoadUserConfig, GivesTheDefaultsWhenNoRegularFileStandsThere) {
  ScratchDir dir;
  const fs::path file = dir.path() / "config.toml";

  EXPECT_EQ(std::get<UserConfig>(load_user_config(file, sound_dir)), defaults());
  // symlink_status does not follow links, so this shows that not even a dangling link was left at
  // the path.
  EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "nothing is created";

  // A dangling link and a directory are both not regular files, so each gives the defaults just as
  // a missing file does.
  fs::create_symlink(dir.path() / "nowhere", file);
  EXPECT_EQ(std::get<UserConfig>(load_user_config(file, sound_dir)), defaults());
  fs::remove(file);

  fs::create_directory(file);
  EXPECT_EQ(std::get<UserConfig>(load_user_config(file, sound_dir)), defaults());
}

TEST(LoadUserConfig, JoinsTheDefaultSoundFileToAnySoundDirectory) {
  ScratchDir dir;
  const fs::path file = dir.path() / "config.toml";
  EXPECT_EQ(std::get<UserConfig>(load_user_config(file, "/x/sound")).task_remind_sound_file,
            "/x/sound/task_remind_sound.mp3");
  // An empty sound directory leaves just the bare file name.
  EXPECT_EQ(std::get<UserConfig>(load_user_config(file, "")).task_remind_sound_file, "task_remind_sound.mp3");
}

TEST(LoadUserConfig, FollowsALinkToAValidFile) {
  ScratchDir dir;
  const fs::path target = dir.write("real/settings.toml", valid_body);
  const fs::path file = dir.path() / "config.toml";
  fs::create_symlink(target, file);

  EXPECT_EQ(std::get<UserConfig>(load_user_config(file, sound_dir)), valid_config());
}

TEST(LoadUserConfig, ReportsAFileItCannotOpen) {
  // root can read a file with no permissions, so the test cannot produce a read failure and is
  // skipped.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
  ScratchDir dir;
  const fs::path file = dir.write("config.toml", valid_body);
  fs::permissions(file, fs::perms::none);

  const auto result = load_user_config(file, sound_dir);

  const auto* error = std::get_if<ConfigError>(&result);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->kind, ConfigErrorKind::Read);
}

TEST(LoadUserConfig, PointsAtTheOffendingValue) {
  ScratchDir dir;
  const fs::path file =
      dir.write("config.toml", body_with("focus_time_as_secs", "focus_time_as_secs =  1500.0"));

  const auto result = load_user_config(file, sound_dir);

  const auto& error = std::get<ConfigError>(result);
  EXPECT_EQ(error.position, (TextPosition{2, 23}));
  EXPECT_EQ(describe(error),
            file.string() + ":2:23: focus_time_as_secs: expected a non-negative integer, found a float");
}

TEST(LoadUserConfig, PointsAtTheNestingThatIsRefused) {
  ScratchDir dir;
  const fs::path file = dir.write("config.toml", "a = 1\nb = " + repeated("[", 100) + "\n");

  const auto result = load_user_config(file, sound_dir);

  const auto& error = std::get<ConfigError>(result);
  EXPECT_EQ(error.kind, ConfigErrorKind::Syntax);
  // "b = " fills columns 1 to 4, so the brackets start at column 5 and column 69 is the 65th '['.
  // The nesting is refused at that bracket.
  EXPECT_EQ(error.position, (TextPosition{2, 69}));
}

TEST(LoadUserConfig, NamesAMissingKeyWithoutAPosition) {
  ScratchDir dir;
  const fs::path file = dir.write("config.toml", body_with("relax_time_as_secs", ""));

  const auto result = load_user_config(file, sound_dir);

  // A missing key has no place in the text, so describe prints the file and the key without a line
  // and column.
  EXPECT_EQ(describe(std::get<ConfigError>(result)), file.string() + ": relax_time_as_secs: missing");
}

// The reason quotes the key exactly as written, with its quotes and escapes and any dotted prefix,
// rather than its decoded name.
TEST(LoadUserConfig, NamesAKeyDefinedTwiceAsItIsWritten) {
  struct Case {
    const char* name;
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"bare", "cycle_time = 5\ncycle_time = 5\n", "cannot redefine existing integer 'cycle_time'"},
      {"quoted", "\"cycle_time\" = 5\n\"cycle_time\" = 5\n",
       "cannot redefine existing integer '\"cycle_time\"'"},
      {"quoted, with blanks before the =", "\"cycle_time\" = 5\n\"cycle_time\"   = 6\n",
       "cannot redefine existing integer '\"cycle_time\"'"},
      {"literal", "'cycle_time' = 5\n'cycle_time' = 6\n", "cannot redefine existing integer ''cycle_time''"},
      {"one character, quoted", "\"é\" = 1\n\"é\" = 2\n", "cannot redefine existing integer '\"é\"'"},
      {"an escaped quote", "\"a\\\"b\" = 1\n\"a\\\"b\" = 2\n",
       "cannot redefine existing integer '\"a\\\"b\"'"},
      {"dotted", "a.\"b c\" = 1\na.\"b c\" = 2\n", "cannot redefine existing integer 'a.\"b c\"'"},
      {"in an inline table", "x = { \"k\" = 1, \"k\" = 2 }\n", "cannot redefine existing integer '\"k\"'"},
      {"a table header", "[\"a b\"]\n[\"a b\"]\n", "cannot redefine existing table '\"a b\"'"},
      {"a key that repeats its first letters", "\"abab\" = 1\n\"abab\" = 2\n",
       "cannot redefine existing integer '\"abab\"'"},
  };
  for (const auto& c : cases) {
    // Each row gets its own scratch directory, so no file from an earlier row is left behind.
    ScratchDir dir;
    const fs::path file = dir.write("config.toml", c.text);
    const auto result = load_user_config(file, sound_dir);
    const auto* error = std::get_if<ConfigError>(&result);
    ASSERT_NE(error, nullptr) << c.name;
    EXPECT_EQ(error->kind, ConfigErrorKind::Syntax) << c.name;
    // Only a substring of the reason is checked, so the reason may carry further text around the
    // quoted part.
    EXPECT_NE(error->reason.find(c.reason), std::string::npos) << c.name << ": " << error->reason;
  }
}

}  // namespace
}  // namespace nelvi::settings
