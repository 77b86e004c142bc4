#include "gui/qt/session.hpp"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <chrono>

#include "fake_input_method.hpp"
#include "gui/job.hpp"
#include "gui/qt/combo_picker.hpp"
#include "qt_app.hpp"

namespace nelvi::gui::qt {
namespace {

struct Typed {
  std::string text;
};
struct Submit {};
struct Picked {
  int hour;
};
struct SwitchTheme {};
struct Saved {};
struct Save {};
using Msg = std::variant<Typed, Submit, Picked, SwitchTheme, Saved, Save>;

struct State {
  std::string input;
  std::vector<std::string> rows;
  std::optional<int> hour;
  ComboState<int> hours{{0, 5, 12, 23}};
  bool dark = false;
  int saves_started = 0, saves_done = 0;
};

Color muted(const Theme& t) { return t.strongest_background(); }

Command<Msg> slow_save(int ms) {
  std::function<asio::awaitable<int>(asio::any_io_executor)> job =
      [ms](asio::any_io_executor) -> asio::awaitable<int> {
    asio::steady_timer timer(co_await asio::this_coro::executor, std::chrono::milliseconds(ms));
    co_await timer.async_wait(asio::use_awaitable);
    co_return 0;
  };
  return Command<Msg>::perform<int>("save", job, [](int) { return Msg(Saved{}); });
}

Program<State, Msg> test_program() {
  Program<State, Msg> p;
  p.boot = [] { return std::pair{State{}, Command<Msg>::focus("new-task")}; };
  p.update = [](State& s, Msg m) -> Command<Msg> {
    if (auto* t = std::get_if<Typed>(&m)) s.input = t->text;
    if (std::holds_alternative<Submit>(m)) {
      s.rows.push_back(s.input);
      s.input.clear();
      return Command<Msg>::batch({Command<Msg>::focus("row-" + std::to_string(s.rows.size() - 1)),
                                  Command<Msg>::select_all("row-" + std::to_string(s.rows.size() - 1))});
    }
    if (auto* p = std::get_if<Picked>(&m)) s.hour = p->hour;
    if (std::holds_alternative<SwitchTheme>(m)) s.dark = !s.dark;
    if (std::holds_alternative<Save>(m)) {
      ++s.saves_started;
      return slow_save(150);
    }
    if (std::holds_alternative<Saved>(m)) ++s.saves_done;
    return {};
  };
  p.view = [](const State& s) {
    std::vector<Element<Msg>> children;
    children.push_back(text_input<Msg>(
        {.id = "new-task", .placeholder = "新任务...", .value = s.input},
        [](std::string t) { return Msg(Typed{std::move(t)}); }, Msg(Submit{})));
    for (std::size_t i = 0; i < s.rows.size(); ++i)
      children.push_back(text_input<Msg>({.id = "row-" + std::to_string(i), .value = s.rows[i]}, nullptr));
    children.push_back(combo_box<Msg, int>(
        s.hours, {.placeholder = "小时"}, s.hour, [](const int& h) { return std::to_string(h) + "时"; },
        [](int h) { return Msg(Picked{h}); }));
    children.push_back(text<Msg>({.content = "muted", .color = muted}));
    return column<Msg>({.spacing = 4, .padding = 10}, std::move(children));
  };
  p.title = [](const State& s) { return std::string("rows ") + std::to_string(s.rows.size()); };
  p.theme = [](const State& s) { return Theme::builtin(s.dark ? ThemeName::Dark : ThemeName::Light); };
  return p;
}

// A session of the test program, with a peek at its state.
class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    auto p = test_program();
    auto inner_update = p.update;
    p.update = [this, inner_update](State& s, Msg m) {
      if (const auto* t = std::get_if<Typed>(&m)) typed.push_back(t->text);
      auto t = inner_update(s, std::move(m));
      state = &s;
      return t;
    };
    session = std::make_unique<Session>(erase(std::move(p)), Settings{},
                                        [this](const Theme&) { ++themes_applied; });
    session->start();
    session->window().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&session->window()));
  }
  QLineEdit* input(const char* id) { return session->window().findChild<QLineEdit*>(id); }
  void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  // Keys as the window system hands them over: to the window, which gives
  // them to the focused widget or the open list, with no turn of the event
  // loop in between, as when the program catches up with a typist.
  void type_ahead(const std::string& keys) {
    QWindow* w = session->window().windowHandle();
    for (char c : keys) {
      if (c == '\n')
        QTest::keyClick(w, Qt::Key_Return);
      else if (c == 'v')
        QTest::keyClick(w, Qt::Key_Down);
      else
        QTest::keyClick(w, c);
    }
  }

  QApplication& app = testing::qt_app();
  std::unique_ptr<Session> session;
  const State* state = nullptr;
  std::vector<std::string> typed;  // every Typed message, in order
  int themes_applied = 0;
};

