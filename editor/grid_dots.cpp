#include "editor/grid_dots.h"

#include "editor/controls.h"
#include "editor/manager.h"
#include "editor/proxy_parts.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTreeWidget>

#include <cmath>
#include <vector>

namespace nuvek {

namespace {

constexpr qreal kLargestSurface = 10000;
// Dots closer than this on screen would grey the form over: every n-th is drawn instead.
constexpr qreal kMinScreenSpacing = 6;

TGridDots* DotsOf(QGraphicsItem* AParent) {
  for (QGraphicsItem* child : AParent->childItems())
    if (child->type() == TGridDots::Type) return static_cast<TGridDots*>(child);
  return nullptr;
}

}  // namespace

TGridDots::TGridDots(QGraphicsItem* AParent, int ASpacing) : QGraphicsItem(AParent), FSpacing(ASpacing) {
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptHoverEvents(false);
}

void TGridDots::SetSpacing(int AValue) {
  if (AValue == FSpacing) return;
  FSpacing = AValue;
  update();
}

QRectF TGridDots::boundingRect() const { return QRectF(0, 0, kLargestSurface, kLargestSurface); }

void TGridDots::paint(QPainter* APainter, const QStyleOptionGraphicsItem* AOption, QWidget*) {
  if (FSpacing <= 0 || !parentItem()) return;
  const QRectF area = parentItem()->boundingRect() & AOption->exposedRect;
  if (area.isEmpty()) return;
  const qreal zoom = APainter->worldTransform().m11();
  int step = FSpacing;
  while (zoom > 0 && step * zoom < kMinScreenSpacing) step += FSpacing;
  std::vector<QPointF> dots;
  const long long x0 = static_cast<long long>(std::ceil(area.left() / step)) * step;
  const long long y0 = static_cast<long long>(std::ceil(area.top() / step)) * step;
  for (long long y = y0; y < area.bottom(); y += step)
    for (long long x = x0; x < area.right(); x += step) dots.emplace_back(qreal(x), qreal(y));
  APainter->setPen(QPen(QColor(0, 0, 0, 110), 0));  // cosmetic: one screen pixel
  APainter->drawPoints(dots.data(), static_cast<int>(dots.size()));
}

void SyncGridDots(const TEditorManager& AManager, int ASpacing) {
  // The forms are the structure tree's top nodes; this runs after every selection, so it
  // goes through the forms rather than every control of a big document.
  std::vector<int> ids;
  if (const QTreeWidget* tree = AManager.Structure()) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i) ids.push_back(ItemTag(tree->topLevelItem(i)));
  } else {
    for (int id = 1000001; id <= AManager.LastControlID(); ++id) ids.push_back(id);
  }
  for (const int id : ids) {
    auto* form = qobject_cast<TEditorForm*>(AManager.Control(id));
    TStretchImage* picture = form ? form->BGImage() : nullptr;
    if (!picture) continue;
    TGridDots* dots = DotsOf(picture);
    if (ASpacing <= 0) {
      delete dots;
    } else if (dots) {
      dots->SetSpacing(ASpacing);
    } else {
      new TGridDots(picture, ASpacing);
    }
  }
}

}  // namespace nuvek
