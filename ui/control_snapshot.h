#pragma once

// The published state of controls held as values, so that it can be put back exactly:
// the designer's undo history and clipboard rebuild controls from it. Unlike a stream,
// a snapshot keeps every value, empty strings included, so restoring it never falls back
// on a constructor's default (an empty caption stays empty instead of becoming the
// automatic name).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nuvek {

class TAControl;
class TClassInfo;
class TPersistent;
class TWControl;
struct TPropInfo;

// One writable published property of a class, style values flattened: Path holds the
// chain of properties from the instance to the value (Font, Color, Top).
struct TFlatProperty {
  std::vector<const TPropInfo*> Path;
  std::string Name;  // the dotted path, as a stream writes it

  bool IsString() const;
};

// Every writable property of AClass (style values expanded), in stream order; built once
// per class and kept for the program's life.
const std::vector<TFlatProperty>& FlatProperties(const TClassInfo& AClass);

struct TSnapshotValue {
  std::int64_t Ord = 0;  // integers, Booleans, enumerations and sets
  std::u16string Str;    // strings

  bool operator==(const TSnapshotValue&) const = default;
};

// One control's own state: its class, name and every flattened property value.
struct TControlSnapshot {
  const TClassInfo* Class = nullptr;
  std::u16string Name;
  std::vector<TSnapshotValue> Values;  // by index into FlatProperties(*Class)

  bool operator==(const TControlSnapshot&) const = default;
};

TSnapshotValue ReadValue(const TPersistent& AInstance, const TFlatProperty& AProperty);
void WriteValue(TPersistent& AInstance, const TFlatProperty& AProperty, const TSnapshotValue& AValue);

TControlSnapshot CaptureControl(const TAControl& AControl);
// Puts the name and every value back, setting only what differs. Setters that clamp
// against values set after them get a second pass, so the control ends equal to the
// snapshot whenever the library can hold that state. A refused name propagates.
void RestoreControl(TAControl& AControl, const TControlSnapshot& ASnapshot);

// A control with everything beneath it, children in child numbering order.
struct TTreeSnapshot {
  TControlSnapshot Self;
  std::vector<TTreeSnapshot> Children;

  int Count() const;  // this control and all beneath it
};

TTreeSnapshot CaptureTree(const TAControl& AControl);

// Puts the states of a subtree back, control by control (the tree's shape must be the
// snapshot's: same children in the same order).
void RestoreTree(TAControl& AControl, const TTreeSnapshot& ASnapshot);

// Options of RebuildTree for controls that arrive from elsewhere (a paste).
struct TRebuildOptions {
  // Says whether a snapshot's name may be used under the new parent; when it may not,
  // the control keeps the automatic name its constructor gave it.
  std::function<bool(const TWControl& AParent, const std::u16string& AName)> NameAllowed;
};

// Creates the snapshot's controls under AParent (owned by it) and puts the new control
// at child number AIndex (-1: wherever the library puts a new child). Any error
// destroys what was created and propagates, leaving AParent as it was.
TAControl* RebuildTree(const TTreeSnapshot& ASnapshot, TWControl& AParent, int AIndex,
                       const TRebuildOptions& AOptions = {});

// The child number of AControl among its parent's children, -1 without a parent.
int ChildIndex(const TAControl& AControl);

}  // namespace nuvek
