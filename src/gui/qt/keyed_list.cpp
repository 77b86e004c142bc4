/*
 * Keeps one Row per child node of a keyed column and realizes widgets only for rows inside, or
 * within half a viewport of, the shown part of an enclosing scroll area. Edits to the row list
 * change rows_ and post a single LayoutRequest. refresh then computes each row's top from measured
 * or estimated heights, realizes and measures the rows in the wanted band over up to three passes,
 * drops the others unless pinned or holding the focus, and places every live widget with
 * setGeometry. Measured heights feed a running sum and count, so unmeasured rows get the mean.
 * watch_scroll_area hooks the scroll bar's signal and a viewport event filter, so scrolling and
 * viewport resizes refresh too.
 */
#include "gui/qt/keyed_list.hpp"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "gui/qt/sizing.hpp"
#include "gui/qt/widget_factory.hpp"

namespace nelvi::gui::qt {
namespace {

constexpr int first_estimate = 32;  // a row's height before any was measured

}  // namespace

KeyedList::KeyedList(WidgetFactory& factory, QWidget* parent) : QWidget(parent), factory_(factory) {}

// The scroll area may be the one being destroyed (it deletes us with its
// viewport), so it is not touched here: the connection object is safe to
// cut either way.
KeyedList::~KeyedList() { QObject::disconnect(scroll_connection_); }

void KeyedList::set_props(const KeyedColumn& props) {
  // Equal props change nothing, so no refresh is queued.
  if (props == props_) return;
  props_ = props;
  schedule_refresh();
}

void KeyedList::reset_rows(const std::vector<Node>& rows) {
  for (auto& row : rows_) drop(row);
  rows_.clear();
  rows_.reserve(rows.size());
  // Rows keep pointers into the caller's vector, so it must stay alive until a rebind or another
  // reset; every row starts unrealized and unmeasured.
  for (const auto& node : rows) rows_.push_back(Row{&node, nullptr, -1});
  measured_sum_ = measured_count_ = 0;
  schedule_refresh();
}

void KeyedList::insert(std::size_t index, const Node& row) {
  // index may be size() to append; the new row is unmeasured and counts at the estimate.
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), Row{&row, nullptr, -1});
  rows_changed();
}

void KeyedList::remove(std::size_t index) {
  Row& row = rows_.at(index);
  // A measured row's height leaves the running sum and count, so the estimate stays a mean over
  // rows still present.
  if (row.height >= 0) {
    measured_sum_ -= row.height;
    --measured_count_;
  }
  drop(row);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  rows_changed();
}

void KeyedList::move(std::size_t from, std::size_t to) {
  // to indexes the list after the removal; moving 0 to 2 in [a,b,c] gives [b,c,a].
  Row row = std::move(rows_.at(from));
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from));
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(to), std::move(row));
  rows_changed();
}

void KeyedList::replace(std::size_t index, const Node& node) {
  Row& row = rows_.at(index);
  const bool was_live = row.live != nullptr;
  drop(row);
  row.node = &node;
  // A row that was realized is rebuilt from the new node right away; its old height stays until it
  // is measured again.
  if (was_live) realize(row);
  rows_changed();
}

void KeyedList::rebind(const std::vector<Node>& rows) {
  // Only matching positions are rebound; the row count stays as it is, and the refresh runs now
  // rather than being queued.
  const std::size_t n = std::min(rows.size(), rows_.size());
  for (std::size_t i = 0; i < n; ++i) {
    rows_[i].node = &rows[i];
    if (rows_[i].live) factory_.rebind(*rows_[i].live, rows[i]);
  }
  refresh();
}

void KeyedList::forget_rows() {
  for (auto& row : rows_) drop(row);
  rows_.clear();
  tops_.clear();
  measured_sum_ = measured_count_ = 0;
  // A LayoutRequest still in the queue then finds the flag clear and does nothing.
  refresh_pending_ = false;
}

std::size_t KeyedList::realized_count() const {
  return static_cast<std::size_t>(
      std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.live != nullptr; }));
}

