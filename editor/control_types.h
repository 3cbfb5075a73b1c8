#pragma once

// The design-time controls of the nine control kinds besides the form: button, label,
// edit box, image, list box, check box, radio button, progress bar and track bar. Each
// adds its pictures and labels inside its frame, its own inspector rows (one Q_PROPERTY
// per row, named like it), a creating operation for a new runtime control and the reading
// of an existing one. Every setter stores the field, writes the row, hands the value to
// the runtime control and brings the proxy's own pictures in line.

#include "editor/controls.h"

#include <cstdint>

namespace nuvek {

class TClassInfo;
class TRuntimeName;
class TFormatedFont;
class TFormatedImage;
class TAButton;
class TALabel;
class TAEditBox;
class TAImage;
class TAListBox;
class TACheckBox;
class TARadioButton;
class TAProgressBar;
class TATrackBar;

// Border size 0 and margin 0: the defaults the creating operations share.
void NoBorderNoMargin(TAControl* AControl);
// "taCenter", "taLeading", "taTrailing", and the label alignment each name stands for.
const QStringList& TextAlignNames();
TTextAlign ToLabelAlign(const QString& AName);

// --- Shared font rows ----------------------------------------------------------------------

class TEditorFontControl : public TEditorControl {
  Q_OBJECT
  Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
  Q_PROPERTY(ushort FontSize READ FontSize WRITE SetFontSize)
  Q_PROPERTY(uint FontColor READ FontColor WRITE SetFontColor)
  Q_PROPERTY(QString FontStyle READ FontStyle WRITE SetFontStyle)

 public:
  QString FontName() const { return FFontName; }
  // The label shows a fixed family whatever the name.
  void SetFontName(const QString& AValue);
  ushort FontSize() const { return FFontSize; }
  void SetFontSize(ushort AValue);
  uint FontColor() const { return FFontColor; }
  void SetFontColor(uint AValue);
  QString FontStyle() const { return FFontStyle; }
  // Switches over every style named in AValue (an empty text switches all off); the row
  // then holds the font's whole style text.
  void SetFontStyle(const QString& AValue);

  // The caption or text label; null for kinds without one (and once the frame is gone).
  TTextLabel* TextLabel() const { return Frame() ? FTextLabel : nullptr; }

 protected:
  TEditorFontControl(QGraphicsItem* AOwner, TImageMap* AImageMap);
  TFormatedFont* RuntimeFont() const;
  // Takes the style text from the runtime font without changing the font, so the styles
  // of a control read from a file stay as they were stored.
  void ReadFontStyle();
  void ReadFontRows();  // FontName, FontSize, FontColor, FontStyle from the runtime font
  void AddFontRows();

  // A new label or memo owned by AOwner with the label's defaults (no border or margin,
  // font "simsun", no form dragging), bound to this proxy.
  TAControl* CreateLabelControl(const TClassInfo& AClass, TComponent* AOwner);
  // Caption and text rows: the field, the row, the runtime text and the label.
  void SetTextRow(const char* AName, QString& AField, const QString& AValue);

  TTextLabel* FTextLabel = nullptr;  // owned by the frame

 private:
  void ShowFontStyle();

  QString FFontName;
  QString FFontStyle;
  uint FFontColor = 0;
  ushort FFontSize = 0;
};

// Kinds with the two text alignment rows.
class TEditorAlignedControl : public TEditorFontControl {
  Q_OBJECT
  Q_PROPERTY(QString TextHorzAlign READ TextHorzAlign WRITE SetTextHorzAlign)
  Q_PROPERTY(QString TextVertAlign READ TextVertAlign WRITE SetTextVertAlign)

 public:
  QString TextHorzAlign() const { return FTextHorzAlign; }
  void SetTextHorzAlign(const QString& AValue);
  QString TextVertAlign() const { return FTextVertAlign; }
  void SetTextVertAlign(const QString& AValue);

 protected:
  using TEditorFontControl::TEditorFontControl;
  void AddAlignRows(int AHorz, int AVert);
  void ReadAlignRows();

