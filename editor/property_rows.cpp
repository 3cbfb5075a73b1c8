#include "editor/property_rows.h"

#include "editor/control_kinds.h"
#include "ui/control.h"
#include "ui/string_list.h"
#include "ui/style_enums.h"
#include "ui/style_values.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace nuvek {

namespace {

// A row and the runtime property it edits. Path null: the component name. Enum set: a
// row the runtime keeps outside its published table (a memo's alignment), listed by the
// enumeration it holds. AsLines: a text property shown one line a line.
struct TRowSpec {
  const char* Row;
  const char* Path;
  const TEnumInfo& (*Enum)() = nullptr;
  bool AsLines = false;
};

constexpr TRowSpec kShared[] = {
    {"Name", nullptr},          {"Left", "Left"},       {"Top", "Top"},
    {"Width", "Width"},         {"Height", "Height"},   {"Enabled", "Enabled"},
    {"Visible", "Visible"},
};
constexpr TRowSpec kFont[] = {
    {"FontName", "Font.Name"},
    {"FontSize", "Font.Size"},
    {"FontColor", "Font.Color.Top"},
    {"FontStyle", "Font.Style"},
};
constexpr TRowSpec kAlign[] = {{"TextHorzAlign", "TextHorzAlign"}, {"TextVertAlign", "TextVertAlign"}};

constexpr TRowSpec kForm[] = {{"Image", "Image"}, {"CanMove", "CanMove"}};
constexpr TRowSpec kButton[] = {{"Caption", "Caption"},           {"Image", "Image"},
                                {"ImageHover", "ImageHover"},     {"ImagePressed", "ImagePressed"},
                                {"ImageDisabled", "ImageDisabled"}, {"Transparent", "Transparent"}};
constexpr TRowSpec kLabel[] = {{"Caption", "Caption"}, {"Image", "Image"},
                               {"Transparent", "Transparent"}, {"WordWrap", "WordWrap"}};
constexpr TRowSpec kEditBox[] = {{"Text", "Text"},           {"Image", "Image"},
                                 {"MaxLength", "MaxLength"}, {"ReadOnly", "ReadOnly"},
                                 {"AutoSelect", "AutoSelect"}};
constexpr TRowSpec kImage[] = {{"Image", "Image"}};
constexpr TRowSpec kListBox[] = {{"Image", "Image"},
                                 {"ImageDownButton", "DownButton.Image"},
                                 {"ImageUpButton", "UpButton.Image"},
                                 {"ImageScrollButton", "ScrollButton.Image"},
                                 {"LineHeight", "LineHeight"},
                                 {"ItemIndex", "ItemIndex"},
                                 {"Transparent", "Transparent"},
                                 {"Items", "Lines"}};
constexpr TRowSpec kCheckBox[] = {{"Caption", "Caption"},     {"Image", "Image"},
                                  {"ImageBox", "Box.Image"},  {"ImageBoxChecked", "Box.CheckedImage"},
                                  {"Transparent", "Transparent"}, {"ReadOnly", "ReadOnly"},
                                  {"Checked", "Checked"}};
constexpr TRowSpec kProgressBar[] = {{"Caption", "Caption"}, {"Image", "Image"},
                                     {"ImagePosition", "ImagePosition"}, {"Display", "Display"},
                                     {"Max", "Max"}, {"Min", "Min"}, {"Position", "Position"},
                                     {"Transparent", "Transparent"}};
const TEnumInfo& TextAlignInfo() { return TEnumTraits<TATextAlign>::Info(); }
constexpr TRowSpec kMemo[] = {{"Lines", "Caption", nullptr, true},
                              {"Image", "Image"},
                              {"TextHorzAlign", nullptr, &TextAlignInfo},
                              {"TextVertAlign", nullptr, &TextAlignInfo},
                              {"Transparent", "Transparent"},
                              {"WordWrap", "WordWrap"}};
constexpr TRowSpec kPaintBox[] = {{"CanMoveHandle", "CanMoveHandle"}};

struct TKindRows {
  TEditorControlType Kind;
  std::vector<std::span<const TRowSpec>> Groups;  // after the shared rows
};

const std::vector<TKindRows>& KindRows() {
  static const std::vector<TKindRows> rows = {
      {ectForm, {kForm}},
      {ectButton, {kButton, kFont, kAlign}},
      {ectLabel, {kLabel, kFont, kAlign}},
      {ectEditBox, {kEditBox, kFont, kAlign}},
      {ectImage, {kImage}},
      {ectListBox, {kListBox, kFont}},
      {ectCheckBox, {kCheckBox, kFont}},
      {ectRadioButton, {kCheckBox, kFont}},
      {ectProgressBar, {kProgressBar, kFont}},
      {ectTrackBar, {}},
      {ectMemo, {kMemo, kFont}},
      {ectPaintBox, {kPaintBox}},
      {ectUnknown, {}},
  };
  return rows;
}

[[noreturn]] void RowError(TEditorControlType AKind, const QString& ARow, const char* AWhy) {
  throw std::logic_error("inspector row \"" + ARow.toStdString() + "\" of kind " +
                         std::to_string(static_cast<int>(AKind)) + ": " + AWhy);
}

QStringList Texts(const std::vector<std::string_view>& ATexts) {
  QStringList list;
  for (std::string_view text : ATexts)
    list << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return list;
}

// The row type the runtime property's kind and hint call for.
void DescribeFrom(const TPropInfo& AProp, TRowDescription& ARow) {
  switch (AProp.Kind) {
    case TPropertyKind::Boolean: ARow.Type = ptBoolean; return;
    case TPropertyKind::Integer: ARow.Type = AProp.Hint == TEditorHint::Color ? ptColor : ptInteger; return;
    case TPropertyKind::Enumeration:
      ARow.Type = ptList;
      ARow.Items = EnumNames(*AProp.Values);
      return;
    case TPropertyKind::Set:
      ARow.Type = ptEnumSet;
      ARow.Items = EnumNames(*AProp.Values);
      return;
    case TPropertyKind::String:
      ARow.Type = AProp.Hint == TEditorHint::Choice ? ptList : ptString;
      ARow.Items = Texts(AProp.Choices);
      return;
    case TPropertyKind::Class:
      if (AProp.ClassType && AProp.ClassType->InheritsFrom(TFormatedImage::StaticClassInfo())) {
        ARow.Type = ptImage;
        return;
      }
      if (AProp.ClassType && AProp.ClassType->InheritsFrom(TAStringList::StaticClassInfo())) {
        ARow.Type = ptStrings;
        return;
      }
      RowError(ARow.Kind, ARow.Row, "the designer has no row for this style value");
  }
}

TRowDescription Resolve(TEditorControlType AKind, const TRowSpec& ASpec) {
  TRowDescription row;
  row.Kind = AKind;
  row.Row = QString::fromLatin1(ASpec.Row);
  if (ASpec.Enum) {
    row.Type = ptList;
    row.Items = EnumNames(ASpec.Enum());
    return row;
  }
  if (!ASpec.Path) return row;  // the component name: free text
  row.Path = ASpec.Path;
  const TControlKind& kind = ControlKind(AKind);
  const TClassInfo& runtime = kind.RuntimeClass ? kind.RuntimeClass() : TAControl::StaticClassInfo();
  row.Owner = &runtime;
  row.Property = ResolvePropertyPath(runtime, row.Path);
  if (!row.Property) RowError(AKind, row.Row, "the runtime class does not publish its property");
  DescribeFrom(*row.Property, row);
  if (ASpec.AsLines) {
    if (row.Type != ptString) RowError(AKind, row.Row, "lines need a text property");
    row.Type = ptStrings;
  }
  return row;
}

struct TResolved {
  std::vector<TRowDescription> All;
  std::map<int, std::vector<std::size_t>> ByKind;  // a kind's rows in order, as indices in All
};

const TResolved& Resolved() {
  static const TResolved resolved = [] {
    TResolved r;
    for (const TKindRows& kind : KindRows()) {
      std::vector<std::span<const TRowSpec>> groups{kShared};
      groups.insert(groups.end(), kind.Groups.begin(), kind.Groups.end());
      for (std::span<const TRowSpec> group : groups)
        for (const TRowSpec& spec : group) {
          r.ByKind[kind.Kind].push_back(r.All.size());
          r.All.push_back(Resolve(kind.Kind, spec));
        }
    }
    return r;
  }();
  return resolved;
}

}  // namespace

