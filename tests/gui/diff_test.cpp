/*
 * Tests the tree diff by applying the steps it returns to a stub widget tree built from the old
 * node and checking that the result shows the new node, and that diffing a tree against itself
 * gives no steps. A seeded generator makes random trees and random edits of them for runs over
 * thousands of seeds. Hand-built keyed lists pin down the exact steps (Update, Move, Replace,
 * Insert) and their paths. Lazy-node tests wrap rows in counting builders, compare their steps
 * with those of the same eager trees through same_steps, and use global counters to check that
 * only changed or shown rows are built and that an unchanged lazy node takes over the subtree
 * already built.
 */
#include "gui/diff.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "gui/element.hpp"
#include "stub_widget_tree.hpp"

namespace nelvi::gui {
namespace {

// Random trees and random edits of them, driven by one seed.
class TreeMaker {
 public:
  // Every random choice comes from this one engine, so a seed fixes both the tree and its edit,
  // and a failing seed reproduces exactly.
  explicit TreeMaker(unsigned seed) : rng_(seed) {}

  // Recurses for at most `depth` parent levels. It returns a leaf at depth 0 and, with a 30%
  // chance, earlier. Containers and buttons get exactly one child, and other parents get 0 to 6.
  Node tree(int depth) {
    if (depth == 0 || chance(0.3)) return leaf();
    Node n{parent_widget(), {}, {}, {}};
    const bool keyed = std::holds_alternative<KeyedColumn>(n.widget);
    const bool single =
        std::holds_alternative<Container>(n.widget) || std::holds_alternative<Button>(n.widget);
    const int count = single ? 1 : pick(0, 6);
    for (int i = 0; i < count; ++i) {
      n.children.push_back(tree(depth - 1));
      // Keys are drawn from 1 to 12, so siblings in one keyed column can share a key.
      if (keyed) n.children.back().key = Key{0, static_cast<std::uint64_t>(pick(1, 12))};
    }
    return n;
  }

  // A copy of `n` with random edits: properties, kinds, added, dropped and
  // reordered children.
  Node edit(const Node& n, int depth) {
    // In 5% of cases the whole subtree is replaced by a fresh one of the same depth, so kinds
    // change and not only properties.
    if (chance(0.05)) return tree(depth);
    Node out = n;
    // Changes one property and keeps the widget's kind.
    if (chance(0.2)) touch(out.widget);
    const bool keyed = std::holds_alternative<KeyedColumn>(out.widget);
    const bool single =
        std::holds_alternative<Container>(out.widget) || std::holds_alternative<Button>(out.widget);
    // Half of the children are edited recursively. Their old key is put back afterwards, because a
    // regenerated subtree comes without one and the keyed child would otherwise lose its identity.
    for (auto& c : out.children)
      if (chance(0.5)) {
        Key key = c.key;
        c = edit(c, std::max(depth - 1, 0));
        c.key = key;
      }
    // Single-child parents keep their one child. A node with no children is left alone 70% of the
    // time, so empty lists only sometimes grow.
    if (single || (out.children.empty() && !chance(0.3))) return out;
    if (std::holds_alternative<Column>(out.widget) || std::holds_alternative<Row>(out.widget) || keyed) {
      if (chance(0.3) && !out.children.empty())
        out.children.erase(out.children.begin() + pick(0, int(out.children.size()) - 1));
      if (chance(0.3)) {
        // The position runs from 0 to size inclusive, so the new child can also be appended at the
        // end.
        auto at = out.children.begin() + pick(0, int(out.children.size()));
        Node fresh = tree(std::max(depth - 1, 0));
        if (keyed) fresh.key = Key{0, static_cast<std::uint64_t>(pick(1, 12))};
        out.children.insert(at, std::move(fresh));
      }
      // Only keyed children are shuffled, so any reordering comes with keys the diff can match.
      if (keyed && chance(0.5)) std::shuffle(out.children.begin(), out.children.end(), rng_);
    }
    return out;
  }

