#pragma once

// A ruler along one edge of the design view, in form pixels: it follows the view's zoom
// and scroll and marks the selection's extent. Its zero is the top-left corner of the
// selected control's form, so it reads like the Left and Top of the form's controls.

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
  // The scene coordinate the ruler counts from.
  qreal Origin() const { return FOrigin; }
  void SetOrigin(qreal AValue);
  // Spacing of the labelled ticks for the zoom, in form pixels (a 1-2-5 series that
  // keeps labels at least 50 screen pixels apart).
  static int LabelStep(qreal AZoom);
  // The scene coordinate at a position along the ruler (widget coordinates), and the
  // ruler's reading there.
  qreal SceneAt(int APos) const;
  qreal ReadingAt(int APos) const { return SceneAt(APos) - FOrigin; }

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  Qt::Orientation FOrientation;
  QGraphicsView* FView;  // not owned (the ruler's parent)
  std::optional<std::pair<qreal, qreal>> FMarked;
  qreal FOrigin = 0;
};

}  // namespace nuvek
