/*
 * Tests the resources compiled into the program. The embedded icon PNG must decode through
 * decode_rgba into 200 by 200 RGBA pixels, with a transparent corner and an opaque centre.
 * decode_rgba and RgbaImage::from_rgba must refuse bad input. The embedded icon font must register
 * under one family name and cover exactly seven code points.
 */
#include "embedded_assets.hpp"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>

#include "gui/qt/decode_image.hpp"

namespace nelvi {
namespace {

TEST(EmbeddedAssets, IconDecodesTo200By200Rgba) {
  const auto icon = gui::qt::decode_rgba(embedded_icon_png());
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 200u);
  EXPECT_EQ(icon->height, 200u);
  // Four bytes per pixel, with alpha at offset 3; index 3 is the alpha of the top-left pixel.
  ASSERT_EQ(icon->pixels.size(), 200u * 200u * 4u);
  EXPECT_EQ(icon->pixels[3], 0) << "the corner is transparent";
  // Row 100, column 100: (100 × 200 + 100) × 4 = 80400, and its alpha is at 80403.
  const std::size_t centre = (100u * 200u + 100u) * 4u;
  EXPECT_EQ(icon->pixels[centre + 3], 255);
}

TEST(EmbeddedAssets, UndecodableBytesGiveNoIcon) {
  EXPECT_FALSE(gui::qt::decode_rgba({}));
  EXPECT_FALSE(gui::qt::decode_rgba({0x89, 'P', 'N', 'G', 1, 2, 3}));
  // A 2 by 2 image needs exactly 2 × 2 × 4 = 16 bytes, so 15 and 20 are both refused.
  EXPECT_FALSE(gui::RgbaImage::from_rgba(2, 2, std::vector<std::uint8_t>(15)));
  EXPECT_FALSE(gui::RgbaImage::from_rgba(2, 2, std::vector<std::uint8_t>(20)));
  EXPECT_TRUE(gui::RgbaImage::from_rgba(2, 2, std::vector<std::uint8_t>(16)));
}

TEST(EmbeddedAssets, IconFontRegistersWithExactlySevenCharacters) {
  int argc = 1;
  char name[] = "nelvi-test";
  char* argv[] = {name, nullptr};
  // QFontDatabase and QRawFont need a running QGuiApplication, so one is made first.
  QGuiApplication app(argc, argv);

  const auto bytes = embedded_icon_font();
  const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  const int id = QFontDatabase::addApplicationFontFromData(data);
  ASSERT_GE(id, 0);
  EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList{"nelvi-icons"});

  const QRawFont font(data, 16);
  ASSERT_TRUE(font.isValid());
  const char32_t expected[] = {0x2B, 0x2191, 0x2193, 0x2699, 0x270E, 0xF164, 0xF1F8};
  for (char32_t c : expected) EXPECT_TRUE(font.supportsCharacter(c)) << std::hex << unsigned(c);
  int supported = 0;
  // Scanning every code point from 1 to 0x10FFFF proves that the font covers nothing beyond the
  // seven checked above.
  for (char32_t c = 1; c <= 0x10FFFF; ++c)
    if (font.supportsCharacter(c)) ++supported;
  EXPECT_EQ(supported, 7);
}

}  // namespace
}  // namespace nelvi
