/*
 * Loads the user configuration. When no regular file stands at the path, the defaults are
 * returned. Otherwise the text is read, refused if it has a second byte-order mark or nests too
 * deep, and parsed as TOML. Each of the five known top-level keys is then converted in the order
 * it appears in the text. The first failure in this chain becomes a ConfigError: a syntax error
 * carries a position, and a content error carries the key. Other keys are never looked at, and all
 * five keys must be present.
 */
#include "settings/user_config.hpp"

#include <sys/stat.h>
#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <vector>

#include "settings/config_file_text.hpp"
#include "settings/config_values.hpp"
#include "settings/nesting_guard.hpp"
#include "settings/toml_key_in_message.hpp"

namespace nelvi::settings {
namespace {

namespace fs = std::filesystem;

enum class Field { sound_file, focus_time, relax_time, cycle_time, count_down };

struct FieldKey {
  Field field;
  std::string_view key;
};

// Declaration order, which is also the order missing keys are reported in.
constexpr std::array<FieldKey, 5> field_keys{{
    {Field::sound_file, "task_remind_sound_file"},
    {Field::focus_time, "focus_time_as_secs"},
    {Field::relax_time, "relax_time_as_secs"},
    {Field::cycle_time, "cycle_time"},
    {Field::count_down, "is_count_down"},
}};

// The largest integer a TOML node holds, so the time fields accept any non-negative integer the
// parser produced.
constexpr auto max_toml_integer = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
// cycle_time is stored as uint32, so this bound keeps the cast in apply from truncating.
constexpr auto max_cycle_time = std::uint64_t{std::numeric_limits<std::uint32_t>::max()};

struct FoundField {
  FieldKey field_key;
  const toml::node* node;
};

// stat follows symbolic links, so a link to a regular file counts. A dangling link, a directory or
// a failed stat gives false, and the caller then falls back to the defaults.
bool stands_as_regular_file(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

TextPosition position_of(const toml::source_region& region) {
  return {region.begin.line, region.begin.column};
}

ConfigError syntax_error(const fs::path& file, TextPosition position, std::string reason) {
  return ConfigError{ConfigErrorKind::Syntax, file, position, {}, std::move(reason)};
}

ConfigError content_error(const fs::path& file, std::optional<TextPosition> position, std::string_view key,
                          std::string reason) {
  return ConfigError{ConfigErrorKind::Content, file, position, std::string(key), std::move(reason)};
}

std::variant<toml::table, ConfigError> parse_document(const fs::path& file, std::string_view text) {
  // The reader would skip a second mark as well; only one belongs to the file.
  if (text.starts_with("\xEF\xBB\xBF")) {
    // The text arrives with one leading mark already removed, so a mark here means the file began
    // with two.
    return syntax_error(file, {1, 1}, "a second byte-order mark");
  }
  if (const auto violation = find_excess_nesting(text)) {
    return syntax_error(file, violation->position, violation->reason);
  }
  try {
    return toml::parse(text);
  } catch (const toml::parse_error& error) {
    // The reader's description is passed through with_key_as_written, so a duplicated quoted key
    // is shown as written in the text.
    return syntax_error(file, position_of(error.source()), with_key_as_written(error.description(), text));
  }
}

// The five keys present at the top level, in the order they appear in the
// text; the table itself is ordered by name.
std::vector<FoundField> fields_in_document_order(const toml::table& table) {
  std::vector<FoundField> found;
  for (const FieldKey& field_key : field_keys) {
    if (const toml::node* node = table.get(field_key.key)) found.push_back({field_key, node});
  }
  std::ranges::sort(found, [](const FoundField& a, const FoundField& b) {
    const auto& pa = a.node->source().begin;
    const auto& pb = b.node->source().begin;
    return pa.line != pb.line ? pa.line < pb.line : pa.column < pb.column;
  });
  return found;
}

// Stores the converted value in `config`, or returns why it cannot be.
std::optional<std::string> apply(Field field, const toml::node& node, UserConfig& config) {
  // Alternative 0 is cast to the field's type and stored. A string alternative is returned as the
  // reason and leaves the field as it was.
  const auto store = [](auto converted, auto& target) -> std::optional<std::string> {
    using Target = std::remove_reference_t<decltype(target)>;
    if (const auto* value = std::get_if<0>(&converted)) target = static_cast<Target>(*value);
    if (const auto* reason = std::get_if<std::string>(&converted)) return *reason;
    return std::nullopt;
  };
  switch (field) {
    case Field::sound_file:
      return store(path_value(node), config.task_remind_sound_file);
    case Field::focus_time:
      return store(unsigned_value(node, max_toml_integer), config.focus_time_as_secs);
    case Field::relax_time:
      return store(unsigned_value(node, max_toml_integer), config.relax_time_as_secs);
    case Field::cycle_time:
      return store(unsigned_value(node, max_cycle_time), config.cycle_time);
    case Field::count_down:
      return store(bool_value(node), config.is_count_down);
  }
  return std::nullopt;
}

UserConfigResult read_fields(const fs::path& file, const toml::table& table) {
  UserConfig config;
  const std::vector<FoundField> found = fields_in_document_order(table);
  for (const FoundField& entry : found) {
    if (auto reason = apply(entry.field_key.field, *entry.node, config)) {
      return content_error(file, position_of(entry.node->source()), entry.field_key.key, std::move(*reason));
    }
  }
  // Missing keys are checked only after every present value has converted, so a bad value wins
  // over a missing key. Missing keys are reported in field_keys order, without a position.
  for (const FieldKey& field_key : field_keys) {
    const bool given = std::ranges::any_of(
        found, [&](const FoundField& entry) { return entry.field_key.field == field_key.field; });
    if (!given) return content_error(file, std::nullopt, field_key.key, "missing");
  }
  return config;
}

}  // namespace

UserConfig default_user_config(const fs::path& sound_dir) {
  UserConfig config;
  // Only the sound file depends on sound_dir; the other fields keep UserConfig's member defaults.
  config.task_remind_sound_file = sound_dir / "task_remind_sound.mp3";
  return config;
}

UserConfigResult load_user_config(const fs::path& config_file, const fs::path& sound_dir) {
  if (!stands_as_regular_file(config_file)) return default_user_config(sound_dir);

  auto text = read_config_text(config_file);
  if (auto* error = std::get_if<ConfigError>(&text)) return std::move(*error);

  // The error alternative returned above, so the variant holds the string here.
  auto document = parse_document(config_file, *std::get_if<std::string>(&text));
  if (auto* error = std::get_if<ConfigError>(&document)) return std::move(*error);

  return read_fields(config_file, *std::get_if<toml::table>(&document));
}

}  // namespace nelvi::settings
