#include "editor/controls.h"

#include "editor/image_map.h"
#include "editor/property_rows.h"
#include "ui/control.h"
#include "editor/runtime_names.h"
#include "editor/runtime_props.h"
#include "editor/value_text.h"
#include "ui/form.h"
#include "ui/style_values.h"

#include <QGraphicsScene>
#include <QTreeWidget>

namespace nuvek {

QString ToQString(const std::u16string& AText) { return QString::fromStdU16String(AText); }
std::u16string ToU16(const QString& AText) { return AText.toStdU16String(); }

QString ImageText(const TFormatedImage* AImage) {
  return AImage ? ToQString(AImage->Formatting()) : QString();
}

// --- TEditorControl ----------------------------------------------------------------------

TEditorControl::TEditorControl(QGraphicsItem* AOwner, TImageMap* AImageMap, bool AOnSurface)
    : FOwner(AOwner), FImageMap(AImageMap), FOnSurface(AOnSurface), FNewOnSurface(AOnSurface) {
  // Unselected from the start; a frame off the surface enters it hidden.
  auto* frame = new TOneSelection(AOwner, TOneSelection::TFrameLook::Plain, AOnSurface);
  FSelection = frame;
  frame->SetGripSize(5);
  frame->SetProportional(false);
  frame->OnClick = [this](TOneSelection*) { SelectionClick(); };
  frame->OnResize = [this](TOneSelection*) { FrameResized(); };
  frame->OnTrack = [this](TOneSelection*) {
    DragStep();
    SelectionTrack();
    if (FDragFrom && FOnDragMove) FOnDragMove(this);
  };
  frame->OnChange = [this](TOneSelection*) { DragEnd(); };

  // Room for the most rows a kind has: growing the list row by row copies every row each
  // time, which cost a tenth of an open.
  FPropertyList.Properties.reserve(24);
  AddRow("Name");
  AddRow("Left", NumberText(0));
  AddRow("Top", NumberText(0));
  AddRow("Width", NumberText(128));
  AddRow("Height", NumberText(128));
  AddRow("Enabled", BoolToText(true));
  AddRow("Visible", BoolToText(true));
  SetSelected(false);
}

TEditorControl::~TEditorControl() {
  for (TEditorControl* child : FChilds) {
    child->FParent = nullptr;
    child->DetachFrame();
  }
  if (FParent) FParent->FChilds.removeOne(this);
  delete FSelection.data();
}

namespace {

// A proxy's own pictures and labels as new ones are, and nothing else beneath them.
void ResetParts(QGraphicsItem* AItem) {
  const QList<QGraphicsItem*> items = AItem->childItems();
  // Last first: an item leaving the end of its parent's list moves no other.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    QGraphicsItem* item = *it;
    if (item->type() == TOneSelection::Type) {
      // A nested proxy's frame: that proxy goes as well. Hidden first, or leaving a
      // hidden parent would show everything in it once more.
      item->setVisible(false);
      item->setParentItem(nullptr);
      continue;
    }
    if (item->type() != TDockItem::Type) {
      delete item;
      continue;
    }
    auto* part = static_cast<TDockItem*>(item);
    part->setVisible(true);
    part->ClearContent();
    ResetParts(part);
  }
}

}  // namespace

void TEditorControl::Unlink() {
  FChilds.clear();
  FParent = nullptr;
  FNode = nullptr;
  FNuvekControl = nullptr;
}

bool TEditorControl::Recycle(const TPropertyList& ANewRows) {
  Unlink();
  FID = 0;
  FOnClick = nullptr;
  FOnDragged = nullptr;
  FOnDragBegin = nullptr;
  FOnDragMove = nullptr;
  FDragFrom.reset();
  SetSelected(false);
  SetLocked(false);
  FLeft = FTop = 0;
  FWidth = FHeight = 128;
  FEnabled = FVisible = true;
  FOnSurface = FNewOnSurface;
  // Row names, types and choices are the kind's. Filling the proxy again sets every
  // value, so the list keeps its memory and values until then (the rows of another list
  // would come in whole).
  if (ANewRows.Count() != FPropertyList.Count()) FPropertyList = ANewRows;
  TOneSelection* frame = Frame();
  if (!frame) return false;
  // Hidden, then off the surface and out of its parent's frame: a hidden frame's parts
  // are not gone through at every change of parent.
  frame->setVisible(false);
  DetachFrame();
  frame->ForgetPointer();
  if (!frame->isEnabled()) frame->setEnabled(true);
  if (frame->zValue() != 0) frame->setZValue(0);
  frame->SetTag(0);
  // Its bounds stay: filling it again moves and sizes it, and its parts are laid out
  // for a size alone.
  ResetParts(frame);
  return true;
}