TEST_F(SessionTest, TheBootTaskAndLaterFocusTasksActOnTheRebuiltTree) {
  ASSERT_TRUE(input("new-task"));
  EXPECT_TRUE(input("new-task")->hasFocus());
  QTest::keyClicks(input("new-task"), "buy milk");
  settle();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->input, "buy milk");
  QTest::keyClick(input("new-task"), Qt::Key_Return);
  settle();
  // The row's input exists only after the re-render that the focus follows.
  ASSERT_TRUE(input("row-0"));
  EXPECT_TRUE(input("row-0")->hasFocus());
  EXPECT_EQ(input("row-0")->selectedText(), "buy milk");
  EXPECT_EQ(input("new-task")->text(), "");
  EXPECT_EQ(session->window().windowTitle(), "rows 1");
}

TEST_F(SessionTest, MessagesQueuedTogetherGiveOneRender) {
  session->send(Msg(Typed{"a"}));
  session->send(Msg(Typed{"ab"}));
  session->send(Msg(Submit{}));
  settle();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->rows, std::vector<std::string>{"ab"});
  EXPECT_TRUE(input("row-0"));
}

// Each key must act on what the key before it left: a cleared input, a
// focus moved to another widget.
TEST_F(SessionTest, KeysTypedAheadActOnWhatThePreviousKeyLeft) {
  auto* new_task = input("new-task");
  ASSERT_TRUE(new_task);
  for (const char* c : {"a", "a"}) QTest::keyClick(new_task, *c);
  QTest::keyClick(new_task, Qt::Key_Return);
  EXPECT_EQ(new_task->text(), "");  // before any later key arrives
  for (const char* c : {"b", "b"}) QTest::keyClick(new_task, *c);
  QTest::keyClick(new_task, Qt::Key_Return);
  settle();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->rows, (std::vector<std::string>{"aa", "bb"}));

  // Enter moves the focus to the new row, so the next key goes there and
  // not to the input it left (the rows here are read-only).
  new_task->setFocus();
  type_ahead("cc\nx");
  settle();
  EXPECT_EQ(state->rows, (std::vector<std::string>{"aa", "bb", "cc"}));
  EXPECT_EQ(state->input, "");
  EXPECT_EQ(new_task->text(), "");
  ASSERT_TRUE(input("row-2"));
  EXPECT_TRUE(input("row-2")->hasFocus());
  EXPECT_EQ(typed, (std::vector<std::string>{"a", "aa", "b", "bb", "c", "cc"}));
}

// A composition in progress is the input method's: renders leave it alone,
// and only the committed text reaches the state, once.
TEST_F(SessionTest, AnInputMethodCompositionSurvivesARenderAndCommitsOnce) {
  const int flash = QApplication::cursorFlashTime();
  QApplication::setCursorFlashTime(0);  // a steady cursor, for comparable pictures
  auto* new_task = input("new-task");
  ASSERT_TRUE(new_task && new_task->hasFocus());
  QTest::keyClicks(new_task, "ab");
  new_task->setCursorPosition(1);  // composing between the two letters
  settle();
  const QImage before = new_task->grab().toImage();

  QInputMethodEvent preedit("ni", {});
  QCoreApplication::sendEvent(new_task, &preedit);
  const QImage composing = new_task->grab().toImage();
  EXPECT_NE(composing, before);  // the composition shows
  EXPECT_EQ(new_task->text(), "ab");

  // A render while composing; setting the text again would also move the
  // composition to the end.
  session->handle(Msg(Picked{5}));
  settle();
  EXPECT_EQ(input("new-task"), new_task);
  EXPECT_EQ(new_task->grab().toImage(), composing);
  EXPECT_EQ(new_task->cursorPosition(), 1);

  QInputMethodEvent commit;
  commit.setCommitString("你");
  QCoreApplication::sendEvent(new_task, &commit);
  settle();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->input, "a你b");
  EXPECT_EQ(new_task->text(), "a你b");
  EXPECT_EQ(typed, (std::vector<std::string>{"a", "ab", "a你b"}));
  QApplication::setCursorFlashTime(flash);
}

