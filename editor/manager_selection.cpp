// The editor manager's multi-selection: several selected controls, one of them primary,
// the inspector rows they share, and frame drags that move all of them as one step.

#include "editor/edit_history.h"
#include "editor/manager.h"

#include <QCoreApplication>
#include <QTreeWidget>
#include <QVariantMap>

#include <algorithm>

namespace nuvek {

void TEditorManager::SetSelection(const std::vector<int>& AIDs, int APrimary) {
  std::vector<int> known;
  for (int id : AIDs)
    if (Control(id) && std::find(known.begin(), known.end(), id) == known.end()) known.push_back(id);
  if (known.size() <= 1) {
    SelectControl(known.empty() ? 0 : known.front(), !FBatch);
    return;
  }
  const int primary = std::find(known.begin(), known.end(), APrimary) != known.end() ? APrimary : known.back();
  for (int id : FSelection)
    if (std::find(known.begin(), known.end(), id) == known.end())
      if (TEditorControl* control = Control(id)) control->SetSelected(false);
  FSelection = known;
  FSelected = Control(primary);
  for (int id : FSelection) {
    TEditorControl* control = Control(id);
    control->SetSelected(true);
    StoreChoices(*control);
  }
  ShowSelectionMarks();
  if (!FBatch) FillSharedInspector();
}

void TEditorManager::ToggleSelection(int AControlID) {
  if (!Control(AControlID)) return;
  std::vector<int> next = FSelection;
  const auto found = std::find(next.begin(), next.end(), AControlID);
  if (found == next.end()) {
    next.push_back(AControlID);
    SetSelection(next, AControlID);
    return;
  }
  next.erase(found);
  if (next.empty()) return;  // the last selected control stays selected
  const int primary = FSelected && FSelected->ID() != AControlID ? FSelected->ID() : next.back();
  SetSelection(next, primary);
}

std::vector<int> TEditorManager::SelectedRoots() const {
  std::vector<int> roots;
  for (int id : FSelection) {
    const TEditorControl* control = Control(id);
    bool nested = false;
    for (const TEditorControl* up = control ? control->Parent() : nullptr; up && !nested; up = up->Parent())
      nested = std::find(FSelection.begin(), FSelection.end(), up->ID()) != FSelection.end();
    if (control && !nested) roots.push_back(id);
  }
  std::sort(roots.begin(), roots.end());
  return roots;
}

void TEditorManager::ShowSelectionMarks() {
  for (int id : FSelection)
    if (TEditorControl* control = Control(id))
      if (TOneSelection* frame = control->Selection()) frame->SetShowHandles(control == FSelected);
}

void TEditorManager::FillSharedInspector() {
  if (!FInspector || !FSelected) return;
  FInspector->clear();
  QList<QTreeWidgetItem*> items;
  for (const TProperty& row : FSelected->PropertyList().Properties) {
    bool shared = true;
    bool same = true;
    for (int id : FSelection) {
      const TEditorControl* other = Control(id);
      const auto& rows = other->PropertyList().Properties;
      const auto match = std::find_if(rows.begin(), rows.end(), [&](const TProperty& r) {
        return r.Name == row.Name && r.Type == row.Type;
      });
      if (match == rows.end()) {
        shared = false;
        break;
      }
      same = same && match->Value == row.Value;
    }
    // A name is one control's own: it is not a row several controls share.
    if (!shared || row.Name == "Name") continue;
    auto* item = new QTreeWidgetItem();
    item->setText(0, row.Name);
    item->setText(1, same ? row.Value : QString());
    item->setData(0, TagRole, static_cast<int>(row.Type));
    if (row.Type == ptList || row.Type == ptEnumSet) item->setData(0, DataRole, QVariantMap{{"key", row.Name}});
    items.push_back(item);
  }
  FInspector->addTopLevelItems(items);
}

// --- Drags ------------------------------------------------------------------------------------

void TEditorManager::DragBegins(TEditorControl* AControl) {
  FDragStart.clear();
  FDragEnded = false;
  std::vector<int> ids{AControl->ID()};
  const TOneSelection* frame = AControl->Selection();
  const bool moving = frame && frame->ActiveHandle() == TOneSelection::TGrabHandle::None;
  const bool inSelection = std::find(FSelection.begin(), FSelection.end(), AControl->ID()) != FSelection.end();
  if (moving && inSelection && FSelection.size() > 1) {
    ids = SelectedRoots();
    if (std::find(ids.begin(), ids.end(), AControl->ID()) == ids.end()) ids = {AControl->ID()};
    for (int id : ids)
      if (TEditorControl* control = Control(id); control && (control == AControl || !control->Locked()))
        FDragStart[id] = control->Bounds();
  }
  FHistory->DragBegins(ids);
}

void TEditorManager::DragMoves(TEditorControl* AControl) {
  const auto self = FDragStart.find(AControl->ID());
  if (self == FDragStart.end()) return;
  const int dx = AControl->Left() - self->second.Left;
  const int dy = AControl->Top() - self->second.Top;
  for (const auto& [id, start] : FDragStart) {
    if (id == AControl->ID()) continue;
    if (TEditorControl* other = Control(id)) {
      other->SetLeft(start.Left + dx);
      other->SetTop(start.Top + dy);
    }
  }
}

void TEditorManager::FrameDragged(TEditorControl* AControl, const TBounds& AFrom) {
  if (!AControl) return;
  FDragEnded = true;
  std::map<int, TBounds> starts;
  starts.swap(FDragStart);
  if (starts.size() <= 1 || !starts.count(AControl->ID())) {
    TDocumentEdit edit = TDocumentEdit::Geometry(AControl->ID(), AControl->Bounds(), AFrom);
    Apply(edit);
    return;
  }
  TEditGroup group(*FHistory, QCoreApplication::translate("nuvek::TEditorManager", "Move %1 controls").arg(starts.size()));
  for (const auto& [id, start] : starts) {
    TEditorControl* control = Control(id);
    if (!control) continue;
    TDocumentEdit edit = TDocumentEdit::Geometry(id, control->Bounds(), id == AControl->ID() ? AFrom : start);
    Apply(edit);
  }
}

}  // namespace nuvek
