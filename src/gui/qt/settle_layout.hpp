#pragma once

namespace nelvi::gui::qt {

// Carries out the layout requests Qt has queued, and those they queue in
// turn, until none is left. Qt lays a new subtree out a level per turn of
// the event loop (a scroll area learns its content's size a turn after the
// content does), while the repaint is due on the first turn: without this,
// a page shown anew paints once with its list area empty.
void settle_layout();

}  // namespace nelvi::gui::qt
