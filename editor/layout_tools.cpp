#include "editor/layout_tools.h"

#include "editor/child_order.h"
#include "editor/configs.h"
#include "editor/controls.h"
#include "editor/design_view.h"
#include "editor/drag_guides.h"
#include "editor/edit_history.h"
#include "editor/file_dialogs.h"
#include "editor/grid_dots.h"
#include "editor/manager.h"
#include "editor/rulers.h"

#include <QAction>
#include <QActionGroup>
#include <QGraphicsItem>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <algorithm>
#include <exception>
#include <map>
#include <set>

namespace nuvek {

namespace {

struct TNewAction {
  const char* Name;
  const char* Text;
};
// Actions this module adds to the window (the window's own layout actions already exist).
constexpr TNewAction kNewActions[] = {
    {"actMakeSameWidth", QT_TRANSLATE_NOOP("nuvek::TLayoutTools", "Make Same Width")},     {"actMakeSameHeight", QT_TRANSLATE_NOOP("nuvek::TLayoutTools", "Make Same Height")},
    {"actCenterHorizontally", QT_TRANSLATE_NOOP("nuvek::TLayoutTools", "Center Horizontally")}, {"actCenterVertically", QT_TRANSLATE_NOOP("nuvek::TLayoutTools", "Center Vertically")},
    {"actZoomIn", QT_TRANSLATE_NOOP("nuvek::TLayoutTools", "Zoom In")},                     {"actZoomOut", QT_TRANSLATE_NOOP("nuvek::TLayoutTools", "Zoom Out")},
    {"actZoomReset", QT_TRANSLATE_NOOP("nuvek::TLayoutTools", "Actual Size")},              {"actShowGrid", QT_TRANSLATE_NOOP("nuvek::TLayoutTools", "Show Grid")},
    {"actSnap", QT_TRANSLATE_NOOP("nuvek::TLayoutTools", "Snap to Grid and Controls")},     {"actShowRulers", QT_TRANSLATE_NOOP("nuvek::TLayoutTools", "Show Rulers")},
};

struct TArrangeAction {
  const char* Name;
  TArrange Action;
};
constexpr TArrangeAction kArrangeActions[] = {
    {"actAlignLeft", TArrange::AlignLeft},       {"actAlignRight", TArrange::AlignRight},
    {"actAlignTop", TArrange::AlignTop},         {"actAlignBottom", TArrange::AlignBottom},
    {"actDistributeH", TArrange::DistributeH},   {"actDistributeV", TArrange::DistributeV},
    {"actMakeSameWidth", TArrange::SameWidth},   {"actMakeSameHeight", TArrange::SameHeight},
    {"actCenterHorizontally", TArrange::CenterH}, {"actCenterVertically", TArrange::CenterV},
};

struct TOrderAction {
  const char* Name;
  TZOrder Order;
  QKeySequence Key;
};
const TOrderAction kOrderActions[] = {
    {"actBringtoFront", TZOrder::BringToFront, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)},
    {"actSendtoBack", TZOrder::SendToBack, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft)},
    {"actBringForward", TZOrder::BringForward, QKeySequence(Qt::CTRL | Qt::Key_BracketRight)},
    {"actSendBackward", TZOrder::SendBackward, QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)},
};

struct TTextAlignAction {
  const char* Name;
  bool Horizontal;
  const char* Value;
};
constexpr TTextAlignAction kTextAlignActions[] = {
    {"actTextAlignLeft", true, "taLeading"},   {"actTextAlignCenter", true, "taCenter"},
    {"actTextAlignRight", true, "taTrailing"}, {"actTextAlignTop", false, "taLeading"},
    {"actTextAlignMiddle", false, "taCenter"}, {"actTextAlignBottom", false, "taTrailing"},
};

const char* AlignRow(bool AHorizontal) { return AHorizontal ? "TextHorzAlign" : "TextVertAlign"; }

bool HasRow(const TEditorControl* AControl, const char* ARow) {
  return AControl && AControl->metaObject()->indexOfProperty(ARow) >= 0;
}

// The control's top-left on the design surface: its own place plus its ancestors'.
QPoint SurfaceOffset(const TEditorControl* AControl) {
  QPoint p;
  for (const TEditorControl* a = AControl->Parent(); a; a = a->Parent()) p += QPoint(a->Left(), a->Top());
  return p;
}

TBox SurfaceBox(const TEditorControl* AControl) {
  const QPoint o = SurfaceOffset(AControl);
  return {o.x() + AControl->Left(), o.y() + AControl->Top(), AControl->Width(), AControl->Height()};
}

}  // namespace

