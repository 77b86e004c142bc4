/*
 * Builds and maintains Qt widgets for a tree of Nodes. build resolves a node, makes its widget
 * through Creator (one widget kind per node variant), applies props, builds and places its
 * children, then puts back the values the user can change. update reapplies props and placements,
 * rebind points the live tree at a new node tree, and recolor reapplies colours. Every signal
 * connection reads the node through the live node's shared binding when it fires, so handlers use
 * the current node and do nothing once unbind clears it. dispose unbinds a subtree and deletes its
 * widget later.
 */
#include "gui/qt/widget_factory.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <limits>

#include "gui/qt/aligning_box_layout.hpp"
#include "gui/qt/combo_picker.hpp"
#include "gui/qt/content_button.hpp"
#include "gui/qt/content_scroll_area.hpp"
#include "gui/qt/keyed_list.hpp"
#include "gui/qt/placeholder_line_edit.hpp"
#include "gui/qt/sizing.hpp"
#include "gui/qt/style.hpp"
#include "gui/qt/styled_container.hpp"
#include "gui/qt/text_label.hpp"
#include "gui/qt/toggler_switch.hpp"
#include "gui/qt/widget_props.hpp"

namespace nelvi::gui::qt {
namespace {

using Send = std::function<void(std::any)>;

// Gives w a box layout with no margins or spacing; only columns and rows get the trailing stretch.
QBoxLayout* box_for(QWidget* w, QBoxLayout::Direction direction, bool trailing_stretch) {
  auto* box = new AligningBoxLayout(direction, w);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  // Keeps shrinking children at their size; fill children have stretch 1
  // and take the room first.
  if (trailing_stretch) box->addStretch(0);
  return box;
}

// Creates the empty widget of each kind and connects its user signals.
struct Creator {
  // Each operator() sets live.widget, and also box, list or scroll for the kinds that hold
  // children.
  LiveNode& live;
  WidgetFactory& factory;
  // Copied into each connection, so the connections outlive the Creator.
  Send send;

  const Handlers* handlers() const { return live.binding->node ? &*live.binding->node->handlers : nullptr; }

  // Unlike Column, a Container has no trailing stretch and paints its own style.
  void operator()(const Container&) {
    auto* w = new StyledContainer;
    live.box = box_for(w, QBoxLayout::TopToBottom, false);
    live.widget = w;
  }
  void operator()(const Column&) {
    live.widget = new QWidget;
    live.box = box_for(live.widget, QBoxLayout::TopToBottom, true);
  }
  void operator()(const Row&) {
    live.widget = new QWidget;
    live.box = box_for(live.widget, QBoxLayout::LeftToRight, true);
  }
  void operator()(const KeyedColumn&) {
    // The KeyedList gets the factory so that it can build its rows itself; live.list and
    // live.widget are the same object.
    live.list = new KeyedList(factory);
    live.widget = live.list;
  }
  void operator()(const Text&) {
    auto* label = new TextLabel;
    label->setTextFormat(Qt::PlainText);
    live.widget = label;
  }
  void operator()(const TextInput&) {
    auto* edit = new PlaceholderLineEdit;
    // QLineEdit cuts a text at 32767 characters: a longer description or
    // draft would be shortened by the first edit and saved so.
    edit->setMaxLength(std::numeric_limits<int>::max());
    // The lambdas capture the binding, not the node: after rebind they read the new node, and
    // after unbind they send nothing.
    auto b = live.binding;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [b, send = send](const QString& text) {
      if (b->node && b->node->handlers->on_text) send(b->node->handlers->on_text(text.toStdString()));
    });
    QObject::connect(edit, &QLineEdit::returnPressed, edit, [b, send = send] {
      // Enter sends the same on_press message as a button press.
      if (b->node && b->node->handlers->on_press) send(*b->node->handlers->on_press);
    });
    live.widget = edit;
  }
  void operator()(const Button&) {
    auto* button = new ContentButton;
    // A button holds its content as child widgets in a horizontal box.
    live.box = box_for(button, QBoxLayout::LeftToRight, false);
    connect_press(button);
    live.widget = button;
  }
  void operator()(const Checkbox&) {
    auto* box = new QCheckBox;
    connect_toggle(box);
    live.widget = box;
  }
  void operator()(const Toggler&) {
    auto* toggler = new TogglerSwitch;
    connect_toggle(toggler);
    live.widget = toggler;
  }
  void operator()(const Radio&) {
    auto* radio = new QRadioButton;
    radio->setAutoExclusive(false);  // the state decides which one is on
    connect_press(radio);
    live.widget = radio;
  }
  void operator()(const ComboBox&) {
    auto* picker = new ComboPicker;
    auto b = live.binding;
    QObject::connect(picker, &ComboPicker::chosen, picker, [b, send = send](int index) {
      if (b->node && b->node->handlers->on_select)
        send(b->node->handlers->on_select(static_cast<std::size_t>(index)));
    });
    // Typed text is written through the node's typed field rather than sent as a message.
    QObject::connect(picker, &ComboPicker::typed, picker, [b](const QString& text) {
      const auto* combo = b->node ? std::get_if<ComboBox>(&b->node->widget) : nullptr;
      if (combo && combo->typed) *combo->typed = text.toStdString();
    });
    live.widget = picker;
  }
  void operator()(const Scrollable&) {
    // A scroll area holds its one child through setWidget in place.
    live.scroll = new ContentScrollArea;
    live.widget = live.scroll;
  }
  void operator()(const Space&) { live.widget = new QWidget; }
  void operator()(const Image&) { live.widget = new QLabel; }
  // Only resolved nodes are built; an empty widget keeps the tree whole.
  void operator()(const Deferred&) { live.widget = new QWidget; }

