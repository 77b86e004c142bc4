/*
 * Drives the Qt applier in a real window. Elements are rendered, the window is shown so focus and
 * key events arrive, and widgets found by object name or type are clicked, typed into or scrolled
 * while the messages they send are recorded. The tests check that re-renders keep existing
 * widgets, so cursor, selection and focus survive echoes and keyed reorders, and that values set
 * by a render send nothing. They also check that a KeyedList realizes only rows near the viewport
 * and keeps a focused row, that a new page is laid out before its first paint, and that lazy rows
 * are built only when shown and when their inputs changed.
 */
#include "gui/qt/applier.hpp"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <vector>

#include "applied_window.hpp"
#include "gui/element.hpp"
#include "gui/qt/keyed_list.hpp"

namespace nelvi::gui::qt {
namespace {

using testing::Msg;

class AppliedTree : public testing::AppliedWindow {
 protected:
  // The 400x600 window decides how many rows fit in the viewport in the realization tests.
  AppliedTree() : AppliedWindow(400, 600) {}
};

// The input's object name is "row-<key>", which is how tests find it.
Element<Msg> input_row(std::uint64_t key, std::string value) {
  return row<Msg>({}, {text<Msg>({.content = std::to_string(key)}),
                       text_input<Msg>({.id = "row-" + std::to_string(key), .value = std::move(value)},
                                       [](std::string s) { return Msg(std::move(s)); })});
}

Element<Msg> keyed_inputs(const std::vector<std::uint64_t>& keys) {
  std::vector<std::pair<Key, Element<Msg>>> rows;
  for (auto k : keys) rows.emplace_back(Key{0, k}, input_row(k, "value " + std::to_string(k)));
  return scrollable<Msg>({.height = fill}, keyed_column<Msg>({.spacing = 4}, std::move(rows)));
}

TEST_F(AppliedTree, TypingSendsTheWholeTextAndAnEchoKeepsTheCursor) {
  auto view = [](std::string value) {
    return column<Msg>({}, {text_input<Msg>({.id = "new-task", .value = std::move(value)},
                                            [](std::string s) { return Msg(std::move(s)); })});
  };
  render(view(""));
  show();
  auto* edit = find<QLineEdit>("new-task");
  ASSERT_TRUE(edit);
  edit->setFocus();
  QTest::keyClicks(edit, "abc");
  // Each key click sends the whole text so far: "a", "ab", then "abc".
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(std::get<std::string>(sent.back()), "abc");

  edit->setCursorPosition(1);
  // With the cursor after "a", typing X gives "aXbc".
  QTest::keyClicks(edit, "X");
  EXPECT_EQ(std::get<std::string>(sent.back()), "aXbc");
  render(view("aXbc"));  // the state echoes what was typed
  EXPECT_EQ(find<QLineEdit>("new-task"), edit);
  // The same widget is kept and not rewritten, so the cursor stays just after the X.
  EXPECT_EQ(edit->cursorPosition(), 2);
  EXPECT_TRUE(edit->hasFocus());

  const auto before = sent.size();
  render(view("cleared by the state"));
  EXPECT_EQ(edit->text(), "cleared by the state");
  EXPECT_EQ(sent.size(), before);  // a value set by the backend sends nothing
}

TEST_F(AppliedTree, ACheckBoxSetByTheStateSendsNothingAndAnIgnoredClickIsUndone) {
  auto view = [](bool on) {
    return column<Msg>({}, {checkbox<Msg>({.label = "done", .checked = on}, [](bool b) { return Msg(b); })});
  };
  render(view(false));
  show();
  auto* box = window.findChild<QCheckBox*>();
  ASSERT_TRUE(box);
  render(view(true));
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(sent.empty());

  // x = 8 hits the indicator at the left edge. The box was checked, so the click sends false.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::get<bool>(sent[0]), false);
  // The state ignored the click, so rendering `true` checks the box again without sending.
  render(view(true));  // the update kept it checked
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(sent.size(), 1u) << "putting the state back sends nothing";

  // A screen reader's toggle action flips the box without a click.
  box->toggle();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(std::get<bool>(sent[1]), false);
}

TEST_F(AppliedTree, KeyedRowsKeepTheirInputStateWhenOthersGoOrMove) {
  render(keyed_inputs({1, 2, 3, 4}));
  show();
  auto* edit = find<QLineEdit>("row-3");
  ASSERT_TRUE(edit);
  edit->setFocus();
  // In "value 3", positions 2 to 4 are "lue".
  edit->setSelection(2, 3);

  // Keyed matching keeps row 3's widget, so its focus and selection survive the removal and the
  // reversal.
  render(keyed_inputs({4, 3, 2}));  // row 1 removed, the rest reversed
  EXPECT_EQ(find<QLineEdit>("row-3"), edit);
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->selectionStart(), 2);
  EXPECT_EQ(edit->selectedText(), "lue");
  EXPECT_FALSE(find<QLineEdit>("row-1"));
  // Laid out in the new order.
  EXPECT_LT(find<QLineEdit>("row-4")->mapTo(&window, QPoint()).y(), edit->mapTo(&window, QPoint()).y());
  EXPECT_LT(edit->mapTo(&window, QPoint()).y(), find<QLineEdit>("row-2")->mapTo(&window, QPoint()).y());
}

// The first button's name comes from accessible_name, and the second takes its text content.
TEST_F(AppliedTree, ButtonsShowTheirContentAndCarryAnAccessibleName) {
  render(row<Msg>({}, {
                          button<Msg>({.role = ButtonRole::Text, .accessible_name = "删除"},
                                      text<Msg>({.content = "\uF1F8"}), Msg(1)),
                          button<Msg>({}, text<Msg>({.content = "确认"}), Msg(2)),
                          button<Msg>({}, text<Msg>({.content = "off"}), std::nullopt),
                      }));
  show();
  auto buttons = window.findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 3);
  EXPECT_EQ(buttons[0]->accessibleName(), "删除");
  EXPECT_EQ(buttons[1]->accessibleName(), "确认");
  EXPECT_EQ(buttons[0]->property("nelviRole").toString(), "text");
  // A button whose message is std::nullopt is disabled.
  EXPECT_FALSE(buttons[2]->isEnabled());  // no message: disabled
  QTest::mouseClick(buttons[1], Qt::LeftButton);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::get<int>(sent[0]), 2);
}

