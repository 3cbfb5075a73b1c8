#include "editor/selection.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>
#include <cmath>

namespace nuvek {

namespace {

using Grip = TOneSelection::TGrabHandle;

constexpr std::array<Grip, 8> kHitOrder = {Grip::LeftTop,     Grip::RightTop,  Grip::RightBottom,
                                           Grip::LeftBottom,  Grip::CenterLeft, Grip::CenterTop,
                                           Grip::CenterRight, Grip::CenterBottom};
constexpr std::array<Grip, 8> kPaintOrder = {Grip::LeftTop,     Grip::RightTop,  Grip::LeftBottom,
                                             Grip::RightBottom, Grip::CenterLeft, Grip::CenterTop,
                                             Grip::CenterRight, Grip::CenterBottom};

QColor ToQColor(TIntColor C) { return QColor::fromRgba(C); }

// Values within float rounding of an edge count as on it.
bool AtLeast(qreal AValue, qreal AEdge) {
  return AValue >= AEdge || std::abs(AValue - AEdge) <= 1e-5 * std::max<qreal>(1, std::abs(AEdge));
}

bool MovesLeftEdge(Grip G) {
  return G == Grip::LeftTop || G == Grip::CenterLeft || G == Grip::LeftBottom;
}
bool MovesTopEdge(Grip G) {
  return G == Grip::LeftTop || G == Grip::CenterTop || G == Grip::RightTop;
}
bool IsCentreGrip(Grip G) {
  return G == Grip::CenterLeft || G == Grip::CenterTop || G == Grip::CenterRight ||
         G == Grip::CenterBottom;
}

}  // namespace

// The topmost child of a frame: draws the frame's outline and grips over its pictures and
// nested frames. It has no shape, so presses and hovers reach the items beneath it.
class TOneSelection::TOverlay : public QGraphicsItem {
 public:
  explicit TOverlay(TOneSelection* AOwner) : QGraphicsItem(AOwner), FOwner(AOwner) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setZValue(1e9);
  }
  QRectF boundingRect() const override { return FOwner->UpdateRect(); }
  QPainterPath shape() const override { return {}; }
  bool contains(const QPointF&) const override { return false; }
  void paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*) override {
    FOwner->PaintSelection(APainter);
  }
  void GeometryChanging() { prepareGeometryChange(); }

 private:
  TOneSelection* FOwner;
};

