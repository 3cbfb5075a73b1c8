// The editor manager's subtree operations: rebuilding controls from snapshots (undo of a
// delete, redo of an add, paste) and removing them, and putting a recorded state back on
// one control. They run inside the door (Apply), never on their own.

#include "editor/manager.h"

#include "ui/errors.h"
#include "ui/form.h"
#include "ui/wcontrol.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <algorithm>
#include <tuple>

namespace nuvek {

namespace {

// Levels of a snapshot: 1 for a control without children. Snapshots come from trees the
// reader bounds (or the document), so the recursion is as shallow.
int SubtreeHeight(const TTreeSnapshot& ASnapshot) {
  int below = 0;
  for (const TTreeSnapshot& child : ASnapshot.Children) below = std::max(below, SubtreeHeight(child));
  return below + 1;
}

}  // namespace

namespace {

// Moves a snapshot's control by (ADX, ADY).
void OffsetSnapshot(TTreeSnapshot& ASnapshot, int ADX, int ADY) {
  if (!ASnapshot.Self.Class || (ADX == 0 && ADY == 0)) return;
  const std::vector<TFlatProperty>& props = FlatProperties(*ASnapshot.Self.Class);
  for (std::size_t i = 0; i < props.size() && i < ASnapshot.Self.Values.size(); ++i) {
    if (props[i].Path.size() != 1) continue;
    if (props[i].Name == "Left") ASnapshot.Self.Values[i].Ord += ADX;
    if (props[i].Name == "Top") ASnapshot.Self.Values[i].Ord += ADY;
  }
}

}  // namespace

int TEditorManager::InsertSubtree(const TTreeSnapshot& ASnapshot, int AParentID, int AChildIndex, int ANodeIndex,
                                  std::vector<int>& AIDs, const TRebuildOptions& AOptions) {
  TEditorControl* parent = AParentID ? Control(AParentID) : nullptr;
  if (AParentID && (!parent || !dynamic_cast<TWControl*>(parent->NuvekControl())))
    throw EEditorError(QCoreApplication::translate("nuvek::TEditorManager", "The control to hold the new ones is gone").toStdString());
  TWControl& runtimeParent = parent ? *static_cast<TWControl*>(parent->NuvekControl()) : *GetRoot();
  TAControl* runtime = RebuildTree(ASnapshot, runtimeParent, AChildIndex, AOptions);
  const TTreeSnapshot rebuilt = CaptureTree(*runtime);  // fresh names and all
  // A checked radio button's proxy unchecks the radio buttons beside it while it reads
  // its control: they are put back afterwards.
  std::vector<std::tuple<int, TControlSnapshot, bool>> siblings;
  if (parent && ASnapshot.Self.Class && ASnapshot.Self.Class->InheritsFrom("TARadioButton"))
    for (const TEditorControl* sibling : parent->Childs())
      if (sibling->NuvekControl())
        siblings.emplace_back(sibling->ID(), CaptureControl(*sibling->NuvekControl()), sibling->Locked());

  const bool wasBatch = FBatch;
  FBatch = true;  // one inspector fill at the end, not one per control
  std::vector<int> handed;
  FReuseIDs = AIDs;
  FReuseNext = 0;
  FHanded = &handed;
  struct TEnd {
    TEditorManager* Self;
    bool Batch;
    ~TEnd() {
      Self->FBatch = Batch;
      Self->FReuseIDs.clear();
      Self->FReuseNext = 0;
      Self->FHanded = nullptr;
    }
  } end{this, wasBatch};

  TEditorControl* built = nullptr;
  try {
    built = BuildProxy(parent ? parent->BindNode() : nullptr, ANodeIndex, parent, runtime);
    // The proxies read their controls with setters that may write values of their own
    // (and a radio button unchecks its siblings): the rebuilt states go back once more.
    RestoreTree(*runtime, rebuilt);
    for (const auto& [id, state, locked] : siblings) RestoreState(id, state, locked);
  } catch (...) {
    // Nothing half-built stays behind.
    if (!handed.empty() && Control(handed.front())) {
      RemoveSubtree(handed.front());
    } else {
      if (!handed.empty()) delete FindNode(parent ? parent->BindNode() : nullptr, handed.front());
      delete runtime;
    }
    throw;
  }
  AIDs = handed;
  return built->ID();
}

QTreeWidgetItem* TEditorManager::FindNode(QTreeWidgetItem* AParentNode, int AControlID) const {
  const int count = AParentNode ? AParentNode->childCount() : FStructure ? FStructure->topLevelItemCount() : 0;
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* node = AParentNode ? AParentNode->child(i) : FStructure->topLevelItem(i);
    if (ItemTag(node) == AControlID) return node;
  }
  return nullptr;
}

