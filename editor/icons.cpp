#include "editor/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <functional>

namespace nuvek {
namespace {

constexpr std::array<const char*, EditorIconCount> kNames = {
    "New",           "Open",           "Save",           "SaveAs",          "Exit",
    "Undo",          "Redo",           "Cut",            "Copy",            "Paste",
    "Delete",        "BringToFront",   "SendToBackward", "BringFrontward",  "SendBackward",
    "Align_Left",    "Align_Right",    "Align_Top",      "Align_Bottom",    "Text_Align_Left",
    "Text_Align_Right", "Text_Align_Center", "Text_Align_Top", "Text_Align_Bottom",
    "Text_Align_Middle", "DistributeH", "DistributeV",   "LockOn",          "LockOff",
    "Add_Form",      "Add_Button",     "Add_Label",      "Add_EditBox",     "Add_Image",
    "Add_ListBox",   "Add_Panel",      "Add_CheckBox",   "Add_RadioButton", "Add_ProgressBar",
    "Add_TrackBar",  "Add_Memo"};

const QColor kInk(50, 60, 80);
const QColor kPaper(250, 250, 252);
const QColor kAccent(40, 110, 210);
const QColor kFolder(232, 180, 60);
const QColor kRed(210, 50, 50);
const QColor kGreen(40, 150, 70);

using Painter = std::function<void(QPainter&)>;

// APaint draws on a 16 x 16 grid; the pixmap is a rendering of it ASize pixels square on
// a screen of ARatio device pixels per pixel.
QPixmap Render(const Painter& APaint, int ASize, qreal ARatio = 1.0) {
  const int device = qRound(ASize * ARatio);
  QPixmap pixmap(device, device);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(device / 16.0, device / 16.0);
  p.setPen(QPen(kInk, 1.0));
  APaint(p);
  p.end();
  pixmap.setDevicePixelRatio(ARatio);
  return pixmap;
}

QIcon MakeIcon(const Painter& APaint) {
  QIcon icon;
  for (int size : {16, 24, 32}) icon.addPixmap(Render(APaint, size));
  return icon;
}

// An icon of exactly ASize pixels: a view asking for more gets no blown-up copy, so icons
// of two sizes sit side by side in one tree. The second rendering serves dense screens.
QIcon MakeFixedIcon(const Painter& APaint, int ASize) {
  QIcon icon;
  icon.addPixmap(Render(APaint, ASize));
  icon.addPixmap(Render(APaint, ASize, 2.0));
  return icon;
}

void Page(QPainter& p, QRectF r) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 3, r.top());
  path.lineTo(r.right(), r.top() + 3);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setBrush(kPaper);
  p.drawPath(path);
}

void Folder(QPainter& p, QColor AColor) {
  p.setBrush(AColor.darker(115));
  p.drawRect(QRectF(1.5, 3.5, 6, 3));
  p.setBrush(AColor);
  p.drawRect(QRectF(1.5, 5.5, 13, 8));
}