void TEditorControl::Reuse(QGraphicsItem* AOwner) {
  FOwner = AOwner;
  if (TOneSelection* frame = Frame()) {
    frame->setParentItem(AOwner);
    frame->setVisible(FNewOnSurface);
  }
}

void TEditorControl::DetachFrame() {
  TOneSelection* frame = Frame();
  if (!frame) return;
  frame->setParentItem(nullptr);
  if (QGraphicsScene* scene = frame->scene()) scene->removeItem(frame);
}

void TEditorControl::SetParent(TEditorControl* AParent) {
  if (FParent) FParent->FChilds.removeOne(this);
  FParent = AParent;
  if (!AParent) return;
  AParent->FChilds.push_back(this);
  if (Frame() && AParent->Frame()) Frame()->setParentItem(AParent->Frame());
}

void TEditorControl::ReorderChilds(const QList<TEditorControl*>& AOrder) {
  QList<TEditorControl*> order;
  for (TEditorControl* child : AOrder)
    if (FChilds.contains(child) && !order.contains(child)) order.push_back(child);
  for (TEditorControl* child : FChilds)
    if (!order.contains(child)) order.push_back(child);
  FChilds = order;
}

void TEditorControl::SetID(int AID) {
  FID = AID;
  if (Frame()) Frame()->SetTag(AID);
}

void TEditorControl::AssignFrom(TAControl* AAControl) {
  // Filling the rows writes each value back into the runtime control; marked as being
  // read, it keeps them as the file holds them instead of clamping them as typed input.
  struct TReadMark {
    TAControl* Control;
    bool Was;
    ~TReadMark() { Control->SetComponentStateFlag(csReading, Was); }
  } mark{AAControl, AAControl->GetComponentState().Contains(csReading)};
  AAControl->SetComponentStateFlag(csReading, true);
  AssignCommon(AAControl);
  ReadOwnProperties(AAControl);
}

void TEditorControl::AssignCommon(TAControl* AAControl) {
  SetName(ToQString(AAControl->GetName()));
  // What the four setters do before a runtime control is bound, with the frame moved and
  // sized in one step each, so it lays out its parts once: opening a file does this for
  // every control.
  FLeft = AAControl->GetLeft();
  FTop = AAControl->GetTop();
  FWidth = AAControl->GetWidth();
  FHeight = AAControl->GetHeight();
  UpdateRow("Left", NumberText(FLeft));
  UpdateRow("Top", NumberText(FTop));
  UpdateRow("Width", NumberText(FWidth));
  UpdateRow("Height", NumberText(FHeight));
  if (Frame()) {
    Frame()->SetPosition(QPointF(FLeft, FTop));
    Frame()->SetSize(QSizeF(FWidth, FHeight));
  }
  SetEnabled(AAControl->GetEnabled());
  SetVisible(AAControl->GetVisible());
  FNuvekControl = AAControl;
  NameChanged();
}

TEditorForm* TEditorControl::OwnerForm() {
  for (TEditorControl* p = this; p; p = p->FParent)
    if (auto* form = qobject_cast<TEditorForm*>(p)) return form;
  return nullptr;
}

void TEditorControl::Select() {
  if (FOnClick) FOnClick(this);
}

void TEditorControl::SetSelected(bool AValue) {
  FSelected = AValue;
  if (TOneSelection* frame = Frame()) {
    frame->SetHideSelection(!AValue);
    frame->SetShowHandles(AValue);
  }
}

void TEditorControl::SetLocked(bool AValue) {
  FLocked = AValue;
  if (TOneSelection* frame = Frame()) frame->SetCanEdit(!AValue);
}

void TEditorControl::SelectionClick() {
  if (FNode && FNode->treeWidget()) FNode->treeWidget()->setCurrentItem(FNode);
  if (FOnClick) FOnClick(this);
}

void TEditorControl::DragStep() {
  // The fields still hold the bounds from before this step.
  if (FDragFrom || !Frame() || !Frame()->Pressed()) return;
  if (FOnDragBegin) FOnDragBegin(this);
  FDragFrom = Bounds();
}

