#include "editor/memo_paint_box.h"

#include "editor/runtime_names.h"
#include "editor/runtime_props.h"
#include "ui/control.h"
#include "ui/errors.h"
#include "ui/label.h"
#include "ui/paint_box.h"
#include "ui/style_enums.h"
#include "ui/style_values.h"

namespace nuvek {

namespace {

// The memo's caption keeps CR LF line breaks; its row shows one line a line.
QString CaptionToLines(const QString& ACaption) {
  QString lines = ACaption;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QChar('\r'), QChar('\n'));
  return lines;
}

QString LinesToCaption(const QString& ALines) {
  QString caption = CaptionToLines(ALines);
  caption.replace(QChar('\n'), QStringLiteral("\r\n"));
  return caption;
}

QString AlignName(TATextAlign AValue) {
  const int index = static_cast<int>(AValue);
  return index >= 0 && index < TextAlignNames().size() ? TextAlignNames()[index] : QString();
}

}  // namespace

// --- TEditorMemo ------------------------------------------------------------------------

TEditorMemo::TEditorMemo(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorFontControl(AOwner, AImageMap) {
  SetControlType(ectMemo);
  FBGImage = new TStretchImage(Frame());
  FTextLabel = new TTextLabel(Frame());
  LayoutDockChildren(Frame(), Frame()->Size());
  AddRow("Lines");
  AddRow("Image");
  AddFontRows();
  AddRow("TextHorzAlign", TextAlignNames()[taLeading]);
  AddRow("TextVertAlign", TextAlignNames()[taCenter]);
  AddRow("Transparent", BoolToText(true));
  AddRow("WordWrap", BoolToText(false));
}

TAMemo* TEditorMemo::AMemo() const { return dynamic_cast<TAMemo*>(NuvekControl()); }

void TEditorMemo::ReadOwnProperties(TAControl* AAControl) {
  // The caption itself stays as read: only an edit of the lines rewrites it.
  FLines = CaptionToLines(RtString(AAControl, rt::Caption));
  UpdateRow("Lines", FLines);
  if (TTextLabel* label = TextLabel()) label->SetText(FLines);
  SetImage(ImageText(RtObject<TFormatedImage>(AAControl, rt::Image)));
  ReadFontRows();
  ShowAlignment();
  SetTransparent(RtBool(AAControl, rt::Transparent));
  SetWordWrap(RtBool(AAControl, rt::WordWrap));
}

TAControl* TEditorMemo::CreateAMemo(TComponent* AOwner) {
  return CreateLabelControl(TAMemo::StaticClassInfo(), AOwner);
}

void TEditorMemo::SetLines(const QString& AValue) {
  FLines = CaptionToLines(AValue);
  UpdateRow("Lines", FLines);
  if (NuvekControl()) RtSetString(NuvekControl(), rt::Caption, LinesToCaption(FLines));
  if (TTextLabel* label = TextLabel()) label->SetText(FLines);
}

void TEditorMemo::SetImage(const QString& AValue) {
  SetRtImageRow("Image", FImage, AValue, BGImage());
}

QString TEditorMemo::TextHorzAlign() const {
  return AMemo() ? AlignName(AMemo()->GetTextHorzAlign()) : TextAlignNames()[1];
}

QString TEditorMemo::TextVertAlign() const {
  return AMemo() ? AlignName(AMemo()->GetTextVertAlign()) : TextAlignNames()[0];
}

void TEditorMemo::CheckAlignment(const QString& AName, const QString& AHeld,
                                 const QString& AValue) const {
  if (AValue == AHeld) return;
  throw EConvertError(tr("A memo keeps its %1 %2: .ui files do not store a memo's alignment. "
                        "Use a label for other alignments.")
                         .arg(AName, AHeld)
                         .toStdString());
}

void TEditorMemo::SetTextHorzAlign(const QString& AValue) {
  CheckAlignment(tr("horizontal alignment"), TextHorzAlign(), AValue);
}

void TEditorMemo::SetTextVertAlign(const QString& AValue) {
  CheckAlignment(tr("vertical alignment"), TextVertAlign(), AValue);
}

void TEditorMemo::ShowAlignment() {
  UpdateRow("TextHorzAlign", TextHorzAlign());
  UpdateRow("TextVertAlign", TextVertAlign());
  if (TTextLabel* label = TextLabel()) {
    label->SetHorzAlign(ToLabelAlign(TextHorzAlign()));
    label->SetVertAlign(ToLabelAlign(TextVertAlign()));
  }
}

// --- TEditorPaintBox --------------------------------------------------------------------

TEditorPaintBox::TEditorPaintBox(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorControl(AOwner, AImageMap) {
  SetControlType(ectPaintBox);
  FBox = new THatchedBox(Frame());
  FBox->SetColor(0xFF2E8B57);
  LayoutDockChildren(Frame(), Frame()->Size());
  AddRow("CanMoveHandle", BoolToText(false));
}

TAPaintBox* TEditorPaintBox::APaintBox() const { return dynamic_cast<TAPaintBox*>(NuvekControl()); }

void TEditorPaintBox::ReadOwnProperties(TAControl* AAControl) {
  SetCanMoveHandle(RtBool(AAControl, rt::CanMoveHandle));
}

TAControl* TEditorPaintBox::CreateAPaintBox(TComponent* AOwner) {
  TAControl* control = CreateRuntimeControl(TAPaintBox::StaticClassInfo(), AOwner);
  AssignCommon(control);
  ReadOwnProperties(control);
  return control;
}

void TEditorPaintBox::NameChanged() {
  if (THatchedBox* box = Box()) box->SetText(Name());
}

// --- TEditorUnknown ---------------------------------------------------------------------

TEditorUnknown::TEditorUnknown(QGraphicsItem* AOwner, TImageMap* AImageMap)
    : TEditorControl(AOwner, AImageMap) {
  SetControlType(ectUnknown);
  FBox = new THatchedBox(Frame());
  LayoutDockChildren(Frame(), Frame()->Size());
}

QString TEditorUnknown::ClassName() const {
  return NuvekControl() ? QString::fromLatin1(NuvekControl()->ClassName().data(),
                                              static_cast<qsizetype>(NuvekControl()->ClassName().size()))
                        : QString();
}

void TEditorUnknown::NameChanged() {
  if (THatchedBox* box = Box())
    box->SetText(tr("%1\n(%2: shown as a placeholder, saved unchanged)").arg(Name(), ClassName()));
}

}  // namespace nuvek
