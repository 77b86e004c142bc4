/*
 * Computes a TextFingerprint by running FNV-1a over the bytes of every piece in order while adding
 * up their sizes.
 */
#include "tasks/text_fingerprint.hpp"

namespace nelvi::tasks {

TextFingerprint fingerprint_of(TextPieces text) {
  TextFingerprint print{0, 14695981039346656037ull};
  for (const auto piece : text) {
    // The hash carries across pieces, so a text cut into pieces differently gets the same
    // fingerprint.
    for (const unsigned char c : piece) print.hash = (print.hash ^ c) * 1099511628211ull;
    print.size += piece.size();
  }
  return print;
}

TextFingerprint fingerprint_of(std::string_view text) {
  const std::string_view pieces[] = {text};
  return fingerprint_of(TextPieces(pieces));
}

}  // namespace nelvi::tasks