const std::vector<const char*>& TLayoutTools::ExtraActions() {
  static const std::vector<const char*> names = {
      "actMakeSameWidth", "actMakeSameHeight", "actCenterHorizontally", "actCenterVertically",
      "-", "actZoomIn", "actZoomOut", "actZoomReset", "-", "actShowGrid", "actSnap", "actShowRulers"};
  return names;
}

TLayoutTools::TLayoutTools(QMainWindow* AWindow, TDesignView* AView,
                           std::function<QAction*(const QString&)> AFindAction)
    : QObject(AWindow), FWindow(AWindow), FView(AView), FFindAction(std::move(AFindAction)) {
  for (const TNewAction& spec : kNewActions) {
    auto* action = new QAction(tr(spec.Text), AWindow);
    action->setObjectName(QString::fromLatin1(spec.Name));
    action->setProperty("category", QStringLiteral("Edit"));
    action->setProperty("imageIndex", -1);
    AWindow->addAction(action);
  }
  Act("actZoomIn")->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  Act("actZoomOut")->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  Act("actZoomReset")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  for (const char* name : {"actShowGrid", "actSnap", "actShowRulers"}) Act(name)->setCheckable(true);
  Act("actSnap")->setChecked(true);
  Act("actShowRulers")->setChecked(true);

  for (const TArrangeAction& a : kArrangeActions)
    connect(Act(a.Name), &QAction::triggered, this, [this, action = a.Action] { Arrange(action); });
  for (const TOrderAction& o : kOrderActions) {
    Act(o.Name)->setShortcut(o.Key);
    connect(Act(o.Name), &QAction::triggered, this, [this, order = o.Order] { ZOrder(order); });
  }
  FHorzGroup = new QActionGroup(this);
  FVertGroup = new QActionGroup(this);
  for (QActionGroup* group : {FHorzGroup, FVertGroup})
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const TTextAlignAction& t : kTextAlignActions) {
    QAction* action = Act(t.Name);
    action->setCheckable(true);
    (t.Horizontal ? FHorzGroup : FVertGroup)->addAction(action);
    connect(action, &QAction::triggered, this, [this, t] { TextAlign(t.Horizontal, QString::fromLatin1(t.Value)); });
  }

  connect(Act("actZoomIn"), &QAction::triggered, this, [this] { FView->ZoomIn(); });
  connect(Act("actZoomOut"), &QAction::triggered, this, [this] { FView->ZoomOut(); });
  connect(Act("actZoomReset"), &QAction::triggered, this, [this] { FView->SetZoom(1); });
  connect(Act("actShowGrid"), &QAction::toggled, this, [this](bool AOn) { SetGridShown(AOn); });
  connect(Act("actSnap"), &QAction::toggled, this, [this](bool AOn) { SetSnap(AOn); });
  connect(Act("actShowRulers"), &QAction::toggled, this, [this](bool AOn) { FView->SetRulersVisible(AOn); });

  FZoomLabel = new QLabel(QStringLiteral("100%"), AWindow);
  FZoomLabel->setObjectName(QStringLiteral("lblZoom"));
  FZoomLabel->setMinimumWidth(48);
  FZoomLabel->setAlignment(Qt::AlignCenter);
  FZoomLabel->setToolTip(tr("Zoom (Ctrl+wheel, Ctrl++, Ctrl+-, Ctrl+0)"));
  AWindow->statusBar()->addPermanentWidget(FZoomLabel);
  connect(FView, &TDesignView::ZoomChanged, this, [this](qreal AZoom) {
    FZoomLabel->setText(QStringLiteral("%1%").arg(qRound(AZoom * 100)));
    Update();
  });

  FGuides = new TDragGuides(FView->scene());
  // The rulers' mark follows a dragged control.
  FGuides->OnStep = [this] {
    if (FManager) UpdateRulers(Selection());
  };
  // A moved selection moves as one: its other members are not targets.
  FGuides->Companions = [this](const TOneSelection* AFrame) {
    std::vector<const TOneSelection*> frames;
    if (!FManager || AFrame->ActiveHandle() != TOneSelection::TGrabHandle::None) return frames;
    const std::vector<int>& ids = FManager->SelectedIDs();
    if (std::find(ids.begin(), ids.end(), AFrame->Tag()) == ids.end()) return frames;
    for (int id : ids)
      if (const TEditorControl* c = FManager->Control(id); c && c->Selection() != AFrame)
        frames.push_back(c->Selection());
    return frames;
  };
  Update();
}