void TEditorManager::RemoveSubtree(int AControlID) {
  TEditorControl* control = Control(AControlID);
  if (!control) return;
  TAControl* runtime = control->NuvekControl();

  std::vector<int> ids;
  std::vector<TEditorControl*> pending{control};
  while (!pending.empty()) {
    TEditorControl* next = pending.back();
    pending.pop_back();
    ids.push_back(next->ID());
    for (TEditorControl* child : next->Childs()) pending.push_back(child);
  }
  const bool selectedGoes = std::find(ids.begin(), ids.end(), FSelected ? FSelected->ID() : 0) != ids.end();
  std::erase_if(FSelection, [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
  if (selectedGoes) {
    FSelected = nullptr;
    if (!FSelection.empty()) {
      SetSelection(FSelection, FSelection.back());
    } else if (FInspector) {
      FInspector->clear();
    }
  }
  FDragStart.clear();
  if (FShownForm && std::find(ids.begin(), ids.end(), FShownForm->ID()) != ids.end()) FShownForm = nullptr;

  delete control->BindNode();  // with the nodes beneath it
  std::sort(ids.rbegin(), ids.rend());  // children first
  for (int id : ids) FEditorControlMap.erase(id);
  // The runtime control leaves its parent and the manager's references, and takes its
  // children with it.
  delete runtime;
}

void TEditorManager::RestoreState(int AControlID, const TControlSnapshot& ASnapshot, bool ALocked) {
  TEditorControl* control = Control(AControlID);
  if (!control || !control->NuvekControl()) return;
  TAControl& runtime = *control->NuvekControl();
  RestoreControl(runtime, ASnapshot);
  // The proxy reads the control again (rows, pictures, frame); its setters may write
  // back values of their own, so the recorded state is put back once more.
  control->AssignFrom(&runtime);
  RestoreControl(runtime, ASnapshot);
  control->SetLocked(ALocked);
  if (QTreeWidgetItem* node = control->BindNode()) node->setText(0, control->Name());
  if (std::find(FSelection.begin(), FSelection.end(), AControlID) != FSelection.end())
    SetSelection(FSelection, FSelected ? FSelected->ID() : AControlID);
}

void TEditorManager::PasteControls(const std::vector<TTreeSnapshot>& AControls, int ATargetID) {
  if (AControls.empty()) return;
  TEditorControl* target = Control(ATargetID);
  const TTreeSnapshot& first = AControls.front();
  // Pasting onto the control that was copied puts the copy beside it, not inside it.
  if (target && target->Parent() && target->NuvekControl() &&
      &target->NuvekControl()->ClassInfo() == first.Self.Class && target->NuvekControl()->GetName() == first.Self.Name)
    target = target->Parent();
  while (target && !dynamic_cast<TWControl*>(target->NuvekControl())) target = target->Parent();
  const bool isForm = first.Self.Class && first.Self.Class->InheritsFrom(TAForm::StaticClassInfo());
  const TWControl* container = isForm || !target ? GetRoot() : static_cast<TWControl*>(target->NuvekControl());
  auto valueOf = [&](const char* AName) -> int {
    const std::vector<TFlatProperty>& props = FlatProperties(*first.Self.Class);
    for (std::size_t i = 0; i < props.size() && i < first.Self.Values.size(); ++i)
      if (props[i].Path.size() == 1 && props[i].Name == AName) return static_cast<int>(first.Self.Values[i].Ord);
    return 0;
  };
  const int left = valueOf("Left");
  const int top = valueOf("Top");
  int offset = 0;
  auto taken = [&](int AOffset) {
    for (int i = 0; i < container->ControlCount(); ++i) {
      const TAControl* c = container->GetControl(i);
      if (c->GetLeft() == left + AOffset && c->GetTop() == top + AOffset) return true;
    }
    return false;
  };
  while (offset < 8 * 64 && taken(offset)) offset += 8;
  TDocumentEdit edit = TDocumentEdit::Insert(target ? target->ID() : 0, AControls);
  edit.OffsetLeft = offset;
  edit.OffsetTop = offset;
  Apply(edit);
}

void TEditorManager::MoveToOrder(int AControlID, int AIndex) {
  TDocumentEdit edit = TDocumentEdit::Order(AControlID, AIndex);
  ApplyOrder(edit);
}

bool TEditorManager::ApplyInsert(TDocumentEdit& AEdit) {
  if (!AEdit.Snapshots || AEdit.Snapshots->empty()) return false;
  TEditorControl* target = AEdit.ControlID ? Control(AEdit.ControlID) : nullptr;
  if (AEdit.ControlID && !target) return false;
  // Plain controls hold no children: the new ones go into the nearest windowed control.
  while (target && !dynamic_cast<TWControl*>(target->NuvekControl())) target = target->Parent();

  TRebuildOptions fresh;
  // A name is taken when any control of the form it lands in (or a form, for a form)
  // already has it; the control then keeps the automatic name the library gave it.
  fresh.NameAllowed = [this](const TWControl& AParent, const std::u16string& AName) {
    if (AName.empty()) return false;
    const TWControl* form = &AParent;
    while (form->GetParent() && form->GetParent() != GetRoot()) form = form->GetParent();
    if (form == GetRoot()) return !GetRoot()->FindChildControl(AName, false);
    return !form->FindChildControl(AName, true);
  };

  // Nothing goes in when any of it would sit deeper than a file can be opened again.
  for (const TTreeSnapshot& source : *AEdit.Snapshots) {
    const bool isForm = source.Self.Class && source.Self.Class->InheritsFrom(TAForm::StaticClassInfo());
    if (isForm || target) CheckNestingRoom(isForm ? nullptr : target, SubtreeHeight(source));
  }

  FEditBegun = true;
  std::vector<int> selection;
  for (const TTreeSnapshot& source : *AEdit.Snapshots) {
    const bool isForm = source.Self.Class && source.Self.Class->InheritsFrom(TAForm::StaticClassInfo());
    TEditorControl* parent = isForm ? nullptr : target;
    if (!isForm && !parent) continue;  // controls need a form to go into
    TTreeSnapshot copy = source;
    OffsetSnapshot(copy, AEdit.OffsetLeft, AEdit.OffsetTop);
    std::vector<int> ids;
    const int id = InsertSubtree(copy, parent ? parent->ID() : 0, -1, -1, ids, fresh);
    AEdit.NewControlIDs.push_back(id);
    selection.push_back(id);
  }
  if (selection.empty()) return false;
  SetSelection(selection, selection.back());
  return true;
}

}  // namespace nuvek
