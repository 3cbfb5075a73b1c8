#include "editor/rulers.h"

#include <QGraphicsView>
#include <QPainter>

#include <cmath>

namespace nuvek {

TRuler::TRuler(Qt::Orientation AOrientation, QGraphicsView* AView, QWidget* AParent)
    : QWidget(AParent), FOrientation(AOrientation), FView(AView) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  QFont f = font();
  f.setPixelSize(9);
  setFont(f);
}

void TRuler::SetMarked(std::optional<std::pair<qreal, qreal>> ARange) {
  if (ARange == FMarked) return;
  FMarked = ARange;
  update();
}

void TRuler::SetOrigin(qreal AValue) {
  if (AValue == FOrigin) return;
  FOrigin = AValue;
  update();
}

int TRuler::LabelStep(qreal AZoom) {
  for (int step : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000})
    if (step * AZoom >= 50) return step;
  return 10000;
}

qreal TRuler::SceneAt(int APos) const {
  // The ruler starts where the viewport starts.
  const QPointF p = FOrientation == Qt::Horizontal ? FView->mapToScene(QPoint(APos, 0))
                                                   : FView->mapToScene(QPoint(0, APos));
  return FOrientation == Qt::Horizontal ? p.x() : p.y();
}

void TRuler::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  const bool horizontal = FOrientation == Qt::Horizontal;
  const int length = horizontal ? width() : height();
  const int depth = horizontal ? height() : width();
  const qreal zoom = FView->transform().m11();
  if (zoom <= 0) return;
  const qreal origin = ReadingAt(0);  // the reading at the ruler's start
  auto toRuler = [&](qreal AReading) { return (AReading - origin) * zoom; };

  if (FMarked) {
    const qreal a = toRuler(FMarked->first - FOrigin), b = toRuler(FMarked->second - FOrigin);
    const QColor mark(0x10, 0x72, 0xC5, 70);
    if (horizontal) p.fillRect(QRectF(a, 0, b - a, depth), mark);
    else p.fillRect(QRectF(0, a, depth, b - a), mark);
  }

  const int step = LabelStep(zoom);
  const int minor = step >= 10 ? step / 10 : (step >= 2 ? step / 2 : step);
  p.setPen(palette().color(QPalette::WindowText));
  const qreal end = origin + length / zoom;
  for (long long v = static_cast<long long>(std::floor(origin / minor)) * minor; v <= end; v += minor) {
    const qreal at = std::round(toRuler(qreal(v))) + 0.5;
    const bool labelled = v % step == 0;
    const int tick = labelled ? depth : (v % (step / 2 == 0 ? 1 : step / 2) == 0 ? depth / 2 : depth / 4);
    if (horizontal) p.drawLine(QPointF(at, depth - tick), QPointF(at, depth));
    else p.drawLine(QPointF(depth - tick, at), QPointF(depth, at));
    if (!labelled) continue;
    const QString text = QString::number(v);
    if (horizontal) {
      p.drawText(QPointF(at + 2, 9), text);
    } else {
      p.save();
      p.translate(9, at + 2);
      p.rotate(90);
      p.drawText(QPointF(0, 0), text);
      p.restore();
    }
  }
  p.setPen(palette().color(QPalette::Mid));
  if (horizontal) p.drawLine(0, depth - 1, length, depth - 1);
  else p.drawLine(depth - 1, 0, depth - 1, length);
}

}  // namespace nuvek
