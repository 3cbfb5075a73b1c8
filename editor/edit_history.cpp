#include "editor/edit_history.h"

#include "editor/manager.h"
#include "ui/control.h"
#include "ui/wcontrol.h"

#include <QCoreApplication>
#include <QTreeWidget>
#include <QUndoStack>

#include <algorithm>
#include <exception>
#include <utility>

namespace nuvek {

// One undo step: the changes of one edit or of a group, in the order they were made.
class TEditStep : public QUndoCommand {
 public:
  TEditStep(TEditHistory& AHistory, const QString& AText, int AMergeKey)
      : QUndoCommand(AText), FHistory(AHistory), FMergeKey(AMergeKey) {}

  std::vector<TEditHistory::TChange> Changes;
  TRevision Before = 0;
  TRevision After = 0;

  void undo() override { Play(false); }
  void redo() override {
    // Pushing a step runs redo once; the edit has been applied already.
    if (std::exchange(FFresh, false)) return;
    Play(true);
  }
  int id() const override { return FMergeKey == TEditHistory::kNoMerge ? -1 : FMergeKey; }
  bool mergeWith(const QUndoCommand* AOther) override {
    const auto* other = static_cast<const TEditStep*>(AOther);
    if (After == FHistory.FManager.SavedRevision() || !StatesOnly() || !other->StatesOnly() ||
        Ids() != other->Ids())
      return false;
    for (const TEditHistory::TChange& change : other->Changes)
      for (const TEditHistory::TStateChange& state : change.States)
        for (TEditHistory::TChange& mine : Changes)
          for (TEditHistory::TStateChange& target : mine.States)
            if (target.ID == state.ID) target.Extend(state);
    After = other->After;
    return true;
  }

 private:
  bool StatesOnly() const {
    return std::all_of(Changes.begin(), Changes.end(), [](const TEditHistory::TChange& c) { return !c.Subtree; });
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const TEditHistory::TChange& change : Changes)
      for (const TEditHistory::TStateChange& state : change.States) ids.push_back(state.ID);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
  }
  void Play(bool AForward) {
    // Qt's undo stack calls this: an error must not cross its frames. The history
    // rethrows it once the stack has returned.
    try {
      TDocumentEdit edit =
          TDocumentEdit::Restore([this, AForward] { FHistory.Play(Changes, AForward); }, AForward ? After : Before);
      FHistory.FPlaying = true;
      FHistory.FManager.Apply(edit);
      FHistory.FPlaying = false;
    } catch (...) {
      FHistory.FPlaying = false;
      if (!FHistory.FError) FHistory.FError = std::current_exception();
    }
  }

  TEditHistory& FHistory;
  int FMergeKey;
  bool FFresh = true;
};

// --- State changes ------------------------------------------------------------------------

TEditHistory::TStateChange TEditHistory::TStateChange::Between(int AID, const TControlSnapshot& ABefore,
                                                               const TControlSnapshot& AAfter) {
  TStateChange change;
  change.ID = AID;
  change.NameBefore = ABefore.Name;
  change.NameAfter = AAfter.Name;
  const std::size_t count = std::min(ABefore.Values.size(), AAfter.Values.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (ABefore.Values[i] == AAfter.Values[i]) continue;
    change.Index.push_back(static_cast<std::uint32_t>(i));
    change.Before.push_back(ABefore.Values[i]);
    change.After.push_back(AAfter.Values[i]);
  }
  return change;
}

void TEditHistory::TStateChange::Extend(const TStateChange& AOther) {
  NameAfter = AOther.NameAfter;
  LockedAfter = AOther.LockedAfter;
  for (std::size_t k = 0; k < AOther.Index.size(); ++k) {
    const auto at = std::find(Index.begin(), Index.end(), AOther.Index[k]);
    if (at != Index.end()) {
      After[static_cast<std::size_t>(at - Index.begin())] = AOther.After[k];
    } else {
      // Unchanged by this step, so its value before the other step is this step's before.
      Index.push_back(AOther.Index[k]);
      Before.push_back(AOther.Before[k]);
      After.push_back(AOther.After[k]);
    }
  }
}

