#pragma once

#include <limits>

namespace nelvi::gui {

// A widget's size along one axis: as large as its content, all the room the
// parent leaves, or a fixed number of logical pixels.
struct Length {
  enum class Kind { Shrink, Fill, Fixed };
  Kind kind = Kind::Shrink;
  float pixels = 0;

  constexpr Length() = default;
  constexpr Length(Kind k, float px = 0) : kind(k), pixels(px) {}
  // A bare number is a fixed length.
  constexpr Length(float px) : kind(Kind::Fixed), pixels(px) {}
  constexpr Length(int px) : kind(Kind::Fixed), pixels(static_cast<float>(px)) {}

  friend constexpr bool operator==(const Length&, const Length&) = default;
};

inline constexpr Length fill{Length::Kind::Fill};
inline constexpr Length shrink{Length::Kind::Shrink};

inline constexpr float unbounded = std::numeric_limits<float>::infinity();

// The space between a widget's edge and its content.
struct Padding {
  float top = 0, right = 0, bottom = 0, left = 0;

  constexpr Padding() = default;
  constexpr Padding(float all) : top(all), right(all), bottom(all), left(all) {}
  constexpr Padding(int all) : Padding(static_cast<float>(all)) {}
  constexpr Padding(float vertical, float horizontal)
      : top(vertical), right(horizontal), bottom(vertical), left(horizontal) {}
  constexpr Padding(float t, float r, float b, float l) : top(t), right(r), bottom(b), left(l) {}

  friend constexpr bool operator==(const Padding&, const Padding&) = default;
};

enum class Alignment { Start, Center, End };

}  // namespace nelvi::gui
