#pragma once

// Design-time controls ("proxies"). Every runtime control of the document has one: it
// shows the control as pictures and labels inside a selection frame on the design
// surface, keeps the control's inspector rows, and forwards every property change to its
// own field and row, the runtime control and its pictures at once.
//
// A proxy's published properties are Q_PROPERTY declarations named like its inspector
// rows; the editor manager finds a property by name and converts the new value by the
// property's declared type (see EditorTypeName). On the runtime side the proxies read
// and write the controls' published properties through the library's property tables
// (editor/runtime_props.h), the same description the file format uses.
//
// Ownership: the editor manager owns the proxies; a proxy owns its frame (which holds its
// pictures) and refers to its runtime control and tree node without owning them.

#include "editor/document_edit.h"
#include "editor/proxy_parts.h"
#include "editor/selection.h"
#include "editor/types.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QTreeWidgetItem;
class QGraphicsItem;

namespace nuvek {

class TAControl;
class TAForm;
class TComponent;
class TFormatedImage;
class TImageMap;
class TEditorForm;

QString ToQString(const std::u16string& AText);
std::u16string ToU16(const QString& AText);
// The reference text of a runtime image, empty without one.
QString ImageText(const TFormatedImage* AImage);

class TEditorControl : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(int Left READ Left WRITE SetLeft)
  Q_PROPERTY(int Top READ Top WRITE SetTop)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

 public:
  using TClickEvent = std::function<void(TEditorControl* Sender)>;
  // A mouse drag of the frame (move or grip) ended with the control elsewhere: AFrom is
  // where it stood when the drag started. The drag moved the control live; the editor
  // manager records it as one edit.
  using TDraggedEvent = std::function<void(TEditorControl* Sender, const TBounds& AFrom)>;

  // AOwner is the design surface, an item whose bounding rectangle is the surface (for
  // example a QGraphicsRectItem without outline); the frame of a proxy without a parent
  // lives on it. AImageMap is shared with the manager and not owned. A proxy made off the
  // surface (AOnSurface false) puts its frame there hidden from the start.
  TEditorControl(QGraphicsItem* AOwner, TImageMap* AImageMap, bool AOnSurface = true);
  // Takes the frame off the surface with the frames nested in it, leaves the parent's
  // child list and forgets the tree node and runtime control without freeing them.
  ~TEditorControl() override;

  // --- Construction and binding ---------------------------------------------------------
  // The frame becomes a child of the parent's frame, so positions are relative to it.
  void SetParent(TEditorControl* AParent);
  void SetID(int AID);
  void Bind(QTreeWidgetItem* ANode) { FNode = ANode; }
  void SetOnClick(TClickEvent AEvent) { FOnClick = std::move(AEvent); }
  void SetOnDragged(TDraggedEvent AEvent) { FOnDragged = std::move(AEvent); }
  // A drag starts (the control still stands where it was) and takes a step (the
  // control has followed the frame).
  void SetOnDragBegin(TClickEvent AEvent) { FOnDragBegin = std::move(AEvent); }
  void SetOnDragMove(TClickEvent AEvent) { FOnDragMove = std::move(AEvent); }
  // While a drag is in progress: where it started.
  const std::optional<TBounds>& DragFrom() const { return FDragFrom; }
  // Fills the proxy from an existing runtime control and binds it: the shared
  // properties, then the kind's own (ReadOwnProperties).
  virtual void AssignFrom(TAControl* AAControl);

