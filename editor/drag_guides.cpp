#include "editor/drag_guides.h"

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nuvek {

namespace {

using Grip = TOneSelection::TGrabHandle;

unsigned GripEdges(int AGrip) {
  switch (static_cast<Grip>(AGrip)) {
    case Grip::LeftTop: return seLeft | seTop;
    case Grip::RightTop: return seRight | seTop;
    case Grip::LeftBottom: return seLeft | seBottom;
    case Grip::RightBottom: return seRight | seBottom;
    case Grip::CenterLeft: return seLeft;
    case Grip::CenterTop: return seTop;
    case Grip::CenterRight: return seRight;
    case Grip::CenterBottom: return seBottom;
    case Grip::None: break;
  }
  return seNone;
}

qreal ViewScaleOf(const QGraphicsScene* AScene) {
  return AScene && !AScene->views().isEmpty() ? AScene->views().first()->transform().m11() : 1.0;
}

const QColor kGuideColor(0xE0, 0x20, 0xA0);

}  // namespace

// Draws the guide lines and readouts above everything on the surface; takes no input.
class TDragGuides::TOverlay : public QGraphicsObject {
 public:
  explicit TOverlay(TDragGuides* AOwner) : FOwner(AOwner) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setZValue(1e12);
    setFlag(ItemHasNoContents, false);
  }
  QRectF boundingRect() const override { return FBounds; }
  QPainterPath shape() const override { return {}; }
  bool contains(const QPointF&) const override { return false; }
  void Changed() {
    QRectF bounds;
    for (const QLineF& l : FOwner->FGuideLines) bounds |= QRectF(l.p1(), l.p2()).normalized();
    for (const TReadout& r : FOwner->FReadouts) bounds |= QRectF(r.Line.p1(), r.Line.p2()).normalized();
    // Room for the readouts' text, which keeps its screen size.
    const qreal pad = 40 / ViewScaleOf(scene());
    bounds = bounds.adjusted(-pad, -pad, pad, pad);
    if (bounds != FBounds) {
      prepareGeometryChange();
      FBounds = bounds;
    }
    update();
  }
  void paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*) override {
    APainter->save();
    QPen guide(kGuideColor, 0, Qt::DashLine);  // cosmetic: one screen pixel at any zoom
    APainter->setPen(guide);
    for (const QLineF& l : FOwner->FGuideLines) APainter->drawLine(l);
    QPen gap(kGuideColor, 0, Qt::SolidLine);
    APainter->setPen(gap);
    const qreal scale = APainter->worldTransform().m11();
    for (const TReadout& r : FOwner->FReadouts) {
      APainter->drawLine(r.Line);
      const QPointF mid = (r.Line.p1() + r.Line.p2()) / 2;
      APainter->save();
      APainter->translate(mid);
      if (scale > 0) APainter->scale(1 / scale, 1 / scale);
      const QString text = QString::number(r.Pixels);
      const QRectF box = APainter->fontMetrics().boundingRect(text).adjusted(-3, -1, 3, 1);
      const QRectF at = box.translated(-box.center());
      APainter->fillRect(at, kGuideColor);
      APainter->setPen(Qt::white);
      APainter->drawText(at, Qt::AlignCenter, text);
      APainter->restore();
    }
    APainter->restore();
  }

 private:
  TDragGuides* FOwner;
  QRectF FBounds;
};

TDragGuides::TDragGuides(QGraphicsScene* AScene) : TDragSnap(AScene), FScene(AScene) {
  auto* overlay = new TOverlay(this);
  AScene->addItem(overlay);
  FOverlay = overlay;
}

TDragGuides::~TDragGuides() {
  // A scene going away has deleted its items already; otherwise take ours off it.
  delete FOverlay.data();
}

