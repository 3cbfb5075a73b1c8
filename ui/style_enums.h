#pragma once

#include <cstdint>

#include "ui/property_table.h"
#include "base/enum_set.h"

namespace nuvek {

// Enumerations and sets of the style values and controls, with their streamed value
// names (declared here once for the writer, the reader and the designer's lists).

enum TEdge : std::uint8_t { eLeft, eTop, eRight, eBottom };
NUVEK_ENUM(TEdge, "eLeft", "eTop", "eRight", "eBottom")
using TEdges = TEnumSet<TEdge>;
NUVEK_SET(TEdges)
inline constexpr TEdges AllEdges{eLeft, eTop, eRight, eBottom};

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
NUVEK_ENUM(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
using TFontStyles = TEnumSet<TFontStyle>;
NUVEK_SET(TFontStyles)

enum TATextAlign : std::uint8_t { taCenter, taLeading, taTrailing };
NUVEK_ENUM(TATextAlign, "taCenter", "taLeading", "taTrailing")

enum TFocusRect : std::uint8_t { fNone, fLight, fDark };
NUVEK_ENUM(TFocusRect, "fNone", "fLight", "fDark")

enum TProgressDisplay : std::uint8_t { pdNone, pdValue, pdPercentage, pdCustom };
NUVEK_ENUM(TProgressDisplay, "pdNone", "pdValue", "pdPercentage", "pdCustom")

// 0 .. 2147483647; declared as its own type name in property tables.
using TConstraintSize = std::int32_t;

}  // namespace nuvek
