#include "editor/proxy_parts.h"

#include "editor/selection.h"

#include <QPainter>

#include <algorithm>

namespace nuvek {

TDockItem::TDockItem(QGraphicsItem* AParent, TDockAlign AAlign)
    : QGraphicsItem(AParent), FAlign(AAlign) {
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptHoverEvents(false);
}

void TDockItem::SetAlign(TDockAlign AValue) {
  FAlign = AValue;
  Relayout();
}

void TDockItem::SetMargins(const QMarginsF& AValue) {
  FMargins = AValue;
  Relayout();
}

void TDockItem::SetWidth(qreal AValue) {
  FDockSize.setWidth(AValue);
  SetGeometry(QRectF(pos(), QSizeF(AValue, FSize.height())));
  Relayout();
}

void TDockItem::SetHeight(qreal AValue) {
  FDockSize.setHeight(AValue);
  SetGeometry(QRectF(pos(), QSizeF(FSize.width(), AValue)));
  Relayout();
}

void TDockItem::SetGeometry(const QRectF& ARect) {
  const QSizeF size(std::max<qreal>(ARect.width(), 0), std::max<qreal>(ARect.height(), 0));
  if (size != FSize) {
    prepareGeometryChange();
    FSize = size;
  }
  setPos(ARect.topLeft());
  LayoutDockChildren(this, FSize);
}

// A docked item's parent decides its place; redo the parent's layout after a change.
void TDockItem::Relayout() {
  QGraphicsItem* parent = parentItem();
  if (!parent) return;
  if (parent->type() == TDockItem::Type)
    LayoutDockChildren(parent, static_cast<TDockItem*>(parent)->Size());
  else if (parent->type() == TOneSelection::Type)
    LayoutDockChildren(parent, static_cast<TOneSelection*>(parent)->Size());
  else
    LayoutDockChildren(parent, parent->boundingRect().size());
}

void LayoutDockChildren(QGraphicsItem* AParent, const QSizeF& ASize) {
  QRectF area(QPointF(0, 0), ASize);
  QList<TDockItem*> docked;
  const QList<QGraphicsItem*> children = AParent->childItems();
  docked.reserve(children.size());
  for (QGraphicsItem* child : children)
    if (child->type() == TDockItem::Type) docked.push_back(static_cast<TDockItem*>(child));

  auto place = [](TDockItem* item, QRectF r) {
    const QMarginsF m = item->Margins();
    item->SetGeometry(r.marginsRemoved(m));
  };
  for (TDockAlign side : {TDockAlign::Top, TDockAlign::Bottom, TDockAlign::Left, TDockAlign::Right}) {
    for (TDockItem* item : std::as_const(docked)) {
      if (item->Align() != side) continue;
      const QMarginsF m = item->Margins();
      switch (side) {
        case TDockAlign::Top: {
          const qreal h = std::min(item->DockSize().height() + m.top() + m.bottom(), area.height());
          place(item, QRectF(area.left(), area.top(), area.width(), h));
          area.setTop(area.top() + h);
          break;
        }
        case TDockAlign::Bottom: {
          const qreal h = std::min(item->DockSize().height() + m.top() + m.bottom(), area.height());
          place(item, QRectF(area.left(), area.bottom() - h, area.width(), h));
          area.setBottom(area.bottom() - h);
          break;
        }
        case TDockAlign::Left: {
          const qreal w = std::min(item->DockSize().width() + m.left() + m.right(), area.width());
          place(item, QRectF(area.left(), area.top(), w, area.height()));
          area.setLeft(area.left() + w);
          break;
        }
        case TDockAlign::Right: {
          const qreal w = std::min(item->DockSize().width() + m.left() + m.right(), area.width());
          place(item, QRectF(area.right() - w, area.top(), w, area.height()));
          area.setRight(area.right() - w);
          break;
        }
        default: break;
      }
    }
  }
  for (TDockItem* item : std::as_const(docked))
    if (item->Align() == TDockAlign::Client) place(item, area);
}

// --- TStretchImage ----------------------------------------------------------------------

TStretchImage::TStretchImage(QGraphicsItem* AParent, TDockAlign AAlign) : TDockItem(AParent, AAlign) {}

void TStretchImage::SetBitmap(const QImage& AValue) { SetBitmap(AValue, AValue.size(), QPoint()); }

void TStretchImage::SetBitmap(const QImage& ABitmap, const QSize& APictureSize, const QPoint& AOffset) {
  FBitmap = ABitmap;
  FPictureSize = APictureSize;
  FOffset = AOffset;
  update();
}

void TStretchImage::ClearBitmap() {
  if (FBitmap.isNull() && !FPictureSize.isValid() && FOffset.isNull()) return;
  FBitmap = QImage();
  FPictureSize = QSize();
  FOffset = QPoint();
  update();
}

void TStretchImage::SetStretch(bool AValue) {
  FStretch = AValue;
  update();
}

void TStretchImage::paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (FBitmap.isNull() || FPictureSize.isEmpty()) return;
  if (!FStretch) {
    APainter->drawImage(QPointF(FOffset), FBitmap);
    return;
  }
  const qreal sx = Width() / FPictureSize.width();
  const qreal sy = Height() / FPictureSize.height();
  APainter->drawImage(QRectF(FOffset.x() * sx, FOffset.y() * sy, FBitmap.width() * sx,
                             FBitmap.height() * sy),
                      FBitmap);
}