void Floppy(QPainter& p) {
  p.setBrush(kAccent);
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
  p.setBrush(kPaper);
  p.drawRect(QRectF(4.5, 1.5, 7, 5));
  p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

void Arrow(QPainter& p, QPointF from, QPointF to, QColor AColor) {
  p.setPen(QPen(AColor, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  const QPointF d = (to - from) / std::max(1e-6, std::hypot((to - from).x(), (to - from).y()));
  const QPointF n(-d.y(), d.x());
  p.setBrush(AColor);
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF({to + d * 1.5, to - d * 2.5 + n * 2.5, to - d * 2.5 - n * 2.5}));
  p.setPen(QPen(kInk, 1.0));
}

void CurvedArrow(QPainter& p, bool ALeft) {
  p.save();
  if (!ALeft) {
    p.translate(16, 0);
    p.scale(-1, 1);
  }
  p.setPen(QPen(kAccent, 1.8, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  path.moveTo(4, 6);
  path.cubicTo(9, 3, 15, 6, 12, 13);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawPolygon(QPolygonF({QPointF(1, 6), QPointF(6, 2), QPointF(6, 10)}));
  p.restore();
}

void Stack(QPainter& p, bool AFrontHighlighted, int AArrow) {
  p.setBrush(AFrontHighlighted ? kPaper : kAccent);
  p.drawRect(QRectF(1.5, 1.5, 8, 8));
  p.setBrush(AFrontHighlighted ? kAccent : kPaper);
  p.drawRect(QRectF(6.5, 6.5, 8, 8));
  if (AArrow < 0) Arrow(p, QPointF(13, 5), QPointF(13, 1.5), kGreen);
  if (AArrow > 0) Arrow(p, QPointF(3, 11), QPointF(3, 14.5), kGreen);
}

// AEdge: 0 left, 1 right, 2 top, 3 bottom.
void Align(QPainter& p, int AEdge) {
  p.save();
  p.translate(8, 8);
  p.rotate(AEdge == 0 ? 0 : AEdge == 1 ? 180 : AEdge == 2 ? 90 : -90);
  p.translate(-8, -8);
  p.setPen(QPen(kInk, 1.5));
  p.drawLine(QPointF(1.5, 1), QPointF(1.5, 15));
  p.setPen(QPen(kInk, 1.0));
  p.setBrush(kAccent);
  p.drawRect(QRectF(3.5, 3.5, 10, 3));
  p.drawRect(QRectF(3.5, 9.5, 6, 3));
  p.restore();
}

// AHorz: 0 left, 1 centre, 2 right (lines across); AVert: -1 none, 0 top, 1 middle, 2 bottom.
void TextLines(QPainter& p, int AHorz, int AVert) {
  p.setPen(QPen(kInk, 1.4));
  if (AVert < 0) {
    const double widths[] = {12, 8, 11, 7};
    for (int i = 0; i < 4; ++i) {
      const double w = widths[i];
      const double x = AHorz == 0 ? 2 : AHorz == 1 ? 8 - w / 2 : 14 - w;
      p.drawLine(QPointF(x, 3.5 + i * 3), QPointF(x + w, 3.5 + i * 3));
    }
    return;
  }
  p.setPen(QPen(kInk.lighter(200), 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(1.5, 1.5, 13, 13));
  p.setPen(QPen(kAccent, 1.6));
  const double y = AVert == 0 ? 4 : AVert == 1 ? 7 : 10;
  p.drawLine(QPointF(4, y), QPointF(12, y));
  p.drawLine(QPointF(5, y + 2.5), QPointF(11, y + 2.5));
}

void Distribute(QPainter& p, bool AHorizontal) {
  p.save();
  if (!AHorizontal) {
    p.translate(8, 8);
    p.rotate(90);
    p.translate(-8, -8);
  }
  p.setBrush(kAccent);
  for (double x : {1.5, 6.5, 11.5}) p.drawRect(QRectF(x, 4.5, 3, 7));
  p.restore();
}

void Padlock(QPainter& p, bool AClosed) {
  p.setPen(QPen(kInk, 1.6));
  p.setBrush(Qt::NoBrush);
  QPainterPath shackle;
  const double right = AClosed ? 11 : 15;
  const double left = AClosed ? 5 : 9;
  shackle.moveTo(left, 8);
  shackle.lineTo(left, 5);
  shackle.arcTo(QRectF(left, 1.5, right - left, 7), 180, -180);
  shackle.lineTo(right, AClosed ? 8 : 6);
  p.drawPath(shackle);
  p.setPen(QPen(kInk, 1.0));
  p.setBrush(kFolder);
  p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7), 1, 1);
}

void Paint(QPainter& p, int AIndex) {
  switch (AIndex) {
    case 0: Page(p, QRectF(3.5, 1.5, 9, 13)); break;
    case 1: Folder(p, kFolder); break;
    case 2: Floppy(p); break;
    case 3:
      Floppy(p);
      p.setPen(QPen(kRed, 2.0, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(9, 14), QPointF(15, 8));
      break;
    case 4:
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 1.5, 7, 13));
      Arrow(p, QPointF(6, 8), QPointF(13, 8), kRed);
      break;
    case 5: CurvedArrow(p, true); break;
    case 6: CurvedArrow(p, false); break;
    case 7:
      p.setPen(QPen(kInk, 1.3));
      p.drawLine(QPointF(4, 1), QPointF(11, 10));
      p.drawLine(QPointF(12, 1), QPointF(5, 10));
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(kRed, 1.5));
      p.drawEllipse(QPointF(4, 12.5), 2.3, 2.3);
      p.drawEllipse(QPointF(12, 12.5), 2.3, 2.3);
      break;
    case 8:
      Page(p, QRectF(1.5, 1.5, 8, 10));
      Page(p, QRectF(6.5, 4.5, 8, 10));
      break;
    case 9:
      p.setBrush(kFolder);
      p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12), 1, 1);
      p.setBrush(kPaper);
      p.drawRect(QRectF(5.5, 1.5, 5, 3));
      p.drawRect(QRectF(4.5, 6.5, 7, 6));
      break;
    case 10:
      p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
      p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
      break;
    case 11: Stack(p, true, 0); break;
    case 12: Stack(p, false, 0); break;
    case 13: Stack(p, true, -1); break;
    case 14: Stack(p, false, 1); break;
    case 15: Align(p, 0); break;
    case 16: Align(p, 1); break;
    case 17: Align(p, 2); break;
    case 18: Align(p, 3); break;
    case 19: TextLines(p, 0, -1); break;
    case 20: TextLines(p, 2, -1); break;
    case 21: TextLines(p, 1, -1); break;
    case 22: TextLines(p, 1, 0); break;
    case 23: TextLines(p, 1, 2); break;
    case 24: TextLines(p, 1, 1); break;
    case 25: Distribute(p, true); break;
    case 26: Distribute(p, false); break;
    case 27: Padlock(p, true); break;
    case 28: Padlock(p, false); break;
    case 29:
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      p.setBrush(kAccent);
      p.drawRect(QRectF(1.5, 2.5, 13, 3));
      break;
    case 30:
      p.setBrush(kAccent);
      p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 2, 2);
      p.setPen(QPen(kPaper, 1.2));
      p.drawLine(QPointF(5, 8), QPointF(11, 8));
      break;
    case 31: {
      QFont font = p.font();
      font.setPixelSize(13);
      font.setBold(true);
      p.setFont(font);
      p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
      break;
    }
    case 32:
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 4.5, 13, 7));
      p.setPen(QPen(kAccent, 1.2));
      p.drawLine(QPointF(5, 6), QPointF(5, 10));
      break;
    case 33:
      p.setBrush(QColor(170, 210, 250));
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      p.setPen(Qt::NoPen);
      p.setBrush(kGreen);
      p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(7, 6), QPointF(12, 13)}));
      p.setBrush(kFolder);
      p.drawEllipse(QPointF(11.5, 5.5), 1.6, 1.6);
      break;
    case 34:
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(kAccent.lighter(150));
      p.drawRect(QRectF(11.5, 1.5, 3, 13));
      p.setPen(QPen(kInk, 1.0));
      for (double y : {4.5, 7.5, 10.5}) p.drawLine(QPointF(3.5, y), QPointF(9.5, y));
      break;
    case 35:
      p.setBrush(QColor(215, 220, 230));
      p.drawRect(QRectF(1.5, 3.5, 13, 9));
      break;
    case 36:
      p.setBrush(kPaper);
      p.drawRect(QRectF(2.5, 2.5, 11, 11));
      p.setPen(QPen(kGreen, 1.8, Qt::SolidLine, Qt::RoundCap));
      p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
      break;
    case 37:
      p.setBrush(kPaper);
      p.drawEllipse(QPointF(8, 8), 6, 6);
      p.setBrush(kAccent);
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPointF(8, 8), 3, 3);
      break;
    case 38:
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 5.5, 13, 5));
      p.setBrush(kGreen);
      p.drawRect(QRectF(1.5, 5.5, 7, 5));
      break;
    case 39:
      p.setPen(QPen(kInk, 1.5));
      p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
      p.setPen(QPen(kInk, 1.0));
      p.setBrush(kAccent);
      p.drawRect(QRectF(8.5, 4.5, 3, 7));
      break;
    case 40:
      p.setBrush(kPaper);
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      for (double y : {4.5, 7.5, 10.5}) p.drawLine(QPointF(3.5, y), QPointF(12.5, y));
      break;
    default: break;
  }
}