 private:
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  // Both bounds are inclusive, as std::uniform_int_distribution draws from a closed range.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // Draws one letter from a to d. Values therefore repeat often, and a touch can leave a text
  // unchanged, which the diff must report as no step.
  std::string word() { return std::string(1, static_cast<char>('a' + pick(0, 3))); }

  // Picks one of the five parent kinds, with spacing or padding from 0 to 2.
  Widget parent_widget() {
    switch (pick(0, 4)) {
      case 0:
        return Column{.spacing = static_cast<float>(pick(0, 2))};
      case 1:
        return Row{.spacing = static_cast<float>(pick(0, 2))};
      case 2:
        return KeyedColumn{.spacing = static_cast<float>(pick(0, 2))};
      case 3:
        return Container{.padding = static_cast<float>(pick(0, 2))};
      default:
        return Button{.role = chance(0.5) ? ButtonRole::Primary : ButtonRole::Text};
    }
  }

  Node leaf() {
    switch (pick(0, 3)) {
      case 0:
        return Node{Text{.content = word()}, {}, {}, {}};
      case 1:
        return Node{Checkbox{.label = word(), .checked = chance(0.5)}, {}, {}, {}};
      case 2:
        return Node{TextInput{.id = word(), .value = word()}, {}, {}, {}};
      default:
        return Node{Space{}, {}, {}, {}};
    }
  }

  // Container, Button and Space are left as they are, and a new word can equal the old one, so a
  // touch is not always a change.
  void touch(Widget& w) {
    if (auto* t = std::get_if<Text>(&w))
      t->content = word();
    else if (auto* c = std::get_if<Checkbox>(&w))
      c->checked = !c->checked;
    else if (auto* i = std::get_if<TextInput>(&w))
      i->value = word();
    else if (auto* col = std::get_if<Column>(&w))
      col->spacing += 1;
    else if (auto* k = std::get_if<KeyedColumn>(&w))
      k->spacing += 1;
    else if (auto* r = std::get_if<Row>(&w))
      r->spacing += 1;
  }

  std::mt19937 rng_;
};

TEST(Diff, ApplyingTheStepsToTheOldTreeGivesTheNewTree) {
  // Each seed runs its own tree and edit, and the seed is printed on failure.
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    TreeMaker maker(seed);
    Node before = maker.tree(4);
    Node after = maker.edit(before, 4);
    // The stub tree is built from `before`, and `shown` reads its current state back as a Node for
    // comparison.
    stub::Tree live(before);
    live.apply(diff(before, after));
    ASSERT_EQ(stub::Tree::shown(live.root()), after) << "seed " << seed;
    // A second render of the same tree changes nothing.
    ASSERT_TRUE(diff(after, after).empty()) << "seed " << seed;
  }
}

// Builds Scrollable > KeyedColumn > rows. Each row has a Text and a Checkbox and is keyed by k.
// Labels run 'a'+k-1, so key 1 is "a" and key 2 is "b", while key 3 takes `label_of_3`.
Node keyed_rows(std::vector<std::uint64_t> keys, std::string label_of_3 = "c") {
  Node list{KeyedColumn{}, {}, {}, {}};
  for (auto k : keys) {
    std::string label = k == 3 ? label_of_3 : std::string(1, static_cast<char>('a' + k - 1));
    Node row{Row{}, {Node{Text{.content = label}, {}, {}, {}}, Node{Checkbox{}, {}, {}, {}}}, Key{0, k}, {}};
    list.children.push_back(std::move(row));
  }
  return Node{Scrollable{}, {std::move(list)}, {}, {}};
}

TEST(Diff, OnlyTheChangedLeafIsUpdated) {
  auto before = keyed_rows({1, 2, 3, 4});
  auto after = keyed_rows({1, 2, 3, 4}, "changed");
  auto steps = diff(before, after);
  // The only difference is row 3's label, so exactly one step is expected.
  ASSERT_EQ(steps.size(), 1u);
  const auto* update = std::get_if<change::Update>(&steps[0]);
  ASSERT_TRUE(update);
  // Path {0, 2, 0} reads as child 0 of the Scrollable (the KeyedColumn), then its third row, then
  // that row's Text.
  EXPECT_EQ(update->path, (Path{0, 2, 0}));
}

TEST(Diff, HandlersAloneGiveNoSteps) {
  auto before = keyed_rows({1, 2});
  auto after = keyed_rows({1, 2});
  // children[0] is the KeyedColumn and [1] is row 2. Only a handler is set on it, and the diff
  // ignores handlers.
  after.children[0].children[1].handlers.edit().on_press = std::any(5);
  EXPECT_TRUE(diff(before, after).empty());
}

// Swapping keys 2 and 3 needs one Move. The unchanged serial and built() count show the row was
// moved, not rebuilt.
TEST(Diff, ReorderedKeyedRowsMoveAndKeepTheirWidgets) {
  auto before = keyed_rows({1, 2, 3, 4});
  auto after = keyed_rows({1, 3, 2, 4});  // task 3 moved up
  stub::Tree live(before);
  const int serial_of_3 = live.root().children[0]->children[2]->serial;
  const int built = live.built();

  auto steps = diff(before, after);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<change::Move>(steps[0]));
  live.apply(steps);
  EXPECT_EQ(stub::Tree::shown(live.root()), after);
  EXPECT_EQ(live.root().children[0]->children[1]->serial, serial_of_3);
  EXPECT_EQ(live.built(), built);
}

