#include "gui/qt/applier.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>
#include <unordered_set>

#include "gui/qt/keyed_list.hpp"
#include "gui/qt/settle_layout.hpp"
#include "gui/qt/tab_frame.hpp"
#include "gui/qt/tab_order.hpp"

namespace nelvi::gui::qt {
namespace {

bool holds_input(const Node& given, const std::string& id) {
  const Node& node = resolved(given);
  if (const auto* input = std::get_if<TextInput>(&node.widget); input && input->id == id) return true;
  for (const auto& child : node.children)
    if (holds_input(child, id)) return true;
  return false;
}

// Walks down to the input, realizing the keyed row that holds it on the way.
bool reveal_input(LiveNode& live, const Node& given, const std::string& id) {
  const Node& node = resolved(given);
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    if (!holds_input(node.children[i], id)) continue;
    LiveNode* child =
        live.list ? live.list->reveal(i) : (i < live.children.size() ? live.children[i].get() : nullptr);
    return child && reveal_input(*child, node.children[i], id);
  }
  return std::holds_alternative<TextInput>(node.widget);
}

void collect_live_rows(LiveNode& live, std::unordered_set<const Node*>& out) {
  if (live.list)
    live.list->for_each_realized_row([&](const Node& row, LiveNode& row_live) {
      out.insert(&row);
      collect_live_rows(row_live, out);
    });
  for (auto& child : live.children) collect_live_rows(*child, out);
}

bool holds_focus(const QWidget& host) {
  const QWidget* focused = host.window()->focusWidget();
  return focused && host.isAncestorOf(focused);
}

// Without limits of its own, like the host's.
QVBoxLayout* plain_layout(QWidget& w) {
  auto* layout = new QVBoxLayout(&w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  return layout;
}

}  // namespace

Applier::Applier(QWidget& host, RenderContext context)
    : host_(host),
      frame_(new TabFrame(
          [this](const QWidget& from, bool forward) { return next_tab_stop(*root_, from, forward); }, &host)),
      context_(std::move(context)),
      factory_(context_) {
  // The window's size is the user's alone: content wider or taller than the
  // window fits inside it (or is clipped), and never resizes it or sets
  // size limits on it.
  plain_layout(host)->addWidget(frame_);
  frame_layout_ = plain_layout(*frame_);
  tree_ = Node{Space{}, {}, {}, {}};
  set_root(factory_.build(tree_));
}

Applier::~Applier() {
  if (root_) unbind(*root_);
  delete frame_;  // it would ask this applier where Tab goes
}

QWidget* Applier::root_widget() const { return root_ ? root_->widget : nullptr; }

void Applier::render(Node tree) {
  const bool had_focus = holds_focus(host_);
  // Rows of a keyed list without widgets are left to be built when shown.
  // The rows that have widgets are gathered only if the differ asks: a
  // render that changed no row (a key typed) never does.
  std::optional<std::unordered_set<const Node*>> live_rows;
  const auto shown = [&](const Node& row) {
    if (!live_rows) collect_live_rows(*root_, live_rows.emplace());
    return live_rows->contains(&row);
  };
  const auto changes = diff(tree_, tree, shown);
  for (const auto& c : changes) std::visit([this](const auto& step) { apply(step); }, c);
  tree_ = std::move(tree);
  factory_.rebind(*root_, tree_);
  settle_layout();
  // The focused widget went with the old tree: the keyboard goes on to the
  // first widget that takes it, without the selection a Tab press would
  // make, so keys typed next still land somewhere. A focus task may move it.
  if (had_focus && !holds_focus(host_))
    if (QWidget* first = first_tab_stop(*root_, true)) first->setFocus(Qt::OtherFocusReason);
}

void Applier::set_theme(const Theme& theme) {
  context_.theme = theme;
  factory_.recolor(*root_);
}

LiveNode* Applier::at(const Path& path) {
  LiveNode* live = root_.get();
  for (auto i : path) {
    if (!live) return nullptr;
    if (live->list)
      live = live->list->live_at(i);
    else
      live = i < live->children.size() ? live->children[i].get() : nullptr;
  }
  return live;
}

void Applier::set_root(std::unique_ptr<LiveNode> root) {
  if (root_) {
    frame_layout_->removeWidget(root_->widget);
    dispose(std::move(root_));
  }
  root_ = std::move(root);
  frame_layout_->addWidget(root_->widget);
  root_->widget->setVisible(true);  // now, as a placed child is, not on the layout's next turn
}

void Applier::apply(const change::Replace& c) {
  if (c.path.empty()) return set_root(factory_.build(*c.node));
  Path parent_path(c.path.begin(), c.path.end() - 1);
  LiveNode* parent = at(parent_path);
  if (!parent) return;
  const std::size_t index = c.path.back();
  if (parent->list) return parent->list->replace(index, *c.node);
  auto& slot = parent->children.at(index);
  factory_.unplace(*parent, *slot);
  dispose(std::move(slot));
  slot = factory_.build(*c.node);
  factory_.place(*parent, index, *slot);
}

void Applier::apply(const change::Update& c) {
  LiveNode* live = at(c.path);
  if (!live) return;  // a row not realized: it is built from the new node when shown
  factory_.update(*live, *c.node);
  if (c.path.empty()) return;
  LiveNode* parent = at(Path(c.path.begin(), c.path.end() - 1));
  if (parent && !parent->list) factory_.refresh_placement(*parent, *live);
}

void Applier::apply(const change::Insert& c) {
  LiveNode* parent = at(c.parent);
  if (!parent) return;
  if (parent->list) return parent->list->insert(c.index, *c.node);
  auto child = factory_.build(*c.node);
  factory_.place(*parent, c.index, *child);
  parent->children.insert(parent->children.begin() + c.index, std::move(child));
}

void Applier::apply(const change::Remove& c) {
  LiveNode* parent = at(c.parent);
  if (!parent) return;
  if (parent->list) return parent->list->remove(c.index);
  auto& slot = parent->children.at(c.index);
  factory_.unplace(*parent, *slot);
  dispose(std::move(slot));
  parent->children.erase(parent->children.begin() + c.index);
}

void Applier::apply(const change::Move& c) {
  LiveNode* parent = at(c.parent);
  if (!parent) return;
  if (parent->list) return parent->list->move(c.from, c.to);
  auto moved = std::move(parent->children.at(c.from));
  factory_.unplace(*parent, *moved);
  parent->children.erase(parent->children.begin() + c.from);
  factory_.place(*parent, c.to, *moved);
  parent->children.insert(parent->children.begin() + c.to, std::move(moved));
}

QWidget* Applier::find_input(const std::string& id) {
  const QString name = QString::fromStdString(id);
  for (auto* edit : root_->widget->findChildren<QLineEdit*>(name))
    if (edit->objectName() == name && !edit->isHidden()) return edit;
  return nullptr;
}

bool Applier::focus(const std::string& id) {
  QWidget* input = find_input(id);
  if (!input && reveal_input(*root_, tree_, id)) input = find_input(id);
  if (!input) {
    if (QWidget* current = QApplication::focusWidget(); current && host_.isAncestorOf(current))
      current->clearFocus();
    return false;
  }
  input->setFocus(Qt::OtherFocusReason);
  // Focus only: whatever selection the input got on the way (Qt selects all
  // when it moves the focus in by itself, as a Tab press would) is dropped,
  // the cursor staying at its place, so the next key adds to the text.
  if (auto* edit = qobject_cast<QLineEdit*>(input); edit && edit->hasSelectedText()) edit->deselect();
  return true;
}

bool Applier::select_all(const std::string& id) {
  auto* edit = qobject_cast<QLineEdit*>(find_input(id));
  if (!edit) return false;
  edit->selectAll();
  return true;
}

}  // namespace nelvi::gui::qt
