#pragma once

#include <string>
#include <string_view>

namespace nelvi::settings {

// The TOML reader's message for a key defined twice quotes the key from its
// own copy of the text read, and that copy is wrong for quoted keys: to
// rule out a multi-line string the reader looks two characters past the
// opening quote and steps back, but keeps the two characters in the copy,
// so `"cycle_time"` shows as `"cycycle_time" ` (with the blank that ended
// the key). Returns `message` with the key as it stands in `document`;
// unchanged when the message quotes no key or the repair is not found in
// the document.
std::string with_key_as_written(std::string_view message, std::string_view document);

}  // namespace nelvi::settings
