#pragma once

// One table of the designer's control kinds. Each entry says everything the designer
// knows about a kind: its runtime class (by its class record), its design-time class,
// how a new one is created, the pictures a new one starts with, and its add action
// with its icon. The manager, the main window and the proxies read this table instead
// of naming kinds themselves.

#include "editor/types.h"

#include <memory>
#include <span>

class QGraphicsItem;

namespace nuvek {

class TAControl;
class TClassInfo;
class TComponent;
class TEditorControl;
class TImageMap;

// A picture a new control starts with: Row := Chunk of "editor.png" (empty: no picture).
struct TDefaultPicture {
  const char* Row;
  const char* Chunk;
};

struct TControlKind {
  TEditorControlType Kind;
  // The runtime class; null for ectUnknown, which stands for every class without a kind.
  const TClassInfo& (*RuntimeClass)();
  // A new design-time control of the kind.
  std::unique_ptr<TEditorControl> (*MakeProxy)(QGraphicsItem* AOwner, TImageMap* AImageMap);
  // The kind's creating operation: a new runtime control owned by AOwner, bound to the
  // proxy (made by MakeProxy) and read into it. Null for a kind that is never created.
  TAControl* (*CreateRuntime)(TEditorControl& AProxy, TComponent* AOwner);
  // AddControl adds it (the form is added by AddForm).
  bool Addable;
  std::span<const TDefaultPicture> DefaultPictures;
  const char* AddAction;  // the main window's add action, null for none
  const char* AddText;
  int Icon;               // the add action's icon (EditorIcon), -1 for none
};

// Every kind, in the order runtime classes are tested when a file is opened (subclasses
// accepted): the first entry whose class the runtime control is, or descends from, wins.
std::span<const TControlKind> ControlKinds();
// The entry of AKind; ectUnknown's for a kind without one.
const TControlKind& ControlKind(TEditorControlType AKind);
// The entry for a control inside a form: the first whose runtime class it is or descends
// from, ectUnknown's when none is (a form inside a form included).
const TControlKind& ControlKindOf(const TAControl* AControl);

}  // namespace nuvek
