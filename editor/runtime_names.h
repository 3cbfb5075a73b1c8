#pragma once

// The runtime properties the design-time controls read and set outside their inspector
// rows (reading a runtime control, the creating operations), each named once with the
// kinds whose classes publish it and resolved at start-up (TRuntimeName).

#include "editor/runtime_props.h"

namespace nuvek::rt {

extern const TRuntimeName Caption;
extern const TRuntimeName Image;
extern const TRuntimeName ImageHover;
extern const TRuntimeName ImagePressed;
extern const TRuntimeName ImageDisabled;
extern const TRuntimeName ImagePosition;
extern const TRuntimeName Transparent;
extern const TRuntimeName WordWrap;
extern const TRuntimeName CanMove;
extern const TRuntimeName CanMoveHandle;
extern const TRuntimeName Border;
extern const TRuntimeName Margin;
extern const TRuntimeName Shadow;
extern const TRuntimeName Font;
extern const TRuntimeName FocusRect;
extern const TRuntimeName TextHorzAlign;
extern const TRuntimeName TextVertAlign;
extern const TRuntimeName Text;
extern const TRuntimeName MaxLength;
extern const TRuntimeName ReadOnly;
extern const TRuntimeName AutoSelect;
extern const TRuntimeName LineHeight;
extern const TRuntimeName ItemIndex;
extern const TRuntimeName Lines;
extern const TRuntimeName UpButton;
extern const TRuntimeName DownButton;
extern const TRuntimeName ScrollButton;
extern const TRuntimeName Box;
extern const TRuntimeName Checked;
extern const TRuntimeName Display;
extern const TRuntimeName Max;
extern const TRuntimeName Min;
extern const TRuntimeName Position;

}  // namespace nuvek::rt