  // --- Reuse (the manager keeps the proxies of a document it replaces by an opened one) ---
  // Takes the proxy out of its document as a new proxy of its kind: the frame leaves the
  // surface and its parent's frame; parent, children, node, runtime control, ID and
  // callbacks are forgotten; it is unselected, unlocked and shown; its pictures are emptied and shown, items others put into its frame (a game
  // look's picture) deleted, nested frames let go. Its rows keep their values until
  // AssignFrom sets every one of them again (ANewRows, the rows of a new proxy of the
  // kind, replace rows of another shape). Nothing is asked of the parent, children, node
  // or runtime control it had, which may be gone: the document went as a whole. False
  // for a proxy whose frame the surface destroyed: it cannot be used again.
  bool Recycle(const TPropertyList& ANewRows);
  // Forgets parent, children, node and runtime control without asking anything of them,
  // so the proxy can be freed after any of them.
  void Unlink();
  // Back from the pool: the frame goes under AOwner as a new proxy's does.
  void Reuse(QGraphicsItem* AOwner);

  // --- Queries ----------------------------------------------------------------------------
  TEditorControl* Parent() const { return FParent; }
  const QList<TEditorControl*>& Childs() const { return FChilds; }
  // Puts the child list in the order of AOrder; children it does not name keep their
  // places after the named ones.
  void ReorderChilds(const QList<TEditorControl*>& AOrder);
  TImageMap* ImageMap() const { return FImageMap; }
  int ID() const { return FID; }
  bool Selected() const { return FSelected; }
  TAControl* NuvekControl() const { return FNuvekControl; }
  const TClickEvent& OnClick() const { return FOnClick; }
  TProperty GetProperty(int Index) const { return FPropertyList.Properties.at(Index); }
  int PropertyCount() const { return FPropertyList.Count(); }
  const TPropertyList& PropertyList() const { return FPropertyList; }
  TEditorControlType ControlType() const { return FControlType; }
  QTreeWidgetItem* BindNode() const { return FNode; }
  bool Locked() const { return FLocked; }
  TBounds Bounds() const { return {FLeft, FTop, FWidth, FHeight}; }
  // The nearest form proxy among this proxy and its ancestors, or null.
  TEditorForm* OwnerForm();
  // The frame; null only after the surface destroyed it.
  TOneSelection* Selection() const { return FSelection.data(); }

  // --- Selection and locking --------------------------------------------------------------
  // Calls OnClick with this proxy.
  void Select();
  // Outline and grips only on the selected proxy.
  void SetSelected(bool AValue);
  // A locked proxy can be clicked and selected but not dragged or resized.
  void SetLocked(bool AValue);
  // Whether the frame is on the design surface at all: the surface shows one form at a
  // time, whatever the forms' Visible. The document is not touched.
  bool OnSurface() const { return FOnSurface; }
  void SetOnSurface(bool AValue);

