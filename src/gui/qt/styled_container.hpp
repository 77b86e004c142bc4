#pragma once

#include <QWidget>

#include "gui/theme.hpp"
#include "gui/widgets.hpp"

namespace nelvi::gui::qt {

// A container that paints its own background and border from a style
// function of the theme, so it follows theme switches.
class StyledContainer : public QWidget {
  Q_OBJECT
 public:
  explicit StyledContainer(QWidget* parent = nullptr);
  void set_style(ContainerStyleFn style, const Theme& theme);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ContainerStyle style_;
  bool styled_ = false;
};

}  // namespace nelvi::gui::qt
