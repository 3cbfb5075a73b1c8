#include "ui/style_values.h"

#include <charconv>
#include <cstdlib>

#include "ui/text.h"

namespace nuvek {

// ---------------------------------------------------------------------------------------
// Property tables

NUVEK_DEFINE_CLASS(TBorder, TPersistent, [](auto& t) {
  t.Property("Color", &TBorder::FColor, &TBorder::FColor).EditAs(TEditorHint::Color);
  t.Property("Edges", &TBorder::FEdges, &TBorder::FEdges);
  t.Property("Size", &TBorder::FSize, &TBorder::FSize).Typed("TConstraintSize");
})

NUVEK_DEFINE_CLASS(TActiveBorder, TPersistent, [](auto& t) {
  t.Property("Color", &TActiveBorder::FColor, &TActiveBorder::FColor).EditAs(TEditorHint::Color);
  t.Property("ColorHover", &TActiveBorder::FColorHover, &TActiveBorder::FColorHover).EditAs(TEditorHint::Color);
  t.Property("ColorPressed", &TActiveBorder::FColorPressed, &TActiveBorder::FColorPressed)
      .EditAs(TEditorHint::Color);
  t.Property("Edges", &TActiveBorder::FEdges, &TActiveBorder::FEdges);
  t.Property("Size", &TActiveBorder::FSize, &TActiveBorder::FSize).Typed("TConstraintSize");
})

NUVEK_DEFINE_CLASS(TFillColor, TPersistent, [](auto& t) {
  t.Property("TopLeft", &TFillColor::fa, &TFillColor::fa).EditAs(TEditorHint::Color);
  t.Property("TopRight", &TFillColor::fb, &TFillColor::fb).EditAs(TEditorHint::Color);
  t.Property("BottomRight", &TFillColor::fc, &TFillColor::fc).EditAs(TEditorHint::Color);
  t.Property("BottomLeft", &TFillColor::fd, &TFillColor::fd).EditAs(TEditorHint::Color);
})

NUVEK_DEFINE_CLASS(TTextColor, TPersistent, [](auto& t) {
  t.Property("Top", &TTextColor::fa, &TTextColor::fa).EditAs(TEditorHint::Color);
  t.Property("Bottom", &TTextColor::fb, &TTextColor::fb).EditAs(TEditorHint::Color);
})

NUVEK_DEFINE_CLASS(TFormatedFont, TPersistent, [](auto& t) {
  // The font files a game ships; the designer offers these names.
  t.Property("Name", &TFormatedFont::FName, &TFormatedFont::FName)
      .EditAs(TEditorHint::Choice, {"simsun", "number_style01"});
  t.Property("Size", &TFormatedFont::FSize, &TFormatedFont::FSize);
  t.Property("Style", &TFormatedFont::FStyle, &TFormatedFont::FStyle);
  t.Property("ParagraphLine", &TFormatedFont::FPLine, &TFormatedFont::FPLine);
  t.Property("Color", &TFormatedFont::FColor, &TFormatedFont::SetColor);
  t.Property("ColorHover", &TFormatedFont::FColorHover, &TFormatedFont::SetColorHover);
  t.Property("ColorPressed", &TFormatedFont::FColorPressed, &TFormatedFont::SetColorPressed);
  t.Property("SelectionColor", &TFormatedFont::FSelectionColor, &TFormatedFont::SetSelectionColor);
})

NUVEK_DEFINE_CLASS(TFormatedImage, TPersistent, [](auto& t) {
  t.Property("Image", &TFormatedImage::FImage, &TFormatedImage::FImage);
  t.Property("Bottom", &TFormatedImage::FBottom, &TFormatedImage::FBottom);
  t.Property("Left", &TFormatedImage::FLeft, &TFormatedImage::FLeft);
  t.Property("Right", &TFormatedImage::FRight, &TFormatedImage::FRight);
  t.Property("Top", &TFormatedImage::FTop, &TFormatedImage::FTop);
  t.Property("Width", &TFormatedImage::GetWidth);
  t.Property("Height", &TFormatedImage::GetHeight);
})

NUVEK_DEFINE_CLASS(TBtBox, TPersistent, [](auto& t) {
  t.Property("Border", &TBtBox::FBorder, &TBtBox::SetBorder);
  t.Property("Color", &TBtBox::FColor, &TBtBox::SetColor);
  t.Property("ColorHover", &TBtBox::FColorHover, &TBtBox::SetColorHover);
  t.Property("ColorPressed", &TBtBox::FColorPressed, &TBtBox::SetColorPressed);
  t.Property("Enabled", &TBtBox::FEnabled, &TBtBox::FEnabled);
  t.Property("Image", &TBtBox::FImage, &TBtBox::SetImage);
  t.Property("ImageHover", &TBtBox::FImageHover, &TBtBox::SetImageHover);
  t.Property("ImagePressed", &TBtBox::FImagePressed, &TBtBox::SetImagePressed);
  t.Property("Height", &TBtBox::FHeight, &TBtBox::FHeight).Typed("TConstraintSize");
  t.Property("Visible", &TBtBox::FVisible, &TBtBox::FVisible);
  t.Property("Width", &TBtBox::FWidth, &TBtBox::FWidth).Typed("TConstraintSize");
})

NUVEK_DEFINE_CLASS(TCkBox, TPersistent, [](auto& t) {
  t.Property("Border", &TCkBox::FBorder, &TCkBox::SetBorder);
  t.Property("CheckedColor", &TCkBox::FCheckedColor, &TCkBox::FCheckedColor).EditAs(TEditorHint::Color);
  t.Property("CheckedImage", &TCkBox::FCheckedImage, &TCkBox::SetCheckedImage);
  t.Property("Color", &TCkBox::FColor, &TCkBox::SetColor);
  t.Property("Image", &TCkBox::FImage, &TCkBox::SetImage);
  t.Property("Size", &TCkBox::FSize, &TCkBox::FSize);
})

namespace {

// Downcasts Dest to the source's own class, or raises the assign error.
template <class T>
T& SameClass(const T& Source, TPersistent* Dest) {
  auto* d = dynamic_cast<T*>(Dest);
  if (!d || &d->ClassInfo() != &Source.ClassInfo()) Source.TPersistent::AssignTo(Dest);
  return *d;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TBorder, TActiveBorder, TFillColor, TTextColor

TBorder::TBorder(TIntColor AColor, TEdges AEdges, TConstraintSize ASize)
    : FColor(AColor), FEdges(AEdges), FSize(ASize) {}

void TBorder::AssignTo(TPersistent* Dest) const {
  TBorder& d = SameClass(*this, Dest);
  d.FColor = FColor;
  d.FEdges = FEdges;
  d.FSize = FSize;
}

void TActiveBorder::AssignTo(TPersistent* Dest) const {
  TActiveBorder& d = SameClass(*this, Dest);
  d.FColor = FColor;
  d.FColorHover = FColorHover;
  d.FColorPressed = FColorPressed;
  d.FEdges = FEdges;
  d.FSize = FSize;
}

TFillColor::TFillColor(TIntColor ATopLeft, TIntColor ATopRight, TIntColor ABottomRight,
                       TIntColor ABottomLeft)
    : fa(ATopLeft), fb(ATopRight), fc(ABottomRight), fd(ABottomLeft) {}

void TFillColor::SetFillColor(TIntColor ATopLeft, TIntColor ATopRight, TIntColor ABottomRight,
                              TIntColor ABottomLeft) {
  fa = ATopLeft;
  fb = ATopRight;
  fc = ABottomRight;
  fd = ABottomLeft;
}

void TFillColor::AssignTo(TPersistent* Dest) const {
  TFillColor& d = SameClass(*this, Dest);
  d.SetFillColor(fa, fb, fc, fd);
}

void TTextColor::AssignTo(TPersistent* Dest) const {
  TTextColor& d = SameClass(*this, Dest);
  d.SetColor(fa, fb);
}

// ---------------------------------------------------------------------------------------
// TFormatedFont

TFormatedFont::TFormatedFont()
    : FSelectionColor(0xB0206DBE, 0xB0206DBE) {}

TFormatedFont::~TFormatedFont() = default;

void TFormatedFont::AssignTo(TPersistent* Dest) const {
  TFormatedFont& d = SameClass(*this, Dest);
  d.FColor.Assign(&FColor);
  d.FColorHover.Assign(&FColorHover);
  d.FColorPressed.Assign(&FColorPressed);
  d.FSelectionColor.Assign(&FSelectionColor);
  d.FName = FName;
  d.FSize = FSize;
  d.FStyle = FStyle;
  d.FPLine = FPLine;
}

std::unique_ptr<TFormatedFont> TFormatedFont::Clone() const {
  auto copy = std::make_unique<TFormatedFont>();
  AssignTo(copy.get());
  return copy;
}

void TFormatedFont::ChangeStyle(const std::u16string& AValue) {
  if (AValue.empty()) {
    FStyle = {};
    return;
  }
  const TEnumInfo& names = TEnumTraits<TFontStyle>::Info();
  for (std::size_t i = 0; i < names.Names.size(); ++i) {
    if (AValue.find(Utf8ToUtf16(names.Names[i])) != std::u16string::npos)
      FStyle.Toggle(static_cast<TFontStyle>(i));
  }
}

std::u16string TFormatedFont::StyleToString() const {
  const TEnumInfo& names = TEnumTraits<TFontStyle>::Info();
  std::u16string out;
  for (std::size_t i = 0; i < names.Names.size(); ++i) {
    if (!FStyle.Contains(static_cast<TFontStyle>(i))) continue;
    if (!out.empty()) out += u',';
    out += Utf8ToUtf16(names.Names[i]);
  }
  return out;
}

void TFormatedFont::SetColor(const TTextColor* Value) { AssignStyle(FColor, Value); }
void TFormatedFont::SetColorHover(const TTextColor* Value) { AssignStyle(FColorHover, Value); }
void TFormatedFont::SetColorPressed(const TTextColor* Value) { AssignStyle(FColorPressed, Value); }
void TFormatedFont::SetSelectionColor(const TTextColor* Value) {
  AssignStyle(FSelectionColor, Value);
}

// ---------------------------------------------------------------------------------------
// TFormatedImage

namespace {

std::u16string ToU16(std::int32_t v) { return Utf8ToUtf16(std::to_string(v)); }

// Leading spaces, an optional sign, then decimal digits or "$", "x", "X", "0x" and hex
// digits; anything else, or overflow, gives 0.
std::int32_t ConvertNumber(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  int base = 10;
  if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return 0;
  std::int64_t value = 0;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i];
    int digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return 0;
    value = value * base + digit;
    if (value > 0x100000000LL) return 0;
  }
  if (negative) value = -value;
  if (base == 10 && (value < INT32_MIN || value > INT32_MAX)) return 0;
  // Hexadecimal text may spell the full 32 bits of a negative number.
  if (base == 16 && (value < INT32_MIN || value > 0xFFFFFFFFLL)) return 0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

void TFormatedImage::AssignTo(TPersistent* Dest) const {
  TFormatedImage& d = SameClass(*this, Dest);
  d.FImage = FImage;
  d.FBottom = FBottom;
  d.FLeft = FLeft;
  d.FRight = FRight;
  d.FTop = FTop;
}

std::u16string TFormatedImage::Formatting() const {
  if (IsBlank(FImage)) return {};
  return FImage + u"(" + ToU16(FLeft) + u"," + ToU16(FTop) + u"," + ToU16(FRight) + u"," +
         ToU16(FBottom) + u")";
}

void TFormatedImage::ParseFrom(const std::u16string& AValue) {
  if (IsBlank(AValue) || AValue == Formatting()) return;
  const std::size_t open = AValue.find(u'(');
  std::u16string_view rest(AValue);
  std::u16string name;
  if (open != std::u16string::npos) {
    name = AValue.substr(0, open);
    rest.remove_prefix(open);
  }
  auto paren = [](char16_t c) { return c == u'(' || c == u')'; };
  while (!rest.empty() && paren(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && paren(rest.back())) rest.remove_suffix(1);
  std::int32_t numbers[4] = {0, 0, 0, 0};
  for (int part = 0; part < 4; ++part) {
    const std::size_t comma = rest.find(u',');
    numbers[part] = ConvertNumber(rest.substr(0, comma));
    if (comma == std::u16string_view::npos) break;  // missing parts stay 0
    rest.remove_prefix(comma + 1);
  }
  FImage = name;
  FLeft = numbers[0];
  FTop = numbers[1];
  FRight = numbers[2];
  FBottom = numbers[3];
}

// ---------------------------------------------------------------------------------------
// TBtBox, TCkBox

TBtBox::TBtBox()
    : FColor(0xFFA6CAF0, 0xFFA6CAF0, 0xFF4090F0, 0xFF4090F0),
      FColorHover(0xFFB6DAF0, 0xFFB6DAF0, 0xFF409AF0, 0xFF409AF0),
      FColorPressed(0xFF4090F0, 0xFF4090F0, 0xFFA6CAF0, 0xFFA6CAF0) {
  FBorder.SetColor(0xB0FFFFFF);
  FBorder.SetColorHover(0xC0FFFFFF);
  FBorder.SetColorPressed(0xC0FFFFFF);
}

TBtBox::~TBtBox() = default;

void TBtBox::AssignTo(TPersistent* Dest) const {
  TBtBox& d = SameClass(*this, Dest);
  d.FBorder.Assign(&FBorder);
  d.FColor.Assign(&FColor);
  d.FColorHover.Assign(&FColorHover);
  d.FColorPressed.Assign(&FColorPressed);
  d.FEnabled = FEnabled;
  d.FImage.Assign(&FImage);
  d.FImageHover.Assign(&FImageHover);
  d.FImagePressed.Assign(&FImagePressed);
  d.FHeight = FHeight;
  d.FWidth = FWidth;
  d.FVisible = FVisible;
}

void TBtBox::SetBorder(const TActiveBorder* Value) { AssignStyle(FBorder, Value); }
void TBtBox::SetColor(const TFillColor* Value) { AssignStyle(FColor, Value); }
void TBtBox::SetColorHover(const TFillColor* Value) { AssignStyle(FColorHover, Value); }
void TBtBox::SetColorPressed(const TFillColor* Value) { AssignStyle(FColorPressed, Value); }
void TBtBox::SetImage(const TFormatedImage* Value) { AssignStyle(FImage, Value); }
void TBtBox::SetImageHover(const TFormatedImage* Value) { AssignStyle(FImageHover, Value); }
void TBtBox::SetImagePressed(const TFormatedImage* Value) { AssignStyle(FImagePressed, Value); }

TCkBox::TCkBox()
    : FBorder(0xB0FFFFFF, AllEdges, 1), FColor(0xFF4090F0, 0xFF4090F0, 0xFF6EAAF4, 0xFF6EAAF4) {}

TCkBox::~TCkBox() = default;

void TCkBox::AssignTo(TPersistent* Dest) const {
  TCkBox& d = SameClass(*this, Dest);
  d.FBorder.Assign(&FBorder);
  d.FCheckedColor = FCheckedColor;
  d.FCheckedImage.Assign(&FCheckedImage);
  d.FColor.Assign(&FColor);
  d.FImage.Assign(&FImage);
  d.FSize = FSize;
}

void TCkBox::SetBorder(const TBorder* Value) { AssignStyle(FBorder, Value); }
void TCkBox::SetCheckedImage(const TFormatedImage* Value) { AssignStyle(FCheckedImage, Value); }
void TCkBox::SetColor(const TFillColor* Value) { AssignStyle(FColor, Value); }
void TCkBox::SetImage(const TFormatedImage* Value) { AssignStyle(FImage, Value); }

}  // namespace nuvek
