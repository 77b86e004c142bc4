#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tasks/text_buffer.hpp"

namespace nelvi::tasks {

// The most bytes a string of `size` bytes can take once quoted and escaped.
constexpr std::size_t max_json_string_size(std::size_t size) { return 2 + 6 * size; }

// Writes `text` as a JSON string with the data file's escaping; the buffer
// must have room for max_json_string_size(text.size()) bytes.
void put_json_string(TextBuffer& out, std::string_view text);

// The same into a string, for callers outside the writer.
void append_json_string(std::string& out, std::string_view text);

}  // namespace nelvi::tasks
