// The main window's clipboard actions: Cut, Copy, Paste and Duplicate of the selected
// controls, each one undo step.

#include "editor/clipboard.h"
#include "editor/edit_history.h"
#include "editor/main_window.h"
#include "editor/manager.h"
#include "editor/propeditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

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
    DeleteSelection(QStringLiteral("Cut %1 controls"));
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
    TEditGroup group(FEditorManager->History(), QStringLiteral("Duplicate %1").arg(first->Name()));
    FEditorManager->PasteControls(controls, first->Parent() ? first->Parent()->ID() : 0);
  });
  FollowSurfaceSelection();
}

}  // namespace nuvek
