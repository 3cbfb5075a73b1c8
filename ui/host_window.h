#pragma once

#include "ui/component.h"
#include "ui/input_types.h"

namespace nuvek {

// The six input handlers of a host window that a control manager replaces with its own
// while it is attached, and writes back when it detaches.
struct THostInputHandlers {
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
};

// A host toolkit window the manager can attach to (the preview window implements it).
class THostWindow : public TObject {
 public:
  virtual THostInputHandlers GetInputHandlers() const = 0;
  virtual void SetInputHandlers(const THostInputHandlers& Handlers) = 0;
};

}  // namespace nuvek