// Dropping key 2 shifts row 3 from index 2 to index 1, and its stub widget must come along.
TEST(Diff, RemovingAKeyedRowKeepsTheOthers) {
  auto before = keyed_rows({1, 2, 3});
  auto after = keyed_rows({1, 3});
  stub::Tree live(before);
  const int serial_of_3 = live.root().children[0]->children[2]->serial;
  const int built = live.built();
  live.apply(diff(before, after));
  EXPECT_EQ(stub::Tree::shown(live.root()), after);
  EXPECT_EQ(live.root().children[0]->children[1]->serial, serial_of_3);
  EXPECT_EQ(live.built(), built);
}

// A Text turned into a Checkbox at the same place becomes a single Replace at {0}, not a remove
// and an insert.
TEST(Diff, AnotherKindOfWidgetIsRebuilt) {
  Node before{Column{}, {Node{Text{.content = "x"}, {}, {}, {}}}, {}, {}};
  Node after{Column{}, {Node{Checkbox{.label = "x"}, {}, {}, {}}}, {}, {}};
  auto steps = diff(before, after);
  ASSERT_EQ(steps.size(), 1u);
  const auto* replace = std::get_if<change::Replace>(&steps[0]);
  ASSERT_TRUE(replace);
  EXPECT_EQ(replace->path, (Path{0}));
}

// Lazy rows: every child of a keyed column wrapped as a lazy node whose
// input is the eager subtree; builds are counted.
int lazy_builds = 0;

Node with_lazy_rows(const Node& eager);

// Counts every build. The row it builds is itself wrapped, so keyed columns nested inside it are
// lazy too.
Element<int> build_row(const Node& eager) {
  ++lazy_builds;
  return Element<int>(with_lazy_rows(eager));
}

// Each child of a keyed column becomes a lazy node under the child's key, with the eager child as
// input. Equal inputs therefore mean equal rows, and nothing needs building to compare them. Other
// children are wrapped recursively.
Node with_lazy_rows(const Node& eager) {
  Node out = eager;
  const bool keyed = std::holds_alternative<KeyedColumn>(out.widget);
  for (auto& c : out.children) c = keyed ? lazy<int>(c.key, c, build_row).node() : with_lazy_rows(c);
  return out;
}

