// The main window's clipboard actions: Cut, Copy, Paste and Duplicate of the selected
// controls, each one undo step.

#include "editor/clipboard.h"
#include "editor/edit_history.h"
#include "editor/main_window.h"
#include "editor/manager.h"
#include "editor/file_dialogs.h"
#include "editor/propeditor.h"
#include "editor/recent_files.h"
#include "editor/selection.h"

#include "ui/wcontrol.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QKeyEvent>
#include <QMimeData>
#include <QTreeWidget>

#include <algorithm>

namespace nuvek {

void TMainFrm::CreateClipboardActions() {
  Action("actCut")->setShortcut(QKeySequence::Cut);
  Action("actCopy")->setShortcut(QKeySequence::Copy);
  Action("actPaste")->setShortcut(QKeySequence::Paste);
  Action("actDuplicate")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  Action("actDelete")->setShortcut(QKeySequence::Delete);
  connect(Action("actCopy"), &QAction::triggered, this, [this] { CopySelection(); });
  connect(Action("actCut"), &QAction::triggered, this, [this] {
    CopySelection();
    DeleteSelection(tr("Cut %1 controls"));
  });
  connect(Action("actPaste"), &QAction::triggered, this, [this] { PasteClipboard(); });
  connect(Action("actDuplicate"), &QAction::triggered, this, [this] { DuplicateSelection(); });
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateClipboardActions(); });
}

void TMainFrm::UpdateClipboardActions() {
  const bool selected = FEditorManager && FEditorManager->Selected();
  Action("actCut")->setEnabled(selected);
  Action("actCopy")->setEnabled(selected);
  Action("actDuplicate")->setEnabled(selected);
  Action("actPaste")->setEnabled(FEditorManager && MayHoldControls(QGuiApplication::clipboard()->mimeData()));
}

void TMainFrm::CopySelection() {
  if (!FEditorManager) return;
  std::vector<const TAControl*> controls;
  for (int id : FEditorManager->SelectedRoots())
    if (const TEditorControl* control = FEditorManager->Control(id); control && control->NuvekControl())
      controls.push_back(control->NuvekControl());
  if (controls.empty()) return;
  QGuiApplication::clipboard()->setMimeData(ControlsToMime(controls));
  UpdateClipboardActions();
}

void TMainFrm::DeleteSelection(const QString& AStepText) {
  if (!FEditorManager) return;
  const std::vector<int> roots = FEditorManager->SelectedRoots();
  if (roots.empty()) return;
  Guard([&] {
    FPropEditor->Clear();
    const QString text = roots.size() == 1 ? AStepText.section(' ', 0, 0) + ' ' + FEditorManager->Control(roots[0])->Name()
                                           : AStepText.arg(roots.size());
    TEditGroup group(FEditorManager->History(), text);
    for (int id : roots) FEditorManager->Delete(id);
  });
}

void TMainFrm::PasteClipboard() {
  if (!FEditorManager) return;
  Guard([&] {
    const std::vector<TTreeSnapshot> controls = ControlsFromMime(QGuiApplication::clipboard()->mimeData());
    FPropEditor->Clear();
    FEditorManager->PasteControls(controls, FEditorManager->Selected() ? FEditorManager->Selected()->ID() : 0);
  });
  FollowSurfaceSelection();
}

void TMainFrm::DuplicateSelection() {
  if (!FEditorManager || !FEditorManager->Selected()) return;
  Guard([&] {
    std::vector<TTreeSnapshot> controls;
    const std::vector<int> roots = FEditorManager->SelectedRoots();
    for (int id : roots) controls.push_back(CaptureTree(*FEditorManager->Control(id)->NuvekControl()));
    const TEditorControl* first = FEditorManager->Control(roots.front());
    FPropEditor->Clear();
    TEditGroup group(FEditorManager->History(), tr("Duplicate %1").arg(first->Name()));
    FEditorManager->PasteControls(controls, first->Parent() ? first->Parent()->ID() : 0);
  });
  FollowSurfaceSelection();
}

// --- Open Recent ----------------------------------------------------------------------------