void TEditorControl::DragEnd() {
  const std::optional<TBounds> from = FDragFrom;
  FDragFrom.reset();
  if (from && *from != Bounds() && FOnDragged) FOnDragged(this, *from);
}

void TEditorControl::FrameResized() {
  DragStep();
  if (TOneSelection* frame = Frame()) LayoutDockChildren(frame, frame->Size());
  SelectionResize();
}

void TEditorControl::SelectionResize() {
  if (!FNuvekControl || !Frame()) return;
  SetWidth(RoundToPixel(Frame()->Width()));
  SetHeight(RoundToPixel(Frame()->Height()));
}

void TEditorControl::SelectionTrack() {
  if (!FNuvekControl || !Frame()) return;
  SetLeft(RoundToPixel(Frame()->pos().x()));
  SetTop(RoundToPixel(Frame()->pos().y()));
}

// --- Shared setters ----------------------------------------------------------------------

QString TEditorControl::Name() const {
  return FNuvekControl ? ToQString(FNuvekControl->GetName()) : QString();
}

void TEditorControl::SetName(const QString& AValue) {
  UpdateRow("Name", AValue);
  if (!FNuvekControl) return;
  try {
    FNuvekControl->SetName(ToU16(AValue));
  } catch (...) {
    // The library kept the old name; so does the row.
    UpdateRow("Name", Name());
    throw;
  }
  if (FNode) FNode->setText(0, Name());  // the structure tree shows the new name at once
  NameChanged();
}

void TEditorControl::SetLeft(int AValue) {
  FLeft = AValue;
  UpdateRow("Left", NumberText(AValue));
  if (Frame()) Frame()->SetPosition(QPointF(AValue, Frame()->pos().y()));
  if (FNuvekControl) FNuvekControl->SetLeft(AValue);
}

void TEditorControl::SetTop(int AValue) {
  FTop = AValue;
  UpdateRow("Top", NumberText(AValue));
  if (Frame()) Frame()->SetPosition(QPointF(Frame()->pos().x(), AValue));
  if (FNuvekControl) FNuvekControl->SetTop(AValue);
}

void TEditorControl::SetWidth(int AValue) {
  FWidth = AValue;
  UpdateRow("Width", NumberText(AValue));
  if (FNuvekControl) FNuvekControl->SetWidth(AValue);
  if (Frame()) Frame()->SetWidth(AValue);
}

void TEditorControl::SetHeight(int AValue) {
  FHeight = AValue;
  UpdateRow("Height", NumberText(AValue));
  if (FNuvekControl) FNuvekControl->SetHeight(AValue);
  if (Frame()) Frame()->SetHeight(AValue);
}

void TEditorControl::SetEnabled(bool AValue) {
  FEnabled = AValue;
  UpdateRow("Enabled", BoolToText(AValue));
  if (Frame()) Frame()->setEnabled(AValue);
  if (FNuvekControl) FNuvekControl->SetEnabled(AValue);
}

void TEditorControl::SetVisible(bool AValue) {
  FVisible = AValue;
  UpdateRow("Visible", BoolToText(AValue));
  if (Frame()) Frame()->setVisible(AValue && FOnSurface);
  if (FNuvekControl) FNuvekControl->SetVisible(AValue);
}

void TEditorControl::SetOnSurface(bool AValue) {
  FOnSurface = AValue;
  TOneSelection* frame = Frame();
  if (!frame) return;
  frame->setVisible(FVisible && AValue);
  // A form off the surface leaves the scene with all its controls' items: the scene keeps
  // no bookkeeping for forms nobody sees, so building and destroying them costs no scene
  // work (a tenth of the items of a document of many forms are on the surface at most).
  if (FParent || !FOwner) return;
  if (AValue) {
    if (frame->parentItem() != FOwner) frame->setParentItem(FOwner);
  } else if (frame->parentItem()) {
    frame->setParentItem(nullptr);
    if (QGraphicsScene* scene = frame->scene()) scene->removeItem(frame);
  }
}

void TEditorControl::LoadImage(TStretchImage* APicture, const TFormatedImage& AImage) {
  if (!APicture || !Frame() || !FImageMap) return;
  TImageCut cut;
  if (FImageMap->Cut(ToQString(AImage.GetImage()), AImage.GetLeft(), AImage.GetTop(),
                     AImage.GetRight(), AImage.GetBottom(), cut))
    APicture->SetBitmap(cut.Picture, cut.Size, cut.Offset);
}

