#pragma once

// The design-time controls of the memo and the paint box, and the placeholder that stands
// for a runtime control of any class the designer cannot show. The placeholder keeps its
// runtime control exactly as it was read, so saving writes it back unchanged.

#include "editor/control_types.h"

namespace nuvek {

class TAMemo;
class TAPaintBox;

// A label whose caption is edited as lines. The file format does not store a memo's
// alignment, so its alignment rows show what the memo has and refuse other values.
class TEditorMemo : public TEditorFontControl {
  Q_OBJECT
  Q_PROPERTY(QString Lines READ Lines WRITE SetLines)
  Q_PROPERTY(QString Image READ Image WRITE SetImage)
  Q_PROPERTY(QString TextHorzAlign READ TextHorzAlign WRITE SetTextHorzAlign)
  Q_PROPERTY(QString TextVertAlign READ TextVertAlign WRITE SetTextVertAlign)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
  Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)

 public:
  TEditorMemo(QGraphicsItem* AOwner, TImageMap* AImageMap);
  // A new runtime memo owned by AOwner, with the label's defaults, bound to this proxy.
  TAControl* CreateAMemo(TComponent* AOwner);
  TAMemo* AMemo() const;

  // One line a caption line, joined by "\n"; the caption joins them with CR LF.
  QString Lines() const { return FLines; }
  void SetLines(const QString& AValue);
  QString Image() const { return FImage; }
  void SetImage(const QString& AValue);
  QString TextHorzAlign() const;
  void SetTextHorzAlign(const QString& AValue);
  QString TextVertAlign() const;
  void SetTextVertAlign(const QString& AValue);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue) { SetPlainBool("Transparent", FTransparent, AValue); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue) { SetPlainBool("WordWrap", FWordWrap, AValue); }

  TStretchImage* BGImage() const { return Frame() ? FBGImage : nullptr; }

 private:
  void ReadOwnProperties(TAControl* AAControl) override;
  void ShowAlignment();
  // Only the value the memo already has is accepted.
  void CheckAlignment(const QString& AName, const QString& AHeld, const QString& AValue) const;

  TStretchImage* FBGImage = nullptr;
  QString FLines, FImage;
  bool FTransparent = true;
  bool FWordWrap = false;
};

// The game draws a paint box with its own code, so the designer shows a hatched
// rectangle with the paint box's name.
class TEditorPaintBox : public TEditorControl {
  Q_OBJECT
  Q_PROPERTY(bool CanMoveHandle READ CanMoveHandle WRITE SetCanMoveHandle)

 public:
  TEditorPaintBox(QGraphicsItem* AOwner, TImageMap* AImageMap);
  TAControl* CreateAPaintBox(TComponent* AOwner);
  TAPaintBox* APaintBox() const;

  bool CanMoveHandle() const { return FCanMoveHandle; }
  void SetCanMoveHandle(bool AValue) { SetPlainBool("CanMoveHandle", FCanMoveHandle, AValue); }

  THatchedBox* Box() const { return Frame() ? FBox : nullptr; }

 protected:
  void NameChanged() override;

 private:
  void ReadOwnProperties(TAControl* AAControl) override;

  THatchedBox* FBox = nullptr;
  bool FCanMoveHandle = false;
};

// Any other class: the shared rows only, drawn as a hatched rectangle naming the control
// and its class.
class TEditorUnknown : public TEditorControl {
  Q_OBJECT

 public:
  TEditorUnknown(QGraphicsItem* AOwner, TImageMap* AImageMap);

  QString ClassName() const;
  THatchedBox* Box() const { return Frame() ? FBox : nullptr; }

 protected:
  void NameChanged() override;

 private:
  THatchedBox* FBox = nullptr;
};

}  // namespace nuvek
