#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <any>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "gui/element.hpp"
#include "gui/qt/applier.hpp"
#include "qt_app.hpp"

namespace nelvi::gui::qt::testing {

using Msg = std::variant<bool, std::string, int>;

// An applier in a window of its own, recording the messages it sends.
class AppliedWindow : public ::testing::Test {
 protected:
  AppliedWindow(int width, int height) {
    window.resize(width, height);
    RenderContext context;
    context.send = [this](std::any m) { sent.push_back(*std::any_cast<Msg>(&m)); };
    applier = std::make_unique<Applier>(window, context);
  }

  void render(Element<Msg> element) {
    applier->render(std::move(element).node());
    QCoreApplication::processEvents();
  }
  // Shown and active, so focus and key events reach it.
  void show() {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  template <class W>
  W* find(const char* name) {
    return window.findChild<W*>(name);
  }

  QApplication& app = qt_app();
  QWidget window;
  std::unique_ptr<Applier> applier;
  std::vector<Msg> sent;
};

}  // namespace nelvi::gui::qt::testing
