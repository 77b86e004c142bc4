#pragma once

#include <cstdint>
#include <string_view>

#include "tasks/file_io.hpp"

namespace nelvi::tasks {

// Tells one text from another well enough to see whether a file holds the
// text a write meant to leave there (FNV-1a over the bytes, and the size).
struct TextFingerprint {
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
  friend bool operator==(const TextFingerprint&, const TextFingerprint&) = default;
};

TextFingerprint fingerprint_of(TextPieces text);
TextFingerprint fingerprint_of(std::string_view text);

}  // namespace nelvi::tasks