TControlSnapshot TEditHistory::TStateChange::Apply(TControlSnapshot ACurrent, bool AForward) const {
  ACurrent.Name = AForward ? NameAfter : NameBefore;
  const std::vector<TSnapshotValue>& values = AForward ? After : Before;
  for (std::size_t k = 0; k < Index.size(); ++k)
    if (Index[k] < ACurrent.Values.size()) ACurrent.Values[Index[k]] = values[k];
  return ACurrent;
}

// --- Life ---------------------------------------------------------------------------------

TEditHistory::TEditHistory(TEditorManager& AManager)
    : FManager(AManager), FStack(std::make_unique<QUndoStack>()) {
  FManager.AddBeforeEditHook([this](const TDocumentEdit& AEdit) { Before(AEdit); });
  FManager.AddEditHook([this](const TDocumentEdit& AEdit) { After(AEdit); });
}

TEditHistory::~TEditHistory() = default;

void TEditHistory::Clear() {
  FStack->clear();
  FPending.clear();
  FRemoving.reset();
  FDragged.clear();
  FGroup.reset();
  FGroupDepth = 0;
}

void TEditHistory::Undo() { Run([this] { FStack->undo(); }); }
void TEditHistory::Redo() { Run([this] { FStack->redo(); }); }

void TEditHistory::Run(const std::function<void()>& AStep) {
  FError = nullptr;
  AStep();
  if (std::exception_ptr error = std::exchange(FError, nullptr)) std::rethrow_exception(error);
}

// --- Groups ---------------------------------------------------------------------------------

void TEditHistory::BeginGroup(const QString& AText, int AMergeKey) {
  if (FGroupDepth++ > 0) return;
  FGroup = std::make_unique<TEditStep>(*this, AText, AMergeKey);
}

void TEditHistory::EndGroup() {
  if (FGroupDepth == 0 || --FGroupDepth > 0) return;
  std::unique_ptr<TEditStep> step = std::move(FGroup);
  if (step && !step->Changes.empty()) FStack->push(step.release());
}

void TEditHistory::DragBegins(const std::vector<int>& AIDs) {
  FDragged.clear();
  for (int id : AIDs)
    for (int touched : Touched(id)) FDragged[touched] = RecordOf(touched);
}

// --- Recording ------------------------------------------------------------------------------

TEditHistory::TRecorded TEditHistory::RecordOf(int AID) const {
  TRecorded recorded;
  const TEditorControl* control = FManager.Control(AID);
  if (!control || !control->NuvekControl()) return recorded;
  recorded.State = CaptureControl(*control->NuvekControl());
  recorded.Locked = control->Locked();
  return recorded;
}

std::vector<int> TEditHistory::Touched(int AID) const {
  const TEditorControl* control = FManager.Control(AID);
  if (!control) return {};
  // Checking a radio button unchecks the radio buttons beside it.
  if (control->ControlType() != ectRadioButton || !control->Parent()) return {AID};
  return Siblings(AID, ectRadioButton);
}

std::vector<int> TEditHistory::Siblings(int AID, std::optional<TEditorControlType> AKind) const {
  const TEditorControl* control = FManager.Control(AID);
  if (!control) return {};
  if (!control->Parent()) {
    // Forms: every form of the root.
    std::vector<int> forms;
    for (int id = 1000001; id <= FManager.LastControlID(); ++id)
      if (const TEditorControl* c = FManager.Control(id); c && !c->Parent()) forms.push_back(id);
    return forms;
  }
  std::vector<int> ids;
  for (const TEditorControl* sibling : control->Parent()->Childs())
    if (!AKind || sibling->ControlType() == *AKind) ids.push_back(sibling->ID());
  return ids;
}

namespace {

// IDs in the order the manager hands them out when it builds the subtree again.
void CollectIDs(const TEditorControl& AControl, std::vector<int>& AIDs) {
  AIDs.push_back(AControl.ID());
  const auto* container = dynamic_cast<const TWControl*>(AControl.NuvekControl());
  if (!container) return;
  for (int i = 0; i < container->ControlCount(); ++i)
    for (const TEditorControl* child : AControl.Childs())
      if (child->NuvekControl() == container->GetControl(i)) CollectIDs(*child, AIDs);
}

}  // namespace

