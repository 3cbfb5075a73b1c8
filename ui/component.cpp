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
  t.Property("Tag", &TComponent::GetTag, &TComponent::SetTag).DefaultValue(0);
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
    last->FOwner = nullptr;
    last.reset();
  }
}

void TComponent::InsertComponent(TComponent* AComponent) {
  FComponents.emplace_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  auto it = std::find_if(FComponents.rbegin(), FComponents.rend(),
                         [&](const auto& p) { return p.get() == AComponent; });
  if (it != FComponents.rend()) {
    (void)it->release();  // the component is being destroyed by someone else
    FComponents.erase(std::next(it).base());
  }
  AComponent->FOwner = nullptr;
}

TComponent* TComponent::FindComponent(std::u16string_view AName) const {
  if (AName.empty()) return nullptr;
  for (const auto& c : FComponents)  // lengths first: most names differ there
    if (c->FName.size() == AName.size() && SameText(c->FName, AName)) return c.get();
  return nullptr;
}

bool TComponent::IsValidIdent(std::u16string_view Name) { return IsIdentifier(Name); }

void TComponent::SetName(const std::u16string& NewName) {
  if (NewName == FName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(FormatMessage(SInvalidName, {Utf16ToUtf8(NewName)}));
  if (FOwner && !NewName.empty()) {
    TComponent* other = FOwner->FindComponent(NewName);
    if (other && other != this)
      throw EComponentError(FormatMessage(SDuplicateName, {Utf16ToUtf8(NewName)}));
  }
  FName = NewName;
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
