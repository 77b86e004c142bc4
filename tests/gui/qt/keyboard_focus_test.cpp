#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "applied_window.hpp"
#include "gui/element.hpp"

namespace nelvi::gui::qt {
namespace {

using testing::Msg;

class KeyboardFocus : public testing::AppliedWindow {
 protected:
  KeyboardFocus() : AppliedWindow(400, 600) {}

  // The names of the widgets Tab (or Shift+Tab) visits from the focused one
  // until it is back. The scroll area, which has no name, is left out: its
  // place in the order is not what these tests are about.
  std::vector<std::string> tab_round(bool forward = true) {
    std::vector<std::string> seen;
    const QWidget* start = QApplication::focusWidget();
    for (int i = 0; i < 2000; ++i) {
      QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
      const QWidget* now = QApplication::focusWidget();
      if (!now || now == start) break;
      if (const std::string name = name_of(*now); !name.empty()) seen.push_back(name);
    }
    return seen;
  }

  static std::string name_of(const QWidget& w) {
    return (w.objectName().isEmpty() ? w.accessibleName() : w.objectName()).toStdString();
  }

  QWidget* viewport() { return window.findChild<QScrollArea*>()->viewport(); }
  QScrollBar* bar() { return window.findChild<QScrollArea*>()->verticalScrollBar(); }

  bool inside_viewport(const QWidget& w) {
    const QRect shown(w.mapTo(viewport(), QPoint(0, 0)), w.size());
    return viewport()->rect().contains(shown);
  }

  QWidget* named(const std::string& name) {
    for (auto* w : window.findChildren<QWidget*>())
      if (name_of(*w) == name) return w;
    return nullptr;
  }

  void focus_on(const std::string& name) {
    QWidget* w = named(name);
    ASSERT_TRUE(w) << name;
    w->setFocus(Qt::OtherFocusReason);
  }
};

struct Shown {
  std::uint64_t key;
  bool editing = false;
};

Element<Msg> list_row(const Shown& r) {
  const std::string k = std::to_string(r.key);
  if (r.editing)
    return row<Msg>({.spacing = 4, .width = fill},
                    {text_input<Msg>({.id = "input " + k, .value = k, .width = fill},
                                     [](std::string s) { return Msg(std::move(s)); }),
                     button<Msg>({.accessible_name = "ok " + k}, text<Msg>({.content = "ok"}), Msg(1))});
  return row<Msg>({.spacing = 4, .width = fill},
                  {text<Msg>({.content = k + ".", .width = fill}),
                   button<Msg>({.accessible_name = "edit " + k}, text<Msg>({.content = "e"}), Msg(2)),
                   checkbox<Msg>({.accessible_name = "done " + k}, [](bool b) { return Msg(b); })});
}

// An input above a scrolling keyed list and a button below it.
Element<Msg> page(const std::vector<Shown>& rows) {
  std::vector<std::pair<Key, Element<Msg>>> keyed;
  for (const auto& r : rows) keyed.emplace_back(Key{0, r.key}, list_row(r));
  return column<Msg>(
      {.width = fill, .height = fill},
      {text_input<Msg>({.id = "top"}, [](std::string s) { return Msg(std::move(s)); }),
       scrollable<Msg>({.height = fill}, keyed_column<Msg>({.spacing = 4, .width = fill}, std::move(keyed))),
       button<Msg>({.accessible_name = "after"}, text<Msg>({.content = "after"}), Msg(3))});
}

std::vector<std::string> expected_round(const std::vector<Shown>& rows) {
  std::vector<std::string> names;
  for (const auto& r : rows) {
    const std::string k = std::to_string(r.key);
    if (r.editing)
      names.insert(names.end(), {"input " + k, "ok " + k});
    else
      names.insert(names.end(), {"edit " + k, "done " + k});
  }
  names.push_back("after");
  return names;
}

// Qt's own focus chain puts rebuilt rows and rows shown again at its end and
// leaves moved rows where they were.
TEST_F(KeyboardFocus, TabFollowsTheScreenAfterRowsAreRebuiltMovedAndShownAgain) {
  struct Case {
    const char* what;
    std::vector<Shown> rows;
  };
  const std::vector<Case> cases = {
      {"at first", {{1}, {2}, {3}, {4}}},
      {"the first row in editing form", {{1, true}, {2}, {3}, {4}}},
      {"the first row back to normal", {{1}, {2}, {3}, {4}}},
      {"the last row moved up", {{1}, {2}, {4}, {3}}},
      {"two rows hidden", {{2}, {4}}},
      {"the two rows shown again", {{1}, {2}, {4}, {3}}},
  };
  show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    render(page(c.rows));
    focus_on("top");
    EXPECT_EQ(tab_round(), expected_round(c.rows));
  }
  // Backwards, the same order reversed.
  focus_on("top");
  auto backwards = tab_round(false);
  auto forwards = expected_round(cases.back().rows);
  std::reverse(forwards.begin(), forwards.end());
  EXPECT_EQ(backwards, forwards);
}

std::vector<Shown> numbered(int count) {
  std::vector<Shown> rows;
  for (int k = 1; k <= count; ++k) rows.push_back({static_cast<std::uint64_t>(k)});
  return rows;
}

// Only the rows near the view have widgets: Tab still goes through every row
// in order, scrolling each one in, and then to what follows the list.
TEST_F(KeyboardFocus, TabReachesRowsWithoutWidgetsInOrderAndShowsThem) {
  const auto rows = numbered(120);
  render(page(rows));
  show();
  focus_on("top");
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < 2 * rows.size() + 1; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    ASSERT_TRUE(now);
    const std::string name = name_of(*now);
    if (name.empty()) {  // the scroll area
      --i;
      continue;
    }
    seen.push_back(name);
    if (name != "after") {
      EXPECT_TRUE(inside_viewport(*now)) << name << " is out of view";
    }
  }
  EXPECT_EQ(seen, expected_round(rows));

