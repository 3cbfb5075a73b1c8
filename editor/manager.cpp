#include "editor/manager.h"

#include "editor/child_order.h"
#include "editor/control_kinds.h"
#include "editor/control_types.h"
#include "editor/property_rows.h"
#include "editor/memo_paint_box.h"
#include "editor/edit_history.h"
#include "editor/runtime_props.h"
#include "editor/value_text.h"
#include "ui/errors.h"
#include "ui/file_io.h"
#include "ui/stream_reader.h"
#include "ui/wcontrol.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QMetaProperty>
#include <QIcon>
#include <QSet>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVariantMap>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

namespace nuvek {

namespace fs = std::filesystem;

int ItemTag(const QTreeWidgetItem* AItem) { return AItem ? AItem->data(0, TagRole).toInt() : 0; }

QString ItemData(const QTreeWidgetItem* AItem, const QString& AKey) {
  return AItem ? AItem->data(0, DataRole).toMap().value(AKey).toString() : QString();
}

QString EditorTypeName(const QMetaProperty& AProperty) {
  switch (AProperty.metaType().id()) {
    case QMetaType::Int: return "Integer";
    case QMetaType::UShort: return "Word";
    case QMetaType::UInt: return "Cardinal";
    case QMetaType::LongLong: return "Int64";
    case QMetaType::QString: return "string";
    case QMetaType::Float: return "Single";
    case QMetaType::Double: return "Double";
    case QMetaType::Bool: return "Boolean";
    default: return QString::fromLatin1(AProperty.typeName());
  }
}

namespace {

// Writes through the proxy's own generated property code, so a setter's exception
// travels only through this program's frames.
void WriteProperty(QObject* AObject, const QMetaProperty& AProperty, void* AValue, bool& ABegun) {
  ABegun = true;
  int status = -1;
  int flags = 0;
  void* argv[] = {AValue, nullptr, &status, &flags};
  AObject->qt_metacall(QMetaObject::WriteProperty, AProperty.propertyIndex(), argv);
}

}  // namespace

// --- Life ----------------------------------------------------------------------------------

TEditorManager::TEditorManager(TObject* AOwner, TCustomDevice* ADevice, TCustomCanvas* ACanvas,
                               const std::string& AAtlasConfigFile)
    : TAControlManager(AOwner, ADevice, ACanvas), FAtlasChunkMap(std::make_unique<TAtlasChunkMap>()) {
  AllRowDescriptions();  // every inspector row finds its runtime property once, here
  ResolveRuntimeNames();  // and so does every runtime property the proxies name
  FAtlasChunkMap->Load(AAtlasConfigFile);
  FHistory = std::make_unique<TEditHistory>(*this);
}

TEditorManager::~TEditorManager() {
  FHistory.reset();
  FAtlasChunkMap.reset();
  DestroyProxies();
  ClearPool();
  FImageMap.Clear();
  FDataStore.clear();
}

void TEditorManager::DestroyProxies(bool AKeep) {
  FSelected = nullptr;
  FShownForm = nullptr;
  FSelection.clear();
  if (AKeep) {
    // Each proxy is taken out of the document only when it is used again, right before it
    // is filled (TEditorControl::Recycle): touched twice in a row, it is in the cache the
    // second time. Until then only the shown form leaves the surface.
    for (auto& [id, proxy] : FEditorControlMap) {
      const TEditorControlType kind = proxy->ControlType();
      if (!FNewRows[kind]) continue;
      if (!proxy->Parent()) proxy->SetOnSurface(false);
      FPool[kind].push_back(std::move(proxy));
    }
  }
  // Children carry higher IDs than their parents: destroy them first.
  for (auto it = FEditorControlMap.rbegin(); it != FEditorControlMap.rend(); ++it) it->second.reset();
  FEditorControlMap.clear();
}

void TEditorManager::ClearPool() {
  // What was not used again still points at the replaced document and at other proxies
  // of the pool: all let go first, then all freed.
  for (auto& pool : FPool)
    for (auto& proxy : pool) proxy->Unlink();
  for (auto& pool : FPool) pool.clear();
  FNodePool.clear();
}

QTreeWidgetItem* TEditorManager::MakeNode() {
  if (FNodePool.empty()) return new QTreeWidgetItem();
  QTreeWidgetItem* node = FNodePool.back().release();
  FNodePool.pop_back();
  return node;
}

std::unique_ptr<TEditorControl> TEditorManager::MakeProxy(const TControlKind& AKind, QGraphicsItem* AOwner) {
  auto& pool = FPool[AKind.Kind];
  while (!pool.empty()) {
    std::unique_ptr<TEditorControl> proxy = std::move(pool.back());
    pool.pop_back();
    if (!proxy->Recycle(*FNewRows[AKind.Kind])) continue;  // its frame is gone
    proxy->Reuse(AOwner);
    return proxy;
  }
  std::unique_ptr<TEditorControl> proxy = AKind.MakeProxy(AOwner, &FImageMap);
  if (!FNewRows[AKind.Kind]) FNewRows[AKind.Kind] = proxy->PropertyList();
  return proxy;
}

TEditorControl* TEditorManager::Control(int AControlID) const {
  auto it = FEditorControlMap.find(AControlID);
  return it == FEditorControlMap.end() ? nullptr : it->second.get();
}

// --- Folders and pictures --------------------------------------------------------------------

void TEditorManager::SetWorkDir(const std::string& AValue) {
  if (AValue == FWorkDir) return;
  FWorkDir = WithTrailingSlash(AValue);
  FAssetRoot = FWorkDir + "data/ui/";
  FFontDir = FWorkDir + "font/";
  FSaveDir = FWorkDir + "config/ui/";
  for (const std::string& dir : {FAssetRoot, FFontDir, FSaveDir}) fs::create_directories(dir);
  ReloadImageMap(FAssetRoot);
}

void TEditorManager::ReloadImageMap(const std::string& AWorkDir) {
  FImageMap.Clear();
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(AWorkDir, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const QString ext = QString::fromStdString(it->path().extension().string());
    if (ext.compare(".png", Qt::CaseInsensitive) == 0) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());  // a duplicate name fails the same way every time
  for (const fs::path& file : files)
    FImageMap.Add(QString::fromStdString(file.filename().string()),
                  QString::fromStdString(fs::absolute(file).string()));
}

// --- Document ----------------------------------------------------------------------------------

void TEditorManager::Reset() { ResetDocument(false); }

void TEditorManager::ResetDocument(bool AKeepProxies) {
  FRevision = FSavedRevision = ++FLastRevision;
  if (FHistory) FHistory->Clear();
  FControlID = kNoControlID;
  if (FStructure && AKeepProxies) {
    // The nodes leave the tree in one removal and come apart; they carry nothing but
    // their text and tag, which the next document's give them again. The tree says
    // nothing of it, as it says nothing of being cleared.
    const QSignalBlocker quiet(FStructure);
    QList<QTreeWidgetItem*> pending = FStructure->invisibleRootItem()->takeChildren();
    FNodePool.reserve(FNodePool.size() + FEditorControlMap.size());
    while (!pending.isEmpty()) {
      QTreeWidgetItem* node = pending.takeLast();
      pending.append(node->takeChildren());
      FNodePool.emplace_back(node);
    }
  }
  if (FStructure) FStructure->clear();
  if (FInspector) FInspector->clear();
  DestroyProxies(AKeepProxies);
  Clear();  // the runtime forms go too: "New" starts an empty document
}

void TEditorManager::Load(const std::string& AFileName) {
  const std::string ext = fs::path(AFileName).extension().string();
  if (ext == ".ui")
    LoadFromUIFile(AFileName);
  else if (ext == ".json")
    LoadFromJSONFile(AFileName);
}

void TEditorManager::Save(const std::string& AFileName) {
  const std::string ext = fs::path(AFileName).extension().string();
  if (ext == ".ui")
    SaveToUIFile(AFileName);
  else if (ext == ".json")
    SaveToJSONFile(AFileName);
}

void TEditorManager::LoadFromUIFile(const std::string& FileName) {
  // Read once into a tree of its own: a file that fails leaves the open document alone.
  // Only then is the document reset and the read forms moved in. The forms' own
  // visibility is taken from the read tree, since adopting it hides them.
  std::unique_ptr<TWRoot> read = ReadUIFile(FileName);
  std::vector<bool> formsVisible;
  for (int i = 0; i < read->ControlCount(); ++i) formsVisible.push_back(read->GetControl(i)->GetVisible());
  // The replaced document's proxies are used again for the opened one; what it does not
  // use is freed before the open ends.
  ResetDocument(true);
  AdoptForms(std::move(read));

  FBatch = true;
  struct TBatchEnd {
    TEditorManager* Self;
    ~TBatchEnd() {
      Self->ClearPool();
      Self->FBatch = false;
      if (const int last = std::exchange(Self->FBatchSelected, 0)) Self->SelectControl(last, false);
      if (QTreeWidgetItem* last = std::exchange(Self->FBatchCurrent, nullptr)) Self->MakeCurrent(last);
      if (Self->FSelected) Self->FillInspector(*Self->FSelected);
    }
  } batchEnd{this};

  TWRoot* root = GetRoot();
  for (int i = 0; i < root->ControlCount(); ++i) {
    TAControl* runtimeForm = root->GetControl(i);
    BuildProxy(nullptr, -1, nullptr, runtimeForm,
               i < static_cast<int>(formsVisible.size()) && formsVisible[static_cast<std::size_t>(i)]);
  }
}

void TEditorManager::BuildChildren(QTreeWidgetItem* ANode, TEditorControl* AParent, TAControl* ARuntime) {
  auto* container = dynamic_cast<TWControl*>(ARuntime);
  if (!container) return;
  if (!FBatch) {
    for (int i = 0; i < container->ControlCount(); ++i) BuildProxy(ANode, -1, AParent, container->GetControl(i));
    return;
  }
  // Opening a file: the nodes join their parent's all at once (also when building one
  // fails), which grows its child list once instead of once per node.
  struct TAddNodes {
    QTreeWidgetItem* Parent;
    QList<QTreeWidgetItem*> Nodes;
    ~TAddNodes() { Parent->addChildren(Nodes); }
  } nodes{ANode, {}};
  nodes.Nodes.reserve(container->ControlCount());
  for (int i = 0; i < container->ControlCount(); ++i)
    BuildProxy(ANode, -1, AParent, container->GetControl(i), std::nullopt, &nodes.Nodes);
}

TEditorControl* TEditorManager::BuildProxy(QTreeWidgetItem* AParentNode, int ANodeIndex, TEditorControl* AParent,
                                           TAControl* ARuntime, std::optional<bool> AShow,
                                           QList<QTreeWidgetItem*>* ANodes) {
  const int id = NextControlID();
  QTreeWidgetItem* node = MakeNode();
  if (ANodes) ANodes->push_back(node);
  // Opening a file, a node joins the tree with its subtree built (or when building it
  // fails): the tree's model then announces one insertion per form, not one per control.
  struct TAttach {
    TEditorManager* Self;
    QTreeWidgetItem* Parent;
    int Index;
    QTreeWidgetItem* Node;
    bool Armed;
    ~TAttach() {
      if (Armed) Self->AttachNode(Parent, Index, Node);
    }
  } attachLast{this, AParentNode, ANodeIndex, node, FBatch && !ANodes};
  if (!FBatch && !ANodes) AttachNode(AParentNode, ANodeIndex, node);
  node->setText(0, ToQString(ARuntime->GetName()));
  node->setData(0, TagRole, id);
  MakeCurrent(node);

  std::unique_ptr<TEditorControl> proxy;
  if (!AParent) {
    proxy = MakeProxy(ControlKind(ectForm), FContainer);
  } else {
    // A class without its own design-time kind is kept as read, behind a placeholder.
    // Its frame starts inside its parent's, off the surface while its form is.
    proxy = MakeProxy(ControlKindOf(ARuntime), AParent->Selection() ? AParent->Selection() : FContainer);
  }
  TEditorControl* built = proxy.get();
  proxy->SetParent(AParent);
  proxy->SetID(id);
  proxy->AssignFrom(ARuntime);
  Register(std::move(proxy), node);
  if (AShow) built->SetVisible(*AShow);
  BuildChildren(node, built, ARuntime);
  return built;
}

void TEditorManager::AttachNode(QTreeWidgetItem* AParentNode, int ANodeIndex, QTreeWidgetItem* ANode) {
  if (AParentNode) {
    AParentNode->insertChild(ANodeIndex < 0 ? AParentNode->childCount() : ANodeIndex, ANode);
  } else if (FStructure) {
    FStructure->insertTopLevelItem(ANodeIndex < 0 ? FStructure->topLevelItemCount() : ANodeIndex, ANode);
  }
}

int TEditorManager::NextControlID() {
  const int id = FReuseNext < FReuseIDs.size() ? FReuseIDs[FReuseNext++] : ++FControlID;
  if (FHanded) FHanded->push_back(id);
  return id;
}

void TEditorManager::Register(std::unique_ptr<TEditorControl> AProxy, QTreeWidgetItem* ANode) {
  const int id = AProxy->ID();
  AProxy->SetOnClick([this](TEditorControl* Sender) {
    // A click that ends a drag of several controls keeps them selected.
    if (std::exchange(FDragEnded, false) && FSelection.size() > 1) return;
    if (FPointerModifiers & (Qt::ControlModifier | Qt::ShiftModifier))
      ToggleSelection(Sender->ID());
    else
      Select(Sender->ID());
  });
  AProxy->SetOnDragBegin([this](TEditorControl* Sender) { DragBegins(Sender); });
  AProxy->SetOnDragMove([this](TEditorControl* Sender) { DragMoves(Sender); });
  AProxy->SetOnDragged([this](TEditorControl* Sender, const TBounds& AFrom) { FrameDragged(Sender, AFrom); });
  AProxy->Bind(ANode);
  Restack(AProxy.get());
  TEditorControl* registered = AProxy.get();
  FEditorControlMap[id] = std::move(AProxy);
  if (FBatch) {
    // Opening a file: only the last control built ends up selected (and its form shown),
    // so selection moves once; each one still offers its choices to the data store.
    FBatchSelected = id;
    StoreChoices(*registered);
    if (!registered->Parent()) registered->SetOnSurface(false);  // until its form is the shown one
    return;
  }
  Select(id);
}

void TEditorManager::MakeCurrent(QTreeWidgetItem* ANode) {
  // While a file is opened only the last node built ends up current: moving the tree's
  // current item through every node would cost more than building them.
  if (FBatch) {
    FBatchCurrent = ANode;
    return;
  }
  if (ANode->treeWidget()) ANode->treeWidget()->setCurrentItem(ANode);
}

// --- Selection and inspector ----------------------------------------------------------------------

void TEditorManager::Select(int AControlID) { SelectControl(AControlID, !FBatch); }

void TEditorManager::SelectControl(int AControlID, bool AFillInspector) {
  TEditorControl* next = Control(AControlID);
  for (int id : FSelection)
    if (TEditorControl* control = Control(id); control && control != next) control->SetSelected(false);
  if (FSelected && FSelected != next) FSelected->SetSelected(false);
  FSelected = nullptr;
  FSelection.clear();
  if (!next) return;
  next->SetSelected(true);
  FSelected = next;
  ShowFormOf(next);
  FSelection.push_back(AControlID);
  StoreChoices(*next);
  if (AFillInspector) FillInspector(*next);
}

void TEditorManager::ShowFormOf(TEditorControl* AControl) {
  TEditorControl* form = AControl;
  while (form->Parent()) form = form->Parent();
  if (form == FShownForm) return;
  if (FShownForm) FShownForm->SetOnSurface(false);
  FShownForm = form;
  form->SetOnSurface(true);
}

void TEditorManager::StoreChoices(const TEditorControl& AControl) {
  for (const TProperty& row : AControl.PropertyList().Properties)
    if ((row.Type == ptList || row.Type == ptEnumSet) && !FDataStore.contains(row.Name))
      FDataStore.insert(row.Name, row.Items);
}

void ShowRowValue(QTreeWidgetItem* AItem, const TProperty& ARow) {
  AItem->setData(1, ValueRole, ARow.Value);
  if (ARow.Type == ptStrings) {
    // One line in the list: the lines side by side.
    AItem->setText(1, ARow.Value.split('\n').join(QStringLiteral(" / ")));
  } else {
    AItem->setText(1, ARow.Value);
  }
  if (ARow.Type != ptColor) return;
  QPixmap swatch(14, 14);
  bool ok = false;
  TIntColor color = 0;
  try {
    color = ReadColor(ARow.Name, ARow.Value);
    ok = true;
  } catch (const EConvertError&) {
  }
  swatch.fill(ok ? ToQColor(color) : QColor(Qt::transparent));
  AItem->setIcon(1, QIcon(swatch));
}

QString RowValue(const QTreeWidgetItem* AItem) {
  const QVariant value = AItem ? AItem->data(1, ValueRole) : QVariant();
  return value.isValid() ? value.toString() : (AItem ? AItem->text(1) : QString());
}

void TEditorManager::FillInspector(const TEditorControl& AControl) {
  if (!FInspector) return;
  // Between controls of one kind the rows are the same: the list keeps its place, so the
  // row under the pointer stays the same row. Another kind starts at the top.
  const bool sameKind = FInspectedKind && *FInspectedKind == AControl.ControlType() &&
                        FInspector->topLevelItemCount() == AControl.PropertyCount();
  const int scroll = FInspector->verticalScrollBar()->value();
  FInspectedKind = AControl.ControlType();
  FInspector->clear();
  QList<QTreeWidgetItem*> items;
  for (const TProperty& row : AControl.PropertyList().Properties) {
    auto* item = new QTreeWidgetItem();
    item->setText(0, row.Name);
    ShowRowValue(item, row);
    item->setData(0, TagRole, static_cast<int>(row.Type));
    if (row.Type == ptList || row.Type == ptEnumSet)
      item->setData(0, DataRole, QVariantMap{{"key", row.Name}});
    items.push_back(item);
  }
  FInspector->addTopLevelItems(items);
  FInspector->verticalScrollBar()->setValue(sameKind ? scroll : 0);
}

void TEditorManager::Refresh(int AControlID, const QString& APropName) {
  const TEditorControl* control = Control(AControlID);
  if (!control || !FInspector) return;
  for (const TProperty& row : control->PropertyList().Properties) {
    if (!APropName.isEmpty() && APropName != row.Name) continue;
    for (int i = 0; i < FInspector->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = FInspector->topLevelItem(i);
      if (item->text(0) == row.Name) {
        ShowRowValue(item, row);
        break;
      }
    }
  }
}

const QStringList* TEditorManager::GetData(const QString& ADataKey) const {
  auto it = FDataStore.constFind(ADataKey);
  return it == FDataStore.constEnd() ? nullptr : &*it;
}

QUndoStack& TEditorManager::UndoStack() { return FHistory->Stack(); }

// --- The door ------------------------------------------------------------------------------------

void TEditorManager::Apply(TDocumentEdit& AEdit) {
  if (AEdit.Kind != TEditKind::Restore)
    for (const TEditHook& hook : FBeforeEditHooks) hook(AEdit);
  const TRevision before = FRevision;
  bool changed = false;
  FEditBegun = false;
  try {
    changed = ApplyEdit(AEdit);
  } catch (const EComponentError&) {
    throw;  // a name the library refused: it kept the old one, and the row shows it again
  } catch (const EConvertError&) {
    throw;  // a value refused before anything changed
  } catch (...) {
    // Failing while the text was read or the target looked up changes nothing; failing
    // part-way through the change leaves a document that is not the saved one.
    if (FEditBegun) FRevision = ++FLastRevision;
    throw;
  }
  if (!changed) return;
  MoveRevision(AEdit, before);
  for (const TEditHook& hook : FEditHooks) hook(AEdit);
}

void TEditorManager::MoveRevision(TDocumentEdit& AEdit, TRevision ABefore) {
  AEdit.RevisionBefore = ABefore;
  if (AEdit.RestoreRevision) {
    FRevision = *AEdit.RestoreRevision;
    FLastRevision = std::max(FLastRevision, FRevision);
  } else {
    FRevision = ++FLastRevision;
  }
  AEdit.RevisionAfter = FRevision;
}

bool TEditorManager::ApplyEdit(TDocumentEdit& AEdit) {
  switch (AEdit.Kind) {
    case TEditKind::Property: return ApplyProperty(AEdit);
    case TEditKind::Geometry: return ApplyGeometry(AEdit);
    case TEditKind::AddForm: return ApplyAddForm(AEdit);
    case TEditKind::AddControl: return ApplyAddControl(AEdit);
    case TEditKind::Delete: return ApplyDelete(AEdit);
    case TEditKind::Order: return ApplyOrder(AEdit);
    case TEditKind::Insert: return ApplyInsert(AEdit);
    case TEditKind::Restore:
      FEditBegun = true;
      if (AEdit.Work) AEdit.Work();
      return true;
    case TEditKind::Lock:
    case TEditKind::Visible: {
      TEditorControl* control = Control(AEdit.ControlID);
      if (!control) return false;
      FEditBegun = true;
      if (AEdit.Kind == TEditKind::Lock) {
        AEdit.OldFlag = control->Locked();
        control->SetLocked(AEdit.Flag);
      } else {
        AEdit.OldFlag = control->Visible();
        control->SetVisible(AEdit.Flag);
      }
      return true;
    }
  }
  return false;
}

bool TEditorManager::ApplyProperty(TDocumentEdit& AEdit) {
  TEditorControl* control = Control(AEdit.ControlID);
  if (!control) return false;
  const QMetaObject* meta = control->metaObject();
  const int index = meta->indexOfProperty(AEdit.PropName.toUtf8().constData());
  if (index < 0) return false;
  const QMetaProperty property = meta->property(index);
  const QString type = EditorTypeName(property);
  const QString& text = AEdit.Value;
  for (const TProperty& row : control->PropertyList().Properties)
    if (row.Name == AEdit.PropName) {
      AEdit.OldValue = row.Value;
      break;
    }

  const QString& name = AEdit.PropName;
  if (type == "Integer") {
    int value = static_cast<int>(ReadWholeNumber(name, text, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()));
    WriteProperty(control, property, &value, FEditBegun);
  } else if (type == "Word") {
    ushort value = static_cast<ushort>(ReadWholeNumber(name, text, 0, 65535));
    WriteProperty(control, property, &value, FEditBegun);
  } else if (type == "Cardinal") {
    // The one Cardinal property is a colour.
    uint value = ReadColor(name, text);
    WriteProperty(control, property, &value, FEditBegun);
  } else if (type == "Int64") {
    qlonglong value = ReadWholeNumber(name, text, std::numeric_limits<qlonglong>::min(),
                                      std::numeric_limits<qlonglong>::max());
    WriteProperty(control, property, &value, FEditBegun);
  } else if (type == "string" || type == "String") {
    QString value = text;
    WriteProperty(control, property, &value, FEditBegun);
  } else if (type == "Single") {
    float value = static_cast<float>(ReadDecimal(name, text));
    WriteProperty(control, property, &value, FEditBegun);
  } else if (type == "Double") {
    double value = static_cast<float>(ReadDecimal(name, text));  // stored single-precision
    WriteProperty(control, property, &value, FEditBegun);
  } else if (type == "Boolean") {
    bool value = ReadTruth(name, text);
    WriteProperty(control, property, &value, FEditBegun);
  } else {
    throw EEditorError(QCoreApplication::translate("nuvek::TEditorManager", "unknown data type: ").toStdString() + type.toStdString());
  }
  // Setting the value a control already has is no edit: no revision, no undo step.
  for (const TProperty& row : control->PropertyList().Properties)
    if (row.Name == AEdit.PropName) return row.Value != AEdit.OldValue;
  return true;
}

bool TEditorManager::ApplyGeometry(TDocumentEdit& AEdit) {
  TEditorControl* control = Control(AEdit.ControlID);
  if (!control) return false;
  const TBounds now = control->Bounds();
  if (!AEdit.From) AEdit.From = now;  // a drag gives where it started
  if (*AEdit.From == AEdit.To && now == AEdit.To) return false;
  FEditBegun = true;
  control->SetLeft(AEdit.To.Left);
  control->SetTop(AEdit.To.Top);
  control->SetWidth(AEdit.To.Width);
  control->SetHeight(AEdit.To.Height);
  return true;
}

void TEditorManager::DoPropDataChange(const TParam& AParam) {
  TDocumentEdit edit = TDocumentEdit::Property(AParam.ControlID, AParam.PropName, AParam.PropValue);
  Apply(edit);
}

void TEditorManager::AddForm(QTreeWidget* ATreeView) {
  TDocumentEdit edit = TDocumentEdit::AddForm(ATreeView);
  Apply(edit);
}

bool TEditorManager::ApplyAddForm(TDocumentEdit& AEdit) {
  QTreeWidget* tree = AEdit.Tree ? AEdit.Tree : FStructure;
  FEditBegun = true;
  auto* node = new QTreeWidgetItem();
  if (tree) tree->addTopLevelItem(node);
  const int id = ++FControlID;
  std::unique_ptr<TEditorControl> proxy = MakeProxy(ControlKind(ectForm), FContainer);
  auto* form = static_cast<TEditorForm*>(proxy.get());
  proxy->SetParent(nullptr);
  proxy->SetID(id);
  form->CreateAForm(GetRoot());
  form->SetImage(FAtlasChunkMap->ImageFormatting("editor_form.png", "form"));
  Register(std::move(proxy), node);
  node->setText(0, form->Name());
  node->setData(0, TagRole, id);
  MakeCurrent(node);
  AEdit.NewControlID = id;
  return true;
}

void TEditorManager::AddControl(QTreeWidgetItem* AParentItem, TEditorControlType AControlType,
                               bool AInside) {
  if (!AParentItem) return;
  TDocumentEdit edit = TDocumentEdit::AddControl(ItemTag(AParentItem), AControlType, AInside);
  Apply(edit);
}

bool TEditorManager::ApplyAddControl(TDocumentEdit& AEdit) {
  const TControlKind& entry = ControlKind(AEdit.ControlType);
  if (!entry.Addable) return false;
  TEditorControl* parent = Control(AEdit.ControlID);
  if (!parent || !parent->NuvekControl())
    throw EEditorError(QCoreApplication::translate("nuvek::TEditorManager", "The node stands for no control: it was left by an opening that failed").toStdString());
  if (AEdit.Inside) {
    // Plain controls (labels, images, progress bars) hold no children in the runtime
    // tree, so a control added under one would never be saved: it goes into the nearest
    // windowed control above instead.
    while (!dynamic_cast<TWControl*>(parent->NuvekControl()) && parent->Parent() && parent->Parent()->BindNode())
      parent = parent->Parent();
  } else {
    while (parent->Parent() && parent->Parent()->BindNode()) parent = parent->Parent();
  }
  CheckNestingRoom(parent);

  FEditBegun = true;
  auto* node = new QTreeWidgetItem(parent->BindNode());
  const int id = ++FControlID;
  std::unique_ptr<TEditorControl> proxy = MakeProxy(entry, FContainer);
  TEditorControl* added = proxy.get();
  proxy->SetParent(parent);
  proxy->SetID(id);
  entry.CreateRuntime(*added, parent->NuvekControl());
  for (const TDefaultPicture& picture : entry.DefaultPictures) {
    const QString text = *picture.Chunk ? FAtlasChunkMap->ImageFormatting("editor.png", picture.Chunk) : QString();
    added->setProperty(picture.Row, text);
  }
  const QPoint at = PlaceNewControl(parent, QSize(added->Width(), added->Height()));
  added->SetLeft(at.x());
  added->SetTop(at.y());
  Register(std::move(proxy), node);
  node->setText(0, added->Name());
  node->setData(0, TagRole, id);
  MakeCurrent(node);
  AEdit.NewControlID = id;
  return true;
}

int TEditorManager::Depth(const TEditorControl* AControl) {
  int depth = 0;
  for (; AControl; AControl = AControl->Parent()) ++depth;
  return depth;
}

void TEditorManager::CheckNestingRoom(const TEditorControl* AContainer, int ASubtreeHeight) {
  const int depth = Depth(AContainer) + ASubtreeHeight;
  if (depth <= TReader::kMaxDepth) return;
  throw EEditorError(QCoreApplication::translate("nuvek::TEditorManager", "Controls cannot be nested more than ").toStdString() + std::to_string(TReader::kMaxDepth) +
                     " deep: here the deepest would be " + std::to_string(depth) +
                     " deep, and the file could not be opened again");
}

QPoint TEditorManager::PlaceNewControl(TEditorControl* AParent, const QSize& ASize) const {
  TEditorControl* form = AParent;
  while (form->Parent()) form = form->Parent();
  const TOneSelection* formFrame = form->Selection();
  const TOneSelection* parentFrame = AParent->Selection();
  if (!formFrame || !parentFrame) return QPoint();
  const QRectF formArea = formFrame->mapRectToScene(QRectF(QPointF(0, 0), formFrame->Size()));
  QRectF shown = FVisibleArea ? formArea.intersected(FVisibleArea()) : formArea;
  if (shown.isEmpty()) shown = formArea;
  const QPointF centre = parentFrame->mapFromScene(shown.center());
  QPoint at(RoundToPixel(centre.x() - ASize.width() / 2.0), RoundToPixel(centre.y() - ASize.height() / 2.0));
  // Cascade: a control added twice in a row must not hide the first one.
  QSet<std::pair<int, int>> taken;
  for (const TEditorControl* sibling : AParent->Childs()) taken.insert({sibling->Left(), sibling->Top()});
  while (taken.contains({at.x(), at.y()})) at += QPoint(8, 8);
  return at;
}

void TEditorManager::Restack(TEditorControl* AControl) {
  TOneSelection* frame = AControl->Selection();
  const TAControl* runtime = AControl->NuvekControl();
  const TWControl* parent = runtime ? runtime->GetParent() : nullptr;
  if (!frame || !parent) return;
  // The runtime paints the plain list first, then the windowed list.
  constexpr qreal kWindowed = 1 << 24;
  if (const auto* windowed = dynamic_cast<const TWControl*>(runtime)) {
    if (const TWControl::TWControlList* list = parent->GetWControls()) {
      const auto it = std::find(list->begin(), list->end(), windowed);
      frame->setZValue(kWindowed + static_cast<qreal>(it - list->begin()));
    }
  } else if (const TWControl::TControlList* list = parent->GetControls()) {
    const auto it = std::find(list->begin(), list->end(), runtime);
    frame->setZValue(1 + static_cast<qreal>(it - list->begin()));
  }
}

void TEditorManager::Delete(int AControlID) {
  TDocumentEdit edit = TDocumentEdit::Delete(AControlID);
  Apply(edit);
}

bool TEditorManager::ApplyDelete(const TDocumentEdit& AEdit) {
  if (!Control(AEdit.ControlID)) return false;
  FEditBegun = true;
  RemoveSubtree(AEdit.ControlID);
  return true;
}

std::vector<TEditorControl*> TEditorManager::Siblings(const TEditorControl& AControl) const {
  if (const TEditorControl* parent = AControl.Parent())
    return std::vector<TEditorControl*>(parent->Childs().begin(), parent->Childs().end());
  std::vector<TEditorControl*> forms;
  for (const auto& [id, proxy] : FEditorControlMap)
    if (!proxy->Parent()) forms.push_back(proxy.get());
  return forms;
}

bool TEditorManager::ApplyOrder(TDocumentEdit& AEdit) {
  TEditorControl* control = Control(AEdit.ControlID);
  if (!control) return false;
  const int old = ChildOrderIndex(*control);
  if (old < 0) return false;
  const int count = ChildOrderCount(*control);
  if (std::clamp(AEdit.Index, 0, count - 1) == old) return false;
  FEditBegun = true;
  AEdit.OldIndex = old;
  const std::vector<TEditorControl*> siblings = Siblings(*control);
  if (!MoveChildOrder(*control, AEdit.Index, siblings)) return false;
  for (TEditorControl* sibling : siblings) Restack(sibling);
  return true;
}

void TEditorManager::Lock(int AControlID) {
  TDocumentEdit edit = TDocumentEdit::Lock(AControlID, true);
  Apply(edit);
}
void TEditorManager::Unlock(int AControlID) {
  TDocumentEdit edit = TDocumentEdit::Lock(AControlID, false);
  Apply(edit);
}
void TEditorManager::Show(int AControlID) {
  TDocumentEdit edit = TDocumentEdit::Visible(AControlID, true);
  Apply(edit);
}
void TEditorManager::Hide(int AControlID) {
  TDocumentEdit edit = TDocumentEdit::Visible(AControlID, false);
  Apply(edit);
}

}  // namespace nuvek
