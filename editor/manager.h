#pragma once

// The designer's document. A control manager of the control library without device or
// canvas: its runtime tree (root -> forms -> controls) is the document, read from and
// written to .ui files by the base class. For every runtime control it keeps a
// design-time control keyed by a control ID (handed out from 1000001 in creation order),
// a structure-tree node whose tag is that ID, and, for the selected control, the rows of
// the inspector.
//
// Every change to the document goes through Apply (see editor/document_edit.h); the
// named operations below (DoPropDataChange, AddForm, AddControl, Delete, Lock, Show, ...)
// and the frames' drags only describe an edit and hand it to Apply. Each applied edit
// moves the document's revision, and the document has unsaved changes exactly when that
// revision differs from the one marked saved: nothing is written or compared per edit.
//
// The structure tree and the inspector are QTreeWidgets owned by the main window (the
// inspector's columns: text, detail). A node's or row's tag is in column 0 under TagRole;
// keyed data values (the inspector's "key") under DataRole, read with ItemData.

#include "editor/chunkmap.h"
#include "editor/controls.h"
#include "editor/document_edit.h"
#include "editor/image_map.h"
#include "editor/types.h"
#include "ui/control_snapshot.h"
#include "ui/manager.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QGraphicsItem;
class QUndoStack;
class QTreeWidget;
class QTreeWidgetItem;

namespace nuvek {

inline constexpr int TagRole = Qt::UserRole;
inline constexpr int DataRole = Qt::UserRole + 1;
// An inspector row's value in its text form, under column 1. Column 1's text shows it,
// on one line (a list of lines side by side) and colours with a swatch.
inline constexpr int ValueRole = Qt::UserRole + 2;

// The integer tag of a tree node or inspector row (0 for null).
int ItemTag(const QTreeWidgetItem* AItem);
// The keyed data value AKey attached to an item, empty when none.
QString ItemData(const QTreeWidgetItem* AItem, const QString& AKey);
// Shows ARow's value in AItem's column 1; RowValue reads it back (the detail text of an
// item that has no value stored).
void ShowRowValue(QTreeWidgetItem* AItem, const TProperty& ARow);
QString RowValue(const QTreeWidgetItem* AItem);

// The declared value type of a design-time control's property, by the names the
// conversion table uses ("Integer", "Word", "Cardinal", "Int64", "string", "Single",
// "Double", "Boolean"); any other type keeps Qt's own name.
QString EditorTypeName(const QMetaProperty& AProperty);

class TEditHistory;
struct TControlKind;

class TEditorManager : public TAControlManager {
 public:
  // Reads the atlas chunk map from AAtlasConfigFile (relative to the current folder);
  // its errors reach the caller.
  explicit TEditorManager(TObject* AOwner = nullptr, TCustomDevice* ADevice = nullptr,
                          TCustomCanvas* ACanvas = nullptr,
                          const std::string& AAtlasConfigFile = "atlas.json");
  ~TEditorManager() override;

  // --- Views (not owned) ------------------------------------------------------------------
  // The design surface that receives the frames of forms: an item whose bounding
  // rectangle is the surface (a QGraphicsRectItem without outline, for example).
  QGraphicsItem* Container() const { return FContainer; }
  void SetContainer(QGraphicsItem* AValue) { FContainer = AValue; }
  QTreeWidget* Structure() const { return FStructure; }
  void SetStructure(QTreeWidget* AValue) { FStructure = AValue; }
  QTreeWidget* Inspector() const { return FInspector; }
  void SetInspector(QTreeWidget* AValue) { FInspector = AValue; }

  // --- Folders and pictures ----------------------------------------------------------------
  const std::string& WorkDir() const { return FWorkDir; }
  // Stores the folder with a trailing "/", derives data/ui/, font/ and config/ui/ below it,
  // creates them when missing and reloads the image map from the asset folder. The same
  // folder again does nothing.
  void SetWorkDir(const std::string& AValue);
  const std::string& AssetRoot() const { return FAssetRoot; }
  const std::string& FontDir() const { return FFontDir; }
  const std::string& SaveDir() const { return FSaveDir; }
  // Maps every *.png below AWorkDir (subfolders included) by file name. A second file of
  // the same name fails with "Duplicates not allowed", keeping the ones added before.
  void ReloadImageMap(const std::string& AWorkDir);
  TImageMap& ImageMap() { return FImageMap; }
  const TAtlasChunkMap& AtlasChunkMap() const { return *FAtlasChunkMap; }