TEditHistory::TSubtreeChange TEditHistory::SubtreeOf(int AID) const {
  TSubtreeChange change;
  const TEditorControl* control = FManager.Control(AID);
  if (!control || !control->NuvekControl()) return change;
  change.ParentID = control->Parent() ? control->Parent()->ID() : 0;
  change.ChildIndex = ChildIndex(*control->NuvekControl());
  if (QTreeWidgetItem* node = control->BindNode()) {
    if (node->parent())
      change.NodeIndex = node->parent()->indexOfChild(node);
    else if (node->treeWidget())
      change.NodeIndex = node->treeWidget()->indexOfTopLevelItem(node);
  }
  CollectIDs(*control, change.IDs);
  change.Tree = CaptureTree(*control->NuvekControl());
  return change;
}

QString TEditHistory::NameOf(int AID) const {
  const TEditorControl* control = FManager.Control(AID);
  return control ? control->Name() : QString();
}

QString TEditHistory::TextOf(const TDocumentEdit& AEdit) const {
  switch (AEdit.Kind) {
    case TEditKind::Property:
      if (AEdit.PropName == "Name") return QCoreApplication::translate("nuvek::TEditHistory", "Rename %1").arg(FPendingName);
      return QCoreApplication::translate("nuvek::TEditHistory", "Change %1 of %2").arg(AEdit.PropName, FPendingName);
    case TEditKind::Geometry: {
      const bool sized = AEdit.From && (AEdit.From->Width != AEdit.To.Width || AEdit.From->Height != AEdit.To.Height);
      return QString::fromLatin1(sized ? "Resize %1" : "Move %1").arg(FPendingName);
    }
    case TEditKind::AddForm:
    case TEditKind::AddControl: return QCoreApplication::translate("nuvek::TEditHistory", "Add %1").arg(NameOf(AEdit.NewControlID));
    case TEditKind::Delete: return QCoreApplication::translate("nuvek::TEditHistory", "Delete %1").arg(FPendingName);
    case TEditKind::Lock: return QString::fromLatin1(AEdit.Flag ? "Lock %1" : "Unlock %1").arg(FPendingName);
    case TEditKind::Visible: return QString::fromLatin1(AEdit.Flag ? "Show %1" : "Hide %1").arg(FPendingName);
    case TEditKind::Order: return QCoreApplication::translate("nuvek::TEditHistory", "Reorder %1").arg(FPendingName);
    case TEditKind::Insert:
      if (AEdit.NewControlIDs.size() == 1) return QCoreApplication::translate("nuvek::TEditHistory", "Paste %1").arg(NameOf(AEdit.NewControlIDs[0]));
      return QCoreApplication::translate("nuvek::TEditHistory", "Paste %1 controls").arg(AEdit.NewControlIDs.size());
    case TEditKind::Restore: break;
  }
  return QString();
}

void TEditHistory::Before(const TDocumentEdit& AEdit) {
  if (FPlaying) return;
  FPending.clear();
  FRemoving.reset();
  FPendingName = NameOf(AEdit.ControlID);
  switch (AEdit.Kind) {
    case TEditKind::Property:
    case TEditKind::Geometry:
    case TEditKind::Lock:
    case TEditKind::Visible:
      for (int id : Touched(AEdit.ControlID)) {
        const auto dragged = FDragged.find(id);
        FPending[id] = AEdit.Kind == TEditKind::Geometry && dragged != FDragged.end() ? dragged->second : RecordOf(id);
      }
      break;
    case TEditKind::Order:
      // Moving among the siblings renumbers their tab order too.
      for (int id : Siblings(AEdit.ControlID, std::nullopt)) FPending[id] = RecordOf(id);
      break;
    case TEditKind::Delete:
      if (FManager.Control(AEdit.ControlID)) FRemoving = std::make_unique<TSubtreeChange>(SubtreeOf(AEdit.ControlID));
      break;
    case TEditKind::AddForm:
    case TEditKind::AddControl:
    case TEditKind::Insert:
    case TEditKind::Restore: break;
  }
}

