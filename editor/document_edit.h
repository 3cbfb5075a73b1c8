#pragma once

// One change to the designer's document, as a value. Every change — an inspector row or
// the property editor, add, delete, lock, hide, rename, pictures, a frame drag — is
// described by a TDocumentEdit and applied through TEditorManager::Apply, the one door
// into the document. The door applies it, fills in what the change replaced (so the
// inverse can be built), moves the document's revision and tells its edit hooks.
//
// The undo history (editor/edit_history.h) listens at the door: before an edit it records
// the state of what the edit can touch, after it the new state. Undo and redo go through
// the door again as Restore edits whose Work puts a recorded state back, with
// RestoreRevision := RevisionBefore or RevisionAfter. Unsaved changes are "revision
// differs from the saved revision", so undoing back to the saved state is clean again,
// and a new edit after an undo gets a revision never seen before.

#include "editor/types.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QTreeWidget;

namespace nuvek {

using TRevision = std::uint64_t;

enum class TEditKind : std::uint8_t {
  Property,    // ControlID's property PropName := Value (converted by its declared type)
  Geometry,    // ControlID's Left, Top, Width, Height := To (one per frame drag)
  AddForm,     // a new form, its node at the top of Tree (the structure tree when null)
  AddControl,  // a new control of ControlType under the control ControlID
  Delete,      // ControlID with everything beneath it
  Lock,        // Locked := Flag
  Visible,     // Visible := Flag
  Order,       // ControlID moves to place Index among its siblings of the same sort
               // (plain or windowed children; see editor/child_order.h)
  Insert,      // Snapshots rebuilt under ControlID (0: forms of the root), fresh names and IDs
  Restore,     // an undo or redo step: Work puts back a recorded state (edit_history.h)
};

struct TBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TBounds&) const = default;
};

struct TTreeSnapshot;

struct TDocumentEdit {
  // --- What to change (set by the caller) -------------------------------------------
  TEditKind Kind = TEditKind::Property;
  int ControlID = 0;  // the control changed; the parent for AddControl; unused by AddForm
  QString PropName;   // Property
  QString Value;      // Property: the new value in the row's text form
  TEditorControlType ControlType = ectButton;  // AddControl
  // AddControl: into the windowed control ControlID stands for (or the nearest one above
  // it) rather than into its form.
  bool Inside = false;
  TBounds To;         // Geometry
  bool Flag = false;  // Lock, Visible
  int Index = 0;      // Order
  QTreeWidget* Tree = nullptr;  // AddForm; not owned
  // Insert: the controls to rebuild (not owned; they outlive the call) and the offset
  // added to each one's position.
  const std::vector<TTreeSnapshot>* Snapshots = nullptr;
  int OffsetLeft = 0;
  int OffsetTop = 0;
  std::function<void()> Work;  // Restore
  // Undo and redo: the revision the document returns to instead of a new one.
  std::optional<TRevision> RestoreRevision;

  // --- What the change replaced (filled in by Apply) -------------------------------
  // Property: the row's value before. A "FontStyle" value toggles the named styles, so
  // its inverse is the same edit again rather than one with OldValue.
  QString OldValue;
  // Geometry: the bounds before. A drag moves its control live and gives where it
  // started; otherwise Apply fills in the bounds it found.
  std::optional<TBounds> From;
  bool OldFlag = false;  // Lock, Visible
  int OldIndex = 0;      // Order: the place before; the inverse moves it back there
  int NewControlID = 0;  // AddForm, AddControl: the ID handed out
  std::vector<int> NewControlIDs;  // Insert: the IDs of the rebuilt controls, in order
  TRevision RevisionBefore = 0;
  TRevision RevisionAfter = 0;

  static TDocumentEdit Property(int AControlID, const QString& AName, const QString& AValue) {
    TDocumentEdit e;
    e.ControlID = AControlID;
    e.PropName = AName;
    e.Value = AValue;
    return e;
  }
  static TDocumentEdit Geometry(int AControlID, const TBounds& ATo,
                                std::optional<TBounds> AFrom = std::nullopt) {
    TDocumentEdit e;
    e.Kind = TEditKind::Geometry;
    e.ControlID = AControlID;
    e.To = ATo;
    e.From = AFrom;
    return e;
  }
  static TDocumentEdit AddForm(QTreeWidget* ATree = nullptr) {
    TDocumentEdit e;
    e.Kind = TEditKind::AddForm;
    e.Tree = ATree;
    return e;
  }
  static TDocumentEdit AddControl(int AParentID, TEditorControlType AType, bool AInside = false) {
    TDocumentEdit e;
    e.Kind = TEditKind::AddControl;
    e.ControlID = AParentID;
    e.ControlType = AType;
    e.Inside = AInside;
    return e;
  }
  static TDocumentEdit Delete(int AControlID) {
    TDocumentEdit e;
    e.Kind = TEditKind::Delete;
    e.ControlID = AControlID;
    return e;
  }
  static TDocumentEdit Lock(int AControlID, bool ALocked) {
    TDocumentEdit e;
    e.Kind = TEditKind::Lock;
    e.ControlID = AControlID;
    e.Flag = ALocked;
    return e;
  }
  static TDocumentEdit Insert(int AParentID, const std::vector<TTreeSnapshot>& ASnapshots) {
    TDocumentEdit e;
    e.Kind = TEditKind::Insert;
    e.ControlID = AParentID;
    e.Snapshots = &ASnapshots;
    return e;
  }
  static TDocumentEdit Restore(std::function<void()> AWork, TRevision ARevision) {
    TDocumentEdit e;
    e.Kind = TEditKind::Restore;
    e.Work = std::move(AWork);
    e.RestoreRevision = ARevision;
    return e;
  }
  static TDocumentEdit Visible(int AControlID, bool AVisible) {
    TDocumentEdit e;
    e.Kind = TEditKind::Visible;
    e.ControlID = AControlID;
    e.Flag = AVisible;
    return e;
  }
  static TDocumentEdit Order(int AControlID, int AIndex) {
    TDocumentEdit e;
    e.Kind = TEditKind::Order;
    e.ControlID = AControlID;
    e.Index = AIndex;
    return e;
  }
};

}  // namespace nuvek