LiveNode* KeyedList::live_at(std::size_t index) const {
  return index < rows_.size() ? rows_[index].live.get() : nullptr;
}

void KeyedList::for_each_realized(const std::function<void(LiveNode&)>& f) {
  for (auto& row : rows_)
    if (row.live) f(*row.live);
}

void KeyedList::for_each_realized_row(const std::function<void(const Node&, LiveNode&)>& f) {
  for (auto& row : rows_)
    if (row.live) f(*row.node, *row.live);
}

LiveNode* KeyedList::realized(std::size_t index) {
  if (index >= rows_.size()) return nullptr;
  Row& row = rows_[index];
  if (!row.live) {
    realize(row);
    // The queued refresh places and measures the new widget, or drops it again when it lies out of
    // the band and lacks the focus.
    schedule_refresh();
  }
  return row.live.get();
}

LiveNode* KeyedList::reveal(std::size_t index) {
  if (index >= rows_.size()) return nullptr;
  // The refreshes on the way, laying out or scrolling, keep it: the caller
  // holds on to its widgets.
  pinned_ = index;
  Row& row = rows_[index];
  if (!row.live) realize(row);
  // Measured now, at the inner width, so the tops used for scrolling hold its real height rather
  // than the estimate.
  measure(row, std::max(0, width() - pixels(props_.padding.left) - pixels(props_.padding.right)));
  content_changed();
  // The list may only just have been placed in a scroll area, so the area is looked up before
  // scrolling.
  watch_scroll_area();
  scroll_to_row(index);
  refresh();
  // Unpinned after the refresh, so a later refresh may drop the row once it is out of view and
  // unfocused.
  pinned_.reset();
  return rows_[index].live.get();
}

// As little as it takes to show the whole row.
void KeyedList::scroll_to_row(std::size_t index) {
  auto* area = qobject_cast<QScrollArea*>(area_.data());
  if (!area || !area->widget()) return;
  // The scrolled content takes its new height first.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // The row's top in list coordinates is mapped into the scrolled widget's coordinates, which
  // ensureVisible works in.
  const QPoint top = mapTo(area->widget(), QPoint(0, tops_[index]));
  const int h = row_height(rows_[index]);
  // The row's middle is kept visible with half its height plus 4 as margin: a 40-pixel row at y
  // 100 gives point 120 and margin 24, covering 96 to 144.
  area->ensureVisible(top.x(), top.y() + h / 2, 0, h / 2 + 4);
}

void KeyedList::watch_scroll_area() {
  QAbstractScrollArea* found = nullptr;
  // The first ancestor scroll area whose viewport contains the list is the one that scrolls it.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && area->viewport()->isAncestorOf(this)) {
      found = area;
      break;
    }
  }
  // If the area is the same as before, the connection and filter already in place are kept.
  if (found == area_) return;
  QObject::disconnect(scroll_connection_);
  if (viewport_) viewport_->removeEventFilter(this);
  area_ = found;
  viewport_ = found ? found->viewport() : nullptr;
  if (!area_) return;
  scroll_connection_ =
      connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { refresh(); });
  viewport_->installEventFilter(this);
}

QRect KeyedList::wanted_rect() const {
  // Without a scroll area the band covers every row, so all rows are realized.
  if (!area_) return QRect(0, 0, width(), std::numeric_limits<int>::max() / 2);
  const QWidget* viewport = area_->viewport();
  const QRect shown(mapFrom(viewport, QPoint(0, 0)), viewport->size());
  // For example, a 600-pixel viewport showing list y 1000 to 1599 wants rows between 700 and 1899.
  const int margin = shown.height() / 2;  // realized ahead of the scrolling
  return shown.adjusted(0, -margin, 0, margin);
}

void KeyedList::realize(Row& row) {
  row.live = factory_.build(*row.node);
  // Parented to the list directly; refresh positions it with setGeometry, not through a layout.
  row.live->widget->setParent(this);
  row.live->widget->show();
}

void KeyedList::drop(Row& row) {
  if (row.live) dispose(std::move(row.live));
}

