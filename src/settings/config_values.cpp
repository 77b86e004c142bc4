/*
 * Turns single TOML nodes into the typed values of configuration fields, giving back either the
 * value or a readable reason. The private helpers phrase a wrong type as "expected X, found Y",
 * naming the type the node actually has.
 */
#include "settings/config_values.hpp"

namespace nelvi::settings {
namespace {

// A table is told apart as inline or not, and the none type falls out of the switch to "nothing".
std::string type_name(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table:
      return node.as_table()->is_inline() ? "an inline table" : "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a float";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date-time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

std::string expected(std::string_view what, const toml::node& node) {
  return "expected " + std::string(what) + ", found " + type_name(node);
}

}  // namespace

Converted<std::filesystem::path> path_value(const toml::node& node) {
  if (const auto* text = node.as_string()) return std::filesystem::path(text->get());
  return expected("a string", node);
}

Converted<std::uint64_t> unsigned_value(const toml::node& node, std::uint64_t max) {
  const auto* integer = node.as_integer();
  if (integer == nullptr) return expected("a non-negative integer", node);
  const std::int64_t value = integer->get();
  // A negative number is reported by its value rather than its type, so -5 gives "expected a
  // non-negative integer, found -5". The cast to unsigned is done only after this check.
  if (value < 0) return "expected a non-negative integer, found " + std::to_string(value);
  const auto unsigned_number = static_cast<std::uint64_t>(value);
  // With max 4294967295, the value 4294967296 gives "4294967296 is out of range (at most
  // 4294967295)".
  if (unsigned_number > max) {
    return std::to_string(unsigned_number) + " is out of range (at most " + std::to_string(max) + ")";
  }
  return unsigned_number;
}

Converted<bool> bool_value(const toml::node& node) {
  if (const auto* flag = node.as_boolean()) return flag->get();
  return expected("true or false", node);
}

}  // namespace nelvi::settings