  // --- Document -----------------------------------------------------------------------------
  // An empty document: IDs start again at 1000001; the tree, the inspector, the
  // design-time controls and the runtime forms are all emptied. The empty document gets a
  // new revision and counts as saved.
  void Reset();
  // By the exact extension: ".ui" or ".json"; anything else does nothing.
  void Load(const std::string& AFileName);
  void Save(const std::string& AFileName);
  // Opens the file as the whole document, with a new revision that counts as saved. A file
  // that cannot be read leaves the current document, its revision and its saved mark as
  // they were. A control of a class without a design-time kind is kept as read and shown
  // as a placeholder.
  void LoadFromUIFile(const std::string& FileName) override;

  // --- Selection and inspector ---------------------------------------------------------------
  // Selects that control (every other is deselected) and fills the inspector with its
  // rows; an unknown ID deselects everything and leaves the inspector as it is.
  void Select(int AControlID);
  // Copies the row values of that control (all rows, or the named one) into the inspector.
  void Refresh(int AControlID, const QString& APropName = QString());
  // The primary selected control (its grips are active), or null.
  TEditorControl* Selected() const { return FSelected; }
  // The form the design surface shows (the one holding the selection), or null.
  TEditorControl* ShownForm() const { return FShownForm; }
  // While a file is being opened (its controls are still being built).
  bool Opening() const { return FBatch; }
  // Every selected control, in the order chosen; the primary is one of them. Secondary
  // ones show their outline without grips.
  const std::vector<int>& SelectedIDs() const { return FSelection; }
  // Selects AIDs (unknown ones are left out) with APrimary as the primary (the last
  // known one when APrimary is not among them). With more than one control the
  // inspector shows the rows they share, blank where their values differ.
  void SetSelection(const std::vector<int>& AIDs, int APrimary);
  // Ctrl- or Shift-click: adds the control as the primary, or takes it out of the
  // selection when it is in it already.
  void ToggleSelection(int AControlID);
  // The keys held with the latest mouse press on the surface (the host tells): with Ctrl
  // or Shift a click on a frame adds it to the selection or takes it out.
  void SetPointerModifiers(Qt::KeyboardModifiers AValue) { FPointerModifiers = AValue; }
  // The selected controls without those whose ancestor is selected too, in ID order.
  std::vector<int> SelectedRoots() const;
  // The choices stored for a list or set row name, or null.
  const QStringList* GetData(const QString& ADataKey) const;

  // --- The door -----------------------------------------------------------------------------
  // Applies AEdit to the document, fills in what it replaced (OldValue, From, OldFlag,
  // NewControlID), moves the revision (to a new one, or to AEdit.RestoreRevision when set)
  // and then calls every edit hook with it. An edit that finds nothing to change (an
  // unknown control ID, an unknown property, a kind that adds nothing, a drag that ends
  // where it started) changes nothing, not even the revision, and reaches no hook.
  // Errors propagate: conversion errors leave the document and its revision as they were;
  // a setter that fails after it began (a picture the toolkit cannot load) counts as a
  // change, so the document is never taken for saved when it may differ.
  void Apply(TDocumentEdit& AEdit);
  using TEditHook = std::function<void(const TDocumentEdit& AEdit)>;
  // Called after every applied edit, in the order added (the window title, an undo
  // history). Hooks live as long as the manager.
  void AddEditHook(TEditHook AHook) { FEditHooks.push_back(std::move(AHook)); }
  // Called before an edit is applied, with the edit as described (the undo history
  // records what it can touch). Not called for Restore edits.
  void AddBeforeEditHook(TEditHook AHook) { FBeforeEditHooks.push_back(std::move(AHook)); }

  // The document's revision: a new value after every applied edit, never reused.
  TRevision Revision() const { return FRevision; }
  TRevision SavedRevision() const { return FSavedRevision; }
  // The document as it stands is what was last saved (or opened, or started empty).
  void MarkSaved() { FSavedRevision = FRevision; }
  bool Unsaved() const { return FRevision != FSavedRevision; }

  // --- Edits (each one edit through Apply) -----------------------------------------------------
  // Applies a property change through the design-time control's setter, converting the
  // text by the property's declared type. Conversion errors (EConvertError) and
  // "unknown data type: <type>" (EEditorError) leave the value as it was.
  void DoPropDataChange(const TParam& AParam);
  // A new form (runtime and design-time) with a node at the top of ATreeView.
  void AddForm(QTreeWidget* ATreeView);
  // A new control of kind ectButton ... ectProgressBar under the control of AParentItem;
  // null or another kind adds nothing. A node that stands for no control fails.
  // It goes into the form of AParentItem's control, or with AInside into that control when
  // it is windowed (else the nearest windowed one above it), centred on the visible part
  // of the form and moved on by 8 pixels while a sibling already sits on that spot.
  void AddControl(QTreeWidgetItem* AParentItem, TEditorControlType AControlType, bool AInside = false);
  // The part of the design surface the view shows, in surface coordinates; without one
  // the whole form counts as visible.
  void SetVisibleArea(std::function<QRectF()> AArea) { FVisibleArea = std::move(AArea); }
  // Stacks AControl's frame among its siblings' as the runtime draws them: plain controls
  // beneath windowed ones, each in the order of its parent's list.
  static void Restack(TEditorControl* AControl);
  // Removes the control with everything beneath it: nodes, design-time controls and the
  // runtime controls, so it is gone from the next save too.
  void Delete(int AControlID);
  void Lock(int AControlID);
  void Unlock(int AControlID);
  void Show(int AControlID);
  void Hide(int AControlID);
  // The end of a frame drag that moved or resized AControl: one Geometry edit from
  // AFrom (where the drag started) to the bounds the control has now.
  void FrameDragged(TEditorControl* AControl, const TBounds& AFrom);

