#include "gui/theme.hpp"

// Placeholder palettes; the window layer replaces them with the real ones.
namespace nelvi::gui {

ExtendedPalette extend(const Palette& palette) {
  ExtendedPalette e;
  auto mix = [](Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
  };
  for (std::size_t i = 0; i < e.background_shades.size(); ++i)
    e.background_shades[i] = mix(palette.background, palette.text, static_cast<float>(i) / 10.0f);
  e.primary_strong = e.primary_weak = palette.primary;
  e.primary_text = palette.background;
  e.danger_strong = e.danger_weak = palette.danger;
  e.danger_text = palette.background;
  e.success_strong = e.success_weak = palette.success;
  return e;
}

const Theme& Theme::builtin(ThemeName name) {
  static const Theme themes[] = {
      {ThemeName::Light, {Color::rgb8(255, 255, 255), Color::rgb8(0, 0, 0), Color::rgb8(94, 124, 226), Color::rgb8(18, 102, 79), Color::rgb8(195, 66, 63)}, {}},
      {ThemeName::Dark, {Color::rgb8(32, 34, 37), Color::rgb8(230, 230, 230), Color::rgb8(94, 124, 226), Color::rgb8(18, 102, 79), Color::rgb8(195, 66, 63)}, {}},
      {ThemeName::CatppuccinMocha, {Color::rgb8(0x1e, 0x1e, 0x2e), Color::rgb8(0xcd, 0xd6, 0xf4), Color::rgb8(0x89, 0xb4, 0xfa), Color::rgb8(0xa6, 0xe3, 0xa1), Color::rgb8(0xf3, 0x8b, 0xa8)}, {}},
      {ThemeName::Ferra, {Color::rgb8(0x2b, 0x29, 0x2d), Color::rgb8(0xfe, 0xcd, 0xb2), Color::rgb8(0xd1, 0xd1, 0xe0), Color::rgb8(0xb1, 0xb6, 0x95), Color::rgb8(0xe0, 0x6b, 0x75)}, {}},
  };
  static const bool extended = [] {
    for (auto& t : const_cast<Theme(&)[4]>(themes)) t.extended = extend(t.palette);
    return true;
  }();
  (void)extended;
  return themes[static_cast<int>(name)];
}

std::string_view Theme::display() const {
  switch (name) {
    case ThemeName::Light: return "Light";
    case ThemeName::Dark: return "Dark";
    case ThemeName::CatppuccinMocha: return "Catppuccin Mocha";
    case ThemeName::Ferra: return "Ferra";
  }
  return "Light";
}

}  // namespace nelvi::gui
