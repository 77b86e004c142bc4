#pragma once

#include <QLabel>
#include <array>
#include <memory>
#include <optional>

namespace nelvi::gui::qt {

class WrappedText;

// A plain-text label. With word wrapping it breaks lines at word boundaries
// and, where a word is wider than the line, inside the word, so no text is
// ever cut off; it lays out and paints the text itself (as `WrappedText`,
// so a long text costs time in step with its length), and its height for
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
  std::shared_ptr<const WrappedText> wrapped(int width) const;
  QSize one_line() const;
  // The height at a width the text fits in on one line, when that is
  // known without laying it out.
  std::optional<int> one_line_height(int width) const;
  int widest_character() const;

  mutable QString measured_text_;
  mutable QFont measured_font_;
  mutable Qt::Alignment measured_alignment_;
  // The widths a layout pass tries as it settles take turns; the painting
  // reuses the layout of its width.
  mutable std::array<std::shared_ptr<const WrappedText>, 4> layouts_{};
  mutable std::size_t next_layout_ = 0;
  mutable QSize one_line_{-1, -1};
  mutable bool breaks_lines_ = false;  // holds a line separator
  mutable int widest_character_ = -1;
};

}  // namespace nelvi::gui::qt
