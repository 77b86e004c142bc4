#pragma once

namespace nelvi::gui::qt {

// Radio buttons, togglers and pickers carry roles of their own on the
// accessibility bus. Qt announces the first two as check boxes: it takes any
// checkable button that is not auto-exclusive for one, and the program's
// radio buttons are not (the state decides which one is on). A toggler is a
// checkable push button, the toggle button of screen readers. A picker is a
// combo box, where Qt sees only its line edit. Call once, after the
// application object exists.
void install_accessible_roles();

}  // namespace nelvi::gui::qt
