/*
 * Builds views through the test window's applier, shows a 500 by 800 window, finds the widgets by
 * type or by the id the view gives them, and drives them with QTest or accessibility actions. The
 * messages they produce are read back from sent: a string for inputs, a bool for toggles and an
 * int for fixed messages. The tests cover wrapping and measuring in TextLabel, inputs longer than
 * QLineEdit's limit, focus commands, placeholder painting in PlaceholderLineEdit during
 * composition, accessible roles and names, and Tab order. Tests of accessibility call
 * install_accessible_roles before rendering.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "applied_window.hpp"
#include "gui/element.hpp"
#include "gui/qt/accessible_roles.hpp"
#include "gui/qt/applier.hpp"
#include "gui/qt/placeholder_line_edit.hpp"
#include "gui/qt/text_label.hpp"
#include "gui/qt/toggler_switch.hpp"

namespace nelvi::gui::qt {
namespace {

using testing::Msg;

class WidgetBehaviour : public testing::AppliedWindow {
 protected:
  WidgetBehaviour() : AppliedWindow(500, 800) {}
};

// Pixels in the image that differ clearly from its top-left corner.
int ink_rows(const QImage& image, int from_y) {
  // Counts the rows from from_y down that hold at least one pixel whose grey level differs from
  // the top-left corner's by more than 60. The break makes each row count once.
  const QRgb background = image.pixel(0, 0);
  int rows = 0;
  for (int y = from_y; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAbs(qGray(image.pixel(x, y)) - qGray(background)) > 60) {
        ++rows;
        break;
      }
  return rows;
}

TEST_F(WidgetBehaviour, AWordLongerThanTheLineWrapsInsideItselfAndIsPaintedWhole) {
  // One 60-character word with no space, in a column only 120 pixels wide.
  const std::string word(60, 'w');
  render(column<Msg>({.width = 120}, {text<Msg>({.content = word, .width = fill})}));
  show();
  auto* label = window.findChild<TextLabel*>();
  ASSERT_TRUE(label);
  const int line = label->fontMetrics().height();
  EXPECT_GT(label->minimumSizeHint().width(), 0);
  // A minimum width under 40 pixels means the label may break inside a word.
  EXPECT_LT(label->minimumSizeHint().width(), 40) << "narrower than the word: one character";
  EXPECT_GE(label->height(), 4 * line) << "60 w at 120 pixels take several lines";
  // The label's height must be the height it measures for its own width, so no line is cut off.
  EXPECT_EQ(label->height(), label->heightForWidth(label->width())) << "laid out as measured";
  const QImage painted = label->grab().toImage();
  // Ink in the band of the last line shows that the bottom line was painted and not clipped.
  EXPECT_GT(ink_rows(painted, label->height() - line), 0) << "the last line is painted too";

  // Words that fit still break between words.
  label->setText("aa bb");
  // The width of "aa b" holds "aa" but not "aa bb", so the text breaks at the space into two
  // lines.
  EXPECT_EQ(label->heightForWidth(label->fontMetrics().horizontalAdvance("aa b")), 2 * line);

  // Measurements are kept between questions, but follow the text and font.
  const QSize short_hint = label->sizeHint();
  const int narrow = label->minimumSizeHint().width();
  label->setText("aa bb cc dd");
  EXPECT_GT(label->sizeHint().width(), short_hint.width());
  QFont larger = label->font();
  larger.setPixelSize(larger.pixelSize() * 2);
  label->setFont(larger);
  EXPECT_GT(label->minimumSizeHint().width(), narrow);
  // At its preferred width the text fits on one line of the larger font.
  EXPECT_EQ(label->heightForWidth(label->sizeHint().width()), label->fontMetrics().height());
}

// A heading above the "new-task" input, whose message is the whole typed text.
Element<Msg> input_page(const char* heading, std::string value) {
  return column<Msg>({}, {text<Msg>({.content = heading}),
                          text_input<Msg>({.id = "new-task", .value = std::move(value)},
                                          [](std::string s) { return Msg(std::move(s)); })});
}

// QLineEdit's own limit is 32767 characters: the first key would save the
// text cut there.
TEST_F(WidgetBehaviour, AnInputHoldsAndSendsATextOfAnyLength) {
  // 40000 characters, beyond QLineEdit's limit of 32767.
  const std::string long_text(40'000, 'x');
  render(input_page("main", long_text));
  show();
  auto* edit = window.findChild<QLineEdit*>("new-task");
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->text().size(), 40'000);
  edit->setFocus();
  // Moves the cursor to the end without selecting, so the key appends.
  edit->end(false);
  QTest::keyClicks(edit, "y");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(std::get<std::string>(sent.back()), long_text + "y");
}

TEST_F(WidgetBehaviour, AFocusTaskGivesTheFocusWithoutSelectingTheDraft) {
  render(input_page("main", "preloaded"));
  show();
  auto* edit = window.findChild<QLineEdit*>("new-task");
  ASSERT_TRUE(edit);
  // Qt selects everything when the focus comes in as from a Tab press, as it
  // does by itself when the focused widget goes away.
  edit->clearFocus();
  // A Tab focus reason makes Qt select all the text. The ASSERT checks that this precondition
  // holds.
  edit->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(edit->hasSelectedText());
  ASSERT_TRUE(applier->focus("new-task"));
  EXPECT_FALSE(edit->hasSelectedText());
  // The cursor ends after the 9 characters of "preloaded".
  EXPECT_EQ(edit->cursorPosition(), 9);

  // Another page takes the place of the one with the focused input.
  render(row<Msg>({}, {button<Msg>({}, text<Msg>({.content = "ok"}), Msg(1)),
                       text_input<Msg>({.id = "new-task", .value = "preloaded"},
                                       [](std::string s) { return Msg(std::move(s)); })}));
  ASSERT_TRUE(applier->focus("new-task"));
  auto* next = window.findChild<QLineEdit*>("new-task");
  // Without a selection, the key appends to the draft instead of replacing it.
  QTest::keyClicks(next, "Y");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(std::get<std::string>(sent.back()), "preloadedY");
}

// The new-task input as the main page has it.
Element<Msg> centred_new_task_input() {
  // Large, padded and centred, so the placeholder is drawn by PlaceholderLineEdit.
  return column<Msg>({.width = fill}, {text_input<Msg>({.id = "new-task",
                                                        .placeholder = "新任务...",
                                                        .size = 24,
                                                        .padding = 15,
                                                        .align_x = Alignment::Center},
                                                       [](std::string s) { return Msg(std::move(s)); })});
}

TEST_F(WidgetBehaviour, ACentredEmptyInputShowsItsPlaceholderWhileFocused) {
  render(centred_new_task_input());
  show();
  auto* edit = window.findChild<PlaceholderLineEdit*>("new-task");
  ASSERT_TRUE(edit);
  edit->setFocus();
  ASSERT_TRUE(edit->hasFocus());
  // Grabs with and without the placeholder text. More than 100 differing pixels mean the
  // placeholder was drawn while focused.
  const QImage with = edit->grab().toImage();
  edit->setPlaceholderText("");
  const QImage without = edit->grab().toImage();
  int differing = 0;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) ++differing;
  EXPECT_GT(differing, 100) << "the placeholder's pixels";
}

// As QLineEdit does where it draws the placeholder itself: an input
// method's composition takes its place, and it comes back when the
// composition is dropped from the empty input.
TEST_F(WidgetBehaviour, NoPlaceholderIsPaintedBesideAnOpenComposition) {
  render(centred_new_task_input());
  show();
  auto* edit = window.findChild<PlaceholderLineEdit*>("new-task");
  ASSERT_TRUE(edit);
  edit->setFocus();
  const int flash = QApplication::cursorFlashTime();
  // The old flash time is restored at the end.
  QApplication::setCursorFlashTime(0);  // a steady cursor, for comparable pictures
  const QImage placeholder = edit->grab().toImage();

  // A pre-edit string with no attributes and no commit string, as an input method sends while
  // composing.
  QInputMethodEvent preedit("ni hao", {});
  QCoreApplication::sendEvent(edit, &preedit);
  const QImage composing = edit->grab().toImage();
  edit->setPlaceholderText("");
  // Removing the placeholder must not change the picture while composing.
  EXPECT_EQ(edit->grab().toImage(), composing) << "the placeholder is painted under the composition";
  edit->setPlaceholderText("新任务...");

  // An empty event ends the composition. The picture returns to the first grab, and with no
  // committed text no message is sent.
  QInputMethodEvent dropped;
  QCoreApplication::sendEvent(edit, &dropped);
  EXPECT_EQ(edit->grab().toImage(), placeholder);
  EXPECT_TRUE(sent.empty());
  QApplication::setCursorFlashTime(flash);
}

TEST_F(WidgetBehaviour, RadioButtonsAndTogglersCarryTheirOwnAccessibleRoles) {
  install_accessible_roles();
  render(
      column<Msg>({}, {radio<Msg>({.label = "每周", .selected = true}, Msg(7)),
                       toggler<Msg>({.label = "重复", .is_on = false}, [](bool on) { return Msg(on); }),
                       checkbox<Msg>({.label = "每天", .checked = true}, [](bool on) { return Msg(on); })}));
  show();
  struct Case {
    QWidget* widget;
    QAccessible::Role role;
    const char* name;
    bool checked;
  };
  const std::vector<Case> cases = {
      {window.findChild<QRadioButton*>(), QAccessible::RadioButton, "每周", true},
      {window.findChild<TogglerSwitch*>(), QAccessible::Button, "重复", false},
      {window.findChild<QCheckBox*>(), QAccessible::CheckBox, "每天", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.widget);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.widget);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->role(), c.role);
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
    EXPECT_TRUE(a->state().checkable);
    EXPECT_EQ(a->state().checked, c.checked);
  }
  // A screen reader's action sends what a click sends.
  for (QWidget* w : {cases[0].widget, cases[1].widget}) {
    const auto before = sent.size();
    QAccessibleActionInterface* action = QAccessible::queryAccessibleInterface(w)->actionInterface();
    ASSERT_TRUE(action);
    action->doAction(action->actionNames().value(0));
    EXPECT_EQ(sent.size(), before + 1);
  }
  EXPECT_EQ(std::get<int>(sent[0]), 7);
  EXPECT_EQ(std::get<bool>(sent[1]), true);
}

TEST_F(WidgetBehaviour, APickerIsAComboBoxNamedByTheViewWithItsChoiceAsText) {
  install_accessible_roles();
  // Three options, with 7 chosen below.
  ComboState<int> hours{{0, 7, 23}};
  render(column<Msg>({}, {combo_box<Msg, int>(
                             hours, {.placeholder = "小时", .width = 40, .accessible_name = "定时提醒 时"}, 7,
                             [](const int& h) { return std::to_string(h); }, [](int h) { return Msg(h); })}));
  show();
  // The picker's editable line is the only QLineEdit in this view.
  auto* picker = window.findChild<QLineEdit*>();
  ASSERT_TRUE(picker);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(picker);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->role(), QAccessible::ComboBox);
  EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8("定时提醒 时"));
  // The placeholder becomes the accessible description.
  EXPECT_EQ(a->text(QAccessible::Description), QString::fromUtf8("小时"));
  QAccessibleTextInterface* text = a->textInterface();
  ASSERT_TRUE(text) << "a screen reader reads what the picker shows";
  EXPECT_EQ(text->text(0, text->characterCount()), "7");
  picker->setFocus();
  QTest::keyClicks(picker, "2");
  // After typing, the text interface follows the edit's text and cursor.
  EXPECT_EQ(text->text(0, text->characterCount()), picker->text());
  EXPECT_EQ(text->cursorPosition(), picker->cursorPosition());
  EXPECT_TRUE(a->state().editable);
}

TEST_F(WidgetBehaviour, NamesFromTheViewReachTheAccessibleObjects) {
  // A 4 by 4 green PNG in a temporary folder gives one image that loads, next to a path that does
  // not.
  QTemporaryDir dir;
  QImage square(4, 4, QImage::Format_RGB32);
  square.fill(Qt::green);
  ASSERT_TRUE(square.save(dir.filePath("z.png")));
  auto picture = [](std::string path) {
    return image<Msg>(
        {.path = std::move(path), .accessible_name = "捐赠", .accessible_description = "z.png"});
  };
  render(column<Msg>(
      {}, {text_input<Msg>({.id = "new-task", .placeholder = "新任务...", .accessible_name = "新任务"},
                           [](std::string s) { return Msg(std::move(s)); }),
           picture(dir.filePath("z.png").toStdString()), picture("/nonexistent/z.png")}));
  show();
  QAccessibleInterface* input = QAccessible::queryAccessibleInterface(find<QLineEdit>("new-task"));
  ASSERT_TRUE(input);
  EXPECT_EQ(input->text(QAccessible::Name), QString::fromUtf8("新任务"));
  // Here too, the placeholder serves as the description.
  EXPECT_EQ(input->text(QAccessible::Description), QString::fromUtf8("新任务..."));
  const auto pictures = window.findChildren<QLabel*>();
  // One QLabel for each image, in view order: the loaded one first.
  ASSERT_EQ(pictures.size(), 2);
  QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(pictures[0]);
  EXPECT_EQ(shown->role(), QAccessible::Graphic);
  EXPECT_EQ(shown->text(QAccessible::Name), QString::fromUtf8("捐赠"));
  EXPECT_EQ(shown->text(QAccessible::Description), "z.png");
  // One that did not load is an empty place, not a second thing to hear.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(pictures[1])->text(QAccessible::Name), "");
}

TEST_F(WidgetBehaviour, TabGoesPastTheScrollAreaStraightToWhatItHolds) {
  render(
      column<Msg>({}, {text_input<Msg>({.id = "input"}, [](std::string s) { return Msg(std::move(s)); }),
                       scrollable<Msg>({}, checkbox<Msg>({.label = "row"}, [](bool b) { return Msg(b); }))}));
  show();
  find<QLineEdit>("input")->setFocus();
  // One Tab from the input must land on the checkbox and not on the scroll area.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(qobject_cast<QCheckBox*>(QApplication::focusWidget())) << "the scroll area draws no focus";
}

}  // namespace
}  // namespace nelvi::gui::qt