void TEditorControl::AddRow(const char* ARow, const QString& AValue) {
  const TRowDescription& row = DescribeRow(FControlType, ARow);
  FPropertyList.Add(row.Row, AValue, row.Type, row.Items);
}

void TEditorControl::SetRuntimeOrd(const char* ARow, std::int64_t AValue) {
  if (!NuvekControl()) return;
  const TRowDescription& row = DescribeRow(FControlType, ARow);
  if (TPersistent* holder = RowHolder(row, NuvekControl())) {
    if (row.Property->SetOrd) row.Property->SetOrd(*holder, AValue);
  } else {
    RtSetOrd(NuvekControl(), row.Path, AValue);  // a runtime control of another class
  }
}

void TEditorControl::SetRuntimeString(const char* ARow, const QString& AValue) {
  if (!NuvekControl()) return;
  const TRowDescription& row = DescribeRow(FControlType, ARow);
  if (TPersistent* holder = RowHolder(row, NuvekControl())) {
    if (row.Property->SetStr) row.Property->SetStr(*holder, ToU16(AValue));
  } else {
    RtSetString(NuvekControl(), row.Path, AValue);
  }
}

void TEditorControl::SetPlainBool(const char* AName, bool& AField, bool AValue) {
  AField = AValue;
  UpdateRow(AName, BoolToText(AValue));
  SetRuntimeOrd(AName, AValue ? 1 : 0);
}

void TEditorControl::SetPlainInt(const char* AName, int& AField, int AValue) {
  AField = AValue;
  UpdateRow(AName, NumberText(AValue));
  SetRuntimeOrd(AName, AValue);
}

void TEditorControl::SetImageRow(const char* AName, QString& AField, const QString& AValue,
                                     TFormatedImage* ARuntimeImage, TStretchImage* APicture) {
  AField = AValue;
  UpdateRow(AName, AValue);
  if (!ARuntimeImage) return;
  ARuntimeImage->ParseFrom(ToU16(AValue));
  if (APicture) LoadImage(APicture, *ARuntimeImage);
}

void TEditorControl::SetRtImageRow(const char* AName, QString& AField, const QString& AValue,
                                   TStretchImage* APicture) {
  TFormatedImage* image = nullptr;
  if (NuvekControl()) {
    const TRowDescription& row = DescribeRow(ControlType(), AName);
    if (TPersistent* holder = RowHolder(row, NuvekControl()))
      image = row.Property->GetObj ? dynamic_cast<TFormatedImage*>(row.Property->GetObj(*holder)) : nullptr;
    else
      image = RtObject<TFormatedImage>(NuvekControl(), row.Path);  // a runtime control of another class
  }
  SetImageRow(AName, AField, AValue, image, APicture);
}

// --- TEditorForm -------------------------------------------------------------------------

// A form comes onto the surface when the manager shows it (one form at a time).
TEditorForm::TEditorForm(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorControl(AOwner, AImageMap, /*AOnSurface=*/false) {
  SetControlType(ectForm);
  FBGImage = new TStretchImage(Frame(), TDockAlign::Client);
  LayoutDockChildren(Frame(), Frame()->Size());
  AddRow("Image");
  AddRow("CanMove", BoolToText(false));
}

TAForm* TEditorForm::AForm() const { return dynamic_cast<TAForm*>(NuvekControl()); }

void TEditorForm::ReadOwnProperties(TAControl* AAControl) {
  SetImage(ImageText(RtObject<TFormatedImage>(AAControl, rt::Image)));
  SetCanMove(RtBool(AAControl, rt::CanMove));
}

TAForm* TEditorForm::CreateAForm(TComponent* AOwner) {
  TAControl* control = CreateRuntimeControl(TAForm::StaticClassInfo(), AOwner);  // AOwner owns it
  auto* form = dynamic_cast<TAForm*>(control);
  AssignCommon(control);
  if (auto* border = RtObject<TBorder>(control, rt::Border)) border->SetSize(0);
  RtSetOrd(control, rt::Margin, 0);
  RtSetOrd(control, rt::Shadow, 0);
  ReadOwnProperties(control);
  return form;
}

void TEditorForm::SetImage(const QString& AValue) {
  SetRtImageRow("Image", FImage, AValue, BGImage());
}

void TEditorForm::SetCanMove(bool AValue) { SetPlainBool("CanMove", FCanMove, AValue); }

}  // namespace nuvek