// Replacing an input's text resets the input method, which commits a
// composition still open into the old text just before it goes, as when
// Enter reaches the input ahead of the next task's first keys. Like a plain
// line edit, the input then shows the program's value; the commit is no
// user edit and reaches the state neither then nor with the next render.
TEST_F(SessionTest, AValueTheProgramSetsIsNoUserEditWhateverTheInputMethodCommitsIntoIt) {
  auto& im = testing::FakeInputMethod::instance();
  auto* new_task = input("new-task");
  ASSERT_TRUE(new_task && new_task->hasFocus());
  QTest::keyClicks(new_task, "ab");
  im.compose("mi");
  QTest::keyClick(new_task, Qt::Key_Return);  // the clear after Submit
  settle();
  ASSERT_TRUE(state);
  EXPECT_EQ(state->rows, std::vector<std::string>{"ab"});
  EXPECT_EQ(state->input, "");
  EXPECT_EQ(new_task->text(), "");

  new_task->setFocus();
  QTest::keyClicks(new_task, "cd");
  im.compose("mi");
  session->handle(Msg(Typed{"set"}));  // a value of the program's own
  settle();
  EXPECT_EQ(state->input, "set");
  EXPECT_EQ(new_task->text(), "set");

  // What the user commits afterwards lands once, where the cursor is.
  im.compose("ming");
  im.commit("明天");
  settle();
  EXPECT_EQ(state->input, "set明天");
  EXPECT_EQ(typed, (std::vector<std::string>{"a", "ab", "c", "cd", "set", "set明天"}));
}

// A fast typist gets the choice a slow one gets.
TEST_F(SessionTest, APickerChoosesTheSameAtAnyTypingSpeed) {
  session->handle(Msg(Typed{""}));  // lets the test see the state
  auto* picker = session->window().findChild<ComboPicker*>();
  ASSERT_TRUE(picker && state);
  struct Case {
    const char* keys;  // v is the down arrow
    int hour;
  };
  for (bool slowly : {true, false}) {
    for (const Case& c : {Case{"2vv\n", 23}, Case{"1v\n", 12}, Case{"5v\n", 5}}) {
      SCOPED_TRACE(std::string(slowly ? "slowly: " : "at once: ") + c.keys);
      QTest::mouseClick(picker, Qt::LeftButton);
      if (slowly) settle();
      ASSERT_TRUE(picker->list()->popup()->isVisible());
      for (const char* k = c.keys; *k; ++k) {
        type_ahead(std::string(1, *k));
        if (slowly) settle();
      }
      settle();
      ASSERT_TRUE(state->hour);
      EXPECT_EQ(*state->hour, c.hour);
      EXPECT_EQ(picker->text(), QString::fromStdString(std::to_string(c.hour) + "时"));
      EXPECT_FALSE(picker->list()->popup()->isVisible());
    }
  }
}

// The list a click opens leaves the keyboard, and with it the input
// method, with the picker: a list window that took them would end a
// composition begun there raw in the field, as it closes under it.
TEST_F(SessionTest, APickerChoosesByTheTextAnInputMethodCommits) {
  session->handle(Msg(Typed{""}));  // lets the test see the state
  auto* picker = session->window().findChild<ComboPicker*>();
  ASSERT_TRUE(picker && state);
  auto& im = testing::FakeInputMethod::instance();
  QTest::mouseClick(picker, Qt::LeftButton);
  settle();
  ASSERT_TRUE(picker->list()->popup()->isVisible());
  EXPECT_EQ(QGuiApplication::focusObject(), picker);

  im.compose("23 shi");
  settle();
  EXPECT_TRUE(state->hours.typed_text().empty()) << "a composition narrows nothing yet";
  im.commit("23时");
  settle();
  EXPECT_EQ(state->hours.typed_text(), "23时");
  ASSERT_TRUE(picker->list()->popup()->isVisible());
  EXPECT_EQ(picker->list()->completionCount(), 1);
  type_ahead("v\n");
  settle();
  ASSERT_TRUE(state->hour);
  EXPECT_EQ(*state->hour, 23);
  EXPECT_EQ(picker->text(), "23时");

  // The list closes where a popup list closed by itself: on a press
  // elsewhere, and when the focus leaves the picker.
  auto* popup = picker->list()->popup();
  QTest::mouseClick(picker, Qt::LeftButton);
  ASSERT_TRUE(popup->isVisible());
  QLabel* label = session->window().findChild<QLabel*>();
  ASSERT_TRUE(label);
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_FALSE(popup->isVisible());
  QTest::mouseClick(picker, Qt::LeftButton);
  ASSERT_TRUE(popup->isVisible());
  input("new-task")->setFocus();
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(picker->text(), "23时");
}

