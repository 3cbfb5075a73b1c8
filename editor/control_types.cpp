#include "editor/control_types.h"

#include "editor/property_rows.h"
#include "editor/runtime_names.h"
#include "editor/runtime_props.h"
#include "editor/value_text.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/class_registry.h"
#include "ui/edit_box.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/string_list.h"
#include "ui/progress_bar.h"
#include "ui/radio_button.h"
#include "ui/track_bar.h"
#include "ui/control.h"
#include "ui/style_enums.h"
#include "ui/style_values.h"

#include <algorithm>
#include <cmath>

namespace nuvek {

namespace {

// Label styles use the font style set's bits.
std::uint8_t StyleBits(const TFormatedFont* AFont) { return AFont ? AFont->GetStyle().Bits() : 0; }

void SetBorderSize(TAControl* AControl, const TRuntimeName& AProp, int ASize) {
  if (auto* border = RtObject<TBorder>(AControl, AProp)) border->SetSize(ASize);
  if (auto* border = RtObject<TActiveBorder>(AControl, AProp)) border->SetSize(ASize);
}

void NoFocusRect(TAControl* AControl) { RtChangeEnum(AControl, rt::FocusRect, "fNone"); }

}  // namespace

TTextAlign ToLabelAlign(const QString& AName) {
  if (AName == "taLeading") return TTextAlign::Leading;
  if (AName == "taTrailing") return TTextAlign::Trailing;
  return TTextAlign::Center;
}

const QStringList& TextAlignNames() {
  static const QStringList names = EnumNames(TEnumTraits<TATextAlign>::Info());
  return names;
}

void NoBorderNoMargin(TAControl* AControl) {
  SetBorderSize(AControl, rt::Border, 0);
  RtSetOrd(AControl, rt::Margin, 0);
}

// --- TEditorFontControl ------------------------------------------------------------------

TEditorFontControl::TEditorFontControl(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorControl(AOwner, AImageMap) {}

void TEditorFontControl::AddFontRows() {
  AddRow("FontName");
  AddRow("FontSize", QStringLiteral("0"));
  AddRow("FontColor");
  AddRow("FontStyle");
}

TFormatedFont* TEditorFontControl::RuntimeFont() const {
  return RtObject<TFormatedFont>(NuvekControl(), rt::Font);
}

void TEditorFontControl::SetFontName(const QString& AValue) {
  FFontName = AValue;
  UpdateRow("FontName", AValue);
  if (TFormatedFont* font = RuntimeFont()) font->SetName(ToU16(AValue));
  if (TTextLabel* label = TextLabel()) label->SetFamily(QString::fromUtf8("雅黑"));
}

void TEditorFontControl::SetFontSize(ushort AValue) {
  FFontSize = AValue;
  UpdateRow("FontSize", NumberText(AValue));
  if (TFormatedFont* font = RuntimeFont()) font->SetSize(AValue);
  if (TTextLabel* label = TextLabel()) label->SetFontSize(AValue);
}

void TEditorFontControl::SetFontColor(uint AValue) {
  FFontColor = AValue;
  UpdateRow("FontColor", ColorText(AValue));
  if (TFormatedFont* font = RuntimeFont()) font->GetColor()->SetColor(AValue, AValue);
  if (TTextLabel* label = TextLabel()) label->SetColor(AValue);
}

void TEditorFontControl::SetFontStyle(const QString& AValue) {
  QString text = AValue;
  if (TFormatedFont* font = RuntimeFont()) {
    font->ChangeStyle(ToU16(AValue));
    text = ToQString(font->StyleToString());  // row and font agree
  }
  FFontStyle = text;
  UpdateRow("FontStyle", text);
  ShowFontStyle();
}

void TEditorFontControl::ReadFontStyle() {
  const TFormatedFont* font = RuntimeFont();
  FFontStyle = font ? ToQString(font->StyleToString()) : QString();
  UpdateRow("FontStyle", FFontStyle);
  ShowFontStyle();
}

void TEditorFontControl::ShowFontStyle() {
  if (TTextLabel* label = TextLabel(); label && RuntimeFont())
    label->SetStyle(StyleBits(RuntimeFont()));
}

void TEditorFontControl::ReadFontRows() {
  const TFormatedFont* font = RuntimeFont();
  if (!font) return;
  SetFontName(ToQString(font->GetName()));
  SetFontSize(font->GetSize());
  // The colour setter paints both text colours; reading must keep the stored bottom one.
  FFontColor = font->GetColor()->GetTop();
  UpdateRow("FontColor", ColorText(FFontColor));
  if (TTextLabel* label = TextLabel()) label->SetColor(FFontColor);
  ReadFontStyle();
}

void TEditorFontControl::SetTextRow(const char* AName, QString& AField, const QString& AValue) {
  AField = AValue;
  UpdateRow(AName, AValue);
  SetRuntimeString(AName, AValue);
  if (TTextLabel* label = TextLabel()) label->SetText(AValue);
}

// --- TEditorAlignedControl ---------------------------------------------------------------

void TEditorAlignedControl::AddAlignRows(int AHorz, int AVert) {
  FTextHorzAlign = TextAlignNames()[AHorz];
  FTextVertAlign = TextAlignNames()[AVert];
  AddRow("TextHorzAlign", FTextHorzAlign);
  AddRow("TextVertAlign", FTextVertAlign);
}

void TEditorAlignedControl::SetTextHorzAlign(const QString& AValue) {
  FTextHorzAlign = AValue;
  UpdateRow("TextHorzAlign", AValue);
  if (!NuvekControl()) return;
  RtChangeEnum(NuvekControl(), rt::TextHorzAlign, AValue);
  if (TTextLabel* label = TextLabel())
    label->SetHorzAlign(ToLabelAlign(RtEnumName(NuvekControl(), rt::TextHorzAlign)));
}

void TEditorAlignedControl::SetTextVertAlign(const QString& AValue) {
  FTextVertAlign = AValue;
  UpdateRow("TextVertAlign", AValue);
  if (!NuvekControl()) return;
  RtChangeEnum(NuvekControl(), rt::TextVertAlign, AValue);
  if (TTextLabel* label = TextLabel())
    label->SetVertAlign(ToLabelAlign(RtEnumName(NuvekControl(), rt::TextVertAlign)));
}

void TEditorAlignedControl::ReadAlignRows() {
  SetTextHorzAlign(RtEnumName(NuvekControl(), rt::TextHorzAlign));
  SetTextVertAlign(RtEnumName(NuvekControl(), rt::TextVertAlign));
}

// --- TEditorButton -----------------------------------------------------------------------

TEditorButton::TEditorButton(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorAlignedControl(AOwner, AImageMap) {
  SetControlType(ectButton);
  FBGImage = new TStretchImage(Frame());
  FTextLabel = new TTextLabel(Frame());
  FTextLabel->SetHorzAlign(TTextAlign::Center);
  LayoutDockChildren(Frame(), Frame()->Size());
  AddRow("Caption");
  AddRow("Image");
  AddRow("ImageHover");
  AddRow("ImagePressed");
  AddRow("ImageDisabled");
  AddFontRows();
  AddAlignRows(0, 0);
  AddRow("Transparent", BoolToText(false));
}

void TEditorButton::ReadOwnProperties(TAControl* AAControl) {
  SetCaption(RtString(AAControl, rt::Caption));
  SetImage(ImageText(RtObject<TFormatedImage>(AAControl, rt::Image)));
  SetImageHover(ImageText(RtObject<TFormatedImage>(AAControl, rt::ImageHover)));
  SetImagePressed(ImageText(RtObject<TFormatedImage>(AAControl, rt::ImagePressed)));
  SetImageDisabled(ImageText(RtObject<TFormatedImage>(AAControl, rt::ImageDisabled)));
  ReadFontRows();
  ReadAlignRows();
  SetTransparent(RtBool(AAControl, rt::Transparent));
}

TAControl* TEditorButton::CreateAButton(TComponent* AOwner) {
  TAControl* control = CreateRuntimeControl(TAButton::StaticClassInfo(), AOwner);
  AssignCommon(control);
  NoBorderNoMargin(control);
  RtSetOrd(control, rt::Shadow, 0);
  NoFocusRect(control);
  if (TFormatedFont* font = RuntimeFont()) font->SetName(u"simsun");
  ReadOwnProperties(control);
  return control;
}

void TEditorButton::SetCaption(const QString& AValue) { SetTextRow("Caption", FCaption, AValue); }

void TEditorButton::SetImage(const QString& AValue) {
  SetRtImageRow("Image", FImage, AValue, BGImage());
}
void TEditorButton::SetImageHover(const QString& AValue) {
  SetRtImageRow("ImageHover", FImageHover, AValue, nullptr);
}
void TEditorButton::SetImagePressed(const QString& AValue) {
  SetRtImageRow("ImagePressed", FImagePressed, AValue, nullptr);
}
void TEditorButton::SetImageDisabled(const QString& AValue) {
  SetRtImageRow("ImageDisabled", FImageDisabled, AValue, nullptr);
}

// --- TEditorLabel ------------------------------------------------------------------------

TEditorLabel::TEditorLabel(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorAlignedControl(AOwner, AImageMap) {
  SetControlType(ectLabel);
  FBGImage = new TStretchImage(Frame());
  FTextLabel = new TTextLabel(Frame());
  FTextLabel->SetHorzAlign(TTextAlign::Center);
  LayoutDockChildren(Frame(), Frame()->Size());
  AddRow("Caption");
  AddRow("Image");
  AddFontRows();
  AddAlignRows(1, 0);
  AddRow("Transparent", BoolToText(true));
  AddRow("WordWrap", BoolToText(false));
}

void TEditorLabel::ReadOwnProperties(TAControl* AAControl) {
  SetCaption(RtString(AAControl, rt::Caption));
  SetImage(ImageText(RtObject<TFormatedImage>(AAControl, rt::Image)));
  ReadFontRows();
  ReadAlignRows();
  SetTransparent(RtBool(AAControl, rt::Transparent));
  SetWordWrap(RtBool(AAControl, rt::WordWrap));
}

TAControl* TEditorLabel::CreateALabel(TComponent* AOwner) {
  return CreateLabelControl(TALabel::StaticClassInfo(), AOwner);
}

TAControl* TEditorFontControl::CreateLabelControl(const TClassInfo& AClass, TComponent* AOwner) {
  TAControl* control = CreateRuntimeControl(AClass, AOwner);
  AssignCommon(control);
  NoBorderNoMargin(control);
  if (TFormatedFont* font = RuntimeFont()) font->SetName(u"simsun");
  RtSetOrd(control, rt::CanMoveHandle, 0);
  ReadOwnProperties(control);
  return control;
}

void TEditorLabel::SetCaption(const QString& AValue) { SetTextRow("Caption", FCaption, AValue); }

void TEditorLabel::SetImage(const QString& AValue) {
  SetRtImageRow("Image", FImage, AValue, BGImage());
}

// --- TEditorEditBox ----------------------------------------------------------------------

TEditorEditBox::TEditorEditBox(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorAlignedControl(AOwner, AImageMap) {
  SetControlType(ectEditBox);
  FBGImage = new TStretchImage(Frame());
  FTextLabel = new TTextLabel(Frame());  // the toolkit's default alignment
  LayoutDockChildren(Frame(), Frame()->Size());
  AddRow("Text");
  AddRow("Image");
  AddFontRows();
  AddAlignRows(1, 0);
  AddRow("MaxLength", NumberText(255));
  AddRow("ReadOnly", BoolToText(false));
  AddRow("AutoSelect", BoolToText(false));
}

void TEditorEditBox::ReadOwnProperties(TAControl* AAControl) {
  SetText(RtString(AAControl, rt::Text));
  SetImage(ImageText(RtObject<TFormatedImage>(AAControl, rt::Image)));
  ReadFontRows();
  ReadAlignRows();
  SetMaxLength(static_cast<int>(RtOrd(AAControl, rt::MaxLength)));
  SetReadOnly(RtBool(AAControl, rt::ReadOnly));
  SetAutoSelect(RtBool(AAControl, rt::AutoSelect));
}

TAControl* TEditorEditBox::CreateAEditBox(TComponent* AOwner) {
  TAControl* control = CreateRuntimeControl(TAEditBox::StaticClassInfo(), AOwner);
  AssignCommon(control);
  NoBorderNoMargin(control);
  NoFocusRect(control);
  ReadOwnProperties(control);
  return control;
}

void TEditorEditBox::SetText(const QString& AValue) { SetTextRow("Text", FText, AValue); }

void TEditorEditBox::SetImage(const QString& AValue) {
  SetRtImageRow("Image", FImage, AValue, BGImage());
}

// --- TEditorImage ------------------------------------------------------------------------

TEditorImage::TEditorImage(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorControl(AOwner, AImageMap) {
  SetControlType(ectImage);
  FBGImage = new TStretchImage(Frame());
  LayoutDockChildren(Frame(), Frame()->Size());
  AddRow("Image");
}

void TEditorImage::ReadOwnProperties(TAControl* AAControl) {
  SetImage(ImageText(RtObject<TFormatedImage>(AAControl, rt::Image)));
}

TAControl* TEditorImage::CreateAImage(TComponent* AOwner) {
  TAControl* control = CreateRuntimeControl(TAImage::StaticClassInfo(), AOwner);
  AssignCommon(control);
  SetBorderSize(control, rt::Border, 0);
  RtSetOrd(control, rt::CanMoveHandle, 0);
  ReadOwnProperties(control);
  return control;
}

void TEditorImage::SetImage(const QString& AValue) {
  SetRtImageRow("Image", FImage, AValue, BGImage());
}

// --- TEditorListBox ----------------------------------------------------------------------

TEditorListBox::TEditorListBox(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorFontControl(AOwner, AImageMap) {
  SetControlType(ectListBox);
  FBGImage = new TStretchImage(Frame());
  FBGScrollImage = new TStretchImage(FBGImage, TDockAlign::Right);
  FBGScrollImage->SetStretch(false);
  FBGScrollImage->SetWidth(21);
  FDownButtonImage = new TStretchImage(FBGScrollImage, TDockAlign::Bottom);
  FDownButtonImage->SetHeight(19);
  FUpButtonImage = new TStretchImage(FBGScrollImage, TDockAlign::Top);
  FUpButtonImage->SetHeight(19);
  FScrollButtonImage = new TStretchImage(FBGScrollImage, TDockAlign::Top);
  FScrollButtonImage->SetHeight(19);
  FScrollButtonImage->SetMargins(QMarginsF(1, 0, 1, 0));
  LayoutDockChildren(Frame(), Frame()->Size());
  AddRow("Image");
  AddRow("ImageDownButton");
  AddRow("ImageUpButton");
  AddRow("ImageScrollButton");
  AddFontRows();
  AddRow("LineHeight", NumberText(0));
  AddRow("ItemIndex", NumberText(-1));
  AddRow("Transparent", BoolToText(false));
  AddRow("Items");
}

TFormatedImage* TEditorListBox::ButtonImage(const TRuntimeName& AButton) const {
  const TBtBox* box = RtObject<TBtBox>(NuvekControl(), AButton);
  return box ? box->GetImage() : nullptr;
}

void TEditorListBox::ReadOwnProperties(TAControl* AAControl) {
  SetImage(ImageText(RtObject<TFormatedImage>(AAControl, rt::Image)));
  SetImageDownButton(ImageText(ButtonImage(rt::DownButton)));
  SetImageUpButton(ImageText(ButtonImage(rt::UpButton)));
  SetImageScrollButton(ImageText(ButtonImage(rt::ScrollButton)));
  ReadFontRows();
  SetLineHeight(static_cast<int>(RtOrd(AAControl, rt::LineHeight)));
  SetItemIndex(static_cast<int>(RtOrd(AAControl, rt::ItemIndex)));
  SetTransparent(RtBool(AAControl, rt::Transparent));
  // The list stays as read: only an edit of the items rewrites it.
  QStringList items;
  if (const TAStringList* lines = RtObject<TAStringList>(AAControl, rt::Lines))
    for (const std::u16string& item : lines->Items()) items << ToQString(item);
  FItems = items.join('\n');
  UpdateRow("Items", FItems);
}

void TEditorListBox::SetItems(const QString& AValue) {
  QStringList items = AValue.split('\n');
  for (QString& item : items) item.remove('\r');
  if (!items.isEmpty() && items.back().isEmpty()) items.pop_back();  // the last line's break
  FItems = items.join('\n');
  UpdateRow("Items", FItems);
  TAStringList* lines = RtObject<TAStringList>(NuvekControl(), rt::Lines);
  if (!lines) return;
  std::u16string text;
  for (const QString& item : items) text += ToU16(item) + u'\r';
  lines->SetText(text);
}

TAControl* TEditorListBox::CreateAListBox(TComponent* AOwner) {
  TAControl* control = CreateRuntimeControl(TAListBox::StaticClassInfo(), AOwner);
  AssignCommon(control);
  NoBorderNoMargin(control);
  NoFocusRect(control);
  for (const TRuntimeName* button : {&rt::UpButton, &rt::DownButton, &rt::ScrollButton})
    if (TBtBox* box = RtObject<TBtBox>(control, *button)) box->GetBorder()->SetSize(0);
  ReadOwnProperties(control);
  return control;
}

void TEditorListBox::SetImage(const QString& AValue) {
  SetRtImageRow("Image", FImage, AValue, BGImage());
}
void TEditorListBox::SetImageDownButton(const QString& AValue) {
  SetImageRow("ImageDownButton", FImageDownButton, AValue, ButtonImage(rt::DownButton),
              DownButtonImage());
}
void TEditorListBox::SetImageUpButton(const QString& AValue) {
  SetImageRow("ImageUpButton", FImageUpButton, AValue, ButtonImage(rt::UpButton), UpButtonImage());
}
void TEditorListBox::SetImageScrollButton(const QString& AValue) {
  SetImageRow("ImageScrollButton", FImageScrollButton, AValue, ButtonImage(rt::ScrollButton),
              ScrollButtonImage());
}

// --- TEditorCheckBox ---------------------------------------------------------------------

TEditorCheckBox::TEditorCheckBox(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorFontControl(AOwner, AImageMap) {
  SetControlType(ectCheckBox);
  FBGImage = new TStretchImage(Frame());
  FBoxImage = new TStretchImage(FBGImage, TDockAlign::Left);
  FTextLabel = new TTextLabel(FBGImage);
  FTextLabel->SetHorzAlign(TTextAlign::Center);
  LayoutDockChildren(Frame(), Frame()->Size());
  AddRow("Caption");
  AddRow("Image");
  AddRow("ImageBox");
  AddRow("ImageBoxChecked");
  AddFontRows();
  AddRow("Transparent", BoolToText(false));
  AddRow("ReadOnly", BoolToText(false));
  AddRow("Checked", BoolToText(false));
}

void TEditorCheckBox::ReadOwnProperties(TAControl* AAControl) {
  const TCkBox* box = RtObject<TCkBox>(AAControl, rt::Box);
  SetCaption(RtString(AAControl, rt::Caption));
  SetImage(ImageText(RtObject<TFormatedImage>(AAControl, rt::Image)));
  SetImageBox(ImageText(box ? box->GetImage() : nullptr));
  SetImageBoxChecked(ImageText(box ? box->GetCheckedImage() : nullptr));
  ReadFontRows();
  SetTransparent(RtBool(AAControl, rt::Transparent));
  SetReadOnly(RtBool(AAControl, rt::ReadOnly));
  SetChecked(RtBool(AAControl, rt::Checked));
}

TAControl* TEditorCheckBox::CreateBoxControl(const TClassInfo& AClass, TComponent* AOwner) {
  TAControl* control = CreateRuntimeControl(AClass, AOwner);
  AssignCommon(control);
  NoBorderNoMargin(control);
  NoFocusRect(control);
  if (TCkBox* box = RtObject<TCkBox>(control, rt::Box)) box->GetBorder()->SetSize(0);
  ReadOwnProperties(control);
  return control;
}

TAControl* TEditorCheckBox::CreateACheckBox(TComponent* AOwner) {
  return CreateBoxControl(TACheckBox::StaticClassInfo(), AOwner);
}

void TEditorCheckBox::SetCaption(const QString& AValue) { SetTextRow("Caption", FCaption, AValue); }

void TEditorCheckBox::SetImage(const QString& AValue) {
  SetRtImageRow("Image", FImage, AValue, BGImage());
}

void TEditorCheckBox::SetImageBox(const QString& AValue) {
  TCkBox* box = RtObject<TCkBox>(NuvekControl(), rt::Box);
  SetImageRow("ImageBox", FImageBox, AValue, box ? box->GetImage() : nullptr, nullptr);
  UpdateBoxImage();
}

void TEditorCheckBox::SetImageBoxChecked(const QString& AValue) {
  TCkBox* box = RtObject<TCkBox>(NuvekControl(), rt::Box);
  SetImageRow("ImageBoxChecked", FImageBoxChecked, AValue, box ? box->GetCheckedImage() : nullptr,
              nullptr);
  UpdateBoxImage();
}

void TEditorCheckBox::StoreChecked(bool AValue) {
  FChecked = AValue;
  UpdateRow("Checked", BoolToText(AValue));
  if (NuvekControl()) RtSetOrd(NuvekControl(), rt::Checked, AValue ? 1 : 0);
  UpdateBoxImage();
}

void TEditorCheckBox::SetChecked(bool AValue) { StoreChecked(AValue); }

void TEditorCheckBox::UpdateBoxImage() {
  const TCkBox* box = RtObject<TCkBox>(NuvekControl(), rt::Box);
  if (!box) return;
  LoadImage(BoxImage(), FChecked ? *box->GetCheckedImage() : *box->GetImage());
}

void TEditorCheckBox::SelectionResize() {
  TEditorControl::SelectionResize();
  TStretchImage* box = BoxImage();
  if (!box) return;
  const qreal side = Frame()->Height();
  box->SetWidth(side);
  // The set width, not the laid-out one: a box taller than the control is wide still
  // asks for its whole side. The runtime size is 16 bits.
  if (TCkBox* runtimeBox = RtObject<TCkBox>(NuvekControl(), rt::Box))
    runtimeBox->SetSize(static_cast<std::uint16_t>(std::clamp(RoundToPixel(side), 0, 65535)));
}

// --- TEditorRadioButton ------------------------------------------------------------------

TEditorRadioButton::TEditorRadioButton(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorCheckBox(AOwner, AImageMap) {
  SetControlType(ectRadioButton);
}

TAControl* TEditorRadioButton::CreateARadioButton(TComponent* AOwner) {
  return CreateBoxControl(TARadioButton::StaticClassInfo(), AOwner);
}

void TEditorRadioButton::SetChecked(bool AValue) {
  if (AValue && Parent()) {
    const QList<TEditorControl*> siblings = Parent()->Childs();
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
      auto* radio = qobject_cast<TEditorRadioButton*>(*it);
      if (radio && radio != this && radio->Checked()) radio->SetChecked(false);
    }
  }
  StoreChecked(AValue);
}

// --- TEditorProgressBar ------------------------------------------------------------------

TEditorProgressBar::TEditorProgressBar(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorFontControl(AOwner, AImageMap) {
  SetControlType(ectProgressBar);
  FBGImage = new TStretchImage(Frame());
  FPositionImage = new TStretchImage(FBGImage, TDockAlign::Left);
  FPositionImage->SetWidth(0);
  FTextLabel = new TTextLabel(Frame());
  FTextLabel->SetHorzAlign(TTextAlign::Center);
  LayoutDockChildren(Frame(), Frame()->Size());
  AddRow("Caption");
  AddRow("Image");
  AddRow("ImagePosition");
  AddFontRows();
  AddRow("Display", EnumNames(TEnumTraits<TProgressDisplay>::Info())[pdPercentage]);
  AddRow("Max", NumberText(100));
  AddRow("Min", NumberText(0));
  AddRow("Position", NumberText(0));
  AddRow("Transparent", BoolToText(false));
}

void TEditorProgressBar::ReadOwnProperties(TAControl* AAControl) {
  SetCaption(RtString(AAControl, rt::Caption));
  SetImage(ImageText(RtObject<TFormatedImage>(AAControl, rt::Image)));
  SetImagePosition(ImageText(RtObject<TFormatedImage>(AAControl, rt::ImagePosition)));
  ReadFontRows();
  SetDisplay(RtEnumName(AAControl, rt::Display));
  SetMax(static_cast<int>(RtOrd(AAControl, rt::Max)));
  SetMin(static_cast<int>(RtOrd(AAControl, rt::Min)));
  SetPosition(static_cast<int>(RtOrd(AAControl, rt::Position)));
  SetTransparent(RtBool(AAControl, rt::Transparent));
}

TAControl* TEditorProgressBar::CreateAProgressBar(TComponent* AOwner) {
  TAControl* control = CreateRuntimeControl(TAProgressBar::StaticClassInfo(), AOwner);
  AssignCommon(control);
  NoBorderNoMargin(control);
  RtSetOrd(control, rt::CanMoveHandle, 0);
  RtSetOrd(control, rt::Max, 100);
  RtSetOrd(control, rt::Min, 0);
  RtSetOrd(control, rt::Position, 0);
  RtSetOrd(control, rt::Transparent, 0);
  ReadOwnProperties(control);
  return control;
}

void TEditorProgressBar::SetCaption(const QString& AValue) { SetTextRow("Caption", FCaption, AValue); }

void TEditorProgressBar::SetImage(const QString& AValue) {
  SetRtImageRow("Image", FImage, AValue, BGImage());
}

void TEditorProgressBar::SetImagePosition(const QString& AValue) {
  SetRtImageRow("ImagePosition", FImagePosition, AValue, PositionImage());
}

void TEditorProgressBar::SetDisplay(const QString& AValue) {
  FDisplay = AValue;
  UpdateRow("Display", AValue);
  if (NuvekControl()) RtChangeEnum(NuvekControl(), rt::Display, AValue);
  UpdateCaption();
}

void TEditorProgressBar::SetMax(int AValue) {
  SetPlainInt("Max", FMax, AValue);
  UpdatePositionBar();
}

void TEditorProgressBar::SetPosition(int AValue) {
  SetPlainInt("Position", FPosition, AValue);
  UpdatePositionBar();
}

void TEditorProgressBar::SelectionResize() {
  TEditorControl::SelectionResize();
  UpdatePositionBar();  // the picture keeps showing the same share of a resized bar
}

void TEditorProgressBar::UpdatePositionBar() {
  if (TStretchImage* bar = PositionImage()) {
    const double share = FMax == 0 ? 0.0 : double(FPosition) / double(FMax);
    bar->SetWidth(BGImage()->Width() * share);
  }
  UpdateCaption();
}

void TEditorProgressBar::UpdateCaption() {
  TTextLabel* label = TextLabel();
  if (!label) return;
  const QString mode = NuvekControl() ? RtEnumName(NuvekControl(), rt::Display) : FDisplay;
  if (mode == "pdNone") {
    label->SetText("");
  } else if (mode == "pdValue") {
    label->SetText(QString::number(FPosition));
  } else if (mode == "pdPercentage") {
    const double percent = FMax == 0 ? 0.0 : double(FPosition) / double(FMax) * 100.0;
    label->SetText(QString::number(std::lrint(percent)) + "%");
  } else if (mode == "pdCustom") {
    label->SetText(FCaption);
  }
}

// --- TEditorTrackBar ---------------------------------------------------------------------

TEditorTrackBar::TEditorTrackBar(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorControl(AOwner, AImageMap) {
  SetControlType(ectTrackBar);
  FBGImage = new TStretchImage(Frame());
  LayoutDockChildren(Frame(), Frame()->Size());
}

TAControl* TEditorTrackBar::CreateATrackBar(TComponent* AOwner) {
  TAControl* control = CreateRuntimeControl(TATrackBar::StaticClassInfo(), AOwner);
  BindRuntime(control);
  return control;
}

// --- Typed runtime controls ------------------------------------------------------------

TAButton* TEditorButton::AButton() const { return dynamic_cast<TAButton*>(NuvekControl()); }
TALabel* TEditorLabel::ALabel() const { return dynamic_cast<TALabel*>(NuvekControl()); }
TAEditBox* TEditorEditBox::AEditBox() const { return dynamic_cast<TAEditBox*>(NuvekControl()); }
TAImage* TEditorImage::AImage() const { return dynamic_cast<TAImage*>(NuvekControl()); }
TAListBox* TEditorListBox::AListBox() const { return dynamic_cast<TAListBox*>(NuvekControl()); }
TACheckBox* TEditorCheckBox::ACheckBox() const { return dynamic_cast<TACheckBox*>(NuvekControl()); }
TARadioButton* TEditorRadioButton::ARadioButton() const { return dynamic_cast<TARadioButton*>(NuvekControl()); }
TAProgressBar* TEditorProgressBar::AProgressBar() const { return dynamic_cast<TAProgressBar*>(NuvekControl()); }
TATrackBar* TEditorTrackBar::TrackBar() const { return dynamic_cast<TATrackBar*>(NuvekControl()); }

}  // namespace nuvek
