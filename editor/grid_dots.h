#pragma once

// The grid shown as dots on the forms. Each form's background picture carries one dots
// item, so the dots lie above the form's picture and below its controls.

#include <QGraphicsItem>

namespace nuvek {

class TEditorManager;

class TGridDots : public QGraphicsItem {
 public:
  enum { Type = UserType + 0x4e47 };

  TGridDots(QGraphicsItem* AParent, int ASpacing);

  int Spacing() const { return FSpacing; }
  void SetSpacing(int AValue);

  int type() const override { return Type; }
  // Covers the largest surface; painting keeps inside the parent's current rectangle, so
  // the dots follow the form's size without being told.
  QRectF boundingRect() const override;
  QPainterPath shape() const override { return {}; }
  bool contains(const QPointF&) const override { return false; }
  void paint(QPainter* APainter, const QStyleOptionGraphicsItem* AOption, QWidget*) override;

 private:
  int FSpacing;
};

// Gives every form of the document dots of ASpacing, or takes them away when ASpacing is 0.
void SyncGridDots(const TEditorManager& AManager, int ASpacing);

}  // namespace nuvek