 private:
  QString FTextHorzAlign;
  QString FTextVertAlign;
};

// --- Button --------------------------------------------------------------------------------

class TEditorButton : public TEditorAlignedControl {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString Image READ Image WRITE SetImage)
  Q_PROPERTY(QString ImageHover READ ImageHover WRITE SetImageHover)
  Q_PROPERTY(QString ImagePressed READ ImagePressed WRITE SetImagePressed)
  Q_PROPERTY(QString ImageDisabled READ ImageDisabled WRITE SetImageDisabled)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

 public:
  TEditorButton(QGraphicsItem* AOwner, TImageMap* AImageMap);
  TAControl* CreateAButton(TComponent* AOwner);
  TAButton* AButton() const;

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& AValue);
  QString Image() const { return FImage; }
  void SetImage(const QString& AValue);
  QString ImageHover() const { return FImageHover; }
  void SetImageHover(const QString& AValue);
  QString ImagePressed() const { return FImagePressed; }
  void SetImagePressed(const QString& AValue);
  QString ImageDisabled() const { return FImageDisabled; }
  void SetImageDisabled(const QString& AValue);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue) { SetPlainBool("Transparent", FTransparent, AValue); }

  TStretchImage* BGImage() const { return Frame() ? FBGImage : nullptr; }

 private:
  void ReadOwnProperties(TAControl* AAControl) override;

  TStretchImage* FBGImage = nullptr;
  QString FImage, FImageHover, FImagePressed, FImageDisabled, FCaption;
  bool FTransparent = false;
};

// --- Label ---------------------------------------------------------------------------------

class TEditorLabel : public TEditorAlignedControl {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString Image READ Image WRITE SetImage)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
  Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)

 public:
  TEditorLabel(QGraphicsItem* AOwner, TImageMap* AImageMap);
  TAControl* CreateALabel(TComponent* AOwner);
  TALabel* ALabel() const;

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& AValue);
  QString Image() const { return FImage; }
  void SetImage(const QString& AValue);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue) { SetPlainBool("Transparent", FTransparent, AValue); }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue) { SetPlainBool("WordWrap", FWordWrap, AValue); }

  TStretchImage* BGImage() const { return Frame() ? FBGImage : nullptr; }

 private:
  void ReadOwnProperties(TAControl* AAControl) override;

  TStretchImage* FBGImage = nullptr;
  QString FImage, FCaption;
  bool FTransparent = true;
  bool FWordWrap = false;
};

// --- Edit box ------------------------------------------------------------------------------

class TEditorEditBox : public TEditorAlignedControl {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(QString Image READ Image WRITE SetImage)
  Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)

 public:
  TEditorEditBox(QGraphicsItem* AOwner, TImageMap* AImageMap);
  TAControl* CreateAEditBox(TComponent* AOwner);
  TAEditBox* AEditBox() const;

  QString Text() const { return FText; }
  void SetText(const QString& AValue);
  QString Image() const { return FImage; }
  void SetImage(const QString& AValue);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int AValue) { SetPlainInt("MaxLength", FMaxLength, AValue); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue) { SetPlainBool("ReadOnly", FReadOnly, AValue); }
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool AValue) { SetPlainBool("AutoSelect", FAutoSelect, AValue); }

  TStretchImage* BGImage() const { return Frame() ? FBGImage : nullptr; }

 private:
  void ReadOwnProperties(TAControl* AAControl) override;

  TStretchImage* FBGImage = nullptr;
  QString FImage, FText;
  int FMaxLength = 255;
  bool FAutoSelect = false;
  bool FReadOnly = false;
};

// --- Image ---------------------------------------------------------------------------------

class TEditorImage : public TEditorControl {
  Q_OBJECT
  Q_PROPERTY(QString Image READ Image WRITE SetImage)

 public:
  TEditorImage(QGraphicsItem* AOwner, TImageMap* AImageMap);
  TAControl* CreateAImage(TComponent* AOwner);
  TAImage* AImage() const;

  QString Image() const { return FImage; }
  void SetImage(const QString& AValue);

  TStretchImage* BGImage() const { return Frame() ? FBGImage : nullptr; }