void TLayoutTools::Attach(TEditorManager* AManager, TConfigs* AConfigs) {
  FManager = AManager;
  FConfigs = AConfigs;
  ReadSettings();
}

void TLayoutTools::ReadSettings() {
  if (!FConfigs) return;
  FGridSize = FConfigs->GridSize();
  const QString shown = FConfigs->GetExtendString(kShowGridKey);
  const QString snap = FConfigs->GetExtendString(kSnapKey);
  {
    const QSignalBlocker quietGrid(Act("actShowGrid"));
    const QSignalBlocker quietSnap(Act("actSnap"));
    FGridShown = shown.compare("True", Qt::CaseInsensitive) == 0;
    FSnap = snap.isEmpty() || snap.compare("True", Qt::CaseInsensitive) == 0;
    Act("actShowGrid")->setChecked(FGridShown);
    Act("actSnap")->setChecked(FSnap);
  }
  Update();
}

void TLayoutTools::Store(const char* AKey, const QString& AValue) {
  if (!FConfigs) return;
  FConfigs->SetExtendValue(AKey, AValue);
  try {
    FConfigs->Apply();
  } catch (const std::exception& e) {
    FileDialogs().Error(FWindow, QString::fromUtf8(e.what()));
  }
}

void TLayoutTools::SetGridShown(bool AValue) {
  FGridShown = AValue;
  Store(kShowGridKey, AValue ? "True" : "False");
  Update();
}

void TLayoutTools::SetSnap(bool AValue) {
  FSnap = AValue;
  Store(kSnapKey, AValue ? "True" : "False");
  Update();
}

TLayoutSelection TLayoutTools::Selection() const {
  if (FSource) return FSource();
  TLayoutSelection selection;
  if (!FManager) return selection;
  for (int id : FManager->SelectedIDs())
    if (TEditorControl* c = FManager->Control(id)) selection.Controls.push_back(c);
  selection.Primary = FManager->Selected();
  if (selection.Primary && std::find(selection.Controls.begin(), selection.Controls.end(),
                                     selection.Primary) == selection.Controls.end())
    selection.Controls.push_back(selection.Primary);
  return selection;
}

void TLayoutTools::Run(const QString& AText, const std::function<void()>& AWork) {
  if (!FManager) return;
  try {
    // All the edits of one action are one undo step.
    TEditGroup group(FManager->History(), AText);
    AWork();
  } catch (const std::exception& e) {
    FileDialogs().Error(FWindow, QString::fromUtf8(e.what()));
  }
  if (TEditorControl* selected = FManager->Selected()) FManager->Refresh(selected->ID());
  Update();
}

void TLayoutTools::ZOrder(TZOrder AOrder) {
  const char* name = "";
  for (const TOrderAction& o : kOrderActions)
    if (o.Order == AOrder) name = o.Name;
  Run(Act(name)->text(), [&] {
    const TLayoutSelection selection = Selection();
    std::set<const TEditorControl*> marked(selection.Controls.begin(), selection.Controls.end());
    std::set<const TEditorControl*> done;
    for (TEditorControl* control : selection.Controls) {
      if (done.count(control)) continue;
      // One pass per row of siblings of the same sort.
      const std::vector<TEditorControl*> row = OrderedSiblings(*control, FManager->Siblings(*control));
      std::vector<bool> flags;
      for (TEditorControl* sibling : row) {
        flags.push_back(marked.count(sibling) > 0);
        done.insert(sibling);
      }
      const std::vector<int> order = ZOrderPermutation(flags, AOrder);
      for (int k = 0; k < static_cast<int>(order.size()); ++k) {
        TEditorControl* target = row[order[k]];
        if (ChildOrderIndex(*target) == k) continue;
        TDocumentEdit edit = TDocumentEdit::Order(target->ID(), k);
        FManager->Apply(edit);
      }
    }
  });
}