TDragSnap* TDragSnap::Of(const QGraphicsScene* AScene) {
  return AScene ? AScene->findChild<TDragSnap*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TOneSelection::TOneSelection(QGraphicsItem* AParent, TFrameLook ALook, bool AShown)
    : QGraphicsObject(nullptr) {
  if (ALook == TFrameLook::Plain) {
    FHideSelection = true;
    FShowHandles = false;
  }
  SyncOverlay();
  setFlag(ItemHasNoContents);
  setAcceptHoverEvents(true);
  setAcceptedMouseButtons(Qt::AllButtons);
  setAcceptDrops(false);
  // Hidden before it enters the scene: an item hidden there later is gone through once
  // more at the next update with everything added beneath it meanwhile, a whole form.
  if (!AShown) setVisible(false);
  setParentItem(AParent);
  if (const QGraphicsScene* s = scene(); s && !s->views().isEmpty())
    FViewScale = s->views().first()->transform().m11();
}

QVariant TOneSelection::itemChange(GraphicsItemChange AChange, const QVariant& AValue) {
  // A frame coming (back) into a viewed scene takes the view's zoom: the form it belongs
  // to may have been off the surface, out of the scene, when the zoom changed.
  if (AChange == ItemSceneHasChanged)
    if (const QGraphicsScene* s = scene(); s && !s->views().isEmpty()) SetViewScale(s->views().first()->transform().m11());
  return QGraphicsObject::itemChange(AChange, AValue);
}

void TOneSelection::SetViewScale(qreal AValue) {
  if (AValue <= 0 || AValue == FViewScale) return;
  GeometryChanging();
  FViewScale = AValue;
  Repaint();
}

void TOneSelection::Repaint() {
  if (FOverlay) FOverlay->update();
}

void TOneSelection::SyncOverlay() {
  const bool needed = !FHideSelection || FShowHandles;
  if (needed && !FOverlay) {
    FOverlay = new TOverlay(this);
  } else if (!needed && FOverlay) {
    FOverlay->update();  // erase what it drew
    delete std::exchange(FOverlay, nullptr);
  }
}

void TOneSelection::GeometryChanging() {
  prepareGeometryChange();
  if (FOverlay) FOverlay->GeometryChanging();
}

// --- Geometry ---------------------------------------------------------------------------

void TOneSelection::SetSize(const QSizeF& ASize) { SetBounds(QRectF(pos(), ASize)); }

void TOneSelection::SetBounds(const QRectF& ABounds) {
  const bool resized = ABounds.size() != FSize;
  if (resized) {
    GeometryChanging();
    FSize = ABounds.size();
  }
  setPos(ABounds.topLeft());
  if (resized && OnResize) OnResize(this);
}

// --- Properties -------------------------------------------------------------------------

void TOneSelection::SetColor(TIntColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  Repaint();
}

void TOneSelection::SetGripSize(float AValue) {
  if (AValue == FGripSize) return;
  // The bounding rectangle shrinks with smaller grips: erase the old ones first.
  if (AValue < FGripSize) Repaint();
  GeometryChanging();
  FGripSize = std::clamp(AValue, 1.0f, 20.0f);
  Repaint();
}

void TOneSelection::SetHideSelection(bool AValue) {
  if (AValue == FHideSelection) return;
  FHideSelection = AValue;
  Repaint();
  SyncOverlay();
}

void TOneSelection::SetMinSize(int AValue) {
  if (AValue == FMinSize) return;
  FMinSize = AValue <= 0 ? 1 : AValue;
}

void TOneSelection::SetShowHandles(bool AValue) {
  if (AValue == FShowHandles) return;
  FShowHandles = AValue;
  Repaint();
  SyncOverlay();
}

// --- Hit testing ------------------------------------------------------------------------

QRectF TOneSelection::GripRect(TGrabHandle AHandle) const {
  const QRectF r = LocalRect();
  QPointF c;
  switch (AHandle) {
    case Grip::None: return {};
    case Grip::LeftTop: c = r.topLeft(); break;
    case Grip::RightTop: c = QPointF(r.right(), r.top()); break;
    case Grip::RightBottom: c = QPointF(r.right(), r.bottom()); break;
    case Grip::LeftBottom: c = QPointF(r.left(), r.bottom()); break;
    case Grip::CenterLeft: c = QPointF(r.left(), r.top() + r.height() / 2); break;
    case Grip::CenterTop: c = QPointF(r.left() + r.width() / 2, r.top()); break;
    case Grip::CenterRight: c = QPointF(r.right(), r.top() + r.height() / 2); break;
    case Grip::CenterBottom: c = QPointF(r.left() + r.width() / 2, r.bottom()); break;
  }
  const qreal g = ScaledGrip();
  return QRectF(c.x() - g, c.y() - g, 2 * g, 2 * g);
}

TOneSelection::TGrabHandle TOneSelection::GetGripAt(const QPointF& P) const {
  for (Grip grip : kHitOrder) {
    const QRectF r = GripRect(grip);
    if (AtLeast(P.x(), r.left()) && P.x() < r.right() && AtLeast(P.y(), r.top()) &&
        P.y() < r.bottom())
      return grip;
  }
  return Grip::None;
}

bool TOneSelection::PointInObjectLocal(const QPointF& P) const {
  const QRectF r = LocalRect();
  const bool inside = P.x() >= r.left() && P.x() < r.right() && P.y() >= r.top() && P.y() < r.bottom();
  return inside || GetGripAt(P) != Grip::None;
}

QRectF TOneSelection::UpdateRect() const {
  const qreal grow = ScaledGrip() + 1 / FViewScale;
  return LocalRect().adjusted(-grow, -grow, grow, grow);
}

QPainterPath TOneSelection::shape() const {
  QPainterPath path;
  path.addRect(LocalRect());
  for (Grip grip : kHitOrder) path.addRect(GripRect(grip));
  path.setFillRule(Qt::WindingFill);
  return path;
}

// --- Mouse ------------------------------------------------------------------------------

void TOneSelection::MouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers, qreal X, qreal Y) {
  if (!isEnabled()) return;
  if (AButton == Qt::LeftButton) {
    FPressed = true;
    FClickPending = true;
    FDragged = false;
  }
  FDownPos = QPointF(X, Y);
  if (AButton == Qt::LeftButton) {
    // A flat frame has no ratio to keep; 1 keeps the proportional fitting finite.
    FRatio = Width() > 0 && Height() > 0 ? Width() / Height() : 1.0;
    FActiveHandle = GetGripAt(FDownPos);
  }
}

