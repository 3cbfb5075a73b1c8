#pragma once

// A ruler along one edge of the design view, in form pixels: it follows the view's zoom
// and scroll, marks the pointer's position and the selection's extent.

#include <QWidget>

#include <optional>

class QGraphicsView;

namespace nuvek {

class TRuler : public QWidget {
  Q_OBJECT

 public:
  TRuler(Qt::Orientation AOrientation, QGraphicsView* AView, QWidget* AParent);

  Qt::Orientation Orientation() const { return FOrientation; }
  // The selection's extent along this ruler, in scene coordinates; none hides the mark.
  void SetMarked(std::optional<std::pair<qreal, qreal>> ARange);
  const std::optional<std::pair<qreal, qreal>>& Marked() const { return FMarked; }
  // Spacing of the labelled ticks for the zoom, in form pixels (a 1-2-5 series that
  // keeps labels at least 50 screen pixels apart).
  static int LabelStep(qreal AZoom);
  // The scene coordinate at a position along the ruler (widget coordinates).
  qreal SceneAt(int APos) const;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  Qt::Orientation FOrientation;
  QGraphicsView* FView;  // not owned (the ruler's parent)
  std::optional<std::pair<qreal, qreal>> FMarked;
};

}  // namespace nuvek