  // Back from below the list while it shows its top: its last row, shown.
  bar()->setValue(0);
  QCoreApplication::processEvents();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(name_of(*QApplication::focusWidget()), "done 120");
  EXPECT_TRUE(inside_viewport(*QApplication::focusWidget()));

  // Into the list from above while it shows its middle: its first row.
  bar()->setValue(bar()->maximum() / 2);
  QCoreApplication::processEvents();
  focus_on("top");
  std::string first;
  while (first.empty()) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    first = name_of(*QApplication::focusWidget());
  }
  EXPECT_EQ(first, "edit 1");
  EXPECT_TRUE(inside_viewport(*QApplication::focusWidget()));
}

// A task moved down with the keyboard keeps the focus on its button; the
// view goes along with it, as little as it takes: the row stays at the
// bottom edge, so a pointer on the button stays on it too. It does so only
// when rows move, not when the user scrolls away from it.
TEST_F(KeyboardFocus, AMovedFocusedRowTakesTheViewAlong) {
  auto rows = numbered(200);
  render(page(rows));
  show();
  // The last row wholly in view.
  std::size_t at = 0;
  for (QWidget* next; (next = named("edit " + std::to_string(at + 2))) && inside_viewport(*next);) ++at;
  const std::string moving = "edit " + std::to_string(rows[at].key);
  focus_on(moving);
  for (int step = 1; step <= 10; ++step) {
    SCOPED_TRACE(step);
    std::swap(rows[at], rows[at + 1]);
    ++at;
    render(page(rows));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    ASSERT_EQ(name_of(*focused), moving);
    EXPECT_TRUE(inside_viewport(*focused));
    const int below = viewport()->height() - (focused->mapTo(viewport(), QPoint()).y() + focused->height());
    EXPECT_LE(below, 10) << "scrolled further than the edge";
  }

  bar()->setValue(0);  // the user scrolls back to the top
  QCoreApplication::processEvents();
  render(page(rows));  // a render that moves nothing
  EXPECT_EQ(bar()->value(), 0);
  EXPECT_EQ(name_of(*QApplication::focusWidget()), moving);
}

}  // namespace
}  // namespace nelvi::gui::qt