void TDragGuides::BeginFor(TOneSelection* AFrame) {
  if (FFrame == AFrame && FSnapper.Active()) return;
  FFrame = AFrame;
  std::vector<QRectF> siblings;
  QSizeF parentSize;
  QPointF gridOrigin;
  QGraphicsItem* parent = AFrame->parentItem();
  if (parent) {
    const QList<QGraphicsItem*> children = parent->childItems();
    std::vector<const TOneSelection*> companions;
    if (Companions) companions = Companions(AFrame);
    siblings.reserve(children.size());
    for (QGraphicsItem* child : children) {
      auto* frame = dynamic_cast<TOneSelection*>(child);
      if (frame && frame != AFrame && frame->isVisible() &&
          std::find(companions.begin(), companions.end(), frame) == companions.end())
        siblings.emplace_back(frame->pos(), frame->Size());
    }
    if (auto* parentFrame = dynamic_cast<TOneSelection*>(parent)) {
      parentSize = parentFrame->Size();
      // The grid belongs to the form: nested parents shift it by their place in the form.
      for (auto* p = parentFrame; p && dynamic_cast<TOneSelection*>(p->parentItem());
           p = static_cast<TOneSelection*>(p->parentItem()))
        gridOrigin -= p->pos();
    } else {
      parentSize = parent->boundingRect().size();
    }
  } else if (FScene) {
    parentSize = FScene->sceneRect().size();
  }
  const TSnapSettings settings{FGrid, kThreshold / ViewScaleOf(FScene)};
  FSnapper.Begin(std::move(siblings), parentSize, settings, gridOrigin);
}

QPointF TDragGuides::SnapMove(TOneSelection* AFrame, const QPointF& ATopLeft,
                              Qt::KeyboardModifiers AShift) {
  if (!FEnabled || (AShift & Qt::AltModifier)) {
    Clear();
    if (OnStep) OnStep();
    return ATopLeft;
  }
  BeginFor(AFrame);
  const TSnapResult result = FSnapper.Snap(QRectF(ATopLeft, AFrame->Size()), seMove);
  Show(AFrame, result);
  return result.Rect.topLeft();
}

QPointF TDragGuides::SnapGrip(TOneSelection* AFrame, int AGrip, const QPointF& APointer,
                              Qt::KeyboardModifiers AShift) {
  const unsigned edges = GripEdges(AGrip);
  if (!FEnabled || (AShift & Qt::AltModifier) || edges == seNone) {
    Clear();
    if (OnStep) OnStep();
    return APointer;
  }
  BeginFor(AFrame);
  QRectF proposed(AFrame->pos(), AFrame->Size());
  if (edges & seLeft) proposed.setLeft(APointer.x());
  if (edges & seRight) proposed.setRight(APointer.x());
  if (edges & seTop) proposed.setTop(APointer.y());
  if (edges & seBottom) proposed.setBottom(APointer.y());
  const TSnapResult result = FSnapper.Snap(proposed, edges);
  Show(AFrame, result);
  QPointF pointer = APointer;
  if (edges & (seLeft | seRight)) pointer.setX(edges & seLeft ? result.Rect.left() : result.Rect.right());
  if (edges & (seTop | seBottom)) pointer.setY(edges & seTop ? result.Rect.top() : result.Rect.bottom());
  return pointer;
}

void TDragGuides::DragEnded(TOneSelection*) {
  FSnapper.End();
  FFrame = nullptr;
  Clear();
  if (OnStep) OnStep();
}

void TDragGuides::Show(TOneSelection* AFrame, const TSnapResult& AResult) {
  QGraphicsItem* parent = AFrame->parentItem();
  auto toScene = [parent](const QPointF& P) { return parent ? parent->mapToScene(P) : P; };
  FGuideLines.clear();
  FReadouts.clear();
  for (const TSnapGuide& g : AResult.Guides) {
    const QPointF a = g.Vertical ? QPointF(g.Pos, g.From) : QPointF(g.From, g.Pos);
    const QPointF b = g.Vertical ? QPointF(g.Pos, g.To) : QPointF(g.To, g.Pos);
    FGuideLines.emplace_back(toScene(a), toScene(b));
  }
  for (const TSnapDistance& d : AResult.Distances)
    FReadouts.push_back({QLineF(toScene(d.From), toScene(d.To)), d.Pixels});
  if (FOverlay) FOverlay->Changed();
  if (OnStep) OnStep();
}

void TDragGuides::Clear() {
  if (FGuideLines.empty() && FReadouts.empty()) return;
  FGuideLines.clear();
  FReadouts.clear();
  if (FOverlay) FOverlay->Changed();
}

}  // namespace nuvek
