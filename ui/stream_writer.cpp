#include "ui/stream_writer.h"

#include <algorithm>
#include <unordered_map>

#include "ui/component.h"
#include "ui/stream_format.h"
#include "ui/text.h"

namespace nuvek {
namespace {

template <class TWriter>
void WriteProps(TWriter& Out, const TPersistent& Instance, std::string& Prefix);

template <class TWriter>
void WriteRecord(TWriter& Out, TComponent& Component, TComponent& Root) {
  Out.WriteShortString(Component.ClassName());
  Out.WriteShortString(Utf16ToUtf8(Component.GetName()));
  std::string prefix;
  WriteProps(Out, Component, prefix);
  Out.WriteByte(0);
  Component.GetChildren([&](TComponent* Child) { WriteRecord(Out, *Child, Root); }, &Root);
  Out.WriteByte(0);
}

// Bytes a record of the class takes without its strings: paths and the largest
// encoding of every value, nested style values expanded. Computed once per class.
std::size_t RecordEstimate(const TClassInfo& Class) {
  thread_local std::unordered_map<const TClassInfo*, std::size_t> known;
  if (auto it = known.find(&Class); it != known.end()) return it->second;
  struct TSum {
    static std::size_t Of(const TClassInfo& C, std::size_t PrefixSize, int Depth) {
      std::size_t bytes = 0;
      for (const TPropInfo* p : C.Properties()) {
        if (p->Kind == TPropertyKind::Class) {
          if (p->ClassType && Depth < 8) bytes += Of(*p->ClassType, PrefixSize + p->Name.size() + 1, Depth + 1);
        } else if (!p->IsReadOnly()) {
          bytes += 1 + PrefixSize + p->Name.size() + 6;
        }
      }
      return bytes;
    }
  };
  const std::size_t bytes = 2 * 256 + 2 + TSum::Of(Class, 0, 0);
  known.emplace(&Class, bytes);
  return bytes;
}

std::size_t TreeEstimate(TComponent& Component, TComponent& Root) {
  std::size_t bytes = RecordEstimate(Component.ClassInfo());
  Component.GetChildren([&](TComponent* Child) { bytes += TreeEstimate(*Child, Root); }, &Root);
  return bytes;
}

// Prefix + Name as a short string, without building the joined text.
template <class TWriter>
void WritePath(TWriter& Out, const std::string& Prefix, const std::string& Name) {
  const std::size_t n = std::min<std::size_t>(255, Prefix.size() + Name.size());
  Out.WriteByte(static_cast<std::uint8_t>(n));
  const std::size_t fromPrefix = std::min(n, Prefix.size());
  Out.WriteBytes(Prefix.data(), fromPrefix);
  Out.WriteBytes(Name.data(), n - fromPrefix);
}

// Prefix is extended for nested style values and restored before returning.
template <class TWriter>
void WriteProps(TWriter& Out, const TPersistent& Instance, std::string& Prefix) {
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
        WritePath(Out, Prefix, p->Name);
        // What WriteSetValue writes, without collecting the members first.
        Out.WriteByte(vaSet);
        for (std::size_t i = 0; i < p->Values->Names.size() && i < 32; ++i)
          if (bits & (std::uint64_t{1} << i)) Out.WriteShortString(p->Values->Names[i]);
        Out.WriteByte(0);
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
  // One allocation instead of repeated growth and copying of a large document; the
  // estimate errs high, which only reserves address space that is never touched.
  TBasicBinaryWriter<TSizedSink> out(Stream, kStreamSignature.size() + TreeEstimate(Root, Root));
  out.WriteBytes(kStreamSignature.data(), kStreamSignature.size());
  WriteRecord(out, Root, Root);
}

}  // namespace nuvek