// The same steps: kinds, places and the subtrees they build or show.
::testing::AssertionResult same_steps(const std::vector<Change>& got, const std::vector<Change>& want) {
  // The step kinds must match first, by variant index. Nodes are then compared through their
  // pointers by value, so a subtree built from a lazy node equals the eager one.
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " steps instead of " << want.size();
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i].index() != want[i].index())
      return ::testing::AssertionFailure() << "step " << i << ": another kind";
    const bool same = std::visit(
        [&](const auto& g) {
          using C = std::decay_t<decltype(g)>;
          const auto& w = std::get<C>(want[i]);
          // The last branch takes the remaining kind and compares parent, from and to.
          if constexpr (std::is_same_v<C, change::Replace> || std::is_same_v<C, change::Update>)
            return g.path == w.path && *g.node == *w.node;
          else if constexpr (std::is_same_v<C, change::Insert>)
            return g.parent == w.parent && g.index == w.index && *g.node == *w.node;
          else if constexpr (std::is_same_v<C, change::Remove>)
            return g.parent == w.parent && g.index == w.index;
          else
            return g.parent == w.parent && g.from == w.from && g.to == w.to;
        },
        got[i]);
    if (!same) return ::testing::AssertionFailure() << "step " << i << " differs";
  }
  return ::testing::AssertionSuccess();
}

// Half as many seeds as the eager test, since every case diffs twice and rebuilds the lazy trees.
TEST(Diff, LazyRowsGiveTheStepsOfEagerOnesAndEqualInputsNone) {
  for (unsigned seed = 1; seed <= 1500; ++seed) {
    TreeMaker maker(seed);
    const Node before = maker.tree(4);
    const Node after = maker.edit(before, 4);
    const Node lazy_before = with_lazy_rows(before), lazy_after = with_lazy_rows(after);

    // Wrapping the rows must not change a single step compared with the eager trees.
    ASSERT_TRUE(same_steps(diff(lazy_before, lazy_after), diff(before, after))) << "seed " << seed;
    stub::Tree live(lazy_before);
    live.apply(diff(lazy_before, lazy_after));
    ASSERT_EQ(stub::Tree::shown(live.root()), after) << "seed " << seed;

    // The next render from the same state builds no row at all.
    const Node again = with_lazy_rows(after);
    // The counter is reset only here, so just the diff of equal inputs is measured and builds from
    // earlier steps are not counted.
    lazy_builds = 0;
    ASSERT_TRUE(diff(lazy_after, again).empty()) << "seed " << seed;
    ASSERT_EQ(lazy_builds, 0) << "seed " << seed;
  }
}

// Every row is lazy under its key, with the eager row node as its input.
Node lazy_list(const std::vector<std::pair<std::uint64_t, std::string>>& rows) {
  Node list{KeyedColumn{}, {}, {}, {}};
  for (const auto& [key, label] : rows) {
    Node row{Row{}, {Node{Text{.content = label}, {}, {}, {}}}, Key{0, key}, {}};
    list.children.push_back(lazy<int>(Key{0, key}, row, build_row).node());
  }
  return Node{Scrollable{}, {std::move(list)}, {}, {}};
}

TEST(Diff, AnUnchangedLazyRowIsNotBuiltAgainAndHandsOnItsSubtree) {
  const Node before = lazy_list({{1, "a"}, {2, "b"}, {3, "c"}});
  // Building row 2 ahead of the diff stands for the backend having shown it.
  const Node& shown_row = resolved(before.children[0].children[1]);  // built, as a backend would
  const Node after = lazy_list({{1, "a"}, {2, "b"}, {3, "changed"}});
  lazy_builds = 0;
  const auto steps = diff(before, after);
  ASSERT_EQ(steps.size(), 1u);
  const auto* update = std::get_if<change::Update>(&steps[0]);
  ASSERT_TRUE(update);
  EXPECT_EQ(update->path, (Path{0, 2, 0}));
  // Row 3's input changed, so it is built on both sides to compare them: 2 builds. Rows 1 and 2
  // are skipped because their inputs are equal.
  EXPECT_EQ(lazy_builds, 2) << "only the changed row, before and after";
  const auto& rows = after.children[0].children;
  // The equal row in `after` resolves to the very node built from `before`, at the same address.
  EXPECT_EQ(&resolved(rows[1]), &shown_row) << "the equal row took the built subtree";
  EXPECT_FALSE(lazy_of(rows[0])->built()) << "a row nobody built stays unbuilt";
}