bool KeyedList::measure(Row& row, int width) {
  const Lazy* lazy = lazy_of(*row.node);
  std::shared_ptr<const Node> shown = lazy ? lazy->shared_node() : nullptr;
  // The same lazy subtree at the same width keeps its height; a row that is not lazy has no
  // subtree and is measured every time.
  if (shown && shown == row.measured && width == row.measured_width && row.height >= 0) return false;
  QWidget* w = row.live->widget;
  // Only a shown widget has its style applied, and so its final size.
  row.measured = w->isVisible() ? std::move(shown) : nullptr;
  row.measured_width = width;
  // Tells the next sizeHint to ask this widget for its preferred width again.
  row.hint_width = -1;
  // A widget whose height depends on its width is asked at the inner width; the others give their
  // preferred height.
  int h = width > 0 && w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
  // The height is clamped to the widget's minimum and maximum and is never negative.
  h = std::max({h, w->minimumHeight(), 0});
  if (w->maximumHeight() < h) h = w->maximumHeight();
  // An unchanged height returns false, which lets refresh stop its passes.
  if (h == row.height) return false;
  if (row.height >= 0) {
    measured_sum_ -= row.height;
    --measured_count_;
  }
  row.height = h;
  measured_sum_ += h;
  ++measured_count_;
  return true;
}

int KeyedList::estimate() const {
  // The mean of measured heights, rounded down: rows of 30, 31 and 40 give the others 33.
  return measured_count_ > 0 ? static_cast<int>(measured_sum_ / measured_count_) : first_estimate;
}

int KeyedList::row_height(const Row& row) const { return row.height >= 0 ? row.height : estimate(); }

void KeyedList::compute_tops() {
  const int spacing = pixels(props_.spacing);
  tops_.resize(rows_.size() + 1);
  int y = pixels(props_.padding.top);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    tops_[i] = y;
    // Spacing goes only between rows: with padding 8, spacing 4 and heights 20 and 30, the tops
    // are 8 and 32 and the end is 62.
    y += row_height(rows_[i]) + (i + 1 < rows_.size() ? spacing : 0);
  }
  tops_[rows_.size()] = y;
}

bool KeyedList::holds_focus(const Row& row) const {
  const QWidget* focus = QApplication::focusWidget();
  // Counts focus on the row's widget or anywhere inside it; an unrealized row never holds the
  // focus.
  return focus && row.live && (focus == row.live->widget || row.live->widget->isAncestorOf(focus));
}

void KeyedList::refresh() {
  if (refreshing_) return;
  refreshing_ = true;
  refresh_pending_ = false;
  watch_scroll_area();
  const QMargins pad = margins(props_.padding);
  const int inner = std::max(0, width() - pad.left() - pad.right());
  const auto n = static_cast<std::ptrdiff_t>(rows_.size());
  std::ptrdiff_t first = 0, last = 0;
  // Measuring changes heights and so the tops and the band's rows; up to three passes let this
  // settle, stopping once no height changed.
  for (int pass = 0; pass < 3; ++pass) {
    compute_tops();
    const QRect want = wanted_rect();
    // first is the last row whose top is at or above the band's top, the row the band starts in.
    first = std::max<std::ptrdiff_t>(
        0, std::upper_bound(tops_.begin(), tops_.begin() + n, want.top()) - tops_.begin() - 1);
    // last is the first row whose top is at or past the band's bottom, exclusive: tops 0, 40, 80,
    // 120 and band 50 to 100 give rows 1 and 2.
    last = std::lower_bound(tops_.begin(), tops_.begin() + n, want.bottom()) - tops_.begin();
    bool changed = false;
    for (std::ptrdiff_t i = first; i < last; ++i) {
      Row& row = rows_[static_cast<std::size_t>(i)];
      if (!row.live) realize(row);
      changed = measure(row, inner) || changed;
    }
    if (!changed) break;
  }
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    Row& row = rows_[static_cast<std::size_t>(i)];
    const bool wanted = (i >= first && i < last) || pinned_ == static_cast<std::size_t>(i);
    // A row holding the focus is kept wherever it is, so the keyboard focus is not lost with its
    // widget.
    if (row.live && !wanted && !holds_focus(row)) drop(row);
  }
  // Taken again because the last pass may have measured rows after its tops were computed.
  compute_tops();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    if (!row.live) continue;
    QWidget* w = row.live->widget;
    const int h = row_height(row);
    int x = pad.left(), wd = inner;
    // A widget that does not fill the width gets its preferred width, capped at the inner width,
    // placed by align_x: inner 300, preferred 100, centered adds 100 to x.
    if (!fills_width(*w)) {
      wd = std::min(inner, w->sizeHint().width());
      if (props_.align_x == Alignment::Center) x += (inner - wd) / 2;
      if (props_.align_x == Alignment::End) x += inner - wd;
    }
    w->setGeometry(x, tops_[i], wd, h);
  }
  // The size hint reads tops_.back(), so a new total height reaches the parent layout here.
  content_changed();
  refreshing_ = false;
  // Run only after refreshing_ is cleared, since the scrolling may re-enter refresh through the
  // scroll bar's signal.
  if (std::exchange(follow_focus_, false)) keep_focus_in_view();
}

