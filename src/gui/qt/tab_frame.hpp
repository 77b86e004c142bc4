#pragma once

#include <QWidget>
#include <functional>

namespace nelvi::gui::qt {

// The widget between the window and the tree's root. Qt hands Tab and
// Shift+Tab up from the focused widget through its parents, so every such
// press in the tree reaches this frame, which asks `next` where the focus
// goes instead of following Qt's focus chain. The widget reached is
// scrolled into view.
class TabFrame : public QWidget {
  Q_OBJECT
 public:
  // The widget after (or before) `from`; null to leave it to Qt.
  using Next = std::function<QWidget*(const QWidget& from, bool forward)>;
  TabFrame(Next next, QWidget* parent);

 protected:
  bool focusNextPrevChild(bool next) override;

 private:
  Next next_;
};

}  // namespace nelvi::gui::qt
