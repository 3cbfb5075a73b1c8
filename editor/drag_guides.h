#pragma once

// Snapping of the frames on one design surface, and the guide lines and distance readouts
// drawn while a frame is dragged. It lives as a child object of the scene, where every
// frame finds it (TDragSnap::Of); the snapping work itself is TSnapper's.

#include "editor/selection.h"
#include "editor/snapping.h"

#include <QLineF>
#include <QPointer>

#include <functional>

#include <vector>

class QGraphicsItem;
class QGraphicsScene;

namespace nuvek {

class TDragGuides : public TDragSnap {
  Q_OBJECT

 public:
  // Snapping distance in screen pixels, whatever the zoom.
  static constexpr qreal kThreshold = 6;

  // Installs itself on AScene (which owns it).
  explicit TDragGuides(QGraphicsScene* AScene);
  ~TDragGuides() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue) { FEnabled = AValue; }
  // Grid spacing in form pixels; 0 turns grid snapping off.
  int Grid() const { return FGrid; }
  void SetGrid(int AValue) { FGrid = AValue < 0 ? 0 : AValue; }

  QPointF SnapMove(TOneSelection* AFrame, const QPointF& ATopLeft,
                   Qt::KeyboardModifiers AShift) override;
  QPointF SnapGrip(TOneSelection* AFrame, int AGrip, const QPointF& APointer,
                   Qt::KeyboardModifiers AShift) override;
  void DragEnded(TOneSelection* AFrame) override;

  // What is drawn now, in scene coordinates (empty when no drag is going on).
  const std::vector<QLineF>& GuideLines() const { return FGuideLines; }
  struct TReadout {
    QLineF Line;
    int Pixels;
  };
  const std::vector<TReadout>& Readouts() const { return FReadouts; }

  // Called after every drag step that went through the guides, and when a drag ends.
  std::function<void()> OnStep;
  // The frames that move together with the dragged one (the rest of a moved selection):
  // they are no targets to snap to.
  std::function<std::vector<const TOneSelection*>(const TOneSelection* AFrame)> Companions;

 private:
  class TOverlay;

  // Starts the snapping session for AFrame when it is not the one already running.
  void BeginFor(TOneSelection* AFrame);
  // Keeps the snapped rectangle's lines and gaps for drawing (AFrame's parent coordinates).
  void Show(TOneSelection* AFrame, const TSnapResult& AResult);
  void Clear();

  QGraphicsScene* FScene = nullptr;  // not owned (owns this)
  QPointer<TOverlay> FOverlay;       // owned by the scene
  QPointer<TOneSelection> FFrame;    // the frame of the running session
  TSnapper FSnapper;
  bool FEnabled = true;
  int FGrid = 0;
  std::vector<QLineF> FGuideLines;
  std::vector<TReadout> FReadouts;
};

}  // namespace nuvek