TEST_F(SessionTest, AComboChoiceSendsItsMessageAndTypingOnlyNarrows) {
  session->send(Msg(Typed{""}));  // lets the test see the state
  settle();
  ASSERT_TRUE(state);
  auto* picker = session->window().findChild<ComboPicker*>();
  ASSERT_TRUE(picker);
  QTest::mouseClick(picker, Qt::LeftButton);
  settle();
  auto* popup = picker->list()->popup();
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(picker->list()->completionCount(), 4);  // every option on a click

  QTest::keyClicks(picker, "2");
  settle();
  EXPECT_EQ(picker->list()->completionCount(), 2);  // "12时", "23时"
  EXPECT_FALSE(state->hour);                        // typing chooses nothing
  EXPECT_EQ(state->hours.typed_text(), "2");
  QTest::keyClick(popup, Qt::Key_Down);
  QTest::keyClick(popup, Qt::Key_Down);
  QTest::keyClick(popup, Qt::Key_Return);
  settle();
  ASSERT_TRUE(state);
  ASSERT_TRUE(state->hour);
  EXPECT_EQ(*state->hour, 23);
  EXPECT_EQ(picker->text(), "23时");

  // The focus that lands here when the focused widget goes away opens nothing.
  picker->clearFocus();
  settle();
  picker->setFocus(Qt::OtherFocusReason);
  settle();
  EXPECT_FALSE(popup->isVisible());
}

TEST_F(SessionTest, AThemeSwitchIsAppliedAndRecoloursThemedTexts) {
  EXPECT_EQ(themes_applied, 1);
  QLabel* muted_label = nullptr;
  for (auto* l : session->window().findChildren<QLabel*>())
    if (l->text() == "muted") muted_label = l;
  ASSERT_TRUE(muted_label);
  const QColor light = muted_label->palette().color(QPalette::WindowText);
  session->send(Msg(SwitchTheme{}));
  settle();
  EXPECT_EQ(themes_applied, 2);
  EXPECT_NE(muted_label->palette().color(QPalette::WindowText), light);
  session->send(Msg(Typed{"x"}));  // same theme: not applied again
  settle();
  EXPECT_EQ(themes_applied, 2);
}

TEST_F(SessionTest, ClosingWhileASaveRunsWaitsForItsReport) {
  QSignalSpy finished(session.get(), &Session::finished);
  session->send(Msg(Save{}));
  settle();
  ASSERT_EQ(session->jobs_in_flight(), 1);
  session->window().close();
  settle();
  EXPECT_FALSE(session->window().isVisible());
  EXPECT_EQ(finished.count(), 0);
  ASSERT_TRUE(finished.wait(3000));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->saves_done, 1);
}

TEST_F(SessionTest, ClosingWithNothingRunningFinishesAtOnce) {
  QSignalSpy finished(session.get(), &Session::finished);
  session->window().close();
  EXPECT_EQ(finished.count(), 1);
}

// A program that asks to hear of the close gets its message handled, and
// what that starts is waited for like any running job.
TEST(SessionClose, TheCloseMessageIsHandledAndItsJobWaitedFor) {
  QApplication& app = testing::qt_app();
  (void)app;
  auto p = test_program();
  p.close_message = Msg(Save{});
  const State* state = nullptr;
  auto inner_update = p.update;
  p.update = [&state, inner_update](State& s, Msg m) {
    auto t = inner_update(s, std::move(m));
    state = &s;
    return t;
  };
  Session session(erase(std::move(p)), Settings{}, [](const Theme&) {});
  session.start();
  QSignalSpy finished(&session, &Session::finished);
  session.window().close();
  EXPECT_EQ(finished.count(), 0) << "the close message is still to be handled";
  ASSERT_TRUE(finished.wait(3000));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->saves_started, 1);
  EXPECT_EQ(state->saves_done, 1);
}

}  // namespace
}  // namespace nelvi::gui::qt
