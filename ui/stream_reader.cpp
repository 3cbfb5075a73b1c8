#include "ui/stream_reader.h"

#include <cstring>

#include "ui/class_registry.h"
#include "ui/component.h"
#include "ui/errors.h"
#include "ui/text.h"

namespace nuvek {
namespace {

const TClassInfo& FindComponentClass(std::string_view Name) {
  const TClassInfo* cls = FindClass(Name);
  if (!cls || !cls->IsComponent() || !cls->CanCreate())
    throw EClassNotFound(FormatMessage(SClassNotFound, {Name}));
  return *cls;
}

std::string InstanceName(const TPersistent& Instance) {
  if (const auto* c = dynamic_cast<const TComponent*>(&Instance); c && !c->GetName().empty())
    return Utf16ToUtf8(c->GetName());
  return std::string(Instance.ClassName());
}

[[noreturn]] void InvalidValue() { throw EPropertyError(std::string(SInvalidPropertyValue)); }

}  // namespace

TReader::TReader(std::span<const std::uint8_t> Data) : FIn(Data) {}
TReader::~TReader() = default;

void TReader::ReadPrefix(std::uint8_t& Flags, std::int32_t& ChildPos) {
  Flags = 0;
  ChildPos = 0;
  if ((FIn.PeekByte() & 0xF0) != 0xF0) return;
  Flags = FIn.ReadByte() & 0x0F;
  if (Flags & ffChildPos) ChildPos = FIn.ReadIntegerData(FIn.ReadValueType());
}

std::unique_ptr<TComponent> TReader::ReadRootComponent() {
  if (FIn.Remaining() < kStreamSignature.size() ||
      std::memcmp(FIn.ReadBytes(kStreamSignature.size()).data(), kStreamSignature.data(),
                  kStreamSignature.size()) != 0)
    throw EFilerError(std::string(SInvalidStreamFormat));
  std::uint8_t flags;
  std::int32_t childPos;
  ReadPrefix(flags, childPos);
  const TClassInfo& cls = FindComponentClass(FIn.ReadShortString());
  std::unique_ptr<TComponent> root(cls.Create(nullptr));
  FRoot = root.get();
  root->SetName(Utf8ToUtf16(FIn.ReadShortString()));
  root->SetComponentStateFlag(csLoading, true);
  root->SetComponentStateFlag(csReading, true);
  FLoaded.push_back(root.get());
  root->ReadState(*this);
  root->SetComponentStateFlag(csReading, false);
  for (TComponent* c : FLoaded) c->Loaded();
  FLoaded.clear();
  FRoot = nullptr;
  return root;
}

void TReader::ReadData(TComponent* Instance) {
  while (FIn.PeekByte() != 0) ReadProperty(Instance);
  FIn.ReadByte();
  TComponent* owner = Instance->GetChildOwner();
  TComponent* parent = Instance->GetChildParent();
  while (FIn.PeekByte() != 0) ReadChild(parent, owner ? owner : FRoot);
  FIn.ReadByte();
}

void TReader::ReadChild(TComponent* Parent, TComponent* Owner) {
  struct TDepth {
    int& Depth;
    ~TDepth() { --Depth; }
  } depth{++FDepth};
  if (FDepth > kMaxDepth) throw EReadError(std::string(SNestingTooDeep));

  std::uint8_t flags;
  std::int32_t childPos;
  ReadPrefix(flags, childPos);
  const TClassInfo& cls = FindComponentClass(FIn.ReadShortString());
  const std::string_view name = FIn.ReadShortString();
  // Owned from the start, so an error later destroys it with the rest of the tree.
  TComponent* child = cls.Create(Owner);
  child->SetParentComponent(Parent);
  child->SetName(Utf8ToUtf16(name));
  child->SetComponentStateFlag(csLoading, true);
  child->SetComponentStateFlag(csReading, true);
  FLoaded.push_back(child);
  child->ReadState(*this);
  child->SetComponentStateFlag(csReading, false);
  if (flags & ffChildPos) Parent->SetChildOrder(child, childPos);
}

const TPropInfo* TReader::FindProperty(const TPersistent& Object, std::string_view Name, std::size_t Depth) {
  if (Depth >= FHints.size()) return Object.ClassInfo().FindProperty(Name);
  TLookupHint& hint = FHints[Depth];
  if (hint.Object != &Object) hint = {&Object, 0};
  return Object.ClassInfo().FindProperty(Name, hint.Next);
}

void TReader::ReadProperty(TPersistent* Instance) {
  const std::string_view path = FIn.ReadShortString();
  TPersistent* target = Instance;
  std::string_view segment;
  try {
    std::string_view rest(path);
    std::size_t depth = 0;
    for (;; ++depth) {
      const std::size_t dot = rest.find('.');
      segment = rest.substr(0, dot);
      if (dot == std::string_view::npos) break;
      const TPropInfo* p = FindProperty(*target, segment, depth);
      TPersistent* inner = p && p->Kind == TPropertyKind::Class ? p->GetObj(*target) : nullptr;
      if (!inner) throw EPropertyError(std::string(SInvalidPropertyPath));
      target = inner;
      rest.remove_prefix(dot + 1);
    }
    const TPropInfo* p = FindProperty(*target, segment, depth);
    if (!p) throw EPropertyError(FormatMessage(SUnknownProperty, {segment}));
    if (p->IsReadOnly()) throw EPropertyError(std::string(SReadOnlyProperty));
    ReadPropValue(target, *p);
  } catch (const EUIError& e) {
    throw EReadError(FormatMessage(SPropertyException, {InstanceName(*target), ".", segment, e.what()}));
  }
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo& Prop) {
  const TValueType tag = FIn.ReadValueType();
  switch (Prop.Kind) {
    case TPropertyKind::Integer:
      if (tag != vaInt8 && tag != vaInt16 && tag != vaInt32) InvalidValue();
      Prop.SetOrd(*Instance, FIn.ReadIntegerData(tag));
      return;
    case TPropertyKind::Boolean:
    case TPropertyKind::Enumeration: {
      if (!TBinaryReader::IsIdentTag(tag)) InvalidValue();
      const std::string name = FIn.ReadIdentData(tag);
      int ordinal;
      if (Prop.Kind == TPropertyKind::Boolean)
        ordinal = SameText(name, "False") ? 0 : SameText(name, "True") ? 1 : -1;
      else
        ordinal = Prop.Values->IndexOf(name);
      if (ordinal < 0) InvalidValue();
      Prop.SetOrd(*Instance, ordinal);
      return;
    }
    case TPropertyKind::Set: {
      if (tag != vaSet) InvalidValue();
      std::uint64_t bits = 0;
      for (const std::string& name : FIn.ReadSetData()) {
        const int i = Prop.Values->IndexOf(name);
        if (i >= 0 && i < 32) bits |= std::uint64_t{1} << i;  // unknown members are skipped
      }
      Prop.SetOrd(*Instance, static_cast<std::int64_t>(bits));
      return;
    }
    case TPropertyKind::String:
      if (tag != vaString && tag != vaLString && tag != vaWString && tag != vaUTF8String) InvalidValue();
      Prop.SetStr(*Instance, FIn.ReadStringData(tag));
      return;
    case TPropertyKind::Class:
      // Style values are set through dotted paths; nil assigns nothing.
      if (tag != vaNil) InvalidValue();
      if (Prop.SetObj) Prop.SetObj(*Instance, nullptr);
      return;
  }
}

std::unique_ptr<TComponent> ReadComponent(std::span<const std::uint8_t> Data) {
  TReader reader(Data);
  return reader.ReadRootComponent();
}

}  // namespace nuvek
