#include "ui/stream_writer.h"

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

void WriteProperties(std::vector<std::uint8_t>& Stream, const TPersistent& Instance,
                     const std::string& Prefix) {
  TBinaryWriter out(Stream);
  for (const TPropInfo* p : Instance.ClassInfo().Properties()) {
    if (p->Kind == TPropertyKind::Class) {
      if (const TPersistent* inner = p->GetObj(Instance)) WriteProperties(Stream, *inner, Prefix + p->Name + ".");
      continue;
    }
    if (p->IsReadOnly()) continue;
    switch (p->Kind) {
      case TPropertyKind::Integer: {
        const std::int64_t v = p->GetOrd(Instance);
        if (p->Default && *p->Default == v) break;
        out.WriteShortString(Prefix + p->Name);
        out.WriteIntegerValue(static_cast<std::int32_t>(v));
        break;
      }
      case TPropertyKind::Boolean:
        out.WriteShortString(Prefix + p->Name);
        out.WriteBooleanValue(p->GetOrd(Instance) != 0);
        break;
      case TPropertyKind::Enumeration: {
        const std::int64_t v = p->GetOrd(Instance);
        if (v < 0 || v >= static_cast<std::int64_t>(p->Values->Names.size())) break;
        out.WriteShortString(Prefix + p->Name);
        out.WriteIdentValue(p->Values->Names[static_cast<std::size_t>(v)]);
        break;
      }
      case TPropertyKind::Set: {
        const auto bits = static_cast<std::uint64_t>(p->GetOrd(Instance));
        std::vector<std::string_view> members;
        for (std::size_t i = 0; i < p->Values->Names.size() && i < 32; ++i)
          if (bits & (std::uint64_t{1} << i)) members.push_back(p->Values->Names[i]);
        out.WriteShortString(Prefix + p->Name);
        out.WriteSetValue(members);
        break;
      }
      case TPropertyKind::String: {
        const std::u16string s = p->GetStr(Instance);
        if (s.empty()) break;
        out.WriteShortString(Prefix + p->Name);
        out.WriteStringValue(s);
        break;
      }
      case TPropertyKind::Class: break;
    }
  }
}

void WriteComponent(std::vector<std::uint8_t>& Stream, TComponent& Root) {
  TBinaryWriter out(Stream);
  out.WriteBytes(kStreamSignature.data(), kStreamSignature.size());
  WriteRecord(out, Stream, Root, Root);
}

}  // namespace nuvek
