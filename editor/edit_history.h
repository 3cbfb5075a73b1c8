#pragma once

// The document's undo history, on Qt's undo framework. It listens at the editor manager's
// door: before an edit it records the state of every control the edit can touch (the
// control, and the radio buttons beside a radio button), after it the new state, and
// pushes one step that can put either back. A step keeps whole states, not inverse
// edits, so undoing any sequence gives back the byte-identical document and redoing it
// the byte-identical result, whatever rules the setters follow.
//
// Undo and redo go through the door as Restore edits that return the document to the
// step's revisions, so the unsaved mark follows (undoing back to the saved state is
// clean). Adding, deleting and pasting record whole subtrees with their control IDs, so
// later steps that name those IDs still find their controls.
//
// To make several edits one step (a bulk edit of the selection, a paste, an align), hold
// a TEditGroup around them. Consecutive steps of the same merge key over the same
// controls merge into one (a burst of arrow-key nudges), never across a save.
//
// Use:
//   TEditGroup group(manager.History(), "Align Left");
//   for (int id : ids) manager.Apply(...);   // one undo step "Align Left"

#include "editor/document_edit.h"
#include "ui/control_snapshot.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <memory>
#include <vector>

class QUndoStack;

namespace nuvek {

class TEditorManager;
class TEditStep;

class TEditHistory {
 public:
  // Merge keys of steps that join the step before them.
  static constexpr int kNoMerge = 0;
  static constexpr int kNudge = 1;

  explicit TEditHistory(TEditorManager& AManager);
  ~TEditHistory();
  TEditHistory(const TEditHistory&) = delete;
  TEditHistory& operator=(const TEditHistory&) = delete;

  // Undo(), Redo(), CanUndo(), UndoText() ... and its signals for actions; owned.
  QUndoStack& Stack() { return *FStack; }
  // Forgets every step (a new or an opened document).
  void Clear();
  // One step back or forward. An error of the step (a picture the toolkit cannot load)
  // propagates after the stack has moved.
  void Undo();
  void Redo();

  // Every edit until the matching EndGroup is one step named AText. Groups nest; the
  // outermost one names the step. A group without edits pushes nothing.
  void BeginGroup(const QString& AText, int AMergeKey = kNoMerge);
  void EndGroup();

  // A frame drag is about to move or resize these controls: their state now, not at the
  // end of the drag, is what undo puts back.
  void DragBegins(const std::vector<int>& AIDs);

 private:
  friend class TEditStep;

  // Only what differs is kept: a step costs bytes per changed value, not per property.
  struct TStateChange {
    int ID = 0;
    std::u16string NameBefore, NameAfter;
    std::vector<std::uint32_t> Index;  // into FlatProperties of the control's class
    std::vector<TSnapshotValue> Before, After;
    bool LockedBefore = false, LockedAfter = false;

    static TStateChange Between(int AID, const TControlSnapshot& ABefore, const TControlSnapshot& AAfter);
    bool Empty() const { return Index.empty() && NameBefore == NameAfter && LockedBefore == LockedAfter; }
    // Takes AOther's later values (a merged burst).
    void Extend(const TStateChange& AOther);
    // ACurrent with this change's values put in, after it (AForward) or before it.
    TControlSnapshot Apply(TControlSnapshot ACurrent, bool AForward) const;
  };
  struct TSubtreeChange {
    bool Inserted = false;  // false: removed
    int ParentID = 0;       // 0: a form of the root
    int ChildIndex = -1;
    int NodeIndex = -1;
    std::vector<int> IDs;  // depth first, as the manager hands them out
    TTreeSnapshot Tree;
  };
  struct TOrderChange {
    int ID = 0;
    int From = 0, To = 0;  // places among the siblings of the same sort
  };
  struct TChange {
    std::vector<TStateChange> States;  // states (after a move among siblings) ...
    std::optional<TOrderChange> Order;
    std::unique_ptr<TSubtreeChange> Subtree;  // ... or one subtree
  };
  struct TRecorded {
    TControlSnapshot State;
    bool Locked = false;
  };

  void Before(const TDocumentEdit& AEdit);
  void After(const TDocumentEdit& AEdit);
  void Record(TChange AChange, const QString& AText, const TDocumentEdit& AEdit);
  TRecorded RecordOf(int AID) const;
  TSubtreeChange SubtreeOf(int AID) const;
  // The controls an edit of AID can change: AID and, for a radio button, its siblings.
  std::vector<int> Touched(int AID) const;
  // AID's siblings (itself included), of one kind or all.
  std::vector<int> Siblings(int AID, std::optional<TEditorControlType> AKind) const;
  QString NameOf(int AID) const;
  QString TextOf(const TDocumentEdit& AEdit) const;

  // Puts a step's changes back (undo) or forward (redo).
  void Play(const std::vector<TChange>& AChanges, bool AForward);
  void Run(const std::function<void()>& AStep);

  TEditorManager& FManager;
  std::unique_ptr<QUndoStack> FStack;
  bool FPlaying = false;
  std::exception_ptr FError;  // raised by a step while the stack ran it

  // The edit being applied: states recorded before it, a subtree it removes.
  std::map<int, TRecorded> FPending;
  std::unique_ptr<TSubtreeChange> FRemoving;
  QString FPendingName;
  std::map<int, TRecorded> FDragged;

  int FGroupDepth = 0;
  std::unique_ptr<TEditStep> FGroup;
  QString FGroupText;
  int FGroupKey = kNoMerge;
};

// Holds a group open for its lifetime.
class TEditGroup {
 public:
  TEditGroup(TEditHistory& AHistory, const QString& AText, int AMergeKey = TEditHistory::kNoMerge)
      : FHistory(AHistory) {
    FHistory.BeginGroup(AText, AMergeKey);
  }
  ~TEditGroup() { FHistory.EndGroup(); }
  TEditGroup(const TEditGroup&) = delete;
  TEditGroup& operator=(const TEditGroup&) = delete;

 private:
  TEditHistory& FHistory;
};

}  // namespace nuvek