TEST(Diff, LazyRowsWithoutWidgetsGiveNoStepsAndAreNotBuilt) {
  const Node before = lazy_list({{1, "a"}, {2, "b"}, {3, "c"}});
  const Node after = lazy_list({{2, "b2"}, {1, "a2"}, {3, "c2"}, {4, "d"}});
  const Node* shown = &before.children[0].children[1];  // only row 2 has widgets
  lazy_builds = 0;
  // The third argument says which old rows have widgets, and here only row 2 has. Rows without
  // widgets give no steps even though every label changed.
  const auto steps = diff(before, after, [&](const Node& row) { return &row == shown; });
  // Row 2 moves to the top and its text changes; row 4 is inserted unbuilt.
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<change::Move>(steps[0]));
  const auto* update = std::get_if<change::Update>(&steps[1]);
  ASSERT_TRUE(update);
  // Row 2 is at index 0 after its move, so its Text is at {0, 0, 0}.
  EXPECT_EQ(update->path, (Path{0, 0, 0}));
  EXPECT_TRUE(std::holds_alternative<change::Insert>(steps[2]));
  // Only row 2 is built, once per side. Rows 1, 3 and 4 are never built.
  EXPECT_EQ(lazy_builds, 2) << "row 2 before and after";
}

// A whole list made lazy around its lazy rows, as the task list is: an
// unchanged list costs nothing, and a changed one builds only its changed rows.
using Rows = std::vector<std::pair<std::uint64_t, std::string>>;
int list_builds = 0;

// Returns the KeyedColumn of lazy rows that lazy_list builds, so list builds and row builds are
// counted apart.
Element<int> build_list(const Rows& rows) {
  ++list_builds;
  return Element<int>(lazy_list(rows).children[0]);
}

Node lazy_of_lazy_rows(const Rows& rows) {
  // The whole list is one lazy node with an empty Key and the rows vector as its input.
  return Node{Scrollable{}, {lazy<int>(Key{}, rows, build_list).node()}, {}, {}};
}

// The eager counterpart of the same rows. Its diff is the reference for the steps of the lazy
// version.
Node eager_list(const Rows& rows) {
  Node list{KeyedColumn{}, {}, {}, {}};
  for (const auto& [key, label] : rows)
    list.children.push_back(Node{Row{}, {Node{Text{.content = label}, {}, {}, {}}}, Key{0, key}, {}});
  return Node{Scrollable{}, {std::move(list)}, {}, {}};
}

TEST(Diff, ALazyListOfLazyRowsBuildsOnlyWhatChanged) {
  const Rows first{{1, "a"}, {2, "b"}, {3, "c"}};
  const Node before = lazy_of_lazy_rows(first);
  // Building the stub tree resolves the list and every row, as a backend showing them would.
  stub::Tree live(before);  // builds the list and its rows, as a backend would
  const Node& built_list = resolved(before.children[0]);

  list_builds = lazy_builds = 0;
  const Node again = lazy_of_lazy_rows(first);
  // Equal row vectors mean equal list inputs, so nothing is built and no step results.
  EXPECT_TRUE(diff(before, again).empty());
  EXPECT_EQ(list_builds, 0);
  EXPECT_EQ(lazy_builds, 0);
  EXPECT_EQ(&resolved(again.children[0]), &built_list) << "the equal list took the built subtree";

  const Rows changed{{2, "b"}, {1, "a"}, {3, "changed"}, {4, "d"}};
  const Node after = lazy_of_lazy_rows(changed);
  list_builds = lazy_builds = 0;
  const auto steps = diff(again, after);
  // The changed list must give exactly the steps of the eager lists: row 2 moved up, row 3's label
  // changed and row 4 inserted.
  ASSERT_TRUE(same_steps(steps, diff(eager_list(first), eager_list(changed))));
  live.apply(steps);
  EXPECT_EQ(stub::Tree::shown(live.root()), eager_list(changed));
  EXPECT_EQ(list_builds, 1) << "only the new list";
  // Rows 1 and 2 have equal inputs and reuse their built subtrees, and row 3's old side was
  // already built by the stub tree.
  EXPECT_EQ(lazy_builds, 2) << "row 3 after its change and the new row 4";
}

}  // namespace
}  // namespace nelvi::gui