void TOneSelection::MouseMove(Qt::MouseButtons AButtons, Qt::KeyboardModifiers AShift, qreal X,
                              qreal Y) {
  if (!isEnabled() || !FCanEdit) return;
  if (!FPressed) {
    const Grip hot = GetGripAt(QPointF(X, Y));
    if (hot != FHotHandle) {
      FHotHandle = hot;
      Repaint();
    }
    return;
  }
  if (!(AButtons & Qt::LeftButton)) return;
  FDragged = true;
  if (FActiveHandle != Grip::None)
    MoveGrip(X, Y, AShift);
  else
    MoveFrame(X, Y, AShift);
}

void TOneSelection::MouseUp(Qt::MouseButton AButton, Qt::KeyboardModifiers, qreal, qreal) {
  // The press ends for the toolkit whatever the frame does with it.
  if (AButton == Qt::LeftButton) FPressed = false;
  if (!isEnabled() || !FCanEdit) return;
  if (FDragged) {
    FDragged = false;
    if (TDragSnap* snap = TDragSnap::Of(scene())) snap->DragEnded(this);
  }
  if (OnChange) OnChange(this);
  FActiveHandle = Grip::None;
}

void TOneSelection::DoMouseLeave() {
  FHotHandle = Grip::None;
  Repaint();
}

void TOneSelection::ForgetPointer() {
  FPressed = FClickPending = FDragged = false;
  FActiveHandle = FHotHandle = Grip::None;
}

void TOneSelection::Click() {
  if (OnClick) OnClick(this);
}

bool TOneSelection::ParentSize(QSizeF& ASize) const {
  if (QGraphicsItem* parent = parentItem()) {
    if (auto* frame = dynamic_cast<const TOneSelection*>(parent))
      ASize = frame->Size();
    else
      ASize = parent->boundingRect().size();
    return true;
  }
  if (scene()) {
    ASize = scene()->sceneRect().size();
    return true;
  }
  return false;
}

void TOneSelection::MoveFrame(qreal X, qreal Y, Qt::KeyboardModifiers AShift) {
  // The pointer's offset as a direction in the parent's coordinates.
  const QPointF offset = mapToParent(QPointF(X - FDownPos.x(), Y - FDownPos.y())) - mapToParent(QPointF(0, 0));
  QPointF p = pos() + offset;
  if (TDragSnap* snap = TDragSnap::Of(scene())) p = snap->SnapMove(this, p, AShift);
  if (FParentBounds) {
    p.setX(std::max<qreal>(p.x(), 0));
    p.setY(std::max<qreal>(p.y(), 0));
    QSizeF parent;
    if (ParentSize(parent)) {
      if (p.x() + Width() > parent.width()) p.setX(parent.width() - Width());
      if (p.y() + Height() > parent.height()) p.setY(parent.height() - Height());
    }
  }
  setPos(p);
  if (OnTrack) OnTrack(this);
}

QSizeF TOneSelection::FitToRatio(qreal W, qreal H) const {
  const qreal r = FRatio;
  const qreal minSize = FMinSize;
  const bool horizontalGrip = FActiveHandle == Grip::CenterLeft || FActiveHandle == Grip::CenterRight;
  const bool verticalGrip = FActiveHandle == Grip::CenterTop || FActiveHandle == Grip::CenterBottom;
  if ((W >= H * r || verticalGrip) && !horizontalGrip) {
    H = std::max(H, minSize);
    W = H * r;
    if (W < minSize) {
      W = minSize;
      H = minSize / r;
    }
  } else {
    W = std::max(W, minSize);
    H = W / r;
    if (H < minSize) {
      H = minSize;
      W = minSize * r;
    }
  }
  return QSizeF(W, H);
}

