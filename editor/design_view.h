#pragma once

// The design surface's view: zoom (Ctrl+wheel around the pointer, steps in and out, back
// to 100 %) and rulers along its top and left edges. Zoom is the view's scale only: the
// scene, the frames' positions and every hit test stay in form pixels; frames are told
// the scale so their grips keep their screen size.

#include <QGraphicsView>

namespace nuvek {

class TRuler;

class TDesignView : public QGraphicsView {
  Q_OBJECT

 public:
  static constexpr qreal kMinZoom = 0.25;
  static constexpr qreal kMaxZoom = 8.0;
  static constexpr int kRulerSize = 20;

  explicit TDesignView(QGraphicsScene* AScene, QWidget* AParent = nullptr);

  qreal Zoom() const { return FZoom; }
  // Clamped to 25 % ... 800 %; the scene point under AAnchor (viewport coordinates)
  // stays under it. Without an anchor the viewport's centre stays.
  void SetZoom(qreal AZoom, const QPoint* AAnchor = nullptr);
  // The next step up or down of the zoom ladder (25, 33, 50, 67, 100, 150, 200, 300, 400,
  // 600, 800 %).
  void ZoomIn(const QPoint* AAnchor = nullptr);
  void ZoomOut(const QPoint* AAnchor = nullptr);

  TRuler* HorizontalRuler() const { return FHRuler; }
  TRuler* VerticalRuler() const { return FVRuler; }
  bool RulersVisible() const { return FRulersVisible; }
  void SetRulersVisible(bool AValue);

  // Tells every frame of the scene the current zoom (also for frames made later, which
  // read it from the view themselves).
  void SpreadZoom();

 signals:
  void ZoomChanged(qreal AZoom);

 protected:
  void wheelEvent(QWheelEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void scrollContentsBy(int DX, int DY) override;

 private:
  void PlaceRulers();

  qreal FZoom = 1;
  TRuler* FHRuler = nullptr;  // owned as child widgets
  TRuler* FVRuler = nullptr;
  QWidget* FCorner = nullptr;
  bool FRulersVisible = true;
  bool FShownOnce = false;
  int FWheelRest = 0;  // wheel travel not yet turned into a zoom step
};

}  // namespace nuvek
