/*
 * Tests for WrappedText, which lays out a string with a font, a wrap option and a width, and for
 * one_line_size. whole_layout lays out the entire text in one QTextLayout as the reference.
 * windowed collects the lines that WrappedText::for_each_line reports between two heights.
 * expect_same compares the two line by line, allowing 0.01 on tops. Each case is checked at
 * several widths, both over the whole height and over a band one third of the way down. Further
 * tests cover the height limit of the fifth constructor argument and the width cap of
 * one_line_size.
 */
#include "gui/qt/wrapped_text.hpp"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTextLayout>
#include <QWidget>
#include <limits>
#include <vector>

#include "qt_app.hpp"

namespace nelvi::gui::qt {
namespace {

// One laid-out line: its first UTF-16 index in the whole text, its length in code units and the y
// of its top edge.
struct Line {
  qsizetype start;
  qsizetype length;
  qreal top;
};

QString repeated(const QString& unit, int times) {
  QString text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

QFont row_font() {
  QFont font;
  font.setPixelSize(17);
  return font;
}

QTextOption wrapping() {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// The lines of one QTextLayout over the whole text: what the windows must give.
std::vector<Line> whole_layout(const QString& text, qreal width) {
  QTextLayout layout(text, row_font());
  layout.setTextOption(wrapping());
  std::vector<Line> lines;
  qreal top = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    lines.push_back({line.textStart(), line.textLength(), top});
    top += line.height();
  }
  layout.endLayout();
  // The bottom-edge entry has length 0 and the total height as its top. This lets the comparison
  // check the height, and lets the band test read want[i + 1].top as line i's bottom.
  lines.push_back({text.size(), 0, top});  // the bottom edge
  return lines;
}

std::vector<Line> windowed(const WrappedText& text, qreal top, qreal bottom) {
  std::vector<Line> lines;
  // The start comes from the callback's own argument rather than from line.textStart(), so the
  // test checks the offset that WrappedText reports for the whole text.
  text.for_each_line(top, bottom, [&](const QTextLine& line, qsizetype start, qreal line_top) {
    lines.push_back({start, line.textLength(), line_top});
  });
  return lines;
}

void expect_same(const std::vector<Line>& got, const std::vector<Line>& want, const std::string& what) {
  // A size mismatch stops here, before the loop indexes past the shorter vector.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].start, want[i].start) << what << ", line " << i;
    EXPECT_EQ(got[i].length, want[i].length) << what << ", line " << i;
    EXPECT_NEAR(got[i].top, want[i].top, 0.01) << what << ", line " << i;
  }
}

TEST(WrappedText, BreaksWhereOneLayoutOfTheWholeTextBreaks) {
  testing::qt_app();
  struct Case {
    const char* name;
    QString text;
  };
  const Case cases[] = {
      {"words", repeated("lorem ipsum dolor ", 200)},
      {"one word", repeated("abcdefghij", 300)},
      {"one word between words", "see " + repeated("x", 2000) + " and " + repeated("y", 700) + " end"},
      {"Chinese, no spaces", repeated("给厨房的水槽打电话找水管工", 200)},
      {"emoji, two UTF-16 units each", repeated("🎉", 1200)},
      {"runs of spaces longer than a line", repeated("a" + QString(300, ' '), 12)},
      {"combining accents", repeated("e\u0301", 1200)},
      {"right to left", repeated("שלום עולם ", 250)},
      {"line separators", repeated(repeated("ab", 40) + QChar(QChar::LineSeparator), 40)},
      {"one character", "a"},
  };
  for (const auto& c : cases) {
    // At a width of 1 pixel, WrapAtWordBoundaryOrAnywhere has to break inside words. The wider
    // widths test word breaks and long lines.
    for (const qreal width : {1.0, 57.5, 341.0, 4000.0}) {
      const std::string what = std::string(c.name) + " at " + std::to_string(width);
      const auto want = whole_layout(c.text, width);
      const WrappedText text(c.text, row_font(), wrapping(), width);
      EXPECT_NEAR(text.height(), want.back().top, 0.01) << what;
      // The largest qreal as the bottom asks for every line.
      auto got = windowed(text, 0, std::numeric_limits<qreal>::max());
      // The same bottom-edge entry as whole_layout's, so the two vectors line up entry for entry.
      got.push_back({c.text.size(), 0, text.height()});
      expect_same(got, want, what);

      // A band in the middle gives the lines that cross it, and no others.
      const qreal top = text.height() / 3, bottom = top + 100;
      std::vector<Line> crossing;
      for (std::size_t i = 0; i + 1 < want.size(); ++i)
        if (want[i + 1].top > top && want[i].top < bottom) crossing.push_back(want[i]);
      expect_same(windowed(text, top, bottom), crossing, what + ", a band");
    }
  }
}

TEST(WrappedText, StopsBelowTheTallestWidget) {
  testing::qt_app();
  const QString text = repeated("abcdefghij", 2000);
  // Both objects have the same 20000-character text at width 50; only cut gets the limit of 300.
  const WrappedText all(text, row_font(), wrapping(), 50);
  const WrappedText cut(text, row_font(), wrapping(), 50, 300);
  EXPECT_GE(cut.height(), 300);
  EXPECT_LT(cut.height(), 3000) << "it stops within a window of the limit";
  // The full layout is more than thirty times the capped one, so the cap really ended the layout
  // early rather than merely reporting a smaller height.
  EXPECT_GT(all.height(), 30 * cut.height());
}

TEST(OneLineSize, MeasuresShortTextsExactlyAndLongOnesUpToTheCap) {
  testing::qt_app();
  const QFontMetrics metrics(row_font());
  const QString short_text = "1.Buy milk";
  // A short text is measured as one unbroken line: its width matches the font's advance to within
  // a pixel, and its height equals the font's line height.
  const QSize one_line = one_line_size(short_text, row_font());
  EXPECT_NEAR(one_line.width(), metrics.horizontalAdvance(short_text), 1);
  EXPECT_EQ(one_line.height(), metrics.height());

  // Summed in pieces: never short of the whole, however long.
  const QString long_text = repeated("abcdefghi ", 1000);
  EXPECT_GE(one_line_size(long_text, row_font()).width(), metrics.horizontalAdvance(long_text));
  // The third argument caps the width, so a text wider than 5000 comes back exactly 5000 wide.
  EXPECT_EQ(one_line_size(long_text, row_font(), 5000).width(), 5000);
  // Four million characters run past Qt's fixed-point widths.
  EXPECT_EQ(one_line_size(repeated("abcdefghij", 400'000), row_font(), QWIDGETSIZE_MAX).width(),
            QWIDGETSIZE_MAX);
}

}  // namespace
}  // namespace nelvi::gui::qt
