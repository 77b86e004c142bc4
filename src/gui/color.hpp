#pragma once

namespace nelvi::gui {

// sRGB with alpha, each channel 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color rgb8(int red, int green, int blue, float alpha = 1) {
    return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha};
  }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace nelvi::gui
