/*
 * Copies a node's properties onto the live Qt widget built for it. apply_props visits the node's
 * variant with PropsApplier, which casts the widget to the class for that node kind and sets text,
 * fonts, lengths, margins, check states and accessible names. Many setters compare with the
 * widget's current value first, so reapplying an unchanged node keeps the cursor and selection and
 * does no needless restyling. apply_colors redoes only the theme-dependent parts. placement works
 * out a child's stretch and alignment from its parent's kind and from whether the child fills each
 * direction.
 */
#include "gui/qt/widget_props.hpp"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>

#include "gui/effective_length.hpp"
#include "gui/qt/aligning_box_layout.hpp"
#include "gui/qt/combo_picker.hpp"
#include "gui/qt/keyed_list.hpp"
#include "gui/qt/placeholder_line_edit.hpp"
#include "gui/qt/sizing.hpp"
#include "gui/qt/style.hpp"
#include "gui/qt/styled_container.hpp"
#include "gui/qt/toggler_switch.hpp"

namespace nelvi::gui::qt {
namespace {

// A check box whose box_size comes to this many pixels keeps the style's own indicator and gets no
// style sheet.
constexpr int default_box_size = 16;

QString qstr(const std::string& s) { return QString::fromStdString(s); }

// With no colour function, a palette set earlier is reset to the default so the widget follows its
// parent again. Otherwise WindowText is written unless it already matches and the widget has its
// own palette; an inherited palette that happens to match is still replaced.
void set_text_color(QWidget& w, ColorFn fn, const Theme& theme) {
  if (!fn) {
    if (w.testAttribute(Qt::WA_SetPalette)) w.setPalette(QPalette());
    return;
  }
  QPalette p = w.palette();
  const QColor color = to_qcolor(fn(theme));
  if (p.color(QPalette::WindowText) == color && w.testAttribute(Qt::WA_SetPalette)) return;
  p.setColor(QPalette::WindowText, color);
  w.setPalette(p);
}

// Compared first so an unchanged name does not go through the setter again.
void set_accessible_name(QWidget& w, const std::string& name) {
  if (w.accessibleName() != qstr(name)) w.setAccessibleName(qstr(name));
}

// Used by text inputs and combo pickers alike; the padding becomes text margins inside the edit.
void set_line_edit(QLineEdit& edit, const std::string& placeholder, const Padding& padding, float size,
                   float default_size) {
  if (edit.placeholderText() != qstr(placeholder)) edit.setPlaceholderText(qstr(placeholder));
  edit.setTextMargins(margins(padding));
  apply_font(edit, size, default_size);
}

// Scales only when a dimension is Fixed; a free dimension takes the picture's own size, and
// KeepAspectRatio fits the result inside both. Example: a 200×100 picture with a fixed width of 50
// and a free height is fitted into 50×100, giving 50×25.
QPixmap load_scaled(const Image& image) {
  QPixmap pixmap(qstr(image.path));
  if (pixmap.isNull()) return pixmap;  // missing or undecodable: an empty place
  const bool fixed_w = image.width.kind == Length::Kind::Fixed,
             fixed_h = image.height.kind == Length::Kind::Fixed;
  if (!fixed_w && !fixed_h) return pixmap;
  const int w = fixed_w ? pixels(image.width.pixels) : pixmap.width();
  const int h = fixed_h ? pixels(image.height.pixels) : pixmap.height();
  return pixmap.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// One operator() per node kind. Each casts live.widget, and live.box or live.list, without a
// check, so the live node must have been built from a node of the same kind.
struct PropsApplier {
  LiveNode& live;
  const RenderContext& ctx;

  void operator()(const Container& c) {
    // Kinds that hold children take their lengths from effective_width and effective_height of
    // live.node(); leaf kinds below pass their own width and height fields.
    auto* w = static_cast<StyledContainer*>(live.widget);
    live.box->setContentsMargins(margins(c.padding));
    static_cast<AligningBoxLayout*>(live.box)->set_cross_alignment(horizontal(c.align_x));
    apply_lengths(*w, effective_width(live.node()), effective_height(live.node()));
    apply_max_width(*w, c.max_width);
    w->set_style(c.style, ctx.theme);
  }
  void operator()(const Column& c) {
    live.box->setSpacing(pixels(c.spacing));
    static_cast<AligningBoxLayout*>(live.box)->set_cross_alignment(horizontal(c.align_x));
    live.box->setContentsMargins(margins(c.padding));
    apply_lengths(*live.widget, effective_width(live.node()), effective_height(live.node()));
    apply_max_width(*live.widget, c.max_width);
  }
  void operator()(const Row& r) {
    live.box->setSpacing(pixels(r.spacing));
    // An empty optional turns wrapping off; a set wrap_line_spacing turns it on, with that gap
    // between the wrapped lines.
    std::optional<int> line_spacing;
    if (r.wrap_line_spacing) line_spacing = pixels(*r.wrap_line_spacing);
    static_cast<AligningBoxLayout*>(live.box)->set_wrapping(line_spacing);
    live.box->setContentsMargins(margins(r.padding));
    apply_lengths(*live.widget, effective_width(live.node()), effective_height(live.node()));
  }
  void operator()(const KeyedColumn& k) {
    apply_lengths(*live.widget, k.width, k.height);
    // The keyed list takes all of its props and realizes its rows itself.
    live.list->set_props(k);
  }
  void operator()(const Text& t) {
    auto* label = static_cast<QLabel*>(live.widget);
    if (label->text() != qstr(t.content)) label->setText(qstr(t.content));
    label->setWordWrap(t.wrap);
    label->setAlignment(horizontal(t.align_x) | vertical(t.align_y));
    apply_font(*label, t.size, ctx.default_text_size, t.font, t.basic_shaping);
    apply_lengths(*label, t.width, t.height);
    set_text_color(*label, t.color, ctx.theme);
  }
  void operator()(const TextInput& t) {
    auto* edit = static_cast<PlaceholderLineEdit*>(live.widget);
    edit->setObjectName(qstr(t.id));
    set_line_edit(*edit, t.placeholder, t.padding, t.size, ctx.default_text_size);
    edit->setAlignment(horizontal(t.align_x) | Qt::AlignVCenter);
    set_accessible_name(*edit, t.accessible_name);
    // Only the width comes from the props; the height always shrinks to the edit's own.
    apply_lengths(*edit, t.width, shrink);
    // Only a different value is set: an echo of what was typed keeps the
    // cursor and the selection.
    edit->set_value(qstr(t.value));
  }
  void operator()(const Button& b) {
    live.box->setContentsMargins(margins(b.padding));
    set_button_role(*live.widget, b.role);
    apply_lengths(*live.widget, effective_width(live.node()), effective_height(live.node()));
  }
  void operator()(const Checkbox& c) {
    auto* box = static_cast<QCheckBox*>(live.widget);
    if (box->text() != qstr(c.label)) box->setText(qstr(c.label));
    set_accessible_name(*box, c.accessible_name);
    // Signals are blocked during the change so that a state set from the node is not reported back
    // as a user click; the blocker lifts when it leaves scope.
    if (box->isChecked() != c.checked) {
      QSignalBlocker quiet(box);
      box->setChecked(c.checked);
    }
    // A style sheet of its own costs; the usual size needs none.
    const QString sheet =
        pixels(c.box_size) == default_box_size
            ? QString()
            : QString("QCheckBox::indicator{width:%1px;height:%1px}").arg(pixels(c.box_size));
    // Example: a box_size of 16 pixels gives an empty sheet, while 20 gives an indicator 20px wide
    // and high; the sheet is compared first because reapplying it restyles the widget.
    if (box->styleSheet() != sheet) box->setStyleSheet(sheet);
    apply_font(*box, c.text_size, ctx.default_text_size);
    apply_lengths(*box, c.width, shrink);
  }
  void operator()(const Toggler& t) {
    auto* toggler = static_cast<TogglerSwitch*>(live.widget);
    if (toggler->text() != qstr(t.label)) toggler->setText(qstr(t.label));
    if (toggler->isChecked() != t.is_on) {
      QSignalBlocker quiet(toggler);
      toggler->setChecked(t.is_on);
    }
    apply_font(*toggler, 0, ctx.default_text_size);
    apply_lengths(*toggler, t.width, shrink);
  }
  void operator()(const Radio& r) {
    auto* radio = static_cast<QRadioButton*>(live.widget);
    if (radio->text() != qstr(r.label)) radio->setText(qstr(r.label));
    if (radio->isChecked() != r.selected) radio->setChecked(r.selected);
    apply_font(*radio, 0, ctx.default_text_size);
  }
  void operator()(const ComboBox& c) {
    auto* picker = static_cast<ComboPicker*>(live.widget);
    QStringList options;
    options.reserve(static_cast<qsizetype>(c.options.size()));
    for (const auto& o : c.options) options << qstr(o);
    // The whole option list goes over on every apply, followed by the selected text.
    picker->set_options(options);
    picker->set_selected(qstr(c.selected));
    set_line_edit(*picker, c.placeholder, c.padding, c.size, ctx.default_text_size);
    set_accessible_name(*picker, c.accessible_name);
    apply_lengths(*picker, c.width, shrink);
  }
  void operator()(const Scrollable&) {
    apply_lengths(*live.widget, effective_width(live.node()), effective_height(live.node()));
  }
  void operator()(const Space& s) { apply_lengths(*live.widget, s.width, s.height); }
  void operator()(const Image& i) {
    auto* label = static_cast<QLabel*>(live.widget);
    // The file is read from its path and scaled again on every apply.
    label->setPixmap(load_scaled(i));
    label->setAlignment(Qt::AlignCenter);
    // A picture that did not load leaves an empty place with nothing to say.
    const bool shown = !label->pixmap().isNull();
    set_accessible_name(*label, shown ? i.accessible_name : std::string());
    const QString description = shown ? qstr(i.accessible_description) : QString();
    // The description is compared before it is set, as the name is.
    if (label->accessibleDescription() != description) label->setAccessibleDescription(description);
    apply_lengths(*label, i.width, i.height);
  }
  void operator()(const Deferred&) {}  // only resolved nodes have widgets
};

}  // namespace

// Dispatches on whichever alternative node.widget holds.
void apply_props(LiveNode& live, const Node& node, const RenderContext& context) {
  std::visit(PropsApplier{live, context}, node.widget);
}

void apply_colors(LiveNode& live, const Node& node, const RenderContext& context) {
  // Only Text colours and Container styles depend on the theme here; every other kind is left as
  // it is.
  if (const auto* t = std::get_if<Text>(&node.widget)) set_text_color(*live.widget, t->color, context.theme);
  if (const auto* c = std::get_if<Container>(&node.widget))
    static_cast<StyledContainer*>(live.widget)->set_style(c->style, context.theme);
}

// Example: under a Column with align_x centred, a child that fills its height but not its width
// gets stretch 1 and horizontal centring. A Button parent always stretches its child and centres
// it in each direction the child does not fill. Any other parent leaves stretch 0 and no
// alignment.
Placement placement(const Node& parent, const QWidget& child) {
  const bool wide = fills_width(child), tall = fills_height(child);
  Placement p;
  if (const auto* c = std::get_if<Column>(&parent.widget)) {
    p.stretch = tall ? 1 : 0;
    if (!wide) p.alignment = horizontal(c->align_x);
  } else if (const auto* r = std::get_if<Row>(&parent.widget)) {
    p.stretch = wide ? 1 : 0;
    if (!tall) p.alignment = vertical(r->align_y);
  } else if (const auto* c = std::get_if<Container>(&parent.widget)) {
    p.stretch = tall ? 1 : 0;
    if (!wide) p.alignment |= horizontal(c->align_x);
    if (!tall) p.alignment |= vertical(c->align_y);
  } else if (std::holds_alternative<Button>(parent.widget)) {
    p.stretch = 1;
    if (!wide) p.alignment |= Qt::AlignHCenter;
    if (!tall) p.alignment |= Qt::AlignVCenter;
  }
  return p;
}

}  // namespace nelvi::gui::qt
