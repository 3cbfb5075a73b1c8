#include "ui/component.h"

#include <algorithm>

#include "ui/errors.h"
#include "ui/stream_reader.h"
#include "ui/text.h"

namespace nuvek {

// ---------------------------------------------------------------------------------------
// TPersistent

const TClassInfo& TPersistent::StaticClassInfo() {
  static const TClassInfo info("TPersistent", nullptr, nullptr, {});
  return info;
}

const TClassInfo& TPersistent::ClassInfo() const { return StaticClassInfo(); }

void TPersistent::Assign(const TPersistent* Source) {
  if (!Source) detail::ThrowAssignError(nullptr, ClassName());
  Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) const {
  detail::ThrowAssignError(this, Dest ? Dest->ClassName() : std::string_view("nil"));
}

namespace detail {
void ThrowAssignError(const TPersistent* Source, std::string_view DestClass) {
  std::string_view source = Source ? Source->ClassName() : std::string_view("nil");
  throw EConvertError(FormatMessage(SAssignError, {source, DestClass}));
}
}  // namespace detail

// ---------------------------------------------------------------------------------------
// TComponent

NUVEK_DEFINE_CLASS(TComponent, TPersistent, [](auto& t) {
  // Name is streamed in the record header, never as a property.
  t.Property("Tag", &TComponent::FTag, &TComponent::SetTag).DefaultValue(0).StoredInPlace();
})

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  FComponentState.Include(csDestroying);
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    std::unique_ptr<TComponent> last = std::move(FComponents.back());
    FComponents.pop_back();
    IndexName(last.get(), last->FName, {});
    last->FOwner = nullptr;
    last.reset();
  }
}

void TComponent::InsertComponent(TComponent* AComponent) {
  FComponents.emplace_back(AComponent);
  AComponent->FOwner = this;
  IndexName(AComponent, {}, AComponent->FName);
}

// Moves AComponent's entry from OldName to NewName (empty: none).
void TComponent::IndexName(TComponent* AComponent, const std::u16string& OldName, const std::u16string& NewName) {
  IndexName(AComponent, OldName, NewName, NewName.empty() ? 0 : TNameIndex::HashOf(NewName));
}

void TComponent::IndexName(TComponent* AComponent, const std::u16string& OldName, const std::u16string& NewName,
                           std::size_t NewHash) {
  if (!OldName.empty()) {
    FByName.Erase(OldName, AComponent);
    if (FOwnedNumbersKept) FOwnedNumbers.Remove(OldName);
  }
  if (!NewName.empty()) {
    FByName.Insert(AComponent->FName, AComponent, NewHash);
    if (FOwnedNumbersKept) FOwnedNumbers.Add(NewName);
  }
}

const TNameNumbers& TComponent::OwnedNameNumbers() const {
  if (!FOwnedNumbersKept) {
    FOwnedNumbers = TNameNumbers();
    for (const auto& c : FComponents)
      if (!c->FName.empty()) FOwnedNumbers.Add(c->FName);
    FOwnedNumbersKept = true;
  }
  return FOwnedNumbers;
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  auto it = std::find_if(FComponents.rbegin(), FComponents.rend(),
                         [&](const auto& p) { return p.get() == AComponent; });
  if (it != FComponents.rend()) {
    (void)it->release();  // the component is being destroyed by someone else
    FComponents.erase(std::next(it).base());
    IndexName(AComponent, AComponent->FName, {});
  }
  AComponent->FOwner = nullptr;
}

void TComponent::ChangeOwner(TComponent* ANewOwner) {
  if (ANewOwner == FOwner) return;
  if (FOwner) FOwner->RemoveComponent(this);  // gives up ownership without freeing
  if (ANewOwner) ANewOwner->InsertComponent(this);
}

TComponent* TComponent::FindComponent(std::u16string_view AName) const {
  if (AName.empty()) return nullptr;
  return FByName.Find(AName);
}

bool TComponent::IsValidIdent(std::u16string_view Name) { return IsIdentifier(Name); }

std::size_t TComponent::CheckNewName(const std::u16string& NewName) const {
  if (NewName.empty()) return 0;
  if (!IsValidIdent(NewName)) throw EComponentError(FormatMessage(SInvalidName, {Utf16ToUtf8(NewName)}));
  const std::size_t hash = TNameIndex::HashOf(NewName);
  if (FOwner) {
    TComponent* other = FOwner->FByName.Find(NewName, hash);
    if (other && other != this)
      throw EComponentError(FormatMessage(SDuplicateName, {Utf16ToUtf8(NewName)}));
  }
  return hash;
}

void TComponent::SetName(std::u16string NewName) {
  if (NewName == FName) return;
  const std::size_t hash = CheckNewName(NewName);
  StoreName(std::move(NewName), hash);
}

void TComponent::StoreName(std::u16string NewName, std::size_t Hash) {
  // Out of the owner's index under the old name first: its key views FName.
  if (FOwner) FOwner->IndexName(this, FName, {});
  FName = std::move(NewName);
  if (FOwner) FOwner->IndexName(this, {}, FName, Hash);
}

void TComponent::SetComponentStateFlag(TComponentStateFlag Flag, bool On) {
  if (On) FComponentState.Include(Flag);
  else FComponentState.Exclude(Flag);
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}
TComponent* TComponent::GetChildOwner() { return nullptr; }
TComponent* TComponent::GetChildParent() { return this; }
void TComponent::SetChildOrder(TComponent*, int) {}
void TComponent::SetParentComponent(TComponent*) {}
TComponent* TComponent::GetParentComponent() const { return nullptr; }
bool TComponent::HasParent() const { return false; }
void TComponent::ReadState(TReader& Reader) { Reader.ReadData(this); }
void TComponent::DefineProperties(TFiler&) {}
void TComponent::Loaded() { FComponentState.Exclude(csLoading); }
void TComponent::ValidateContainer(TComponent*) {}

}  // namespace nuvek
