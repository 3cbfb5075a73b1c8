#pragma once

// The text forms of inspector values and their reading back, with error texts that name
// the property and say what it takes in the designer's own words ("FontSize takes a whole
// number from 0 to 65535"). Every reader throws EConvertError for text it refuses.

#include "render/color.h"

#include <QColor>
#include <QString>

namespace nuvek {

// A whole number from AMin to AMax (blanks around it allowed).
qlonglong ReadWholeNumber(const QString& AProperty, const QString& AText, qlonglong AMin, qlonglong AMax);
// "True"/"False" in any letter case, or a number (0 is false).
bool ReadTruth(const QString& AProperty, const QString& AText);
// A decimal number in the user's locale.
double ReadDecimal(const QString& AProperty, const QString& AText);
// "#RRGGBB" (opaque), "#AARRGGBB", or the colour as an unsigned decimal number.
TIntColor ReadColor(const QString& AProperty, const QString& AText);

// "#AARRGGBB", the form colour rows show.
QString ColorText(TIntColor AColor);
// AValue in decimal. The small numbers most rows hold (-1 to 2047) come as one shared
// text each, so the many rows of a document holding them allocate nothing.
QString NumberText(qlonglong AValue);
QColor ToQColor(TIntColor AColor);
TIntColor FromQColor(const QColor& AColor);

}  // namespace nuvek
