#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "gui/element.hpp"
#include "gui/qt/applier.hpp"
#include "qt_app.hpp"

namespace nelvi::gui::qt {
namespace {

using Msg = int;

// A window as the program has it, content laid out by the applier.
class FittingLayout : public ::testing::Test {
 protected:
  FittingLayout() {
    window.resize(500, 800);
    applier = std::make_unique<Applier>(window, RenderContext{});
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void render(Element<Msg> element) {
    applier->render(std::move(element).node());
    QCoreApplication::processEvents();
  }
  QLabel* label(const std::string& text) {
    for (auto* l : window.findChildren<QLabel*>())
      if (l->text() == QString::fromStdString(text)) return l;
    return nullptr;
  }
  QRect in_window(const QWidget* w) { return {w->mapTo(&window, QPoint(0, 0)), w->size()}; }
  // Where the boxes around these labels stand.
  std::vector<QRect> boxes(std::initializer_list<const char*> texts) {
    std::vector<QRect> out;
    for (const char* t : texts) out.push_back(label(t) ? in_window(label(t)->parentWidget()) : QRect());
    return out;
  }

  QApplication& app = testing::qt_app();
  QWidget window;
  std::unique_ptr<Applier> applier;
};

Element<Msg> word(const char* content, float width = 56) {
  return container<Msg>({.width = width, .height = 20}, text<Msg>({.content = content, .wrap = false}));
}

// A page column with a margin of 80, centring its children, as the
// task-editor page has it.
Element<Msg> page(std::vector<Element<Msg>> children) {
  return container<Msg>(
      {.width = fill, .height = fill, .align_x = Alignment::Center},
      column<Msg>({.spacing = 20, .padding = 80, .width = fill, .align_x = Alignment::Center},
                  std::move(children)));
}

TEST_F(FittingLayout, ARowShortOfRoomClosesItsGapsBeforeSqueezingItsChildren) {
  // 4 × 56 + 3 × 34 = 326 wanted in the 340 of the column at 500, 240 at
  // 400, 220 at 380, where the gaps have closed as far as they go.
  struct Case {
    int window_width;
    int gap;  // between neighbours, once laid out
  };
  render(page({row<Msg>({.spacing = 34, .width = fill}, {word("a"), word("b"), word("c"), word("d")})}));
  // Back and forth: each width lays the row out afresh.
  for (const Case& c : {Case{500, 34}, Case{420, 12}, Case{400, 5}, Case{380, 4}, Case{420, 12},
                        Case{420, 12}, Case{500, 34}}) {
    SCOPED_TRACE(c.window_width);
    window.resize(c.window_width, 800);
    QCoreApplication::processEvents();
    const auto r = boxes({"a", "b", "c", "d"});
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
      EXPECT_EQ(r[i].width(), 56) << "no child is squeezed";
      EXPECT_NEAR(r[i + 1].left() - r[i].right() - 1, c.gap, 1);
    }
  }
}

TEST_F(FittingLayout, TheWindowKeepsItsSizeWhateverTheContentNeeds) {
  render(page({row<Msg>({}, {word("wide", 900)})}));
  render(container<Msg>({}, text<Msg>({.content = "narrow"})));
  EXPECT_EQ(window.size(), QSize(500, 800));
  EXPECT_EQ(window.minimumSize(), QSize(0, 0));
}

TEST_F(FittingLayout, ACappedColumnAndAPageAfterItStandCentredInAWideWindow) {
  window.resize(1200, 800);
  render(container<Msg>({.width = fill, .height = fill, .align_x = Alignment::Center},
                        column<Msg>({.padding = 30, .width = fill, .height = fill, .max_width = 800},
                                    {text<Msg>({.content = "main", .width = fill})})));
  EXPECT_EQ(in_window(label("main")->parentWidget()), QRect(200, 0, 800, 800));
  // The same widgets serve the next page, which has no cap.
  render(page({button<Msg>({}, text<Msg>({.content = "ok"}), 1)}));
  auto* ok = window.findChild<QPushButton*>();
  ASSERT_TRUE(ok);
  EXPECT_NEAR(ok->mapTo(&window, ok->rect().center()).x(), 600, 1);
}

TEST_F(FittingLayout, AChildWiderThanItsColumnReachesEvenlyIntoTheMargins) {
  // 110 + 104 + 142 = 356 in a column of 340: the gap closes first, to 88.
  render(page({row<Msg>({.spacing = 104}, {word("toggler", 110), word("time", 142)})}));
  EXPECT_EQ(boxes({"toggler", "time"}), (std::vector{QRect(80, 80, 110, 20), QRect(278, 80, 142, 20)}));
  // No gap to close: 380 stands from 60 to 440, unsqueezed.
  render(page({row<Msg>({}, {word("a", 190), word("b", 190)})}));
  EXPECT_EQ(boxes({"a", "b"}), (std::vector{QRect(60, 80, 190, 20), QRect(250, 80, 190, 20)}));
}

Element<Msg> wrapping_row(std::initializer_list<Child<Msg>> children) {
  return row<Msg>({.spacing = 34, .width = fill, .wrap_line_spacing = 20}, children);
}

TEST_F(FittingLayout, WrappingRowsKeepTheirGapsAndTheirColumns) {
  // 4 × 56 + 3 × 34 = 326: one line in the 340 of the column at 500; at 400
  // three on a line and one below, under the first of the next row.
  render(page({wrapping_row({word("a"), word("b"), word("c"), word("d")}),
               wrapping_row({word("e"), word("f"), word("g")}), word("after")}));
  struct Case {
    int window_width;
    std::vector<QRect> boxes;  // a to g, then what comes after the rows
  };
  const Case cases[] = {
      {500,
       {QRect(80, 80, 56, 20), QRect(170, 80, 56, 20), QRect(260, 80, 56, 20), QRect(350, 80, 56, 20),
        QRect(80, 120, 56, 20), QRect(170, 120, 56, 20), QRect(260, 120, 56, 20), QRect(222, 160, 56, 20)}},
      {400,
       {QRect(80, 80, 56, 20), QRect(170, 80, 56, 20), QRect(260, 80, 56, 20), QRect(80, 120, 56, 20),
        QRect(80, 160, 56, 20), QRect(170, 160, 56, 20), QRect(260, 160, 56, 20), QRect(172, 200, 56, 20)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window_width);
    window.resize(c.window_width, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes({"a", "b", "c", "d", "e", "f", "g", "after"}), c.boxes);
  }
}

TEST_F(FittingLayout, AWrappedLineGivesItsRoomToAChildThatFills) {
  render(page({row<Msg>({.spacing = 14, .width = fill, .wrap_line_spacing = 20},
                        {container<Msg>({.width = fill, .height = 20}, text<Msg>({.content = "toggler"})),
                         word("radios", 200)})}));
  window.resize(400, 800);
  QCoreApplication::processEvents();
  EXPECT_EQ(in_window(label("toggler")->parentWidget()), QRect(80, 80, 240, 20));
  EXPECT_EQ(boxes({"radios"}), std::vector{QRect(80, 120, 200, 20)});
}

TEST_F(FittingLayout, AColumnTooShortGivesUpItsMarginsBeforeItsChildrenOverlap) {
  // Five words of 20 with gaps of 20: 180, and 80 above and below them.
  render(page({word("1"), word("2"), word("3"), word("4"), word("5")}));
  struct Case {
    int window_height;
    int first_top;  // the other words follow 40 apart
  };
  for (const Case& c : {Case{340, 80}, Case{300, 80}, Case{200, 20}, Case{340, 80}}) {
    SCOPED_TRACE(c.window_height);
    window.resize(500, c.window_height);
    QCoreApplication::processEvents();
    const auto r = boxes({"1", "2", "3", "4", "5"});
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r[i], QRect(222, c.first_top + 40 * i, 56, 20)) << i;
  }
}

}  // namespace
}  // namespace nelvi::gui::qt