  // Sends the current node's on_press message, if it has one, on each click.
  void connect_press(QAbstractButton* button) {
    auto b = live.binding;
    QObject::connect(button, &QAbstractButton::clicked, button, [b, send = send] {
      if (b->node && b->node->handlers->on_press) send(*b->node->handlers->on_press);
    });
  }
  void connect_toggle(QAbstractButton* button) {
    auto b = live.binding;
    // toggled, not clicked: a screen reader's toggle action clicks nothing.
    // The backend's own changes are made with the signals blocked.
    QObject::connect(button, &QAbstractButton::toggled, button, [b, send = send](bool on) {
      if (b->node && b->node->handlers->on_toggle) send(b->node->handlers->on_toggle(on));
    });
  }
};

// Gathers Text contents depth-first in tree order, the node's own text first.
void collect_texts(const Node& node, QStringList& out) {
  if (const auto* t = std::get_if<Text>(&node.widget)) out << QString::fromStdString(t->content);
  for (const auto& c : node.children) collect_texts(c, out);
}

// Values the user can change on the widget itself: the state wins.
void put_back_values(LiveNode& live, const Node& node) {
  if (const auto* c = std::get_if<Checkbox>(&node.widget)) {
    auto* box = static_cast<QAbstractButton*>(live.widget);
    if (box->isChecked() != c->checked) {
      QSignalBlocker quiet(box);
      box->setChecked(c->checked);
    }
  } else if (const auto* t = std::get_if<Toggler>(&node.widget)) {
    auto* toggler = static_cast<QAbstractButton*>(live.widget);
    if (toggler->isChecked() != t->is_on) {
      QSignalBlocker quiet(toggler);
      toggler->setChecked(t->is_on);
    }
  } else if (const auto* r = std::get_if<Radio>(&node.widget)) {
    auto* radio = static_cast<QAbstractButton*>(live.widget);
    // No signal blocker is needed here: setChecked emits toggled, not clicked, and the radio only
    // listens to clicked.
    if (radio->isChecked() != r->selected) radio->setChecked(r->selected);
  } else if (const auto* i = std::get_if<TextInput>(&node.widget)) {
    auto* edit = static_cast<PlaceholderLineEdit*>(live.widget);
    edit->set_value(QString::fromStdString(i->value));
    // An input without an on_text handler is read-only.
    edit->setReadOnly(!node.handlers->on_text);
  } else if (const auto* props = std::get_if<Button>(&node.widget)) {
    auto* button = static_cast<QAbstractButton*>(live.widget);
    // A button without an on_press message is disabled.
    button->setEnabled(node.handlers->on_press.has_value());
    QStringList texts;
    // Without an explicit accessible name, the button is named by its texts joined with spaces;
    // texts "Save" and "draft" give "Save draft".
    if (props->accessible_name.empty()) collect_texts(node, texts);
    const QString name =
        props->accessible_name.empty() ? texts.join(' ') : QString::fromStdString(props->accessible_name);
    // Compared first, so an unchanged name is not set again.
    if (button->accessibleName() != name) button->setAccessibleName(name);
  }
}

// Clicks on a button's content then reach the button under it.
void make_content_transparent(QWidget* w) { w->setAttribute(Qt::WA_TransparentForMouseEvents); }

}  // namespace