 private:
  void ReadOwnProperties(TAControl* AAControl) override;

  TStretchImage* FBGImage = nullptr;
  QString FImage;
};

// --- List box ------------------------------------------------------------------------------

class TEditorListBox : public TEditorFontControl {
  Q_OBJECT
  Q_PROPERTY(QString Image READ Image WRITE SetImage)
  Q_PROPERTY(QString ImageDownButton READ ImageDownButton WRITE SetImageDownButton)
  Q_PROPERTY(QString ImageUpButton READ ImageUpButton WRITE SetImageUpButton)
  Q_PROPERTY(QString ImageScrollButton READ ImageScrollButton WRITE SetImageScrollButton)
  Q_PROPERTY(int LineHeight READ LineHeight WRITE SetLineHeight)
  Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
  Q_PROPERTY(QString Items READ Items WRITE SetItems)

 public:
  TEditorListBox(QGraphicsItem* AOwner, TImageMap* AImageMap);
  TAControl* CreateAListBox(TComponent* AOwner);
  TAListBox* AListBox() const;

  QString Image() const { return FImage; }
  void SetImage(const QString& AValue);
  QString ImageDownButton() const { return FImageDownButton; }
  void SetImageDownButton(const QString& AValue);
  QString ImageUpButton() const { return FImageUpButton; }
  void SetImageUpButton(const QString& AValue);
  QString ImageScrollButton() const { return FImageScrollButton; }
  void SetImageScrollButton(const QString& AValue);
  int LineHeight() const { return FLineHeight; }
  void SetLineHeight(int AValue) { SetPlainInt("LineHeight", FLineHeight, AValue); }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int AValue) { SetPlainInt("ItemIndex", FItemIndex, AValue); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue) { SetPlainBool("Transparent", FTransparent, AValue); }
  // The items, one a line ("\n" between them).
  QString Items() const { return FItems; }
  void SetItems(const QString& AValue);

  TStretchImage* BGImage() const { return Frame() ? FBGImage : nullptr; }
  TStretchImage* ScrollStrip() const { return Frame() ? FBGScrollImage : nullptr; }
  TStretchImage* DownButtonImage() const { return Frame() ? FDownButtonImage : nullptr; }
  TStretchImage* UpButtonImage() const { return Frame() ? FUpButtonImage : nullptr; }
  TStretchImage* ScrollButtonImage() const { return Frame() ? FScrollButtonImage : nullptr; }

 private:
  void ReadOwnProperties(TAControl* AAControl) override;
  TFormatedImage* ButtonImage(const TRuntimeName& AButton) const;

  TStretchImage* FBGImage = nullptr;
  TStretchImage* FBGScrollImage = nullptr;
  TStretchImage* FDownButtonImage = nullptr;
  TStretchImage* FUpButtonImage = nullptr;
  TStretchImage* FScrollButtonImage = nullptr;
  bool FTransparent = false;
  int FItemIndex = -1;
  QString FImage;
  int FLineHeight = 0;
  QString FImageDownButton, FImageUpButton, FImageScrollButton;
  QString FItems;
};

// --- Check box and radio button ------------------------------------------------------------

class TEditorCheckBox : public TEditorFontControl {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString Image READ Image WRITE SetImage)
  Q_PROPERTY(QString ImageBox READ ImageBox WRITE SetImageBox)
  Q_PROPERTY(QString ImageBoxChecked READ ImageBoxChecked WRITE SetImageBoxChecked)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

 public:
  TEditorCheckBox(QGraphicsItem* AOwner, TImageMap* AImageMap);
  TAControl* CreateACheckBox(TComponent* AOwner);
  TACheckBox* ACheckBox() const;

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& AValue);
  QString Image() const { return FImage; }
  void SetImage(const QString& AValue);
  QString ImageBox() const { return FImageBox; }
  void SetImageBox(const QString& AValue);
  QString ImageBoxChecked() const { return FImageBoxChecked; }
  void SetImageBoxChecked(const QString& AValue);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue) { SetPlainBool("Transparent", FTransparent, AValue); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue) { SetPlainBool("ReadOnly", FReadOnly, AValue); }
  bool Checked() const { return FChecked; }
  virtual void SetChecked(bool AValue);

  TStretchImage* BGImage() const { return Frame() ? FBGImage : nullptr; }
  TStretchImage* BoxImage() const { return Frame() ? FBoxImage : nullptr; }

 protected:
  void SelectionResize() override;
  // The box picture from the runtime box's checked image when checked, else its image.
  void UpdateBoxImage();
  TAControl* CreateBoxControl(const TClassInfo& AClass, TComponent* AOwner);
  void StoreChecked(bool AValue);

 private:
  void ReadOwnProperties(TAControl* AAControl) override;

  TStretchImage* FBGImage = nullptr;
  TStretchImage* FBoxImage = nullptr;
  QString FImage, FImageBox, FImageBoxChecked, FCaption;
  bool FTransparent = false;
  bool FReadOnly = false;
  bool FChecked = false;
};

