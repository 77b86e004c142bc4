#pragma once

#include <string>
#include <string_view>

namespace nelvi::tasks {

// A pretty printer with a two-space indent that writes into one string.
// The caller writes values in document order; the writer lays them out.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }

  // A member's key; its value follows.
  void key(std::string_view name);

  void string(std::string_view text);
  void boolean(bool value);
  void unsigned_number(unsigned long long value);
  // An empty array, written as "[]".
  void empty_array();

  // Starts the next element of an array (or the value after a key).
  void element();

 private:
  void open(char bracket);
  void close(char bracket);
  void new_line();

  std::string& out_;
  int level_ = 0;
  bool first_ = true;
};

// Appends `text` as a JSON string with the data file's escaping.
void append_json_string(std::string& out, std::string_view text);

}  // namespace nelvi::tasks