// The binding points at the resolved node before Creator copies it into the signal lambdas; values
// are put back after the children are built and placed.
std::unique_ptr<LiveNode> WidgetFactory::build(const Node& given) {
  const Node& node = resolved(given);
  auto live = std::make_unique<LiveNode>();
  live->binding->node = &node;
  std::visit(Creator{*live, *this, context_.send}, node.widget);
  apply_props(*live, node, context_);
  if (live->list) {
    // A keyed column hands its children to the KeyedList; every other kind builds each child and
    // places it at its index.
    live->list->reset_rows(node.children);
  } else {
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      live->children.push_back(build(node.children[i]));
      place(*live, i, *live->children.back());
    }
  }
  put_back_values(*live, node);
  return live;
}

// Reapplies props and the placement of existing children; it neither adds nor removes children,
// puts no values back and does not recurse.
void WidgetFactory::update(LiveNode& live, const Node& given) {
  const Node& node = resolved(given);
  live.binding->node = &node;
  apply_props(live, node, context_);
  if (live.box)
    for (auto& child : live.children) refresh_placement(live, *child);
}

// Recurses over the children both trees have; with 3 live children and 2 node children, 2 are
// rebound and the third keeps its old binding.
void WidgetFactory::rebind(LiveNode& live, const Node& given) {
  const Node& node = resolved(given);
  live.binding->node = &node;
  put_back_values(live, node);
  if (live.list) {
    live.list->rebind(node.children);
    return;
  }
  for (std::size_t i = 0; i < live.children.size() && i < node.children.size(); ++i)
    rebind(*live.children[i], node.children[i]);
}

// Recolours keyed-list rows only where they are realized, and every plain child.
void WidgetFactory::recolor(LiveNode& live) {
  apply_colors(live, live.node(), context_);
  if (live.list) live.list->for_each_realized([this](LiveNode& row) { recolor(row); });
  for (auto& child : live.children) recolor(*child);
}

void WidgetFactory::place(LiveNode& parent, std::size_t index, LiveNode& child) {
  // Inside a button, the child and all its inner widgets ignore the mouse, so a click anywhere
  // presses the button.
  if (std::holds_alternative<Button>(parent.node().widget)) {
    make_content_transparent(child.widget);
    for (auto* inner : child.widget->findChildren<QWidget*>()) make_content_transparent(inner);
  }
  // A scroll area has one child, so the index does not matter.
  if (parent.scroll) {
    parent.scroll->setWidget(child.widget);
    return;
  }
  // A parent with neither a box nor a scroll area leaves the child widget unplaced.
  if (!parent.box) return;
  parent.box->insertWidget(static_cast<int>(index), child.widget);
  // Shown now rather than on the layout's next turn, so that a focus task
  // right after this render finds it.
  child.widget->setVisible(true);
  refresh_placement(parent, child);
}

void WidgetFactory::unplace(LiveNode& parent, LiveNode& child) {
  // Taken only while it is still the scroll area's widget, so a widget that has already replaced
  // it stays.
  if (parent.scroll && parent.scroll->widget() == child.widget) parent.scroll->takeWidget();
  if (parent.box) parent.box->removeWidget(child.widget);
}

void WidgetFactory::refresh_placement(LiveNode& parent, LiveNode& child) {
  if (!parent.box) return;
  const Placement p = placement(parent.node(), *child.widget);
  // Stretch and alignment come from the parent node and the child widget together.
  parent.box->setStretchFactor(child.widget, p.stretch);
  parent.box->setAlignment(child.widget, p.alignment);
}

void dispose(std::unique_ptr<LiveNode> live) {
  if (!live) return;
  // Unbinding first means a signal the widget emits while it is hidden or deleted finds no node
  // and sends nothing.
  unbind(*live);
  if (QWidget* w = live->widget) {
    // Hiding the focused widget would hand the focus on as a Tab press does,
    // to whatever comes next (a picker, or an input that then selects its
    // text); the next focus task decides instead.
    if (QWidget* focused = QApplication::focusWidget(); focused && (focused == w || w->isAncestorOf(focused)))
      focused->clearFocus();
    w->hide();
    // Detached from its parent now; deleteLater leaves the deletion to the event loop, so a widget
    // whose own signal led here is not deleted under its caller.
    w->setParent(nullptr);
    w->deleteLater();
  }
}

// Clears the bindings of the whole subtree, realized keyed rows included, so no later signal reads
// a node of the discarded tree.
void unbind(LiveNode& live) {
  live.binding->node = nullptr;
  if (live.list) {
    live.list->for_each_realized([](LiveNode& row) { unbind(row); });
    live.list->forget_rows();  // its nodes go with the tree; a late refresh must not read them
  }
  for (auto& child : live.children) unbind(*child);
}

}  // namespace nelvi::gui::qt
