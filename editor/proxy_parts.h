#pragma once

// The pictures and labels a design-time control shows inside its selection frame. They
// ignore the mouse (presses reach the frame beneath them) and are laid out by docking,
// like toolkit controls: Top, Bottom, Left and Right items take their side of the
// remaining area in child order, then every Client item fills what is left.

#include "render/color.h"

#include <QFont>
#include <QGraphicsItem>
#include <QImage>
#include <QMarginsF>
#include <QString>

#include <cstdint>

namespace nuvek {

enum class TDockAlign : std::uint8_t { None, Top, Bottom, Left, Right, Client };
enum class TTextAlign : std::uint8_t { Center, Leading, Trailing };

class TDockItem : public QGraphicsItem {
 public:
  explicit TDockItem(QGraphicsItem* AParent, TDockAlign AAlign = TDockAlign::Client);

  TDockAlign Align() const { return FAlign; }
  void SetAlign(TDockAlign AValue);
  QMarginsF Margins() const { return FMargins; }
  void SetMargins(const QMarginsF& AValue);

  QSizeF Size() const { return FSize; }
  qreal Width() const { return FSize.width(); }
  qreal Height() const { return FSize.height(); }
  // The docked width (Left/Right) or height (Top/Bottom); other items take it as their
  // size until laid out.
  void SetWidth(qreal AValue);
  void SetHeight(qreal AValue);
  QSizeF DockSize() const { return FDockSize; }
  void SetGeometry(const QRectF& ARect);

  // Every picture and label has this type (told from other items without a cast).
  enum { Type = UserType + 2 };
  int type() const override { return Type; }
  QRectF boundingRect() const override { return QRectF(QPointF(0, 0), FSize); }
  // Drops what it shows that a new item would not: the bitmap of a picture.
  virtual void ClearContent() {}

 private:
  void Relayout();

  TDockAlign FAlign;
  QMarginsF FMargins;
  QSizeF FSize;
  QSizeF FDockSize;
};

// Docks the TDockItem children of AParent inside (0, 0, ASize); other children (nested
// frames) are left alone.
void LayoutDockChildren(QGraphicsItem* AParent, const QSizeF& ASize);

// A bitmap drawn stretched over the item, or at its own size. The bitmap may stand for
// a larger, otherwise transparent picture (a rectangle cut partly outside its file): it
// then covers its own place in that picture.
class TStretchImage : public TDockItem {
 public:
  explicit TStretchImage(QGraphicsItem* AParent, TDockAlign AAlign = TDockAlign::Client);

  const QImage& Bitmap() const { return FBitmap; }
  void SetBitmap(const QImage& AValue);
  // ABitmap placed at AOffset in an APictureSize picture.
  void SetBitmap(const QImage& ABitmap, const QSize& APictureSize, const QPoint& AOffset);
  // No bitmap, as a new one starts.
  void ClearBitmap();
  void ClearContent() override { ClearBitmap(); }
  // The size of the whole picture the bitmap belongs to.
  QSize PictureSize() const { return FPictureSize; }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool AValue);

  void paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*) override;

 private:
  QImage FBitmap;
  QSize FPictureSize;
  QPoint FOffset;
  bool FStretch = true;
};

// A text label with its own family, pixel size, style, colour and alignment.
class TTextLabel : public TDockItem {
 public:
  explicit TTextLabel(QGraphicsItem* AParent, TDockAlign AAlign = TDockAlign::Client);

  const QString& Text() const { return FText; }
  void SetText(const QString& AValue);
  const QFont& Font() const { return FFont; }
  QString Family() const { return FFont.family(); }
  void SetFamily(const QString& AValue);
  int FontSize() const { return FFontSize; }
  void SetFontSize(int AValue);  // pixels; 0 or less leaves the toolkit's default size
  // Styles as a font style set: bit 0 bold, 1 italic, 2 underline, 3 strike-out.
  std::uint8_t Style() const { return FStyle; }
  void SetStyle(std::uint8_t AValue);
  TIntColor Color() const { return FColor; }
  void SetColor(TIntColor AValue);
  TTextAlign HorzAlign() const { return FHorzAlign; }
  void SetHorzAlign(TTextAlign AValue);
  TTextAlign VertAlign() const { return FVertAlign; }
  void SetVertAlign(TTextAlign AValue);

  void paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*) override;

 private:
  QString FText;
  QFont FFont;
  int FFontSize = 0;
  std::uint8_t FStyle = 0;
  TIntColor FColor = 0xFF000000;
  TTextAlign FHorzAlign = TTextAlign::Leading;
  TTextAlign FVertAlign = TTextAlign::Center;
};

// A rectangle hatched with diagonal lines and a caption in its centre: what a paint box
// (whose game drawing is the game's own code) or a control of an unknown class shows.
class THatchedBox : public TDockItem {
 public:
  explicit THatchedBox(QGraphicsItem* AParent, TDockAlign AAlign = TDockAlign::Client);

  const QString& Text() const { return FText; }
  void SetText(const QString& AValue);
  TIntColor Color() const { return FColor; }
  void SetColor(TIntColor AValue);

  void paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*) override;

 private:
  QString FText;
  TIntColor FColor = 0xFF808080;
};

}  // namespace nuvek
