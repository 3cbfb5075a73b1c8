#pragma once

// The frame a design-time control lives in on the design surface: positioned and sized
// like the control, holding the control's pictures and labels as child items, drawing a
// dashed outline and eight circular grips, and letting the designer move it by dragging
// and resize it by a grip. Frames nest like the controls, so positions are relative to the
// parent frame. Grips reach beyond the frame's edges and can be grabbed there.
//
// The mouse handlers are public so a host (or a test) can drive them directly; the Qt
// event overrides translate scene events into them.

#include "render/color.h"

#include <QGraphicsObject>
#include <QPointF>
#include <QSizeF>

#include <array>
#include <cstdint>
#include <functional>

class QGraphicsScene;

namespace nuvek {

class TOneSelection;

// Adjusts the frames' drag steps before their own rules (parent bounds, minimum size,
// proportions) apply, to snap them to a grid or to other frames. A host makes one a child
// object of the scene; every frame of that scene then asks it. Positions are in the
// dragged frame's parent's coordinates.
class TDragSnap : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // A move: the top-left corner the pointer asks for; returns where it goes.
  virtual QPointF SnapMove(TOneSelection* AFrame, const QPointF& ATopLeft,
                           Qt::KeyboardModifiers AShift) = 0;
  // A resize: the pointer, which stands for the edges the grip drags; returns it moved.
  virtual QPointF SnapGrip(TOneSelection* AFrame, int AGrip, const QPointF& APointer,
                           Qt::KeyboardModifiers AShift) = 0;
  // The press that moved or resized AFrame has ended.
  virtual void DragEnded(TOneSelection* AFrame) = 0;

  // The one of AScene, or null.
  static TDragSnap* Of(const QGraphicsScene* AScene);
};

class TOneSelection : public QGraphicsObject {
  Q_OBJECT

 public:
  enum class TGrabHandle : std::uint8_t {
    None,
    LeftTop,
    RightTop,
    LeftBottom,
    RightBottom,
    CenterLeft,
    CenterTop,
    CenterRight,
    CenterBottom,
  };
  using TNotifyEvent = std::function<void(TOneSelection* Sender)>;

  // Plain: a frame that starts unselected, outline hidden and no grips (a design-time
  // control's). Selected: outline and grips shown.
  enum class TFrameLook : std::uint8_t { Selected, Plain };
  // AShown false puts the frame into its parent's scene hidden.
  explicit TOneSelection(QGraphicsItem* AParent = nullptr, TFrameLook ALook = TFrameLook::Selected,
                         bool AShown = true);

  // --- Geometry (position in the parent's coordinates) -------------------------------
  QSizeF Size() const { return FSize; }
  qreal Width() const { return FSize.width(); }
  qreal Height() const { return FSize.height(); }
  QRectF LocalRect() const { return QRectF(QPointF(0, 0), FSize); }
  void SetPosition(const QPointF& APos) { setPos(APos); }
  void SetWidth(qreal AValue) { SetSize(QSizeF(AValue, FSize.height())); }
  void SetHeight(qreal AValue) { SetSize(QSizeF(FSize.width(), AValue)); }
  void SetSize(const QSizeF& ASize);
  // Moves and sizes in one step; raises OnResize when the size changed.
  void SetBounds(const QRectF& ABounds);

