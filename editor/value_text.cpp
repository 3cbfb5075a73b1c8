#include "editor/value_text.h"

#include "ui/errors.h"

#include <QCoreApplication>
#include <QLocale>

#include <vector>

namespace nuvek {

namespace {

[[noreturn]] void Refuse(const QString& AMessage) { throw EConvertError(AMessage.toStdString()); }

}  // namespace

qlonglong ReadWholeNumber(const QString& AProperty, const QString& AText, qlonglong AMin, qlonglong AMax) {
  bool ok = false;
  const qlonglong value = AText.trimmed().toLongLong(&ok, 10);
  if (!ok || value < AMin || value > AMax)
    Refuse(QCoreApplication::translate("nuvek::TValueText", "%1 takes a whole number from %2 to %3; \"%4\" is not one.")
               .arg(AProperty)
               .arg(AMin)
               .arg(AMax)
               .arg(AText));
  return value;
}

bool ReadTruth(const QString& AProperty, const QString& AText) {
  const QString text = AText.trimmed();
  if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double number = QLocale::c().toDouble(text, &ok);
  if (!ok) Refuse(QCoreApplication::translate("nuvek::TValueText", "%1 is either True or False; \"%2\" is neither.").arg(AProperty, AText));
  return number != 0;
}

double ReadDecimal(const QString& AProperty, const QString& AText) {
  bool ok = false;
  const double value = QLocale().toDouble(AText.trimmed(), &ok);
  if (!ok) Refuse(QCoreApplication::translate("nuvek::TValueText", "%1 takes a number; \"%2\" is not one.").arg(AProperty, AText));
  return value;
}

TIntColor ReadColor(const QString& AProperty, const QString& AText) {
  const QString text = AText.trimmed();
  bool ok = false;
  if (text.startsWith('#')) {
    const QString digits = text.mid(1);
    const uint value = digits.toUInt(&ok, 16);
    if (ok && digits.size() == 6) return 0xFF000000u | value;
    if (ok && digits.size() == 8) return value;
  } else {
    const qlonglong value = text.toLongLong(&ok, 10);
    if (ok && value >= 0 && value <= 0xFFFFFFFFLL) return static_cast<TIntColor>(value);
  }
  Refuse(QCoreApplication::translate("nuvek::TValueText", "%1 takes a colour as #RRGGBB, #AARRGGBB or a whole number from 0 to 4294967295; "
            "\"%2\" is none of these.")
             .arg(AProperty, AText));
}

QString ColorText(TIntColor AColor) {
  // A document's controls mostly share a few colours: the last one's text is kept.
  thread_local TIntColor lastColor = 0;
  thread_local QString lastText;
  if (lastText.isNull() || AColor != lastColor) {
    lastText = QStringLiteral("#%1").arg(AColor, 8, 16, QChar('0')).toUpper();
    lastColor = AColor;
  }
  return lastText;
}

QString NumberText(qlonglong AValue) {
  constexpr qlonglong kLow = -1, kHigh = 2047;
  if (AValue < kLow || AValue > kHigh) return QString::number(AValue);
  thread_local std::vector<QString> texts(kHigh - kLow + 1);
  QString& text = texts[static_cast<std::size_t>(AValue - kLow)];
  if (text.isNull()) text = QString::number(AValue);
  return text;
}

QColor ToQColor(TIntColor AColor) { return QColor::fromRgba(AColor); }

TIntColor FromQColor(const QColor& AColor) { return AColor.rgba(); }

}  // namespace nuvek
