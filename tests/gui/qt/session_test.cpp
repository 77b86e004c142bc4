#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <chrono>

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include "gui/qt/combo_picker.hpp"
#include "gui/qt/session.hpp"
#include "qt_app.hpp"

namespace nelvi::gui::qt {
namespace {

struct Typed { std::string text; };
struct Submit {};
struct Picked { int hour; };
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

Task<Msg> slow_save(int ms) {
  std::function<asio::awaitable<int>(asio::any_io_executor)> job = [ms](asio::any_io_executor) -> asio::awaitable<int> {
    asio::steady_timer timer(co_await asio::this_coro::executor, std::chrono::milliseconds(ms));
    co_await timer.async_wait(asio::use_awaitable);
    co_return 0;
  };
  return Task<Msg>::perform<int>("save", job, [](int) { return Msg(Saved{}); });
}

Program<State, Msg> test_program() {
  Program<State, Msg> p;
  p.boot = [] { return std::pair{State{}, Task<Msg>::focus("new-task")}; };
  p.update = [](State& s, Msg m) -> Task<Msg> {
    if (auto* t = std::get_if<Typed>(&m)) s.input = t->text;
    if (std::holds_alternative<Submit>(m)) {
      s.rows.push_back(s.input);
      s.input.clear();
      return Task<Msg>::batch({Task<Msg>::focus("row-" + std::to_string(s.rows.size() - 1)),
                               Task<Msg>::select_all("row-" + std::to_string(s.rows.size() - 1))});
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
    children.push_back(text_input<Msg>({.id = "new-task", .placeholder = "新任务...", .value = s.input},
                                       [](std::string t) { return Msg(Typed{std::move(t)}); }, Msg(Submit{})));
    for (std::size_t i = 0; i < s.rows.size(); ++i)
      children.push_back(text_input<Msg>({.id = "row-" + std::to_string(i), .value = s.rows[i]}, nullptr));
    children.push_back(combo_box<Msg, int>(s.hours, {.placeholder = "小时"}, s.hour,
                                           [](const int& h) { return std::to_string(h) + "时"; },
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
      auto t = inner_update(s, std::move(m));
      state = &s;
      return t;
    };
    session = std::make_unique<Session>(erase(std::move(p)), Settings{}, [this](const Theme&) { ++themes_applied; });
    session->start();
    session->window().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&session->window()));
  }
  QLineEdit* input(const char* id) { return session->window().findChild<QLineEdit*>(id); }
  void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  QApplication& app = testing::qt_app();
  std::unique_ptr<Session> session;
  const State* state = nullptr;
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
  EXPECT_FALSE(state->hour);  // typing chooses nothing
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