  // --- Nesting ---------------------------------------------------------------------------------
  // How deep AControl sits in a file: 1 for a form, one more per control above it.
  static int Depth(const TEditorControl* AControl);
  // Raises EEditorError when a subtree ASubtreeHeight levels tall (1 for one control) put
  // inside AContainer would sit deeper than the reader opens (TReader::kMaxDepth), so
  // the document could be saved but never opened again. Adding, pasting and moving into
  // a container check this before they change anything.
  static void CheckNestingRoom(const TEditorControl* AContainer, int ASubtreeHeight = 1);

  // --- Subtrees ------------------------------------------------------------------------------
  // For the undo history and Insert edits only, inside Apply: rebuilds ASnapshot under the
  // control AParentID (0: a form of the root) at child number AChildIndex and node number
  // ANodeIndex (-1: last), with the IDs in AIDs in depth-first order, or fresh IDs when
  // AIDs is empty (it then receives them). Returns the new control's ID.
  int InsertSubtree(const TTreeSnapshot& ASnapshot, int AParentID, int AChildIndex, int ANodeIndex,
                    std::vector<int>& AIDs, const TRebuildOptions& AOptions = {});
  // Removes the control with everything beneath it (runtime, proxies, nodes).
  void RemoveSubtree(int AControlID);
  // Pastes copies of AControls into the control ATargetID (into its form for a plain
  // control, beside it when it is the control that was copied; forms always go to the root), 8 pixels further right and down while a control
  // of the container already stands where the first one would land; fresh names and IDs;
  // selects them. One undo step.
  void PasteControls(const std::vector<TTreeSnapshot>& AControls, int ATargetID);
  // Moves the control to place AIndex among its siblings of the same sort (an Order edit
  // without the door).
  void MoveToOrder(int AControlID, int AIndex);
  // Puts the recorded state back on a control's runtime control and brings its proxy,
  // node and inspector rows in line.
  void RestoreState(int AControlID, const TControlSnapshot& ASnapshot, bool ALocked);

  // The undo history of the document (emptied by Reset and by opening a file).
  TEditHistory& History() { return *FHistory; }
  QUndoStack& UndoStack();

  // --- Queries -----------------------------------------------------------------------------------
  TEditorControl* Control(int AControlID) const;
  // The proxies that share AControl's parent (the forms, for a form), itself included.
  std::vector<TEditorControl*> Siblings(const TEditorControl& AControl) const;
  int ControlCount() const { return static_cast<int>(FEditorControlMap.size()); }
  int LastControlID() const { return FControlID; }

 private:
  static constexpr int kNoControlID = 1000000;

