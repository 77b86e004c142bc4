#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace nelvi::tasks {

// A 128-bit identifier, bytes in canonical (big-endian) order.
struct Uuid {
  std::array<std::uint8_t, 16> bytes{};

  // A fresh random version-4 identifier.
  static Uuid new_v4();

  // The 36-character lower-case hyphenated form.
  std::string to_string() const;
  void append_to(std::string& out) const;

  friend bool operator==(const Uuid&, const Uuid&) = default;
};

}  // namespace nelvi::tasks