void TEditHistory::After(const TDocumentEdit& AEdit) {
  if (FPlaying || AEdit.Kind == TEditKind::Restore) return;
  if (AEdit.Kind == TEditKind::Geometry) FDragged.erase(AEdit.ControlID);
  const QString text = TextOf(AEdit);
  switch (AEdit.Kind) {
    case TEditKind::Property:
    case TEditKind::Geometry:
    case TEditKind::Lock:
    case TEditKind::Visible:
    case TEditKind::Order: {
      TChange change;
      if (AEdit.Kind == TEditKind::Order) change.Order = TOrderChange{AEdit.ControlID, AEdit.OldIndex, AEdit.Index};
      for (const auto& [id, before] : FPending) {
        const TRecorded after = RecordOf(id);
        if (after.State == before.State && after.Locked == before.Locked) continue;
        if (after.State.Class != before.State.Class) continue;  // never: a control keeps its class
        TStateChange state = TStateChange::Between(id, before.State, after.State);
        state.LockedBefore = before.Locked;
        state.LockedAfter = after.Locked;
        change.States.push_back(std::move(state));
      }
      FPending.clear();
      if (!change.States.empty() || change.Order) Record(std::move(change), text, AEdit);
      break;
    }
    case TEditKind::AddForm:
    case TEditKind::AddControl: {
      TChange change;
      change.Subtree = std::make_unique<TSubtreeChange>(SubtreeOf(AEdit.NewControlID));
      change.Subtree->Inserted = true;
      Record(std::move(change), text, AEdit);
      break;
    }
    case TEditKind::Insert: {
      BeginGroup(text);
      for (int id : AEdit.NewControlIDs) {
        TChange change;
        change.Subtree = std::make_unique<TSubtreeChange>(SubtreeOf(id));
        change.Subtree->Inserted = true;
        Record(std::move(change), text, AEdit);
      }
      EndGroup();
      break;
    }
    case TEditKind::Delete:
      if (FRemoving) {
        TChange change;
        change.Subtree = std::move(FRemoving);
        Record(std::move(change), text, AEdit);
      }
      break;
    case TEditKind::Restore: break;
  }
}

void TEditHistory::Record(TChange AChange, const QString& AText, const TDocumentEdit& AEdit) {
  if (FGroupDepth > 0) {
    if (FGroup->Changes.empty()) FGroup->Before = AEdit.RevisionBefore;
    FGroup->After = AEdit.RevisionAfter;
    FGroup->Changes.push_back(std::move(AChange));
    return;
  }
  auto step = std::make_unique<TEditStep>(*this, AText, kNoMerge);
  step->Before = AEdit.RevisionBefore;
  step->After = AEdit.RevisionAfter;
  step->Changes.push_back(std::move(AChange));
  FStack->push(step.release());
}

// --- Playing back ---------------------------------------------------------------------------

void TEditHistory::Play(const std::vector<TChange>& AChanges, bool AForward) {
  std::vector<int> restoredIDs;
  auto play = [&](const TChange& AChange) {
    if (AChange.Subtree) {
      const TSubtreeChange& s = *AChange.Subtree;
      if (s.Inserted == AForward) {
        std::vector<int> ids = s.IDs;
        restoredIDs.push_back(
            FManager.InsertSubtree(s.Tree, s.ParentID, s.ChildIndex, s.NodeIndex, ids));
      } else if (!s.IDs.empty()) {
        FManager.RemoveSubtree(s.IDs.front());
      }
      return;
    }
    if (AChange.Order) FManager.MoveToOrder(AChange.Order->ID, AForward ? AChange.Order->To : AChange.Order->From);
    std::vector<TControlSnapshot> targets;
    for (const TStateChange& state : AChange.States) {
      const TEditorControl* control = FManager.Control(state.ID);
      targets.push_back(control && control->NuvekControl()
                            ? state.Apply(CaptureControl(*control->NuvekControl()), AForward)
                            : TControlSnapshot());
    }
    for (std::size_t i = 0; i < AChange.States.size(); ++i)
      FManager.RestoreState(AChange.States[i].ID, targets[i],
                            AForward ? AChange.States[i].LockedAfter : AChange.States[i].LockedBefore);
    // A proxy reading its control may have changed a sibling (radio buttons): every
    // recorded state goes back once more.
    for (std::size_t i = 0; i < AChange.States.size(); ++i)
      if (const TEditorControl* control = FManager.Control(AChange.States[i].ID);
          control && control->NuvekControl() && targets[i].Class)
        RestoreControl(*control->NuvekControl(), targets[i]);
  };
  if (AForward)
    for (const TChange& change : AChanges) play(change);
  else
    for (auto it = AChanges.rbegin(); it != AChanges.rend(); ++it) play(*it);
  if (!restoredIDs.empty()) FManager.SetSelection(restoredIDs, restoredIDs.back());
}

}  // namespace nuvek
