#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include "gui/theme.hpp"
#include "gui/widgets.hpp"

class QApplication;
class QWidget;

namespace nelvi::gui::qt {

// The dynamic property that selects a widget's look in the style sheet.
inline constexpr char style_role_property[] = "nelviRole";

QColor to_qcolor(const Color& color);

// The palette and the style sheet that apply_theme installs; exposed so the
// two halves can be checked on their own.
QPalette theme_palette(const Theme& theme);
QString theme_style_sheet(const Theme& theme);

// Recolours the whole application. Calling it again with another theme
// re-polishes every widget, so a theme switch shows at once.
void apply_theme(QApplication& app, const Theme& theme);

const char* role_name(ButtonRole role);

// Sets the widget's style role and re-polishes it when the role changed:
// the style sheet matches dynamic properties only when it polishes.
void set_style_role(QWidget& widget, const char* role);
void set_button_role(QWidget& button, ButtonRole role);

}  // namespace nelvi::gui::qt
