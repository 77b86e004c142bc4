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

// `from` moved towards `to` by `amount` (0 keeps `from`, 1 gives `to`), every
// channel alike; two opaque colours mix to an opaque one.
constexpr Color mix(Color from, Color to, float amount) {
  auto channel = [amount](float a, float b) { return a + (b - a) * amount; };
  return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

}  // namespace nelvi::gui