// The focused widget's row may have moved out of view with the rows around
// it, as when a task is moved down with the keyboard: the view follows it,
// no further than to the edge, so the row steps to the edge and stays there,
// and a pointer on its button stays on it.
void KeyedList::keep_focus_in_view() {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (holds_focus(rows_[i])) return scroll_to_row(i);
}

void KeyedList::content_changed() {
  const QSize hint = sizeHint();
  // updateGeometry only on a changed hint, so refreshes that change nothing leave the parents'
  // layouts alone.
  if (hint != last_hint_) {
    last_hint_ = hint;
    updateGeometry();
  }
}

// Asked for as a layout request: laying the window out before it paints
// (Applier::render) then lays out this list too.
void KeyedList::schedule_refresh() {
  if (refresh_pending_) return;
  // Many edits in one turn of the event loop thus post a single request.
  refresh_pending_ = true;
  QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void KeyedList::rows_changed() {
  follow_focus_ = true;
  schedule_refresh();
}

QSize KeyedList::sizeHint() const {
  const QMargins pad = margins(props_.padding);
  int widest = 0;
  // Asked once per measuring: a label's size hint shapes its text again.
  for (const auto& row : rows_) {
    if (!row.live) continue;
    // A row's width hint is reused only while its measured subtree is kept.
    if (row.hint_width < 0 || !row.measured) row.hint_width = row.live->widget->sizeHint().width();
    widest = std::max(widest, row.hint_width);
  }
  // tops_.back() already includes the top padding; before any compute_tops, the top padding alone
  // stands in for it.
  const int bottom = tops_.empty() ? pad.top() : tops_.back();
  return {widest + pad.left() + pad.right(), bottom + pad.bottom()};
}

// Allows any width but never less than the full height of all rows.
QSize KeyedList::minimumSizeHint() const { return {0, sizeHint().height()}; }

void KeyedList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  refresh();
}

void KeyedList::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

void KeyedList::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Another style or font may change every row's height.
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
    for (auto& row : rows_) {
      // Clearing the subtree makes the next measure ask every row again, and the next sizeHint ask
      // for its width.
      row.measured = nullptr;
      row.hint_width = -1;
    }
    schedule_refresh();
  }
}

bool KeyedList::event(QEvent* event) {
  // Only the list's own queued request runs refresh; other layout requests just pass on.
  if (event->type() == QEvent::LayoutRequest && refresh_pending_) refresh();
  return QWidget::event(event);
}

bool KeyedList::eventFilter(QObject* watched, QEvent* event) {
  // A viewport resize moves the band and may change the widths, so the rows are laid out again.
  if (viewport_ && watched == viewport_.data() && event->type() == QEvent::Resize) refresh();
  return QWidget::eventFilter(watched, event);
}

}  // namespace nelvi::gui::qt
