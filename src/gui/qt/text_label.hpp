#pragma once

#include <QLabel>
#include <array>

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
  // Forgets every measurement when the text or font changed since it was
  // taken: layouts ask a label the same questions many times a pass.
  void keep_measurements_current() const;
  int text_height(int width) const;
  int one_line_width() const;
  int widest_character() const;

  struct HeightAt {
    int width = -1;
    int height = 0;
  };

  mutable QString measured_text_;
  mutable QFont measured_font_;
  // The one-line width and the laid-out width take turns.
  mutable std::array<HeightAt, 2> heights_{};
  mutable std::size_t next_height_ = 0;
  mutable int one_line_width_ = -1;
  mutable int widest_character_ = -1;
};

}  // namespace nelvi::gui::qt
