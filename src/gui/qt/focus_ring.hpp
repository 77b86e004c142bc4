#pragma once

#include "gui/theme.hpp"

class QApplication;

namespace nelvi::gui::qt {

// Draws the keyboard focus on the line edit or push button that holds it,
// the same way in every theme: a ring that stands out by 3:1 from what it is
// drawn on (focus_ring_on). Qt's own focus frame is a faint tint, and the
// style sheet gives line edits no more than a thin border. Line edits always
// show the ring; buttons, as Qt has it, once the keyboard has moved the
// focus in their window. Installing again changes the theme. (Check boxes
// and radio buttons show their focus on their indicator, in the style;
// togglers on their track.)
void show_focus_rings(QApplication& app, const Theme& theme);

}  // namespace nelvi::gui::qt