class TEditorRadioButton : public TEditorCheckBox {
  Q_OBJECT

 public:
  TEditorRadioButton(QGraphicsItem* AOwner, TImageMap* AImageMap);
  TAControl* CreateARadioButton(TComponent* AOwner);
  TARadioButton* ARadioButton() const;
  // Checking unchecks every checked radio button proxy with the same parent proxy.
  void SetChecked(bool AValue) override;
};

// --- Progress bar --------------------------------------------------------------------------

class TEditorProgressBar : public TEditorFontControl {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString Image READ Image WRITE SetImage)
  Q_PROPERTY(QString ImagePosition READ ImagePosition WRITE SetImagePosition)
  Q_PROPERTY(QString Display READ Display WRITE SetDisplay)
  Q_PROPERTY(int Max READ Max WRITE SetMax)
  Q_PROPERTY(int Min READ Min WRITE SetMin)
  Q_PROPERTY(int Position READ Position WRITE SetPosition)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

 public:
  TEditorProgressBar(QGraphicsItem* AOwner, TImageMap* AImageMap);
  TAControl* CreateAProgressBar(TComponent* AOwner);
  TAProgressBar* AProgressBar() const;

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& AValue);
  QString Image() const { return FImage; }
  void SetImage(const QString& AValue);
  QString ImagePosition() const { return FImagePosition; }
  void SetImagePosition(const QString& AValue);
  QString Display() const { return FDisplay; }
  void SetDisplay(const QString& AValue);
  int Max() const { return FMax; }
  void SetMax(int AValue);
  int Min() const { return FMin; }
  void SetMin(int AValue) { SetPlainInt("Min", FMin, AValue); }
  int Position() const { return FPosition; }
  void SetPosition(int AValue);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue) { SetPlainBool("Transparent", FTransparent, AValue); }

  TStretchImage* BGImage() const { return Frame() ? FBGImage : nullptr; }
  TStretchImage* PositionImage() const { return Frame() ? FPositionImage : nullptr; }

 protected:
  void SelectionResize() override;

 private:
  void ReadOwnProperties(TAControl* AAControl) override;
  // Position picture width = background width x Position / Max (nothing when Max is 0).
  void UpdatePositionBar();
  void UpdateCaption();

  TStretchImage* FBGImage = nullptr;
  TStretchImage* FPositionImage = nullptr;
  QString FImage, FImagePosition;
  int FMax = 100;
  int FMin = 0;
  QString FCaption;
  int FPosition = 0;
  bool FTransparent = false;
  QString FDisplay = "pdPercentage";
};

// --- Track bar -----------------------------------------------------------------------------

class TEditorTrackBar : public TEditorControl {
  Q_OBJECT

 public:
  TEditorTrackBar(QGraphicsItem* AOwner, TImageMap* AImageMap);
  // Creates and binds a runtime track bar without copying anything from it.
  TAControl* CreateATrackBar(TComponent* AOwner);
  TATrackBar* TrackBar() const;

  TStretchImage* BGImage() const { return Frame() ? FBGImage : nullptr; }

 private:
  TStretchImage* FBGImage = nullptr;
};

}  // namespace nuvek