void TOneSelection::MoveGrip(qreal X, qreal Y, Qt::KeyboardModifiers AShift) {
  const qreal W0 = Width();
  const qreal H0 = Height();
  const Grip grip = FActiveHandle;
  if (TDragSnap* snap = TDragSnap::Of(scene())) {
    const QPointF p = mapFromParent(snap->SnapGrip(this, static_cast<int>(grip),
                                                   mapToParent(QPointF(X, Y)), AShift));
    X = p.x();
    Y = p.y();
  }
  if (grip == Grip::CenterLeft || grip == Grip::CenterRight) Y = 0;
  if (grip == Grip::CenterTop || grip == Grip::CenterBottom) X = 0;

  qreal w = 0, h = 0;
  QPointF shift;
  switch (grip) {
    case Grip::LeftTop:
    case Grip::CenterLeft:
    case Grip::CenterTop: w = W0 - X; h = H0 - Y; shift = QPointF(X, Y); break;
    case Grip::RightTop:
    case Grip::CenterRight: w = X; h = H0 - Y; shift = QPointF(0, Y); break;
    case Grip::LeftBottom:
    case Grip::CenterBottom: w = W0 - X; h = Y; shift = QPointF(X, 0); break;
    case Grip::RightBottom: w = X; h = Y; break;
    case Grip::None: return;
  }

  // The far edges stay put: a clamped moving left or top edge stops short of them.
  const qreal minSize = FMinSize;
  if (w < minSize) {
    w = minSize;
    if (MovesLeftEdge(grip)) shift.setX(W0 - w);
  }
  if (h < minSize) {
    h = minSize;
    if (MovesTopEdge(grip)) shift.setY(H0 - h);
  }

  if (FProportional) {
    const QSizeF fitted = FitToRatio(w, h);
    w = fitted.width();
    h = fitted.height();
    if (!IsCentreGrip(grip)) {
      if (MovesLeftEdge(grip)) shift.setX(W0 - w);
      if (MovesTopEdge(grip)) shift.setY(H0 - h);
    }
  }

  QPointF topLeft = mapToParent(shift);
  if (FParentBounds && parentItem()) {
    QSizeF parent;
    ParentSize(parent);
    if (topLeft.x() < 0) {
      w += topLeft.x();
      topLeft.setX(0);
    }
    if (topLeft.y() < 0) {
      h += topLeft.y();
      topLeft.setY(0);
    }
    if (topLeft.x() + w > parent.width()) w = parent.width() - topLeft.x();
    if (topLeft.y() + h > parent.height()) h = parent.height() - topLeft.y();
  }

  const bool apply = !FProportional || (h != 0 && std::abs(w / h - FRatio) < 0.0001);
  if (apply) SetBounds(QRectF(topLeft, QSizeF(w, h)));
  if (OnTrack) OnTrack(this);
}

// --- Qt events --------------------------------------------------------------------------

void TOneSelection::mousePressEvent(QGraphicsSceneMouseEvent* AEvent) {
  if (!PointInObjectLocal(AEvent->pos())) {
    AEvent->ignore();
    return;
  }
  MouseDown(AEvent->button(), AEvent->modifiers(), AEvent->pos().x(), AEvent->pos().y());
  AEvent->accept();  // the frame now receives the mouse until the button is released
}

void TOneSelection::mouseMoveEvent(QGraphicsSceneMouseEvent* AEvent) {
  MouseMove(AEvent->buttons(), AEvent->modifiers(), AEvent->pos().x(), AEvent->pos().y());
}

void TOneSelection::mouseReleaseEvent(QGraphicsSceneMouseEvent* AEvent) {
  const bool click = AEvent->button() == Qt::LeftButton && FClickPending &&
                     PointInObjectLocal(AEvent->pos());
  FClickPending = false;
  MouseUp(AEvent->button(), AEvent->modifiers(), AEvent->pos().x(), AEvent->pos().y());
  if (click) Click();
}

void TOneSelection::hoverMoveEvent(QGraphicsSceneHoverEvent* AEvent) {
  MouseMove(Qt::NoButton, AEvent->modifiers(), AEvent->pos().x(), AEvent->pos().y());
}

void TOneSelection::hoverLeaveEvent(QGraphicsSceneHoverEvent*) { DoMouseLeave(); }

// --- Painting ---------------------------------------------------------------------------

void TOneSelection::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void TOneSelection::PaintSelection(QPainter* APainter) {
  if (FHideSelection) return;
  APainter->save();
  DrawFrame(APainter, LocalRect().adjusted(0.5, 0.5, -0.5, -0.5));
  if (FShowHandles)
    for (Grip grip : kPaintOrder) DrawGrip(APainter, grip, GripRect(grip));
  APainter->restore();
}

void TOneSelection::DrawFrame(QPainter* ACanvas, const QRectF& ARect) {
  QPen pen(ToQColor(FColor), 1, Qt::DashLine, Qt::SquareCap, Qt::MiterJoin);
  ACanvas->setPen(pen);
  ACanvas->setBrush(Qt::NoBrush);
  ACanvas->drawRect(ARect);
}

void TOneSelection::DrawGrip(QPainter* ACanvas, TGrabHandle AGrip, const QRectF& ARect) {
  TIntColor fill = 0xFFFFFFFF;
  if (!isEnabled())
    fill = 0xFF808080;
  else if (AGrip == FHotHandle)
    fill = 0xFFFF0000;
  ACanvas->setPen(QPen(ToQColor(FColor), 1, Qt::SolidLine));
  ACanvas->setBrush(ToQColor(fill));
  ACanvas->drawEllipse(ARect);
}

}  // namespace nuvek
