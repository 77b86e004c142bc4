#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gui/program.hpp"

namespace nelvi::gui::qt {

// Decodes an image file's bytes (the format is guessed from them) to 8-bit
// RGBA; no value when they cannot be decoded.
std::optional<RgbaImage> decode_rgba(const std::vector<std::uint8_t>& bytes);

}  // namespace nelvi::gui::qt
