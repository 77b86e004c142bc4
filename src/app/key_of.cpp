/*
 * Folds bytes 0–7 and 8–15 of a task identifier into the key's two 64-bit halves, first byte
 * highest: bytes 01 02 … 08 give 0x0102030405060708.
 */
#include "app/key_of.hpp"

#include <cstddef>

namespace nelvi::app {
namespace {

std::uint64_t half(const tasks::Uuid& id, std::size_t first) {
  std::uint64_t out = 0;
  for (std::size_t i = first; i < first + 8; ++i) out = (out << 8) | id.bytes[i];
  return out;
}

}  // namespace

gui::Key key_of(const tasks::Uuid& id) { return {half(id, 0), half(id, 8)}; }

}  // namespace nelvi::app
