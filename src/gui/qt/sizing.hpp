#pragma once

#include <QMargins>
#include <Qt>
#include <string>

#include "gui/layout.hpp"

class QWidget;

namespace nelvi::gui::qt {

int pixels(float logical);
QMargins margins(const Padding& padding);
Qt::Alignment horizontal(Alignment a);
Qt::Alignment vertical(Alignment a);

// Fill expands, shrink keeps to the content, a fixed length fixes the size.
void apply_lengths(QWidget& widget, Length width, Length height);
void apply_max_width(QWidget& widget, float max_width);
bool fills_width(const QWidget& widget);
bool fills_height(const QWidget& widget);

// Size 0 means the program's default size.
void apply_font(QWidget& widget, float size, float default_size, const std::string& family = {},
                bool basic_shaping = false);

}  // namespace nelvi::gui::qt