void TLayoutTools::Arrange(TArrange AAction) {
  const char* name = "";
  for (const TArrangeAction& a : kArrangeActions)
    if (a.Action == AAction) name = a.Name;
  Run(Act(name)->text(), [&] {
    const TLayoutSelection selection = Selection();
    std::vector<TEditorControl*> controls;
    int primary = 0;
    for (TEditorControl* c : selection.Controls) {
      if (c == selection.Primary) primary = static_cast<int>(controls.size());
      controls.push_back(c);
    }
    std::vector<TBox> boxes, parents;
    for (TEditorControl* c : controls) {
      boxes.push_back(SurfaceBox(c));
      if (const TEditorControl* p = c->Parent()) {
        parents.push_back(SurfaceBox(p));
      } else {
        const QRectF surface = FManager->Container() ? FManager->Container()->boundingRect() : QRectF();
        parents.push_back({0, 0, qRound(surface.width()), qRound(surface.height())});
      }
    }
    const std::vector<TBox> arranged = nuvek::Arrange(AAction, boxes, primary, parents);
    for (std::size_t i = 0; i < controls.size(); ++i) {
      TEditorControl* c = controls[i];
      // A locked control stays where it is, as it does for the mouse.
      if (arranged[i] == boxes[i] || c->Locked()) continue;
      const QPoint o = SurfaceOffset(c);
      const TBox& b = arranged[i];
      TDocumentEdit edit = TDocumentEdit::Geometry(c->ID(), TBounds{b.Left - o.x(), b.Top - o.y(), b.Width, b.Height});
      FManager->Apply(edit);
    }
  });
}

void TLayoutTools::TextAlign(bool AHorizontal, const QString& AValue) {
  Run(tr("Text Align"), [&] {
    const char* row = AlignRow(AHorizontal);
    // A kind that refuses the value (a memo keeps the alignment its file gives it) does
    // not stop the others; its error is shown once they are done.
    std::exception_ptr refused;
    for (TEditorControl* c : Selection().Controls) {
      // A control that has the alignment already is left alone: no edit, no revision.
      if (!HasRow(c, row) || c->property(row).toString() == AValue) continue;
      TDocumentEdit edit = TDocumentEdit::Property(c->ID(), row, AValue);
      try {
        FManager->Apply(edit);
      } catch (const std::exception&) {
        if (!refused) refused = std::current_exception();
      }
    }
    if (refused) std::rethrow_exception(refused);
  });
}

void TLayoutTools::Update() {
  const TLayoutSelection selection = FManager ? Selection() : TLayoutSelection{};
  const int n = static_cast<int>(selection.Controls.size());

  bool canOrder = false;
  for (const TEditorControl* c : selection.Controls) canOrder = canOrder || ChildOrderCount(*c) > 1;
  for (const TOrderAction& o : kOrderActions) Act(o.Name)->setEnabled(canOrder);
  for (const TArrangeAction& a : kArrangeActions) Act(a.Name)->setEnabled(CanArrange(a.Action, n));

  for (bool horizontal : {true, false}) {
    const char* row = AlignRow(horizontal);
    bool any = false;
    for (const TEditorControl* c : selection.Controls) any = any || HasRow(c, row);
    const QString current = HasRow(selection.Primary, row)
                                ? selection.Primary->property(row).toString()
                                : QString();
    for (const TTextAlignAction& t : kTextAlignActions) {
      if (t.Horizontal != horizontal) continue;
      Act(t.Name)->setEnabled(any);
      Act(t.Name)->setChecked(!current.isEmpty() && current == QLatin1String(t.Value));
    }
  }

  if (FManager) SyncGridDots(*FManager, FGridShown ? FGridSize : 0);
  if (FGuides) {
    FGuides->SetEnabled(FSnap);
    FGuides->SetGrid(FSnap && FGridShown ? FGridSize : 0);
  }
  UpdateRulers(selection);
}

void TLayoutTools::UpdateRulers(const TLayoutSelection& ASelection) {
  if (!FView || !FView->scene()) return;
  std::optional<std::pair<qreal, qreal>> h, v;
  QPointF origin;
  if (TEditorControl* form = ASelection.Primary ? ASelection.Primary->OwnerForm() : nullptr)
    if (form->Selection()) origin = form->Selection()->scenePos();
  FView->HorizontalRuler()->SetOrigin(origin.x());
  FView->VerticalRuler()->SetOrigin(origin.y());
  // The extent of the whole selection.
  QRectF extent;
  for (const TEditorControl* c : ASelection.Controls)
    if (const TOneSelection* frame = c->Selection()) extent |= frame->mapRectToScene(frame->LocalRect());
  if (!ASelection.Controls.empty() && extent.isValid()) {
    h = std::make_pair(extent.left(), extent.right());
    v = std::make_pair(extent.top(), extent.bottom());
  }
  FView->HorizontalRuler()->SetMarked(h);
  FView->VerticalRuler()->SetMarked(v);
}

}  // namespace nuvek
