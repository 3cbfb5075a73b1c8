#include "ui/stream_writer.h"

#include <algorithm>

#include "ui/component.h"
#include "ui/stream_format.h"
#include "ui/text.h"

namespace nuvek {
namespace {

void WriteRecord(TBinaryWriter& Out, std::vector<std::uint8_t>& Stream, TComponent& Component,
                 TComponent& Root) {
  Out.WriteShortString(Component.ClassName());
  Out.WriteShortString(Utf16ToUtf8(Component.GetName()));
  WriteProperties(Stream, Component);
  Out.WriteByte(0);
  Component.GetChildren([&](TComponent* Child) { WriteRecord(Out, Stream, *Child, Root); }, &Root);
  Out.WriteByte(0);
}

}  // namespace

namespace {

// Prefix + Name as a short string, without building the joined text.
void WritePath(TBinaryWriter& Out, const std::string& Prefix, const std::string& Name) {
  const std::size_t n = std::min<std::size_t>(255, Prefix.size() + Name.size());
  Out.WriteByte(static_cast<std::uint8_t>(n));
  const std::size_t fromPrefix = std::min(n, Prefix.size());
  Out.WriteBytes(Prefix.data(), fromPrefix);
  Out.WriteBytes(Name.data(), n - fromPrefix);
}

// Prefix is extended for nested style values and restored before returning.
void WriteProps(TBinaryWriter& Out, const TPersistent& Instance, std::string& Prefix) {
  for (const TPropInfo* p : Instance.ClassInfo().Properties()) {
    if (p->Kind == TPropertyKind::Class) {
      if (const TPersistent* inner = p->GetObj(Instance)) {
        const std::size_t size = Prefix.size();
        Prefix += p->Name;
        Prefix += '.';
        WriteProps(Out, *inner, Prefix);
        Prefix.resize(size);
      }
      continue;
    }
    if (p->IsReadOnly()) continue;
    switch (p->Kind) {
      case TPropertyKind::Integer: {
        const std::int64_t v = p->GetOrd(Instance);
        if (p->Default && *p->Default == v) break;
        WritePath(Out, Prefix, p->Name);
        Out.WriteIntegerValue(static_cast<std::int32_t>(v));
        break;
      }
      case TPropertyKind::Boolean:
        WritePath(Out, Prefix, p->Name);
        Out.WriteBooleanValue(p->GetOrd(Instance) != 0);
        break;
      case TPropertyKind::Enumeration: {
        const std::int64_t v = p->GetOrd(Instance);
        if (v < 0 || v >= static_cast<std::int64_t>(p->Values->Names.size())) break;
        WritePath(Out, Prefix, p->Name);
        Out.WriteIdentValue(p->Values->Names[static_cast<std::size_t>(v)]);
        break;
      }
      case TPropertyKind::Set: {
        const auto bits = static_cast<std::uint64_t>(p->GetOrd(Instance));
        std::vector<std::string_view> members;
        for (std::size_t i = 0; i < p->Values->Names.size() && i < 32; ++i)
          if (bits & (std::uint64_t{1} << i)) members.push_back(p->Values->Names[i]);
        WritePath(Out, Prefix, p->Name);
        Out.WriteSetValue(members);
        break;
      }
      case TPropertyKind::String: {
        const std::u16string s = p->GetStr(Instance);
        if (s.empty()) break;
        WritePath(Out, Prefix, p->Name);
        Out.WriteStringValue(s);
        break;
      }
      case TPropertyKind::Class: break;
    }
  }
}

}  // namespace

void WriteProperties(std::vector<std::uint8_t>& Stream, const TPersistent& Instance,
                     const std::string& Prefix) {
  TBinaryWriter out(Stream);
  std::string prefix = Prefix;
  WriteProps(out, Instance, prefix);
}

void WriteComponent(std::vector<std::uint8_t>& Stream, TComponent& Root) {
  TBinaryWriter out(Stream);
  out.WriteBytes(kStreamSignature.data(), kStreamSignature.size());
  WriteRecord(out, Stream, Root, Root);
}

}  // namespace nuvek