  // --- Shared properties -------------------------------------------------------------------
  QString Name() const;  // the runtime control's name; empty without one
  // When the library refuses the name, its error propagates and the row keeps the
  // control's real name.
  void SetName(const QString& AValue);
  int Left() const { return FLeft; }
  void SetLeft(int AValue);
  int Top() const { return FTop; }
  void SetTop(int AValue);
  int Width() const { return FWidth; }
  void SetWidth(int AValue);
  int Height() const { return FHeight; }
  void SetHeight(int AValue);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);

 protected:
  virtual void SelectionClick();
  virtual void SelectionResize();
  virtual void SelectionTrack();
  // Copies name, position, size, enabled and visible from AAControl through the setters,
  // then binds it (so the setters do not write back into it meanwhile).
  virtual void AssignCommon(TAControl* AAControl);
  // Calls the kind's setters with the runtime control's values, in row order.
  virtual void ReadOwnProperties(TAControl*) {}
  // After the runtime control took a new name (kinds that show their name redraw it).
  virtual void NameChanged() {}

  // Cuts the reference's rectangle out of its picture into APicture; a name missing from
  // the image map leaves the picture as it was.
  void LoadImage(TStretchImage* APicture, const TFormatedImage& AImage);
  // The runtime property of row ARow (resolved once for the kind, editor/property_rows.h)
  // := AValue, when a runtime control is bound. A row the kind does not describe is a
  // programmer error (std::logic_error).
  void SetRuntimeOrd(const char* ARow, std::int64_t AValue);
  void SetRuntimeString(const char* ARow, const QString& AValue);
  // Helpers for rows that change only the field, the row and the runtime control.
  void SetPlainBool(const char* AName, bool& AField, bool AValue);
  void SetPlainInt(const char* AName, int& AField, int AValue);
  // Image rows: the field, the row, the runtime reference parsed from the text, then the
  // picture (when given) from the parsed reference.
  void SetImageRow(const char* AName, QString& AField, const QString& AValue,
                   TFormatedImage* ARuntimeImage, TStretchImage* APicture);
  // The same for a row named like the runtime control's image property it edits.
  void SetRtImageRow(const char* AName, QString& AField, const QString& AValue,
                     TStretchImage* APicture);
  // The frame, or null when the surface has destroyed it (and the parts with it).
  TOneSelection* Frame() const { return FSelection.data(); }
  void SetControlType(TEditorControlType AType) { FControlType = AType; }
  // Binds a runtime control without copying anything from it.
  void BindRuntime(TAControl* AAControl) { FNuvekControl = AAControl; }
  void UpdateRow(const QString& AName, const QString& AValue) { FPropertyList.UpdateValue(AName, AValue); }
  // The same for a row named by a literal, without making a text of the name.
  void UpdateRow(const char* AName, const QString& AValue) {
    FPropertyList.UpdateValue(QLatin1StringView(AName), AValue);
  }
  // Appends the row ARow of this proxy's kind, typed and with the choices its runtime
  // property gives it (editor/property_rows.h). Set the kind first.
  void AddRow(const char* ARow, const QString& AValue = QString());

  TPropertyList FPropertyList;

 private:
  // Moves the frame off the surface (its owner destroys it later).
  void DetachFrame();
  void FrameResized();
  // A press on the frame that moves or resizes it is one drag, from its first step to
  // the release.
  void DragStep();
  void DragEnd();

  QList<TEditorControl*> FChilds;
  QPointer<TOneSelection> FSelection;
  QGraphicsItem* FOwner = nullptr;
  TEditorControl* FParent = nullptr;
  TImageMap* FImageMap = nullptr;
  QTreeWidgetItem* FNode = nullptr;
  int FID = 0;
  TClickEvent FOnClick;
  TDraggedEvent FOnDragged;
  TClickEvent FOnDragBegin;
  TClickEvent FOnDragMove;
  std::optional<TBounds> FDragFrom;  // set while a drag is in progress
  bool FSelected = false;
  TAControl* FNuvekControl = nullptr;
  TEditorControlType FControlType = ectForm;
  int FTop = 0;
  int FLeft = 0;
  bool FEnabled = true;
  int FWidth = 128;
  bool FVisible = true;
  int FHeight = 128;
  bool FLocked = false;
  bool FOnSurface = true;
  bool FNewOnSurface = true;  // as the proxy was made
};

class TEditorForm : public TEditorControl {
  Q_OBJECT
  Q_PROPERTY(QString Image READ Image WRITE SetImage)
  Q_PROPERTY(bool CanMove READ CanMove WRITE SetCanMove)

 public:
  TEditorForm(QGraphicsItem* AOwner, TImageMap* AImageMap);

  // A new runtime form owned by AOwner (the runtime root), without border, margin or
  // shadow, bound to this proxy.
  TAForm* CreateAForm(TComponent* AOwner);
  TAForm* AForm() const;

  QString Image() const { return FImage; }
  void SetImage(const QString& AValue);
  bool CanMove() const { return FCanMove; }
  void SetCanMove(bool AValue);

  TStretchImage* BGImage() const { return Frame() ? FBGImage : nullptr; }

 private:
  void ReadOwnProperties(TAControl* AAControl) override;

  TStretchImage* FBGImage = nullptr;  // owned by the frame
  bool FCanMove = false;
  QString FImage;
};

}  // namespace nuvek
