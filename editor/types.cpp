#include "editor/types.h"

#include <QLocale>

#include "base/rounding.h"

namespace nuvek {

QString BoolToText(bool AValue) { return AValue ? QStringLiteral("True") : QStringLiteral("False"); }

int RoundToPixel(qreal AValue) { return RoundToInt(AValue); }

std::string WithTrailingSlash(const std::string& APath) {
  if (!APath.empty() && APath.back() == '/') return APath;
  return APath + '/';
}

QString ImageReference(const QString& AFileName, const TAtlasChunkRect& ARect) {
  return QStringLiteral("%1(%2,%3,%4,%5)")
      .arg(AFileName)
      .arg(ARect.Left)
      .arg(ARect.Top)
      .arg(ARect.Right)
      .arg(ARect.Bottom);
}

int TPropertyList::Add(const QString& AName, const QString& AValue, TPropertyType AType) {
  return Add(AName, AValue, AType, {});
}

int TPropertyList::Add(const QString& AName, const QString& AValue, TPropertyType AType,
                       const QStringList& AItems) {
  Properties.push_back(TProperty{AName, AValue, AType, AItems});
  return Count() - 1;
}

int TPropertyList::Add(const QString& AName, bool AValue) {
  return Add(AName, BoolToText(AValue), ptBoolean);
}

int TPropertyList::Add(const QString& AName, int AValue) {
  return Add(AName, QString::number(AValue), ptInteger);
}

int TPropertyList::Add(const QString& AName, float AValue) {
  // The locale's decimal separator, but no digit grouping: "12345,5", not "12.345,5".
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return Add(AName, locale.toString(AValue, 'g', 7), ptFloat);
}

int TPropertyList::AddFontSize(std::uint16_t AValue) {
  return Add(QStringLiteral("FontSize"), QString::number(AValue), ptInteger);
}

int TPropertyList::AddFontColor(const QString& AValue) {
  return Add(QStringLiteral("FontColor"), AValue, ptColor);
}

int TPropertyList::AddEnum(const QString& AName, int AOrdinal, const QStringList& AValueNames) {
  const QString value =
      AOrdinal >= 0 && AOrdinal < AValueNames.size() ? AValueNames[AOrdinal] : QString();
  return Add(AName, value, ptList, AValueNames);
}

void TPropertyList::UpdateValue(const QString& AName, const QString& AValue) {
  for (TProperty& row : Properties)
    if (row.Name == AName) row.Value = AValue;
}

void TPropertyList::UpdateValue(QLatin1StringView AName, const QString& AValue) {
  for (TProperty& row : Properties)
    if (row.Name == AName) row.Value = AValue;
}

}  // namespace nuvek