  // --- Properties ----------------------------------------------------------------------
  TIntColor Color() const { return FColor; }
  void SetColor(TIntColor AValue);
  float GripSize() const { return FGripSize; }
  void SetGripSize(float AValue);  // clamped to 1 ... 20
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool AValue);
  int MinSize() const { return FMinSize; }
  void SetMinSize(int AValue);  // 1 when 0 or less
  bool ParentBounds() const { return FParentBounds; }
  void SetParentBounds(bool AValue) { FParentBounds = AValue; }
  bool Proportional() const { return FProportional; }
  void SetProportional(bool AValue) { FProportional = AValue; }
  bool ShowHandles() const { return FShowHandles; }
  void SetShowHandles(bool AValue);
  bool CanEdit() const { return FCanEdit; }
  void SetCanEdit(bool AValue) { FCanEdit = AValue; }
  TGrabHandle HotHandle() const { return FHotHandle; }
  TGrabHandle ActiveHandle() const { return FActiveHandle; }
  int Tag() const { return FTag; }
  void SetTag(int AValue) { FTag = AValue; }
  // The view's zoom: grips keep their screen size, so their size in the frame's own
  // units is GripSize / ViewScale. A new frame takes the zoom of its scene's first view.
  qreal ViewScale() const { return FViewScale; }
  void SetViewScale(qreal AValue);

  // Raised when a press on the frame ends (not for a frame that cannot be edited).
  TNotifyEvent OnChange;
  // Raised after every move or resize step.
  TNotifyEvent OnTrack;
  // Raised when a left press and release both land on the frame, even when locked.
  TNotifyEvent OnClick;
  // Raised whenever the size changes, by the mouse or by a setter.
  TNotifyEvent OnResize;

  // --- Hit testing -----------------------------------------------------------------------
  // The square of side 2 x GripSize (in screen units) centred on the grip's point.
  QRectF GripRect(TGrabHandle AHandle) const;
  // First grip containing P in the order LeftTop, RightTop, RightBottom, LeftBottom,
  // CenterLeft, CenterTop, CenterRight, CenterBottom; None when no grip does.
  TGrabHandle GetGripAt(const QPointF& P) const;
  // The frame's rectangle or any of its grips.
  bool PointInObjectLocal(const QPointF& P) const;
  // The rectangle grown by GripSize + 1, so grips repaint with the frame.
  QRectF UpdateRect() const;

  // --- Mouse handlers (positions in the frame's own coordinates) ------------------------
  void MouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, qreal X, qreal Y);
  void MouseMove(Qt::MouseButtons AButtons, Qt::KeyboardModifiers AShift, qreal X, qreal Y);
  void MouseUp(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, qreal X, qreal Y);
  void DoMouseLeave();
  void Click();
  bool Pressed() const { return FPressed; }
  // Forgets a press, drag or hovered grip in progress: the frame is taken out of its
  // document to be used again.
  void ForgetPointer();

  // --- QGraphicsItem ---------------------------------------------------------------------
  // Frames are told from other items by type, which costs less than a cast.
  enum { Type = UserType + 1 };
  int type() const override { return Type; }
  QRectF boundingRect() const override { return UpdateRect(); }
  QPainterPath shape() const override;
  bool contains(const QPointF& P) const override { return PointInObjectLocal(P); }
  // Draws nothing itself: the outline and grips are drawn above the frame's pictures and
  // nested frames (see PaintSelection), or the pictures would cover them.
  void paint(QPainter* APainter, const QStyleOptionGraphicsItem* AOption,
             QWidget* AWidget) override;
  // The outline and grips, in the frame's own coordinates.
  void PaintSelection(QPainter* APainter);

 protected:
  virtual void DrawGrip(QPainter* ACanvas, TGrabHandle AGrip, const QRectF& ARect);
  virtual void DrawFrame(QPainter* ACanvas, const QRectF& ARect);

  void mousePressEvent(QGraphicsSceneMouseEvent* AEvent) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* AEvent) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* AEvent) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* AEvent) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* AEvent) override;
  QVariant itemChange(GraphicsItemChange AChange, const QVariant& AValue) override;

 private:
  void MoveGrip(qreal X, qreal Y, Qt::KeyboardModifiers AShift);
  void MoveFrame(qreal X, qreal Y, Qt::KeyboardModifiers AShift);
  qreal ScaledGrip() const { return FGripSize / FViewScale; }
  QSizeF FitToRatio(qreal W, qreal H) const;
  // Size of the parent frame, item or, for a top-level frame, the scene; false when the
  // frame has nothing to keep inside.
  bool ParentSize(QSizeF& ASize) const;
  void Repaint();
  void GeometryChanging();

  class TOverlay;
  // Child item that draws the outline and grips, owned as a child; it exists only while
  // there is one of them to draw, so the many unselected frames of a document carry none.
  TOverlay* FOverlay = nullptr;
  void SyncOverlay();

  bool FParentBounds = true;
  bool FHideSelection = false;
  int FMinSize = 15;
  bool FProportional = false;
  float FGripSize = 3.0f;
  qreal FRatio = 1.0;
  TGrabHandle FActiveHandle = TGrabHandle::None;
  TGrabHandle FHotHandle = TGrabHandle::None;
  QPointF FDownPos;
  bool FShowHandles = true;
  TIntColor FColor = 0xFF1072C5;
  bool FCanEdit = true;

  QSizeF FSize{50, 50};
  bool FPressed = false;       // a left press on the frame is in progress
  bool FClickPending = false;  // the press may still become a click
  bool FDragged = false;       // the press has moved or resized the frame
  int FTag = 0;
  qreal FViewScale = 1;
};

}  // namespace nuvek
