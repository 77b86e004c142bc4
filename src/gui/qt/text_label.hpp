#pragma once

#include <QLabel>

namespace nelvi::gui::qt {

// A plain-text label. With word wrapping it breaks lines at word boundaries
// and, where a word is wider than the line, inside the word, so no text is
// ever cut off; it lays out and paints the text itself, and its height for
// a width is the height of that very layout. Its preferred width is the
// text on one line (QLabel prefers a narrower, squarer block), so a
// shrinking text keeps to one line while there is room and wraps only when
// the room runs out.
class TextLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TextLabel(QWidget* parent = nullptr) : QLabel(parent) {}
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool wraps() const;
  int text_height(int width) const;

  // The last measurement; a label is asked for the same width many times.
  mutable QString measured_text_;
  mutable QFont measured_font_;
  mutable int measured_width_ = -1;
  mutable int measured_height_ = 0;
};

}  // namespace nelvi::gui::qt
