/*
 * Makes random identifiers with libuuid and writes them as 36 lower-case characters: two hex
 * digits per byte, with hyphens before bytes 4, 6, 8 and 10.
 */
#include "tasks/uuid.hpp"

#include <uuid/uuid.h>

#include <cstring>

namespace nelvi::tasks {

Uuid Uuid::new_v4() {
  uuid_t raw;
  uuid_generate_random(raw);
  Uuid id;
  std::memcpy(id.bytes.data(), raw, id.bytes.size());
  return id;
}

void Uuid::append_to(std::string& out) const {
  static constexpr char digits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // These hyphens give the 8-4-4-4-12 grouping of digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 0x0f]);
  }
}

std::string Uuid::to_string() const {
  std::string out;
  out.reserve(36);
  append_to(out);
  return out;
}

}  // namespace nelvi::tasks
