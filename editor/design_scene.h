#pragma once

// The scene the design surface lives in, set up the same way for the designer's window
// and for anything that measures or tests it.

class QGraphicsScene;

namespace nuvek {

// Turns the scene's position index off. Every frame hangs below the one surface item, and
// the index only narrows a draw or a hit test down to top-level items, so it saves nothing
// here; yet on the first draw it files every item, hidden forms included, under each cell
// of the index it covers, with about as many cells as there are items. A document whose
// forms and controls stack on the same place then takes memory growing with the square of
// its size (gigabytes at 20,000 controls). Without the index, drawing and hit tests walk
// the item tree, which skips hidden forms whole.
void PrepareDesignScene(QGraphicsScene& AScene);

}  // namespace nuvek
