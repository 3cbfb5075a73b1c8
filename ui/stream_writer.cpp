#include "ui/stream_writer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <unordered_map>

#include "ui/component.h"
#include "ui/stream_format.h"
#include "ui/text.h"

namespace nuvek {
namespace {

struct TWritePlan;
TWritePlan& PlanFor(const TClassInfo& Class, const std::string& Prefix);
template <class TWriter>
void WriteProps(TWriter& Out, const TPersistent& Instance, TWritePlan& Plan);

template <class TWriter>
void WriteRecord(TWriter& Out, TComponent& Component, TComponent& Root) {
  Out.WriteShortString(Component.ClassName());
  Out.WriteShortString(Utf16ToUtf8(Component.GetName()));
  WriteProps(Out, Component, PlanFor(Component.ClassInfo(), {}));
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

// What writing the properties of one class under one path prefix takes, worked out
// once: each entry's path already encoded as the short string that goes to the stream.
struct TWritePlan;
struct TWriteStep {
  const TPropInfo* Prop = nullptr;
  std::string Path;    // a value: length byte and path, cut to 255 bytes; padded
  std::size_t PathSize = 0;  // the bytes of Path that are written
  std::string Prefix;  // a style value: the prefix of its properties
  // A style value: the plan of the class it held last time, looked up again only when
  // the object is of another class.
  const TClassInfo* InnerClass = nullptr;
  TWritePlan* InnerPlan = nullptr;
};
struct TWritePlan {
  std::vector<TWriteStep> Steps;
};

TWritePlan& PlanFor(const TClassInfo& Class, const std::string& Prefix) {
  thread_local std::map<std::pair<const TClassInfo*, std::string>, std::unique_ptr<TWritePlan>> plans;
  std::unique_ptr<TWritePlan>& plan = plans[{&Class, Prefix}];
  if (plan) return *plan;
  plan = std::make_unique<TWritePlan>();
  for (const TPropInfo* p : Class.Properties()) {
    TWriteStep step;
    step.Prop = p;
    if (p->Kind == TPropertyKind::Class) {
      step.Prefix = Prefix + p->Name + '.';
    } else if (p->IsReadOnly()) {
      continue;
    } else {
      const std::string path = (Prefix + p->Name).substr(0, 255);
      step.Path.push_back(static_cast<char>(path.size()));
      step.Path += path;
      step.PathSize = step.Path.size();
      // Readable room after the path, for the writer's fixed-size copy.
      if (step.Path.size() < TSizedSink::kPadding) step.Path.resize(TSizedSink::kPadding, '\0');
    }
    plan->Steps.push_back(std::move(step));
  }
  return *plan;
}

template <class TWriter>
void WriteProps(TWriter& Out, const TPersistent& Instance, TWritePlan& Plan) {
  for (TWriteStep& step : Plan.Steps) {
    const TPropInfo* p = step.Prop;
    const std::string& path = step.Path;
    switch (p->Kind) {
      case TPropertyKind::Class:
        if (const TPersistent* inner = p->GetObj(Instance)) {
          const TClassInfo& cls = inner->ClassInfo();
          if (step.InnerClass != &cls) {
            step.InnerPlan = &PlanFor(cls, step.Prefix);
            step.InnerClass = &cls;
          }
          WriteProps(Out, *inner, *step.InnerPlan);
        }
        break;
      case TPropertyKind::Integer: {
        const std::int64_t v = p->GetOrd(Instance);
        if (p->Default && *p->Default == v) break;
        Out.WritePaddedBytes(path.data(), step.PathSize);
        Out.WriteIntegerValue(static_cast<std::int32_t>(v));
        break;
      }
      case TPropertyKind::Boolean:
        Out.WritePaddedBytes(path.data(), step.PathSize);
        Out.WriteBooleanValue(p->GetOrd(Instance) != 0);
        break;
      case TPropertyKind::Enumeration: {
        const std::int64_t v = p->GetOrd(Instance);
        if (v < 0 || v >= static_cast<std::int64_t>(p->Values->Names.size())) break;
        Out.WritePaddedBytes(path.data(), step.PathSize);
        Out.WriteIdentValue(p->Values->Names[static_cast<std::size_t>(v)]);
        break;
      }
      case TPropertyKind::Set: {
        const auto bits = static_cast<std::uint64_t>(p->GetOrd(Instance));
        Out.WritePaddedBytes(path.data(), step.PathSize);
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
        Out.WritePaddedBytes(path.data(), step.PathSize);
        Out.WriteStringValue(s);
        break;
      }
    }
  }
}

}  // namespace

void WriteProperties(std::vector<std::uint8_t>& Stream, const TPersistent& Instance,
                     const std::string& Prefix) {
  TBinaryWriter out(Stream);
  WriteProps(out, Instance, PlanFor(Instance.ClassInfo(), Prefix));
}

void WriteComponent(std::vector<std::uint8_t>& Stream, TComponent& Root) {
  // One allocation instead of repeated growth and copying of a large document; the
  // estimate errs high, which only reserves address space that is never touched.
  TBasicBinaryWriter<TSizedSink> out(Stream, kStreamSignature.size() + TreeEstimate(Root, Root));
  out.WriteBytes(kStreamSignature.data(), kStreamSignature.size());
  WriteRecord(out, Root, Root);
}

}  // namespace nuvek
