/*
 * Checks that a filling row makes the shrinking columns and containers that wrap it fill as well.
 * When they do, the row spans the window with its label at the left, while the button stays
 * centred. The check also holds after another page was rendered first on the same applier.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "gui/element.hpp"
#include "gui/qt/applier.hpp"
#include "qt_app.hpp"

namespace nelvi::gui::qt {
namespace {

using Msg = int;

// A page like the theme page: a filling row inside columns and containers
// that centre their content.
Element<Msg> page(bool wrapper_fills) {
  // The inner column's padding of 20 puts the label at x 20 once the row spans the whole 500-pixel
  // window.
  auto inner = column<Msg>(
      {.spacing = 15, .padding = 20, .width = wrapper_fills ? fill : shrink, .align_x = Alignment::Center},
      {row<Msg>({.spacing = 20, .width = fill},
                {text<Msg>({.content = "label"}), space<Msg>({.width = 120, .height = 20})}),
       button<Msg>({}, text<Msg>({.content = "ok"}), 1)});
  return container<Msg>({.width = fill, .height = fill, .align_x = Alignment::Center},
                        column<Msg>({.width = fill, .height = fill, .align_x = Alignment::Center},
                                    {container<Msg>({}, std::move(inner))}));
}

class Layout : public ::testing::Test {
 protected:
  Layout() {
    window.resize(500, 800);
    applier = std::make_unique<Applier>(window, RenderContext{});
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // Events are processed first so the layout has settled before anything is measured; returns -1
  // if no label reads "label".
  int label_x() {
    QCoreApplication::processEvents();
    for (auto* label : window.findChildren<QLabel*>())
      if (label->text() == "label") return label->mapTo(&window, QPoint(0, 0)).x();
    return -1;
  }
  int button_centre() {
    auto* b = window.findChild<QPushButton*>();
    // Returns -1 when there is no button.
    return b ? b->mapTo(&window, b->rect().center()).x() : -1;
  }

  QApplication& app = testing::qt_app();
  QWidget window;
  std::unique_ptr<Applier> applier;
};

TEST_F(Layout, AFillingChildMakesItsWrappersFill) {
  // Whether the inner column itself fills or shrinks, the filling row must give the same result.
  for (bool wrapper_fills : {true, false}) {
    applier->render(page(wrapper_fills).node());
    EXPECT_EQ(label_x(), 20) << "the row spans the page, its label at the left";
    // 250 is the middle of the 500-pixel-wide window.
    EXPECT_NEAR(button_centre(), 250, 2) << "the button is centred in the window";
  }
}

TEST_F(Layout, AFillingChildFillsAfterAPageChange) {
  // A different, smaller page is rendered first, so the next page is laid out over the widgets and
  // sizes that this one left behind.
  applier->render(container<Msg>({}, text<Msg>({.content = "main page"})).node());
  QCoreApplication::processEvents();
  applier->render(page(false).node());
  EXPECT_EQ(label_x(), 20);
  EXPECT_NEAR(button_centre(), 250, 2);
}

}  // namespace
}  // namespace nelvi::gui::qt
