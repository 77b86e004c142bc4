#pragma once

#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gui/node.hpp"
#include "gui/qt/live_node.hpp"

class QAbstractScrollArea;

namespace nelvi::gui::qt {

class WidgetFactory;

// The live form of a keyed column. Inside a scroll area it realizes widgets
// only for the rows in or near the viewport, and more as the view scrolls;
// the other rows keep their node and a height (measured once shown, else
// estimated) so that the scroll extent stays right. A row holding the
// keyboard focus stays realized wherever it is, and when rows are added,
// removed or moved the view scrolls as little as it takes to keep it in
// sight.
class KeyedList : public QWidget {
  Q_OBJECT
 public:
  explicit KeyedList(WidgetFactory& factory, QWidget* parent = nullptr);
  ~KeyedList() override;

  void set_props(const KeyedColumn& props);
  void reset_rows(const std::vector<Node>& rows);
  void insert(std::size_t index, const Node& row);
  void remove(std::size_t index);
  void move(std::size_t from, std::size_t to);
  void replace(std::size_t index, const Node& row);
  // Points every row at the new tree's nodes and rebinds the realized ones.
  void rebind(const std::vector<Node>& rows);
  // Drops every row, for a list taken out of the tree.
  void forget_rows();

  std::size_t size() const { return rows_.size(); }
  std::size_t realized_count() const;
  // Null while the row is not realized.
  LiveNode* live_at(std::size_t index) const;
  // Realizes the row where it is; it is laid out (or dropped again, when
  // out of view) on the next refresh.
  LiveNode* realized(std::size_t index);
  // Realizes the row and scrolls it into view.
  LiveNode* reveal(std::size_t index);
  void for_each_realized(const std::function<void(LiveNode&)>& f);
  // With the node each realized row stands for (a child of the column's node).
  void for_each_realized_row(const std::function<void(const Node&, LiveNode&)>& f);

  // Realizes and drops rows for the current viewport and lays them out.
  void refresh();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    const Node* node = nullptr;
    std::unique_ptr<LiveNode> live;
    int height = -1;  // measured; -1 until first shown
    // What `height` was measured for: a lazy row's built subtree and the
    // width. The same subtree at the same width keeps its height, so an
    // unchanged row is not shaped again after every render.
    std::shared_ptr<const Node> measured;
    int measured_width = -1;
    mutable int hint_width = -1;  // the widget's preferred width; -1: to ask
  };

  void watch_scroll_area();
  void scroll_to_row(std::size_t index);
  QRect wanted_rect() const;
  void realize(Row& row);
  void drop(Row& row);
  bool measure(Row& row, int width);
  int row_height(const Row& row) const;
  int estimate() const;
  void compute_tops();
  bool holds_focus(const Row& row) const;
  void keep_focus_in_view();
  void content_changed();
  void schedule_refresh();
  void rows_changed();

  WidgetFactory& factory_;
  KeyedColumn props_;
  std::vector<Row> rows_;
  std::vector<int> tops_;  // size rows_+1: top of each row, then the bottom edge
  long measured_sum_ = 0;
  long measured_count_ = 0;
  QPointer<QAbstractScrollArea> area_;
  QPointer<QWidget> viewport_;
  QMetaObject::Connection scroll_connection_;
  bool refreshing_ = false;
  bool refresh_pending_ = false;
  bool follow_focus_ = false;          // rows were added, removed or moved
  std::optional<std::size_t> pinned_;  // kept realized while it is being revealed
  QSize last_hint_;
};

}  // namespace nelvi::gui::qt
