#include "editor/design_view.h"

#include "editor/rulers.h"
#include "editor/selection.h"

#include <QGraphicsItem>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace nuvek {

namespace {

constexpr qreal kLadder[] = {0.25, 1.0 / 3, 0.5, 2.0 / 3, 1, 1.5, 2, 3, 4, 6, 8};

}  // namespace

TDesignView::TDesignView(QGraphicsScene* AScene, QWidget* AParent) : QGraphicsView(AScene, AParent) {
  FHRuler = new TRuler(Qt::Horizontal, this, this);
  FHRuler->setObjectName(QStringLiteral("rulerHorizontal"));
  FVRuler = new TRuler(Qt::Vertical, this, this);
  FVRuler->setObjectName(QStringLiteral("rulerVertical"));
  FCorner = new QWidget(this);
  FCorner->setAutoFillBackground(true);
  setViewportMargins(kRulerSize, kRulerSize, 0, 0);
  PlaceRulers();
}

void TDesignView::SetRulersVisible(bool AValue) {
  FRulersVisible = AValue;
  const int m = AValue ? kRulerSize : 0;
  setViewportMargins(m, m, 0, 0);
  FHRuler->setVisible(AValue);
  FVRuler->setVisible(AValue);
  FCorner->setVisible(AValue);
  PlaceRulers();
}

void TDesignView::PlaceRulers() {
  const QRect area = viewport()->geometry();
  FHRuler->setGeometry(area.left(), area.top() - kRulerSize, area.width(), kRulerSize);
  FVRuler->setGeometry(area.left() - kRulerSize, area.top(), kRulerSize, area.height());
  FCorner->setGeometry(area.left() - kRulerSize, area.top() - kRulerSize, kRulerSize, kRulerSize);
  FHRuler->update();
  FVRuler->update();
}

void TDesignView::showEvent(QShowEvent* AEvent) {
  QGraphicsView::showEvent(AEvent);
  if (FShownOnce) return;
  FShownOnce = true;
  // A surface larger than the view starts at its top-left corner, where forms sit, not
  // centred as the view would put it.
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
  verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void TDesignView::SetZoom(qreal AZoom, const QPoint* AAnchor) {
  AZoom = std::clamp(AZoom, kMinZoom, kMaxZoom);
  if (AZoom == FZoom) return;
  const QPoint anchor = AAnchor ? *AAnchor : viewport()->rect().center();
  const QPointF fixed = mapToScene(anchor);
  FZoom = AZoom;
  setTransform(QTransform::fromScale(AZoom, AZoom));
  // Scroll so the scene point under the anchor is under it again.
  const QPoint drift = mapFromScene(fixed) - anchor;
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + drift.x());
  verticalScrollBar()->setValue(verticalScrollBar()->value() + drift.y());
  SpreadZoom();
  FHRuler->update();
  FVRuler->update();
  emit ZoomChanged(FZoom);
}

void TDesignView::ZoomIn(const QPoint* AAnchor) {
  for (qreal z : kLadder)
    if (z > FZoom + 1e-9) return SetZoom(z, AAnchor);
}

void TDesignView::ZoomOut(const QPoint* AAnchor) {
  for (auto it = std::rbegin(kLadder); it != std::rend(kLadder); ++it)
    if (*it < FZoom - 1e-9) return SetZoom(*it, AAnchor);
}

void TDesignView::SpreadZoom() {
  if (!scene()) return;
  // Only frames carry grips; the pictures and labels inside them scale with the view.
  for (QGraphicsItem* item : scene()->items())
    if (auto* frame = dynamic_cast<TOneSelection*>(item)) frame->SetViewScale(FZoom);
}

void TDesignView::wheelEvent(QWheelEvent* AEvent) {
  if (!(AEvent->modifiers() & Qt::ControlModifier)) {
    QGraphicsView::wheelEvent(AEvent);
    return;
  }
  FWheelRest += AEvent->angleDelta().y();
  const QPoint anchor = AEvent->position().toPoint();
  while (FWheelRest >= 120) {
    FWheelRest -= 120;
    ZoomIn(&anchor);
  }
  while (FWheelRest <= -120) {
    FWheelRest += 120;
    ZoomOut(&anchor);
  }
  AEvent->accept();
}

void TDesignView::resizeEvent(QResizeEvent* AEvent) {
  QGraphicsView::resizeEvent(AEvent);
  PlaceRulers();
}

void TDesignView::scrollContentsBy(int DX, int DY) {
  QGraphicsView::scrollContentsBy(DX, DY);
  FHRuler->update();
  FVRuler->update();
}

}  // namespace nuvek