  // A proxy of that kind with its frame under AOwner: one kept from the document an open
  // replaced when there is one, else a new one.
  std::unique_ptr<TEditorControl> MakeProxy(const TControlKind& AKind, QGraphicsItem* AOwner);
  // The proxy of one runtime control and those of everything beneath it, with a node
  // under AParentNode (the tree's top level when null) at ANodeIndex (-1: last).
  // AShow, when given, shows or hides the proxy before its children are built. With
  // ANodes the node is appended there instead, for the caller to put under AParentNode.
  TEditorControl* BuildProxy(QTreeWidgetItem* AParentNode, int ANodeIndex, TEditorControl* AParent,
                             TAControl* ARuntime, std::optional<bool> AShow = std::nullopt,
                             QList<QTreeWidgetItem*>* ANodes = nullptr);
  // Puts ANode under AParentNode (the tree's top level when null) at ANodeIndex (-1: last).
  void AttachNode(QTreeWidgetItem* AParentNode, int ANodeIndex, QTreeWidgetItem* ANode);
  // Frame drags: the selected controls follow a moved one and end as one undo step.
  void DragBegins(TEditorControl* AControl);
  void DragMoves(TEditorControl* AControl);
  // The next control ID: a reused one while rebuilding a subtree, else a fresh one.
  int NextControlID();
  bool ApplyInsert(TDocumentEdit& AEdit);
  // The direct child of AParentNode (the tree's top level when null) tagged AControlID.
  QTreeWidgetItem* FindNode(QTreeWidgetItem* AParentNode, int AControlID) const;
  void FillSharedInspector();
  void ShowSelectionMarks();
  // Builds the design-time controls of AParent's runtime children, depth first.
  void BuildChildren(QTreeWidgetItem* ANode, TEditorControl* AParent, TAControl* ARuntime);
  // Files a newly bound proxy: click callback, node, map, selection.
  void Register(std::unique_ptr<TEditorControl> AProxy, QTreeWidgetItem* ANode);
  void SelectControl(int AControlID, bool AFillInspector);
  void FillInspector(const TEditorControl& AControl);
  void StoreChoices(const TEditorControl& AControl);
  // AKeep: the proxies go into the pool for the document being opened instead.
  void DestroyProxies(bool AKeep = false);
  // Everything but the pool: the document as Reset leaves it.
  void ResetDocument(bool AKeepProxies);
  // Frees the proxies and nodes an open did not use again.
  void ClearPool();
  // A node without text, data or children: one of the pool's, else a new one.
  QTreeWidgetItem* MakeNode();
  // The door's cases: each says whether it changed anything.
  bool ApplyEdit(TDocumentEdit& AEdit);
  bool ApplyProperty(TDocumentEdit& AEdit);
  bool ApplyGeometry(TDocumentEdit& AEdit);
  bool ApplyAddForm(TDocumentEdit& AEdit);
  bool ApplyAddControl(TDocumentEdit& AEdit);
  bool ApplyDelete(const TDocumentEdit& AEdit);
  bool ApplyOrder(TDocumentEdit& AEdit);
  void MoveRevision(TDocumentEdit& AEdit, TRevision ABefore);
  void MakeCurrent(QTreeWidgetItem* ANode);
  // Where a new control of that size goes inside AParent (see AddControl).
  QPoint PlaceNewControl(TEditorControl* AParent, const QSize& ASize) const;
  // The surface shows the form of the selected control and no other.
  void ShowFormOf(TEditorControl* AControl);

  TImageMap FImageMap;
  std::unique_ptr<TAtlasChunkMap> FAtlasChunkMap;
  std::map<int, std::unique_ptr<TEditorControl>> FEditorControlMap;
  // While a file is opened: the replaced document's proxies by kind, taken out of it
  // (TEditorControl::Recycle); freeing and making them anew cost a third of an open.
  std::array<std::vector<std::unique_ptr<TEditorControl>>, ectUnknown + 1> FPool;
  // While a file is opened: the replaced document's structure-tree nodes, out of the
  // tree and apart, to be used again.
  std::vector<std::unique_ptr<QTreeWidgetItem>> FNodePool;
  // The rows of a new proxy of each kind made so far, which a recycled one takes.
  std::array<std::optional<TPropertyList>, ectUnknown + 1> FNewRows;
  QHash<QString, QStringList> FDataStore;
  QGraphicsItem* FContainer = nullptr;
  QTreeWidget* FStructure = nullptr;
  QTreeWidget* FInspector = nullptr;
  std::string FWorkDir;
  std::string FAssetRoot;
  std::string FFontDir;
  std::string FSaveDir;
  int FControlID = kNoControlID;
  TEditorControl* FSelected = nullptr;
  TEditorControl* FShownForm = nullptr;
  std::function<QRectF()> FVisibleArea;
  std::optional<TEditorControlType> FInspectedKind;  // the kind whose rows the inspector shows
  bool FBatch = false;  // opening a file: the inspector is filled once at the end
  QTreeWidgetItem* FBatchCurrent = nullptr;  // opening a file: the node to make current at the end
  int FBatchSelected = 0;                     // opening a file: the control to select at the end
  TRevision FRevision = 0;
  TRevision FSavedRevision = 0;
  TRevision FLastRevision = 0;  // the highest revision handed out
  bool FEditBegun = false;      // the edit being applied has started to write
  std::vector<TEditHook> FEditHooks;
  std::vector<TEditHook> FBeforeEditHooks;
  std::vector<int> FSelection;
  std::map<int, TBounds> FDragStart;  // a drag of several controls: where each started
  bool FDragEnded = false;
  Qt::KeyboardModifiers FPointerModifiers;            // the click that ends a drag is no selection
  std::vector<int> FReuseIDs;  // rebuilding a subtree: the IDs it had, in order
  std::size_t FReuseNext = 0;
  std::vector<int>* FHanded = nullptr;  // rebuilding a subtree: receives every ID handed out
  std::unique_ptr<TEditHistory> FHistory;
};

}  // namespace nuvek
