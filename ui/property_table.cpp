#include "ui/property_table.h"

#include "ui/component.h"
#include "ui/text.h"

namespace nuvek {

int TEnumInfo::IndexOf(std::string_view Name) const {
  for (std::size_t i = 0; i < Names.size(); ++i)
    if (Names[i].size() == Name.size() && SameText(Names[i], Name)) return static_cast<int>(i);
  return -1;
}

TClassInfo::TClassInfo(std::string_view Name, const TClassInfo* Parent, TFactory Factory,
                       std::vector<TPropInfo> OwnProperties)
    : FName(Name), FParent(Parent), FFactory(Factory), FOwn(std::move(OwnProperties)) {
  if (FParent) FAll = FParent->FAll;
  for (const TPropInfo& p : FOwn) FAll.push_back(&p);
  // A redeclared name resolves to the most derived declaration.
  for (std::size_t i = 0; i < FAll.size(); ++i) FByName[FAll[i]->Name] = i;
}

std::size_t TClassInfo::TFoldedHash::operator()(std::string_view S) const {
  std::size_t h = 1469598103934665603ull;
  for (char c : S) {
    h = (h ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
  }
  return h;
}

bool TClassInfo::TFoldedEqual::operator()(std::string_view A, std::string_view B) const {
  return SameText(A, B);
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
  auto it = FByName.find(Name);
  return it == FByName.end() ? nullptr : FAll[it->second];
}

}  // namespace nuvek