void PaintPicker(QPainter& p, int AIndex) {
  switch (AIndex) {
    case 0:
      p.setBrush(QColor(120, 130, 150));
      p.drawRoundedRect(QRectF(1.5, 3.5, 13, 10), 1.5, 1.5);
      p.setBrush(kGreen);
      p.drawEllipse(QPointF(12, 11), 1.2, 1.2);
      break;
    case 1: Folder(p, kFolder); break;
    case 2: case 3: case 4: {
      // Deeper images are drawn paler, like a fading stack.
      const QColor sky = QColor(170, 210, 250).lighter(100 + 12 * (AIndex - 2));
      p.setBrush(sky);
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      p.setPen(Qt::NoPen);
      p.setBrush(kGreen.lighter(100 + 20 * (AIndex - 2)));
      p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(7, 6), QPointF(12, 13)}));
      break;
    }
    case 5:
      p.setPen(QPen(kRed, 1.2, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(2.5, 2.5, 11, 11));
      break;
    default: break;
  }
}

}  // namespace

const char* EditorIconName(int AIndex) {
  return AIndex >= 0 && AIndex < EditorIconCount ? kNames[static_cast<std::size_t>(AIndex)] : "";
}

QIcon EditorIcon(int AIndex) {
  if (AIndex < 0 || AIndex >= EditorIconCount) return {};
  return MakeIcon([AIndex](QPainter& p) { Paint(p, AIndex); });
}

QIcon PickerIcon(int AIndex) {
  if (AIndex < 0 || AIndex >= PickerIconCount) return {};
  // The folder and chunk icons are 16 pixels, the root and picture icons 18.
  const int size = AIndex == 1 || AIndex == 5 ? 16 : 18;
  return MakeFixedIcon([AIndex](QPainter& p) { PaintPicker(p, AIndex); }, size);
}

}  // namespace nuvek
