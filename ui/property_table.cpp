#include "ui/property_table.h"

#include "ui/component.h"
#include "ui/text.h"

namespace nuvek {

int TEnumInfo::IndexOf(std::string_view Name) const {
  for (std::size_t i = 0; i < Names.size(); ++i)
    if (SameText(Names[i], Name)) return static_cast<int>(i);
  return -1;
}

TClassInfo::TClassInfo(std::string_view Name, const TClassInfo* Parent, TFactory Factory,
                       std::vector<TPropInfo> OwnProperties)
    : FName(Name), FParent(Parent), FFactory(Factory), FOwn(std::move(OwnProperties)) {
  if (FParent) FAll = FParent->FAll;
  for (const TPropInfo& p : FOwn) FAll.push_back(&p);
}

bool TClassInfo::InheritsFrom(const TClassInfo& Ancestor) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (c == &Ancestor) return true;
  return false;
}

bool TClassInfo::InheritsFrom(std::string_view AncestorName) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (SameText(c->FName, AncestorName)) return true;
  return false;
}

bool TClassInfo::IsComponent() const { return InheritsFrom(TComponent::StaticClassInfo()); }

TComponent* TClassInfo::Create(TComponent* AOwner) const {
  return FFactory ? FFactory(AOwner) : nullptr;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view Name) const {
  for (const TPropInfo* p : FAll)
    if (SameText(p->Name, Name)) return p;
  return nullptr;
}

}  // namespace nuvek