// --- TTextLabel -------------------------------------------------------------------------

TTextLabel::TTextLabel(QGraphicsItem* AParent, TDockAlign AAlign) : TDockItem(AParent, AAlign) {}

void TTextLabel::SetText(const QString& AValue) {
  FText = AValue;
  update();
}

void TTextLabel::SetFamily(const QString& AValue) {
  FFont.setFamily(AValue);
  update();
}

void TTextLabel::SetFontSize(int AValue) {
  FFontSize = AValue;
  if (AValue > 0) FFont.setPixelSize(AValue);
  update();
}

void TTextLabel::SetStyle(std::uint8_t AValue) {
  FStyle = AValue;
  FFont.setBold(AValue & 1);
  FFont.setItalic(AValue & 2);
  FFont.setUnderline(AValue & 4);
  FFont.setStrikeOut(AValue & 8);
  update();
}

void TTextLabel::SetColor(TIntColor AValue) {
  FColor = AValue;
  update();
}

void TTextLabel::SetHorzAlign(TTextAlign AValue) {
  FHorzAlign = AValue;
  update();
}

void TTextLabel::SetVertAlign(TTextAlign AValue) {
  FVertAlign = AValue;
  update();
}

void TTextLabel::paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (FText.isEmpty()) return;
  int flags = 0;
  switch (FHorzAlign) {
    case TTextAlign::Center: flags |= Qt::AlignHCenter; break;
    case TTextAlign::Leading: flags |= Qt::AlignLeft; break;
    case TTextAlign::Trailing: flags |= Qt::AlignRight; break;
  }
  switch (FVertAlign) {
    case TTextAlign::Center: flags |= Qt::AlignVCenter; break;
    case TTextAlign::Leading: flags |= Qt::AlignTop; break;
    case TTextAlign::Trailing: flags |= Qt::AlignBottom; break;
  }
  APainter->setFont(FFont);
  APainter->setPen(QColor::fromRgba(FColor));
  APainter->drawText(boundingRect(), flags, FText);
}

// --- THatchedBox -------------------------------------------------------------------------

THatchedBox::THatchedBox(QGraphicsItem* AParent, TDockAlign AAlign) : TDockItem(AParent, AAlign) {}

void THatchedBox::SetText(const QString& AValue) {
  FText = AValue;
  update();
}

void THatchedBox::SetColor(TIntColor AValue) {
  FColor = AValue;
  update();
}

void THatchedBox::paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*) {
  const QRectF area = boundingRect();
  if (area.isEmpty()) return;
  const QColor color = QColor::fromRgba(FColor);
  APainter->fillRect(area, QBrush(color, Qt::BDiagPattern));
  APainter->setPen(QPen(color, 1.0, Qt::DashLine));
  APainter->setBrush(Qt::NoBrush);
  APainter->drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
  if (FText.isEmpty()) return;
  APainter->setPen(color.darker(150));
  APainter->drawText(area, Qt::AlignCenter | Qt::TextWordWrap, FText);
}

}  // namespace nuvek