TEST_F(AppliedTree, AMissingImageLeavesAnEmptyPlace) {
  render(column<Msg>({}, {image<Msg>({.path = "/nonexistent/z.png", .width = 100, .height = 100})}));
  auto labels = window.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_TRUE(labels[0]->pixmap().isNull());
  // The label keeps the requested width even without a pixmap, so the layout does not shift.
  EXPECT_EQ(labels[0]->width(), 100);
}

// Checkboxes alternate checked and unchecked, starting checked at row 1.
Element<Msg> many_rows(int count) {
  std::vector<std::pair<Key, Element<Msg>>> rows;
  rows.reserve(count);
  for (int i = 0; i < count; ++i)
    rows.emplace_back(Key{0, static_cast<std::uint64_t>(i + 1)},
                      row<Msg>({.spacing = 8, .width = fill},
                               {text<Msg>({.content = std::to_string(i + 1) + ".task", .width = fill}),
                                checkbox<Msg>({.checked = i % 2 == 0}, [](bool b) { return Msg(b); })}));
  return scrollable<Msg>({.height = fill}, keyed_column<Msg>({.spacing = 2, .width = fill}, std::move(rows)));
}

TEST_F(AppliedTree, ALongListRealizesOnlyTheRowsNearTheViewport) {
  render(many_rows(10'000));
  show();
  QCoreApplication::processEvents();
  auto* list = window.findChild<KeyedList*>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 10'000u);
  EXPECT_GT(list->realized_count(), 5u);
  EXPECT_LT(list->realized_count(), 100u);
  EXPECT_TRUE(list->live_at(0));
  EXPECT_FALSE(list->live_at(9'999));
  // 10,000 rows at more than 10 pixels each: the list keeps the full height, realized or not.
  EXPECT_GT(list->height(), 10'000 * 10);  // unrealized rows still count for the extent

  // The first box took the focus when the window showed, and a row that
  // holds the focus stays (see below).
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  auto* bar = window.findChild<QScrollArea*>()->verticalScrollBar();
  // Up to five tries, since the maximum can change as the rows realized at the bottom are laid
  // out.
  for (int step = 0; step < 5 && !list->live_at(9'999); ++step) {
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(list->live_at(9'999));
  EXPECT_FALSE(list->live_at(0));
  EXPECT_LT(list->realized_count(), 100u);
}

TEST_F(AppliedTree, FocusingAnInputInAnUnrealizedRowRealizesAndShowsIt) {
  std::vector<std::uint64_t> keys;
  for (std::uint64_t k = 1; k <= 3000; ++k) keys.push_back(k);
  render(keyed_inputs(keys));
  show();
  EXPECT_FALSE(find<QLineEdit>("row-2500"));
  // focus() realizes the unrealized row 2500 and scrolls it into view.
  ASSERT_TRUE(applier->focus("row-2500"));
  auto* edit = find<QLineEdit>("row-2500");
  ASSERT_TRUE(edit);
  EXPECT_TRUE(edit->hasFocus());
  QCoreApplication::processEvents();
  EXPECT_TRUE(edit->visibleRegion().boundingRect().height() > 0);

  // The focused row stays realized when the list scrolls away from it.
  window.findChild<QScrollArea*>()->verticalScrollBar()->setValue(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(find<QLineEdit>("row-2500"), edit);

  EXPECT_FALSE(applier->focus("no-such-input"));
  // After a failed focus() on an unknown id, the earlier input no longer has the focus.
  EXPECT_FALSE(edit->hasFocus());
}

// A page whose list area is as tall as its rows, up to the room left, as
// the main page's is.
Element<Msg> list_page(int count) {
  std::vector<std::pair<Key, Element<Msg>>> rows;
  for (int i = 0; i < count; ++i)
    rows.emplace_back(Key{0, static_cast<std::uint64_t>(i + 1)},
                      row<Msg>({.width = fill}, {text<Msg>({.content = std::to_string(i + 1), .width = fill}),
                                                 checkbox<Msg>({}, [](bool b) { return Msg(b); })}));
  return column<Msg>(
      {.spacing = 20, .padding = 30, .width = fill, .height = fill},
      {text<Msg>({.content = "header"}),
       scrollable<Msg>({.width = fill, .height = shrink},
                       container<Msg>({.width = fill, .padding = 10},
                                      keyed_column<Msg>({.spacing = 10, .width = fill}, std::move(rows))))});
}

// The list area as the first paint after a render found it.
class FirstPaint : public QObject {
 public:
  // The filter sits on the scroll area's content widget and only observes: it returns false, so
  // painting goes on.
  explicit FirstPaint(QScrollArea& area) : area_(area) { area.widget()->installEventFilter(this); }
  std::optional<int> area_height;
  int rows_in_view = -1;

  // Counts visible checkboxes, one per row, whose rectangles meet the viewport.
  static int rows_shown(QScrollArea& area) {
    int shown = 0;
    for (auto* box : area.widget()->findChildren<QCheckBox*>()) {
      const QRect r(box->mapTo(area.viewport(), QPoint()), box->size());
      if (box->isVisible() && area.viewport()->rect().intersects(r)) ++shown;
    }
    return shown;
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Only the first paint is recorded, since area_height is set from then on.
    if (event->type() == QEvent::Paint && !area_height) {
      area_height = area_.height();
      rows_in_view = rows_shown(area_);
    }
    return false;
  }

 private:
  QScrollArea& area_;
};

// Qt lays a new subtree out over several turns of the event loop; the page
// must not be painted before the last of them.
TEST_F(AppliedTree, APageSwappedInIsLaidOutWholeBeforeItIsFirstPainted) {
  show();
  // 3 rows need less than the room left and 200 need more, so both heights are checked.
  for (int count : {3, 200}) {
    SCOPED_TRACE(count);
    render(column<Msg>(
        {}, {text<Msg>({.content = "another page"}), button<Msg>({}, text<Msg>({.content = "ok"}), Msg(1))}));
    QCoreApplication::processEvents();
    // The applier is called directly so no events run before the filter is installed.
    applier->render(list_page(count).node());
    auto* area = window.findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    FirstPaint first(*area);
    for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();
    ASSERT_TRUE(first.area_height) << "painted";
    // The first paint must already show the final height and row count.
    EXPECT_EQ(*first.area_height, area->height());
    EXPECT_EQ(first.rows_in_view, FirstPaint::rows_shown(*area));
    EXPECT_GE(first.rows_in_view, 3);
  }
}

// Lazy rows of a label each, their builds counted.
struct LabelRow {
  int number = 0;
  std::string suffix;
  // The defaulted equality is how equal inputs are recognised, so an unchanged number and suffix
  // skip the build.
  friend bool operator==(const LabelRow&, const LabelRow&) = default;
};
int label_row_builds = 0;

Element<Msg> label_row(const LabelRow& r) {
  ++label_row_builds;
  return row<Msg>({.width = fill},
                  {text<Msg>({.content = std::to_string(r.number) + r.suffix, .width = fill})});
}

Element<Msg> lazy_rows(int count, const std::string& suffix) {
  std::vector<std::pair<Key, Element<Msg>>> rows;
  for (int i = 0; i < count; ++i) {
    const Key key{0, static_cast<std::uint64_t>(i + 1)};
    rows.emplace_back(key, lazy<Msg>(key, LabelRow{i + 1, suffix}, label_row));
  }
  return scrollable<Msg>({.height = fill}, keyed_column<Msg>({.spacing = 2, .width = fill}, std::move(rows)));
}

TEST_F(AppliedTree, LazyRowsAreBuiltOnlyWhenShownAndOnlyWhenTheirInputsChanged) {
  render(lazy_rows(5'000, ""));
  show();
  QCoreApplication::processEvents();
  auto* list = window.findChild<KeyedList*>();
  ASSERT_TRUE(list);
  const auto realized = list->realized_count();
  EXPECT_LT(realized, 200u);
  // The first render builds only the realized rows, plus a few margin.
  EXPECT_LE(label_row_builds, static_cast<int>(realized) + 5);

  label_row_builds = 0;
  render(lazy_rows(5'000, ""));  // a render that changes no row
  EXPECT_EQ(label_row_builds, 0);

  // Every input differs, but only realized rows are built, at most twice each with a small margin.
  render(lazy_rows(5'000, " changed"));  // every row changes; only the shown ones are built
  EXPECT_LE(label_row_builds, 2 * static_cast<int>(list->realized_count()) + 5);
  auto* first = qobject_cast<QLabel*>(list->live_at(0)->widget->findChild<QLabel*>());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text(), "1 changed");

  // A row scrolled to later shows its latest inputs.
  auto* bar = window.findChild<QScrollArea*>()->verticalScrollBar();
  for (int step = 0; step < 5 && !list->live_at(4'999); ++step) {
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(list->live_at(4'999));
  EXPECT_EQ(list->live_at(4'999)->widget->findChild<QLabel*>()->text(), "5000 changed");

  // The list taken out of the tree reads none of the old nodes afterwards.
  render(column<Msg>({}, {text<Msg>({.content = "empty"})}));
  QCoreApplication::processEvents();
  // Deferred deletes are flushed, so the removed list is really destroyed before the check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window.findChild<KeyedList*>());
}

}  // namespace
}  // namespace nelvi::gui::qt