QStringList EnumNames(const TEnumInfo& AInfo) { return Texts(AInfo.Names); }

const TPropInfo* ResolvePropertyPath(const TClassInfo& AClass, std::string_view APath) {
  const TClassInfo* cls = &AClass;
  const TPropInfo* prop = nullptr;
  while (cls) {
    const std::size_t dot = APath.find('.');
    prop = cls->FindProperty(APath.substr(0, dot));
    if (!prop || dot == std::string_view::npos) return prop;
    if (prop->Kind != TPropertyKind::Class) return nullptr;
    cls = prop->ClassType;
    APath.remove_prefix(dot + 1);
  }
  return nullptr;
}

template <class Name>
const TRowDescription& FindRow(TEditorControlType AKind, const Name& ARow) {
  // A kind has some twenty rows: a scan without building a key beats a map lookup.
  const TResolved& resolved = Resolved();
  if (const auto kind = resolved.ByKind.find(AKind); kind != resolved.ByKind.end())
    for (std::size_t index : kind->second)
      if (resolved.All[index].Row == ARow) return resolved.All[index];
  RowError(AKind, QString(ARow), "not described");
}

TPersistent* RowHolder(const TRowDescription& ARow, const TPersistent* ARoot) {
  if (!ARoot || !ARow.Property || !ARoot->ClassInfo().InheritsFrom(*ARow.Owner)) return nullptr;
  auto* holder = const_cast<TPersistent*>(ARoot);
  std::string_view path = ARow.Path;
  for (std::size_t dot = path.find('.'); holder && dot != std::string_view::npos; dot = path.find('.')) {
    const TPropInfo* step = holder->ClassInfo().FindProperty(path.substr(0, dot));
    holder = step && step->GetObj ? step->GetObj(*holder) : nullptr;
    path.remove_prefix(dot + 1);
  }
  return holder;
}

const TRowDescription& DescribeRow(TEditorControlType AKind, const QString& ARow) { return FindRow(AKind, ARow); }

const TRowDescription& DescribeRow(TEditorControlType AKind, const char* ARow) {
  return FindRow(AKind, QLatin1StringView(ARow));
}

std::span<const TRowDescription> AllRowDescriptions() { return Resolved().All; }

// The font rows' choice lists come from the descriptions, so these two live here rather
// than with the other row adders: the records stay readable without the control kinds.
int TPropertyList::AddFontName(const QString& AValue) {
  const TRowDescription& row = DescribeRow(ectButton, "FontName");
  return Add(row.Row, AValue, row.Type, row.Items);
}

int TPropertyList::AddFontStyle(const QString& AValue) {
  const TRowDescription& row = DescribeRow(ectButton, "FontStyle");
  return Add(row.Row, AValue, row.Type, row.Items);
}

}  // namespace nuvek
