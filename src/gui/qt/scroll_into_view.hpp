#pragma once

class QWidget;

namespace nelvi::gui::qt {

// Scrolls every scroll area that holds `w` as little as it takes to show
// it with Qt's margins around it, as a Tab press inside a scroll area does.
void scroll_into_view(QWidget& w);

}  // namespace nelvi::gui::qt