void TMainFrm::FillRecentMenu() {
  FmnuRecent->clear();
  const QStringList files = FRecentFiles->Files();
  for (const QString& file : files)
    FmnuRecent->addAction(file, this, [this, file] { OpenRecent(file); });
  if (files.isEmpty()) FmnuRecent->addAction(tr("(none)"))->setEnabled(false);
}

void TMainFrm::OpenRecent(const QString& AFileName) {
  if (!QFileInfo::exists(AFileName)) {
    FRecentFiles->Remove(AFileName);
    FileDialogs().Error(this, tr("\"%1\" no longer exists; it was taken off the recent list.").arg(AFileName));
    return;
  }
  if (!FEditorManager || !MaybeSave()) return;
  OpenFile(AFileName.toStdString());
}

// --- Several controls at once ------------------------------------------------------------

void TMainFrm::ForSelection(int AID, const QString& AStepText, const std::function<void(int)>& AWork) {
  const std::vector<int>& selected = FEditorManager->SelectedIDs();
  if (selected.size() <= 1 || std::find(selected.begin(), selected.end(), AID) == selected.end()) {
    AWork(AID);
    return;
  }
  // A property edit reaches every selected control; the others act on whole subtrees.
  const std::vector<int> ids = AStepText.startsWith("Change") ? selected : FEditorManager->SelectedRoots();
  TEditGroup group(FEditorManager->History(), AStepText.arg(ids.size()));
  for (int id : ids) AWork(id);
}

void TMainFrm::StructSelectionChange() {
  // A click on the surface moves the tree's current node; the manager decides then.
  if (!FEditorManager || FSurfaceAdds) return;
  const QList<QTreeWidgetItem*> nodes = FtvStruct->selectedItems();
  // Without Ctrl or Shift, one node: the current-item handler selects it.
  if (nodes.isEmpty() || (nodes.size() == 1 && !FTreeAdds)) return;
  std::vector<int> ids;
  for (const QTreeWidgetItem* node : nodes) ids.push_back(ItemTag(node));
  Guard([&] { FEditorManager->SetSelection(ids, ItemTag(FtvStruct->currentItem())); });
  if (FPropEditor) FPropEditor->Clear();
  ShowSelectedState();
}

void TMainFrm::SelectAndFollow(int AID) {
  if (!FEditorManager->Control(AID)) return;
  FEditorManager->Select(AID);
  FollowSurfaceSelection();
  if (FPropEditor) FPropEditor->Clear();
  ShowSelectedState();
}

// --- Rubber band --------------------------------------------------------------------------

bool TMainFrm::RubberBand(QEvent& AEvent) {
  if (!FEditorManager) return false;
  const QEvent::Type type = AEvent.type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
  const auto& mouse = static_cast<const QMouseEvent&>(AEvent);
  const QPointF at = FfsbEditor->mapToScene(mouse.position().toPoint());
  if (type == QEvent::MouseButtonPress) {
    if (mouse.button() != Qt::LeftButton || FBand) return false;
    // The topmost frame under the pointer must be a form's, away from its grips.
    TOneSelection* frame = nullptr;
    for (QGraphicsItem* item : FScene->items(at))
      if ((frame = dynamic_cast<TOneSelection*>(item))) break;
    TEditorControl* form = frame ? FEditorManager->Control(frame->Tag()) : nullptr;
    if (!form || form->Parent() || frame->GetGripAt(frame->mapFromScene(at)) != TOneSelection::TGrabHandle::None)
      return false;
    const bool adds = mouse.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const std::vector<int>& selected = FEditorManager->SelectedIDs();
    if (!adds && std::find(selected.begin(), selected.end(), form->ID()) != selected.end()) return false;
    FBandForm = form->ID();
    FBandOrigin = at;
    FBandAdds = adds;
    FBand = FScene->addRect(QRectF(at, at), QPen(Qt::DashLine), QBrush(QColor(16, 114, 197, 40)));
    FBand->setZValue(1e9);
    return true;
  }
  if (!FBand) return false;
  const QRectF band = QRectF(FBandOrigin, at).normalized();
  if (type == QEvent::MouseMove) {
    FBand->setRect(band);
    return true;
  }
  delete FBand;
  FBand = nullptr;
  std::vector<int> ids = FBandAdds ? FEditorManager->SelectedIDs() : std::vector<int>{};
  if (const TEditorControl* form = FEditorManager->Control(FBandForm)) {
    const bool click = band.width() < 3 && band.height() < 3;
    if (click && !FBandAdds) ids.push_back(form->ID());
    if (!click)
      for (const TEditorControl* child : form->Childs())
        if (child->Selection() && child->Visible() && child->Selection()->sceneBoundingRect().intersects(band) &&
            std::find(ids.begin(), ids.end(), child->ID()) == ids.end())
          ids.push_back(child->ID());
  }
  if (!ids.empty()) {
    Guard([&] { FEditorManager->SetSelection(ids, ids.back()); });
    FollowSurfaceSelection();
    if (FPropEditor) FPropEditor->Clear();
    ShowSelectedState();
  }
  return true;
}

