#pragma once

// A control's place among its siblings. The library keeps a parent's children in two
// lists, plain controls and windowed ones, each back to front; that order is the drawing
// order, the hit-test order and the order of the saved file, and plain children always
// come before windowed ones. A control moves only within its own list. Moving it also puts
// its siblings' proxies' child list and their nodes in the structure tree in that same
// order; the editor manager restacks their frames.

#include <vector>

namespace nuvek {

class TEditorControl;

// The control's index in its parent's list of its sort (plain or windowed), and that
// list's length; -1 and 0 without a runtime parent.
int ChildOrderIndex(const TEditorControl& AControl);
int ChildOrderCount(const TEditorControl& AControl);

// Moves the control to AIndex (clamped to its list) and brings ASiblings (every proxy with
// the same parent, the control included) in line. False when it was there already or has
// no runtime parent.
bool MoveChildOrder(TEditorControl& AControl, int AIndex,
                    const std::vector<TEditorControl*>& ASiblings);

// The siblings of the control's own sort (plain or windowed) in their order, the control
// included; ASiblings as above.
std::vector<TEditorControl*> OrderedSiblings(const TEditorControl& AControl,
                                             const std::vector<TEditorControl*>& ASiblings);

}  // namespace nuvek
