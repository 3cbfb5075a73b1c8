#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/name_index.h"
#include "ui/name_numbers.h"
#include "ui/property_table.h"
#include "base/enum_set.h"

namespace nuvek {

class TReader;
class TFiler;
class TAControl;

// Root of everything an event can name as its sender.
class TObject {
 public:
  virtual ~TObject() = default;
};

// An object with published properties that can be copied with Assign.
class TPersistent : public TObject {
 public:
  static const TClassInfo& StaticClassInfo();
  virtual const TClassInfo& ClassInfo() const;
  std::string_view ClassName() const { return ClassInfo().Name(); }

  // Source->AssignTo(this). A null Source or an unrelated class raises EConvertError
  // "Cannot assign a %s to a %s".
  virtual void Assign(const TPersistent* Source);
  // Copies this object into Dest; the base raises the assign error.
  virtual void AssignTo(TPersistent* Dest) const;
};

enum TComponentStateFlag : std::uint8_t { csLoading, csReading, csWriting, csDestroying };
using TComponentState = TEnumSet<TComponentStateFlag>;

// A named object with an owner. The owner holds its components in creation order and
// destroys those still there when it is destroyed; destroying a component removes it
// from its owner's list.
class TComponent : public TPersistent {
  NUVEK_CLASS(TComponent)
 public:
  using TGetChildProc = std::function<void(TComponent* Child)>;

  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* GetOwner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const { return FComponents[static_cast<std::size_t>(Index)].get(); }
  // Owned component of that name, compared without regard to case; null when none.
  TComponent* FindComponent(std::u16string_view AName) const;
  // The numbers the owned components' names take, for automatic names. Counted on the
  // first call and kept up to date from then on: a tree read from a file, where no
  // name is made up, never pays for them.
  const TNameNumbers& OwnedNameNumbers() const;
  // Hands this component to ANewOwner, which frees it from then on (null: the caller
  // does). The caller makes sure the name is free among ANewOwner's components.
  void ChangeOwner(TComponent* ANewOwner);

  const std::u16string& GetName() const { return FName; }
  // Empty, or an identifier unique (without regard to case) among the owner's
  // components. Raises EComponentError and keeps the old name otherwise.
  virtual void SetName(std::u16string NewName);
  std::int32_t GetTag() const { return FTag; }
  void SetTag(std::int32_t Value) { FTag = Value; }

  TComponentState GetComponentState() const { return FComponentState; }
  // For the stream reader and destructors: the loading, reading and destroying marks.
  void SetComponentStateFlag(TComponentStateFlag Flag, bool On);

  // Streaming hooks.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
  virtual TComponent* GetChildOwner();
  virtual TComponent* GetChildParent();
  virtual void SetChildOrder(TComponent* Child, int Order);
  virtual void SetParentComponent(TComponent* Value);
  virtual TComponent* GetParentComponent() const;
  virtual bool HasParent() const;
  virtual void ReadState(TReader& Reader);
  virtual void DefineProperties(TFiler& Filer);
  // Called once after a stream read has read the component and everything below it;
  // clears the loading mark.
  virtual void Loaded();
  virtual void ValidateContainer(TComponent* Container);

  static bool IsValidIdent(std::u16string_view Name);
  // This component as a control, or null: cheaper than a cast in code that runs for
  // every control a file holds.
  virtual TAControl* AsControl() { return nullptr; }

 protected:
  // What SetName does in two steps, for overrides that keep more names up to date:
  // raises EComponentError unless NewName may replace the name, then takes it. The
  // check gives the name's hash in the owner's index for the store to use again.
  std::size_t CheckNewName(const std::u16string& NewName) const;
  void StoreName(std::u16string NewName, std::size_t Hash);
  // Runs in the most derived destructor that needs its own members while children go.
  void DestroyComponents();

 private:
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);

  void IndexName(TComponent* AComponent, const std::u16string& OldName, const std::u16string& NewName);
  void IndexName(TComponent* AComponent, const std::u16string& OldName, const std::u16string& NewName,
                 std::size_t NewHash);

  TComponent* FOwner = nullptr;  // not owned
  std::vector<std::unique_ptr<TComponent>> FComponents;
  // The owned components by name, and the numbers of their names, kept in step with them
  // so looking a name up or choosing a new one does not walk every component.
  // Keys view the components' own names: an entry is moved before a name changes.
  TNameIndex FByName;
  mutable TNameNumbers FOwnedNumbers;
  mutable bool FOwnedNumbersKept = false;  // false until OwnedNameNumbers is first asked
  std::u16string FName;
  std::int32_t FTag = 0;
  TComponentState FComponentState;
};

}  // namespace nuvek