// --- Keyboard on the design surface -------------------------------------------------------

void TMainFrm::Nudge(int ADX, int ADY) {
  const std::vector<int> roots = FEditorManager->SelectedRoots();
  if (roots.empty()) return;
  const QString text = roots.size() == 1 ? tr("Move %1").arg(FEditorManager->Control(roots[0])->Name())
                                         : tr("Move %1 controls").arg(roots.size());
  Guard([&] {
    // A burst of presses over the same controls merges into one undo step.
    TEditGroup group(FEditorManager->History(), text, TEditHistory::kNudge);
    for (int id : roots) {
      const TEditorControl* c = FEditorManager->Control(id);
      if (!c || c->Locked()) continue;
      TDocumentEdit edit = TDocumentEdit::Geometry(id, {c->Left() + ADX, c->Top() + ADY, c->Width(), c->Height()});
      FEditorManager->Apply(edit);
    }
  });
  if (FPropEditor) FPropEditor->Clear();
}

bool TMainFrm::SurfaceKey(const QKeyEvent& AEvent) {
  if (!FEditorManager || !FEditorManager->Selected()) return false;
  const int step = AEvent.modifiers() & Qt::ShiftModifier ? 10 : 1;
  const TEditorControl* primary = FEditorManager->Selected();
  switch (AEvent.key()) {
    case Qt::Key_Left: Nudge(-step, 0); return true;
    case Qt::Key_Right: Nudge(step, 0); return true;
    case Qt::Key_Up: Nudge(0, -step); return true;
    case Qt::Key_Down: Nudge(0, step); return true;
    case Qt::Key_Escape:
      if (primary->Parent()) SelectAndFollow(primary->Parent()->ID());
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      // The windowed controls of the form in tab order, the form's own order first.
      const TEditorControl* form = primary;
      while (form->Parent()) form = form->Parent();
      const auto* runtimeForm = dynamic_cast<const TWControl*>(form->NuvekControl());
      if (!runtimeForm) return true;
      TWControl::TWControlList order;
      runtimeForm->GetTabOrderList(order);
      std::vector<int> ids;
      for (const TWControl* w : order)
        for (int id = 1000001; id <= FEditorManager->LastControlID(); ++id)
          if (const TEditorControl* c = FEditorManager->Control(id); c && c->NuvekControl() == w) ids.push_back(id);
      if (ids.empty()) return true;
      const bool back = AEvent.key() == Qt::Key_Backtab || (AEvent.modifiers() & Qt::ShiftModifier);
      const auto at = std::find(ids.begin(), ids.end(), primary->ID());
      std::ptrdiff_t index = at == ids.end() ? (back ? 0 : -1) : at - ids.begin();
      index = (index + (back ? -1 : 1) + static_cast<std::ptrdiff_t>(ids.size())) % static_cast<std::ptrdiff_t>(ids.size());
      SelectAndFollow(ids[static_cast<std::size_t>(index)]);
      return true;
    }
    default: return false;
  }
}

}  // namespace nuvek
