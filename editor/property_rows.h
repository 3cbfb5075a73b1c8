#pragma once

// One description per property: an inspector row's type and choices come from the
// runtime's property table (the kind of the property it edits and its editor hint), not
// from a second list in the designer. Every row a design-time control shows is named here
// with the runtime property it edits, as a path below the kind's runtime class; the paths
// are resolved once, the first time any row is described (at start-up), and a row whose
// property the runtime table lacks is a programmer error that fails loudly.

#include "editor/types.h"

#include <QStringList>

#include <span>
#include <string_view>

namespace nuvek {

class TClassInfo;
class TPersistent;
struct TEnumInfo;
struct TPropInfo;

// What the inspector needs of a row.
struct TRowDescription {
  TEditorControlType Kind = ectUnknown;
  QString Row;
  std::string_view Path;     // below the kind's runtime class; empty for "Name"
  const TPropInfo* Property = nullptr;  // the resolved end of Path; null for "Name"
  const TClassInfo* Owner = nullptr;    // the class Path starts from
  TPropertyType Type = ptString;
  QStringList Items;         // ptList and ptEnumSet choices
};

// The row ARow of a kind's design-time control. Throws std::logic_error when the kind
// has no such row or its runtime class lacks the property.
const TRowDescription& DescribeRow(TEditorControlType AKind, const QString& ARow);
const TRowDescription& DescribeRow(TEditorControlType AKind, const char* ARow);
// Every row description of every kind, resolved (for tests and tools).
std::span<const TRowDescription> AllRowDescriptions();

// The object below ARoot that holds the row's runtime property (ARoot itself for a path
// of one name), or null: without a path, or when ARoot is not of the class the path
// starts from, or an object on the way is missing.
TPersistent* RowHolder(const TRowDescription& ARow, const TPersistent* ARoot);

// The value names of an enumeration, in ordinal order.
QStringList EnumNames(const TEnumInfo& AInfo);
// The property at a dotted path below AClass ("Font.Color.Top"), or null.
const TPropInfo* ResolvePropertyPath(const TClassInfo& AClass, std::string_view APath);

}  // namespace nuvek
