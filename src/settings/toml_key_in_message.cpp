/*
 * Rewrites a TOML reader error message so that the key it quotes matches the document. The message
 * must contain one of the known phrasings. The span between its first and last single quotes is
 * then repaired, and the repair is used only when it occurs verbatim in the document.
 */
#include "settings/toml_key_in_message.hpp"

#include <array>

namespace nelvi::settings {
namespace {

// Messages that quote the key being read, in single quotes.
constexpr std::array<std::string_view, 2> quoting_messages{"cannot redefine existing", "cannot insert '"};

// Counts the lead byte plus any continuation bytes after it, so a two-byte character such as "é"
// gives 2.
std::size_t code_point_length(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - at;
}

// Copies one quoted segment starting after its opening quote; returns the
// position after the closing quote.
std::size_t copy_quoted(std::string_view key, std::size_t at, char quote, std::string& out) {
  while (at < key.size()) {
    const char c = key[at++];
    out += c;
    if (c == quote) break;
    if (c == '\\' && quote == '"' && at < key.size()) out += key[at++];
  }
  return at;
}

std::string repaired_key(std::string_view key) {
  std::string out;
  std::size_t at = 0;
  while (at < key.size()) {
    const char c = key[at++];
    out += c;
    if (c != '"' && c != '\'') continue;
    std::size_t peeked = 0;
    // After an opening quote, the code measures the next two code points and drops them when the
    // same two follow. For example, `"cycycle_time" ` loses "cy" at offset 1 because offsets 3 and
    // 4 also hold "cy", which leaves `"cycle_time"` once the trailing blank is trimmed.
    for (int i = 0; i < 2 && at + peeked < key.size(); ++i) peeked += code_point_length(key, at + peeked);
    if (peeked > 0 && key.substr(at, peeked) == key.substr(at + peeked, peeked)) at += peeked;
    at = copy_quoted(key, at, c, out);
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  return out;
}

}  // namespace

std::string with_key_as_written(std::string_view message, std::string_view document) {
  bool quotes_key = false;
  for (auto start : quoting_messages)
    quotes_key = quotes_key || message.find(start) != std::string_view::npos;
  const auto open = message.find('\'');
  const auto close = message.rfind('\'');
  if (!quotes_key || open == std::string_view::npos || close <= open) return std::string(message);

  const std::string_view copied = message.substr(open + 1, close - open - 1);
  std::string key = repaired_key(copied);
  // A repair that is absent from the document leaves the message untouched.
  if (document.find(key) == std::string_view::npos) return std::string(message);
  return std::string(message.substr(0, open + 1)) + key + std::string(message.substr(close));
}

}  // namespace nelvi::settings
