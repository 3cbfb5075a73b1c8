#include "editor/clipboard.h"

#include "base/ascii.h"
#include "editor/types.h"
#include "ui/class_registry.h"
#include "ui/control.h"
#include "ui/stream_reader.h"
#include "ui/stream_text.h"
#include "ui/stream_writer.h"
#include "ui/wcontrol.h"

#include <QCoreApplication>
#include <QMimeData>

#include <algorithm>
#include <exception>
#include <memory>
#include <span>

namespace nuvek {

namespace {

TStoredRecord RootOf(const std::vector<const TAControl*>& AControls) {
  TStoredRecord root;
  root.ClassName = "TWRoot";
  for (const TAControl* control : AControls) {
    std::vector<std::uint8_t> stream;
    WriteComponent(stream, const_cast<TAControl&>(*control));
    root.Children.push_back(ParseStream(stream));
  }
  return root;
}

// The writer leaves out empty strings and the reader would then keep a constructor's
// value (a caption equal to the automatic name); spelling them out keeps them empty.
void SpellOutEmptyStrings(TStoredRecord& ARecord) {
  if (const TClassInfo* cls = FindClass(ARecord.ClassName)) {
    for (const TFlatProperty& prop : FlatProperties(*cls)) {
      if (!prop.IsString()) continue;
      const bool present = std::any_of(ARecord.Properties.begin(), ARecord.Properties.end(),
                                       [&](const TStoredProperty& p) { return CompareTextNoCase(p.Path, prop.Name) == 0; });
      if (present) continue;
      TStoredProperty& empty = ARecord.Properties.emplace_back();
      empty.Path = prop.Name;
      empty.Value.Tag = vaString;
    }
  }
  for (TStoredRecord& child : ARecord.Children) SpellOutEmptyStrings(child);
}

[[noreturn]] void Refuse(const std::string& AReason) {
  throw EEditorError(QCoreApplication::translate("nuvek::TClipboard", "The clipboard holds no controls: ").toStdString() + AReason);
}

std::vector<TTreeSnapshot> ControlsFromRecord(TStoredRecord ARecord) {
  TStoredRecord root;
  if (CompareTextNoCase(ARecord.ClassName, "TWRoot") == 0) {
    root.ClassName = "TWRoot";
    root.Children = std::move(ARecord.Children);
  } else {
    root.ClassName = "TWRoot";
    root.Children.push_back(std::move(ARecord));
  }
  if (root.Children.empty()) Refuse("the text names none");
  for (TStoredRecord& child : root.Children) {
    const TClassInfo* cls = FindClass(child.ClassName);
    if (cls && (!cls->InheritsFrom(TAControl::StaticClassInfo()) || cls->InheritsFrom(TWRoot::StaticClassInfo())))
      Refuse(child.ClassName + " is not a control that can be pasted");
    SpellOutEmptyStrings(child);
  }

  std::unique_ptr<TComponent> read;
  try {
    read = ReadComponent(WriteStream(root));
  } catch (const std::exception& e) {
    Refuse(e.what());
  }
  auto* tree = dynamic_cast<TWControl*>(read.get());
  if (!tree) Refuse("the records do not form a tree of controls");
  std::vector<TTreeSnapshot> snapshots;
  for (int i = 0; i < tree->ControlCount(); ++i) snapshots.push_back(CaptureTree(*tree->GetControl(i)));
  return snapshots;
}

}  // namespace

QString ControlsToText(const std::vector<const TAControl*>& AControls) {
  return QString::fromStdString(FormatText(RootOf(AControls)));
}

QMimeData* ControlsToMime(const std::vector<const TAControl*>& AControls) {
  const TStoredRecord root = RootOf(AControls);
  const std::vector<std::uint8_t> stream = WriteStream(root);
  auto* data = new QMimeData();
  data->setData(kControlsMimeType,
                QByteArray(reinterpret_cast<const char*>(stream.data()), static_cast<qsizetype>(stream.size())));
  data->setText(QString::fromStdString(FormatText(root)));
  return data;
}

bool MayHoldControls(const QMimeData* AData) {
  return AData && (AData->hasFormat(kControlsMimeType) || (AData->hasText() && !AData->text().trimmed().isEmpty()));
}

std::vector<TTreeSnapshot> ControlsFromText(const QString& AText) {
  TStoredRecord record;
  try {
    const QByteArray utf8 = AText.toUtf8();
    record = ParseText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  } catch (const std::exception& e) {
    Refuse(e.what());
  }
  return ControlsFromRecord(std::move(record));
}

std::vector<TTreeSnapshot> ControlsFromMime(const QMimeData* AData) {
  if (!AData) Refuse("the clipboard is empty");
  if (AData->hasFormat(kControlsMimeType)) {
    const QByteArray bytes = AData->data(kControlsMimeType);
    TStoredRecord record;
    try {
      record = ParseStream(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                     static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception& e) {
      Refuse(e.what());
    }
    return ControlsFromRecord(std::move(record));
  }
  if (!AData->hasText()) Refuse("the clipboard holds no text");
  return ControlsFromText(AData->text());
}

}  // namespace nuvek
