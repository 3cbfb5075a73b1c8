#pragma once

// Small value types the designer's parts exchange: inspector rows, property-change
// messages, atlas chunks and the kinds of design-time control. All are plain values;
// copying one copies its strings and arrays.

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace nuvek {

// Which typed editor the property editor builds for a row. Stored in one byte.
enum TPropertyType : std::uint8_t {
  ptString,
  ptInteger,
  ptFloat,
  ptBoolean,
  ptColor,    // ARGB as "#AARRGGBB"; "#RRGGBB" and unsigned decimal are read too
  ptImage,    // image reference text "name(l,t,r,b)", or empty
  ptList,     // exactly one of Items
  ptEnumSet,  // a subset of Items joined by ","
  ptStrings,  // several lines of text, one item a line, joined by "\n"
};

// One inspector row.
struct TProperty {
  QString Name;
  QString Value;
  TPropertyType Type = ptString;
  QStringList Items;  // choices of a ptList or ptEnumSet row, in display order

  bool operator==(const TProperty&) const = default;
};

}  // namespace nuvek

// Rows move as plain memory when a row list grows: every design-time control builds dozens.
Q_DECLARE_TYPEINFO(nuvek::TProperty, Q_RELOCATABLE_TYPE);

namespace nuvek {

// The rows of a design-time control in the order the inspector shows them. Names need
// not be unique and compare case-sensitively. Every Add... appends one row and returns
// its index.
struct TPropertyList {
  QVector<TProperty> Properties;

  int Add(const QString& AName, const QString& AValue, TPropertyType AType);
  int Add(const QString& AName, const QString& AValue, TPropertyType AType,
          const QStringList& AItems);
  int Add(const QString& AName, bool AValue);
  int Add(const QString& AName, int AValue);
  // General decimal form with the user's locale separator.
  int Add(const QString& AName, float AValue);

  // AddFontName and AddFontStyle take their choices from the runtime table; they are
  // defined with the row descriptions (editor/property_rows.cpp).
  int AddFontName(const QString& AValue);
  int AddFontSize(std::uint16_t AValue);
  int AddFontStyle(const QString& AValue);
  int AddFontColor(const QString& AValue);
  // A ptList row over an enumeration: Items are all value names from the lowest value up,
  // so item k names value k; Value is the name of AOrdinal (empty when out of range).
  int AddEnum(const QString& AName, int AOrdinal, const QStringList& AValueNames);

  int Count() const { return static_cast<int>(Properties.size()); }

  // Sets Value of every row named AName; Type and Items stay.
  void UpdateValue(const QString& AName, const QString& AValue);
  void UpdateValue(QLatin1StringView AName, const QString& AValue);

  bool operator==(const TPropertyList&) const = default;
};

// The property-change message the property editor sends to the editor manager.
struct TParam {
  std::int32_t ControlID = 0;
  QString PropName;
  QString PropValue;  // for a ptEnumSet row: the single item that was toggled
};

// A named rectangle of an atlas image; right and bottom are exclusive.
struct TAtlasChunkRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  bool operator==(const TAtlasChunkRect&) const = default;
};

struct TAtlasChunk {
  QString Name;
  TAtlasChunkRect Rect;

  bool operator==(const TAtlasChunk&) const = default;
};

using TAtlasChunkArray = QVector<TAtlasChunk>;

// The image reference text "file(l,t,r,b)" of a rectangle of an atlas file.
QString ImageReference(const QString& AFileName, const TAtlasChunkRect& ARect);

// Kinds of design-time control. ectUnknown stands for a runtime class the designer cannot
// show: it is kept as it was read and drawn as a placeholder.
enum TEditorControlType : std::uint8_t {
  ectForm,
  ectButton,
  ectLabel,
  ectEditBox,
  ectImage,
  ectListBox,
  ectCheckBox,
  ectRadioButton,
  ectProgressBar,
  ectTrackBar,
  ectMemo,
  ectPaintBox,
  ectUnknown,
};

// Failures of the designer's own operations ("unknown control type.", "unknown data
// type: ..."), carrying the message shown to the user.
class EEditorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text forms of row values.
QString BoolToText(bool AValue);  // "True" / "False"

// Rounds a toolkit coordinate to whole pixels, halves to even.
int RoundToPixel(qreal AValue);

// A folder path ending in exactly the one "/" it may already have.
std::string WithTrailingSlash(const std::string& APath);

}  // namespace nuvek
