#pragma once

#include <QBoxLayout>
#include <optional>
#include <vector>

namespace nelvi::gui::qt {

// A box layout for content that may not fit its room.
// - Across a column: a child held narrower than the room by its maximum
//   width stands where the column aligns its children (centred, say), not
//   at the start; a child wider than the room keeps its minimum width and
//   reaches evenly into the column's margins instead of being squeezed
//   until its own children overlap. So a column asks only for its widest
//   child's minimum, or for its margins where they are wider.
// - Down a column shorter than its children need: they reach into its
//   bottom margin, then into its top one, before they are squeezed.
// - Along a row narrower than its preferred width: the gaps between the
//   children close, evenly and down to `narrowest_gap`, before any child is
//   squeezed. A wrapping row instead moves the children that do not fit on
//   to further lines and keeps its gaps, so rows of equal children that
//   line up as columns where they fit still do where they wrap.
class AligningBoxLayout : public QBoxLayout {
  Q_OBJECT
 public:
  static constexpr int narrowest_gap = 4;

  AligningBoxLayout(Direction direction, QWidget* parent);

  // Horizontal flags for a column; a row aligns its children itself.
  void set_cross_alignment(Qt::Alignment alignment);
  // For a row: wrap onto lines this far apart; nothing for one line.
  void set_wrapping(std::optional<int> line_spacing);

  void setGeometry(const QRect& rect) override;
  QSize minimumSize() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  int minimumHeightForWidth(int width) const override;

 private:
  bool vertical() const;
  int gaps() const;
  std::vector<QLayoutItem*> shown_items() const;
  bool wraps_at(int width) const;
  int wrapped_height(int width) const;
  // How much the gaps of a row close at this width.
  int closing(int width) const;
  QRect with_margins_given(const QRect& rect) const;
  void align_across(const QRect& rect);
  void close_gaps(int by);

  Qt::Alignment cross_;
  std::optional<int> line_spacing_;
  int closed_ = 0;        // by how much the gaps were closed at the last placing
  bool wrapped_ = false;  // at the last placing
};

}  // namespace nelvi::gui::qt
