#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/control.h"
#include "ui/hit_boxes.h"

namespace nuvek {

using TTabOrder = std::int16_t;  // -1 .. 32767

// A control that holds children, takes the keyboard focus and takes part in tab order.
// The child lists do not own the children (component ownership does); each list exists
// only while it has items, so GetControls / GetWControls return null when empty.
class TWControl : public TAControl {
  NUVEK_CLASS(TWControl)
 public:
  using TControlList = std::vector<TAControl*>;
  using TWControlList = std::vector<TWControl*>;

  explicit TWControl(TComponent* AOwner);
  // Removes and destroys every child, last first.
  ~TWControl() override;

  void AssignTo(TPersistent* Dest) const override;

  void InsertControl(TAControl* AControl);
  void RemoveControl(TAControl* AControl);
  // Moves AControl, with everything beneath it, out of its tree into this control: it
  // becomes the last child and an owned component here, and its subtree takes this
  // control's manager and top-level window. Its name must be free among this control's
  // components.
  void AdoptControl(TAControl* AControl);

  // The numbers the names of every control below this one take, for automatic names.
  // Counted on the first call and kept up to date from then on, here and in every
  // window below: a tree read from a file, where no name is made up, never pays for them.
  const TNameNumbers& NameNumbersBelow() const;

  // Children numbered plain ones first, then windowed ones, each back to front.
  TAControl* GetControl(int Index) const;
  int ControlCount() const;
  const TControlList* GetControls() const { return FControls.get(); }
  const TWControlList* GetWControls() const { return FWControls.get(); }

  // Names compared without regard to case; plain children first, then windowed ones,
  // descending into each windowed child right after it when AllLevels.
  TAControl* FindChildControl(std::u16string_view ControlName, bool AllLevels) const;
  // The front-most descendant under the absolute point Pos, or null.
  TAControl* ControlAtPos(TPointF Pos, bool AllowDisabled, bool AllowWControls,
                          bool AllLevels) const;

  TTabOrder GetTabOrder() const;
  void SetTabOrder(TTabOrder Value);
  bool GetTabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }

  virtual void SetFocus();
  virtual bool CanFocus() const;
  virtual void DoEnter();
  virtual void DoExit();
  // Every windowed descendant in tab order, depth first, parents before children.
  virtual void GetTabOrderList(TWControlList& List) const;
  virtual void KeyDown(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift);
  virtual void KeyUp(std::uint16_t& Key, char16_t& KeyChar, TShiftState Shift);
  virtual void KeyPress(char16_t& Key);
  // A modal top-level window filters the manager's mouse input (forms override it).
  virtual bool IsModal() const { return false; }

  TWControl* FindNextControl(TWControl* CurControl, bool GoForward, bool CheckTabStop,
                             bool CheckParent) const;
  void SelectFirst();
  void SelectNext(TWControl* CurControl, bool GoForward, bool CheckTabStop);

  // Paints every visible child: plain ones, then windowed ones, back to front.
  void Paint() override;

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TComponent* GetChildOwner() override;
  // Puts the children read from a file in their stored tab order.
  void Loaded() override;
  void SetChildOrder(TComponent* Child, int Order) override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;

 private:
  friend class TAControl;

  // Bounds of the children for hit tests, rebuilt on the first test after any child
  // moved or resized or either list changed. Containers: indices of the windowed
  // children that have windowed children themselves.
  struct THitIndex {
    THitBoxes Plain;
    THitBoxes Windowed;
    std::vector<std::ptrdiff_t> Containers;
    bool Valid = false;
  };
  const THitIndex& HitIndex() const;
  void InvalidateHitIndex();
  TAControl* ControlAt(TPointF Pos, std::int32_t OX, std::int32_t OY, bool AllowWControls, bool AllLevels) const;
  TAControl* LastPlainAt(TPointF Pos, std::int32_t OX, std::int32_t OY) const;

  // Counts (Sign 1) or uncounts (-1) Control's name and the names below it, here and in
  // every window above that keeps its numbers.
  void CountNamesBelow(const TAControl& Control, int Sign);
  void CountName(std::u16string_view Name, int Sign);
  void KeepNamesBelow() const;
  // Gives the windowed children from position From on their place in the tab list.
  void NumberTabs(std::size_t From);

  // Kept only once asked for. A window that keeps them has every window below it keep
  // them too, so the windows above one that does not keep them do not either.
  mutable TNameNumbers FNamesBelow;
  mutable bool FNamesBelowKept = false;
  // A tab order read from a file, applied once the parent has all its children: a file
  // may point at siblings that come later in it.
  std::optional<TTabOrder> FStoredTabOrder;
  std::unique_ptr<TControlList> FControls;
  std::unique_ptr<TWControlList> FTabList;
  // This control's place in its parent's tab list, kept with the list so a save that
  // asks every child for its tab order does not search the list each time.
  std::size_t FTabIndex = 0;
  bool FTabStop = false;
  std::unique_ptr<TWControlList> FWControls;
  mutable std::unique_ptr<THitIndex> FHitIndex;  // created by the first hit test
};

// The invisible container at the top of a tree; its children are the top-level windows.
class TWRoot : public TWControl {
  NUVEK_CLASS(TWRoot)
 public:
  explicit TWRoot(TComponent* AOwner);
  // The TWControl copy; into another root, every child of Dest is then hidden.
  void AssignTo(TPersistent* Dest) const override;
};

}  // namespace nuvek
