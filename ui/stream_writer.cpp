#include "ui/stream_writer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "ui/component.h"
#include "ui/stream_format.h"
#include "ui/text.h"

namespace nuvek {
namespace {

using TWriter = TBasicBinaryWriter<TSizedSink>;

// Short runs of bytes are encoded ahead in blocks of this size and copied whole: one
// fixed-size copy needs no call, and what it copies beyond the run is overwritten next.
constexpr std::size_t kBlock = TSizedSink::kPadding;

struct TBlock {
  char Bytes[kBlock] = {};
  std::size_t Size = 0;  // the bytes that are written
};

// The length byte and at most 255 bytes of Utf8, as WriteShortString writes it.
std::string ShortString(std::string_view Utf8) {
  const std::size_t n = std::min<std::size_t>(Utf8.size(), 255);
  std::string out(1, static_cast<char>(n));
  out.append(Utf8.substr(0, n));
  return out;
}

bool ToBlock(std::string_view Bytes, TBlock& Out) {
  if (Bytes.size() > kBlock) return false;
  std::memcpy(Out.Bytes, Bytes.data(), Bytes.size());
  Out.Size = Bytes.size();
  return true;
}

struct TWritePlan;
struct TWriteOp;

// Most properties take a bounded number of bytes: they are written straight at a cursor
// into room reserved for the whole plan, and return the cursor past what they wrote.
using TPutFn = std::uint8_t* (*)(const TWriteOp& Op, const char* Base, std::uint8_t* At);
// Texts and style values behind a getter are written through the writer.
using TWriteFn = void (*)(TWriteOp& Op, const char* Base, TWriter& Out);

// What an op needs seldom, kept out of the ops so a plan's ops stay compact.
struct TOpExtra {
  std::string Path;                 // length byte and path, however long
  std::vector<TBlock> Values;       // Enumeration: the identifier value of each ordinal;
                                    // Set: the short string of each member
  std::string Prefix;               // a style value behind a getter: its properties' prefix
  const TClassInfo* InnerClass = nullptr;  // and the plan of the class it held last time
  TWritePlan* InnerPlan = nullptr;
  std::vector<const TPropInfo*> Owners;  // the member style values that lead to the property
};

// One property of a record, with the member style values of the record's class expanded
// in place: their members lie at fixed distances from the record's instance too.
struct TWriteOp {
  char Path[kBlock] = {};  // length byte and path, when it fits
  TPutFn Put = nullptr;    // one of Put and Write
  TWriteFn Write = nullptr;
  const TPropInfo* Prop = nullptr;
  TOpExtra* Extra = nullptr;
  std::int64_t Default = 0;
  std::int32_t Offset = 0;  // a member's value, from the instance
  std::int32_t Owner = 0;   // the object that publishes the property, from the instance
  std::uint16_t PathSize = 0;
  bool HasDefault = false;
};

struct TWritePlan {
  std::vector<TWriteOp> Ops;
  std::vector<std::unique_ptr<TOpExtra>> Extras;
  bool Resolved = false;  // the offsets are known
  // The most the Put ops write together, with room for a block copied past the end.
  std::size_t Bound = kBlock;
  // Where the ops read, from the instance: [Low, High) once resolved; and the texts
  // held in members.
  std::ptrdiff_t Low = 0, High = 0;
  std::vector<std::int32_t> Texts;
  TBlock ClassName;        // a record's class name as a short string
  std::string LongClassName;
  // Bytes a record of the class takes without its strings: paths and the largest
  // encoding of every value, nested style values expanded.
  std::size_t Estimate = 0;
};

template <class T>
T Load(const char* At) {
  T v;
  std::memcpy(&v, At, sizeof v);
  return v;
}

const TPersistent& OwnerOf(const TWriteOp& Op, const char* Base) {
  return *reinterpret_cast<const TPersistent*>(Base + Op.Owner);
}

template <TFieldType F>
std::int64_t Ordinal(const TWriteOp& Op, const char* Base) {
  const char* at = Base + Op.Offset;
  if constexpr (F == TFieldType::Int8) return Load<std::int8_t>(at);
  else if constexpr (F == TFieldType::UInt8) return Load<std::uint8_t>(at);
  else if constexpr (F == TFieldType::Int16) return Load<std::int16_t>(at);
  else if constexpr (F == TFieldType::UInt16) return Load<std::uint16_t>(at);
  else if constexpr (F == TFieldType::Int32) return Load<std::int32_t>(at);
  else if constexpr (F == TFieldType::UInt32) return Load<std::uint32_t>(at);
  else if constexpr (F == TFieldType::Int64) return Load<std::int64_t>(at);
  else if constexpr (F == TFieldType::UInt64) return static_cast<std::int64_t>(Load<std::uint64_t>(at));
  else return Op.Prop->GetOrd(OwnerOf(Op, Base));
}

// A path too long for the op's block is copied from the op's extra as it stands.
template <bool Long>
std::uint8_t* PutPath(const TWriteOp& Op, std::uint8_t* At) {
  if constexpr (Long) std::memcpy(At, Op.Extra->Path.data(), Op.PathSize);
  else std::memcpy(At, Op.Path, kBlock);
  return At + Op.PathSize;
}

// What WriteIntegerValue writes: the smallest of vaInt8, vaInt16 and vaInt32.
std::uint8_t* PutInteger(std::uint8_t* At, std::int32_t V) {
  const auto u = static_cast<std::uint32_t>(V);
  const bool small = V >= -128 && V <= 127;
  const bool medium = V >= -32768 && V <= 32767;
  At[0] = small ? vaInt8 : medium ? vaInt16 : vaInt32;
  At[1] = static_cast<std::uint8_t>(u);
  At[2] = static_cast<std::uint8_t>(u >> 8);
  At[3] = static_cast<std::uint8_t>(u >> 16);
  At[4] = static_cast<std::uint8_t>(u >> 24);
  return At + (small ? 2 : medium ? 3 : 5);
}

template <TFieldType F, bool Long>
std::uint8_t* PutIntegerProp(const TWriteOp& Op, const char* Base, std::uint8_t* At) {
  const std::int64_t v = Ordinal<F>(Op, Base);
  if (Op.HasDefault && Op.Default == v) return At;
  return PutInteger(PutPath<Long>(Op, At), static_cast<std::int32_t>(v));
}

template <TFieldType F, bool Long>
std::uint8_t* PutBooleanProp(const TWriteOp& Op, const char* Base, std::uint8_t* At) {
  const bool v = Ordinal<F>(Op, Base) != 0;
  At = PutPath<Long>(Op, At);
  *At = v ? vaTrue : vaFalse;
  return At + 1;
}

template <TFieldType F, bool Long>
std::uint8_t* PutEnumerationProp(const TWriteOp& Op, const char* Base, std::uint8_t* At) {
  const std::int64_t v = Ordinal<F>(Op, Base);
  const std::vector<TBlock>& values = Op.Extra->Values;
  if (v < 0 || v >= static_cast<std::int64_t>(values.size())) return At;
  const TBlock& value = values[static_cast<std::size_t>(v)];
  At = PutPath<Long>(Op, At);
  std::memcpy(At, value.Bytes, kBlock);
  return At + value.Size;
}

template <TFieldType F, bool Long>
std::uint8_t* PutSetProp(const TWriteOp& Op, const char* Base, std::uint8_t* At) {
  const auto bits = static_cast<std::uint64_t>(Ordinal<F>(Op, Base));
  const std::vector<TBlock>& members = Op.Extra->Values;
  At = PutPath<Long>(Op, At);
  *At++ = vaSet;
  for (std::size_t i = 0; i < members.size(); ++i)
    if (bits & (std::uint64_t{1} << i)) {
      std::memcpy(At, members[i].Bytes, kBlock);
      At += members[i].Size;
    }
  *At++ = 0;
  return At;
}

template <TFieldType F>
void WriteStringProp(TWriteOp& Op, const char* Base, TWriter& Out) {
  auto write = [&](const std::u16string& s) {
    if (s.empty()) return;
    Out.WriteBytes(Op.Extra->Path.data(), Op.Extra->Path.size());
    Out.WriteStringValue(s);
  };
  if constexpr (F == TFieldType::String) write(*reinterpret_cast<const std::u16string*>(Base + Op.Offset));
  else write(Op.Prop->GetStr(OwnerOf(Op, Base)));
}

TWritePlan& PlanFor(const TClassInfo& Class, const std::string& Prefix);
void WriteProps(TWriter& Out, const TPersistent& Instance, TWritePlan& Plan);

// A style value behind a getter: the object may be of any class, or missing.
void WriteObjectProp(TWriteOp& Op, const char* Base, TWriter& Out) {
  const TPersistent* inner = Op.Prop->GetObj(OwnerOf(Op, Base));
  if (!inner) return;
  TOpExtra& extra = *Op.Extra;
  const TClassInfo& cls = inner->ClassInfo();
  if (extra.InnerClass != &cls) {
    extra.InnerPlan = &PlanFor(cls, extra.Prefix);
    extra.InnerClass = &cls;
  }
  WriteProps(Out, *inner, *extra.InnerPlan);
}

// Any ordinal property through the writer, for values too long for a block.
template <TFieldType F>
void WriteOrdinalProp(TWriteOp& Op, const char* Base, TWriter& Out) {
  const TPropInfo* p = Op.Prop;
  const std::int64_t v = Ordinal<F>(Op, Base);
  const std::string& path = Op.Extra->Path;
  switch (p->Kind) {
    case TPropertyKind::Integer:
      if (Op.HasDefault && Op.Default == v) break;
      Out.WriteBytes(path.data(), path.size());
      Out.WriteIntegerValue(static_cast<std::int32_t>(v));
      break;
    case TPropertyKind::Boolean:
      Out.WriteBytes(path.data(), path.size());
      Out.WriteBooleanValue(v != 0);
      break;
    case TPropertyKind::Enumeration:
      if (v < 0 || v >= static_cast<std::int64_t>(p->Values->Names.size())) break;
      Out.WriteBytes(path.data(), path.size());
      Out.WriteIdentValue(p->Values->Names[static_cast<std::size_t>(v)]);
      break;
    case TPropertyKind::Set:
      Out.WriteBytes(path.data(), path.size());
      Out.WriteByte(vaSet);
      for (std::size_t i = 0; i < p->Values->Names.size() && i < 32; ++i)
        if (static_cast<std::uint64_t>(v) & (std::uint64_t{1} << i)) Out.WriteShortString(p->Values->Names[i]);
      Out.WriteByte(0);
      break;
    default:
      break;
  }
}

// The functions of an ordinal property, by how its value is stored and whether its path
// fits a block.
struct TOrdinalFns {
  TPutFn Integer, Boolean, Enumeration, Set;
  TWriteFn Any;
};
template <TFieldType F, bool Long>
constexpr TOrdinalFns kOrdinalFns{&PutIntegerProp<F, Long>, &PutBooleanProp<F, Long>, &PutEnumerationProp<F, Long>,
                                  &PutSetProp<F, Long>, &WriteOrdinalProp<F>};

template <bool Long>
const TOrdinalFns& OrdinalFnsFor(TFieldType F) {
  switch (F) {
    case TFieldType::Int8: return kOrdinalFns<TFieldType::Int8, Long>;
    case TFieldType::UInt8: return kOrdinalFns<TFieldType::UInt8, Long>;
    case TFieldType::Int16: return kOrdinalFns<TFieldType::Int16, Long>;
    case TFieldType::UInt16: return kOrdinalFns<TFieldType::UInt16, Long>;
    case TFieldType::Int32: return kOrdinalFns<TFieldType::Int32, Long>;
    case TFieldType::UInt32: return kOrdinalFns<TFieldType::UInt32, Long>;
    case TFieldType::Int64: return kOrdinalFns<TFieldType::Int64, Long>;
    case TFieldType::UInt64: return kOrdinalFns<TFieldType::UInt64, Long>;
    default: return kOrdinalFns<TFieldType::None, Long>;
  }
}

std::size_t PropertiesEstimate(const TClassInfo& Class, std::size_t PrefixSize, int Depth) {
  std::size_t bytes = 0;
  for (const TPropInfo* p : Class.Properties()) {
    if (p->Kind == TPropertyKind::Class) {
      if (p->ClassType && Depth < 8) bytes += PropertiesEstimate(*p->ClassType, PrefixSize + p->Name.size() + 1, Depth + 1);
    } else if (!p->IsReadOnly()) {
      bytes += 1 + PrefixSize + p->Name.size() + 6;
    }
  }
  return bytes;
}

bool HasField(const TPropInfo& P) { return P.Field != TFieldType::None && P.FieldAddress; }

// Appends the ops of Class's properties under Prefix, published by the object that
// Owners lead to from the record's instance.
void AddOps(TWritePlan& Plan, const TClassInfo& Class, const std::string& Prefix,
            std::vector<const TPropInfo*>& Owners) {
  for (const TPropInfo* p : Class.Properties()) {
    if (p->Kind == TPropertyKind::Class && HasField(*p) && p->Field == TFieldType::Object) {
      // A member object is of its declared class: its properties join this plan.
      Owners.push_back(p);
      AddOps(Plan, *p->ClassType, Prefix + p->Name + '.', Owners);
      Owners.pop_back();
      continue;
    }
    if (p->Kind != TPropertyKind::Class && p->IsReadOnly()) continue;
    TWriteOp& op = Plan.Ops.emplace_back();
    TOpExtra& extra = *Plan.Extras.emplace_back(std::make_unique<TOpExtra>());
    op.Prop = p;
    op.Extra = &extra;
    extra.Owners = Owners;
    if (p->Kind == TPropertyKind::Class) {
      extra.Prefix = Prefix + p->Name + '.';
      op.Write = &WriteObjectProp;
      continue;
    }
    extra.Path = ShortString(Prefix + p->Name);
    op.PathSize = static_cast<std::uint16_t>(extra.Path.size());
    op.HasDefault = p->Default.has_value();
    op.Default = p->Default.value_or(0);
    const TFieldType field = HasField(*p) ? p->Field : TFieldType::None;
    if (p->Kind == TPropertyKind::String) {
      op.Write = field == TFieldType::String ? &WriteStringProp<TFieldType::String> : &WriteStringProp<TFieldType::None>;
      continue;
    }
    TBlock path;
    const bool longPath = !ToBlock(extra.Path, path);
    std::memcpy(op.Path, path.Bytes, kBlock);
    const TOrdinalFns& fns = longPath ? OrdinalFnsFor<true>(field) : OrdinalFnsFor<false>(field);
    bool fits = true;  // every value fits a block
    std::size_t most = op.PathSize;  // the most the op writes
    switch (p->Kind) {
      case TPropertyKind::Integer:
        op.Put = fns.Integer;
        most += 5;
        break;
      case TPropertyKind::Boolean:
        op.Put = fns.Boolean;
        most += 1;
        break;
      case TPropertyKind::Enumeration: {
        op.Put = fns.Enumeration;
        std::size_t longest = 0;
        for (std::string_view name : p->Values->Names) {
          TBlock& value = extra.Values.emplace_back();
          fits = ToBlock(static_cast<char>(vaIdent) + ShortString(name), value) && fits;
          longest = std::max(longest, value.Size);
        }
        most += longest;
        break;
      }
      case TPropertyKind::Set:
        op.Put = fns.Set;
        most += 2;
        for (std::size_t i = 0; i < p->Values->Names.size() && i < 32; ++i) {
          TBlock& member = extra.Values.emplace_back();
          fits = ToBlock(ShortString(p->Values->Names[i]), member) && fits;
          most += member.Size;
        }
        break;
      default:
        break;
    }
    if (fits) {
      Plan.Bound += most;
    } else {
      op.Put = nullptr;
      op.Write = fns.Any;
    }
  }
}

TWritePlan& PlanFor(const TClassInfo& Class, const std::string& Prefix) {
  thread_local std::map<std::pair<const TClassInfo*, std::string>, std::unique_ptr<TWritePlan>> plans;
  std::unique_ptr<TWritePlan>& plan = plans[{&Class, Prefix}];
  if (plan) return *plan;
  plan = std::make_unique<TWritePlan>();
  const std::string name = ShortString(Class.Name());
  if (!ToBlock(name, plan->ClassName)) plan->LongClassName = name;
  plan->Estimate = 2 * 256 + 2 + PropertiesEstimate(Class, Prefix.size(), 0);
  std::vector<const TPropInfo*> owners;
  AddOps(*plan, Class, Prefix, owners);
  return *plan;
}

// Plans of records (no prefix) by class, without building a key per control.
TWritePlan& RecordPlanFor(const TClassInfo& Class) {
  thread_local std::unordered_map<const TClassInfo*, TWritePlan*> plans;
  TWritePlan*& plan = plans[&Class];
  if (!plan) plan = &PlanFor(Class, {});
  return *plan;
}

// Members lie at the same distance from every instance, so the first one tells.
void Resolve(TWritePlan& Plan, const TPersistent& Instance) {
  const char* base = reinterpret_cast<const char*>(&Instance);
  for (TWriteOp& op : Plan.Ops) {
    const TPersistent* owner = &Instance;
    for (const TPropInfo* p : op.Extra->Owners) owner = static_cast<const TPersistent*>(p->FieldAddress(*owner));
    op.Owner = static_cast<std::int32_t>(reinterpret_cast<const char*>(owner) - base);
    if (HasField(*op.Prop))
      op.Offset = static_cast<std::int32_t>(static_cast<const char*>(op.Prop->FieldAddress(*owner)) - base);
    if (HasField(*op.Prop) && op.Prop->Field == TFieldType::String) Plan.Texts.push_back(op.Offset);
    Plan.Low = std::min<std::ptrdiff_t>({Plan.Low, op.Owner, op.Offset});
    Plan.High = std::max<std::ptrdiff_t>({Plan.High, op.Owner + 16, op.Offset + 32});
  }
  Plan.Resolved = true;
}

// The extent of every record plan resolved so far, for fetching an object before its
// class is known.
struct TExtent {
  std::ptrdiff_t Low = 0, High = 1024;
};
thread_local TExtent gExtent;

void Prefetch(const char* From, const char* To) {
  for (const char* p = From; p < To; p += 64) __builtin_prefetch(p);
}

// A record's object and then its texts are fetched ahead of writing it: the objects of a
// large document lie all over the heap, and waiting on each in turn costs more than
// writing them.
void PrefetchObject(const TComponent& Component) {
  const char* base = reinterpret_cast<const char*>(static_cast<const TPersistent*>(&Component));
  Prefetch(base + gExtent.Low, base + gExtent.High);
}

void PrefetchTexts(const TComponent& Component);

void WriteProps(TWriter& Out, const TPersistent& Instance, TWritePlan& Plan) {
  if (!Plan.Resolved) Resolve(Plan, Instance);
  const char* base = reinterpret_cast<const char*>(&Instance);
  TSizedSink& sink = Out.Sink();
  std::uint8_t* at = sink.Reserve(Plan.Bound);
  for (TWriteOp& op : Plan.Ops) {
    if (op.Put) {
      at = op.Put(op, base, at);
      continue;
    }
    sink.Commit(at);
    op.Write(op, base, Out);
    at = sink.Reserve(Plan.Bound);
  }
  sink.Commit(at);
}

// A short string of Text's UTF-8; names are almost always plain 7-bit identifiers,
// which need no conversion.
void WriteShortText(TWriter& Out, std::u16string_view Text) {
  if (Text.size() <= 255 && std::all_of(Text.begin(), Text.end(), [](char16_t c) { return c < 0x80; })) {
    std::uint8_t* at = Out.Claim(Text.size() + 1);
    at[0] = static_cast<std::uint8_t>(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) at[1 + i] = static_cast<std::uint8_t>(Text[i]);
    return;
  }
  Out.WriteShortString(Utf16ToUtf8(Text));
}

void PrefetchTexts(const TComponent& Component) {
  const TWritePlan& plan = RecordPlanFor(Component.ClassInfo());
  __builtin_prefetch(Component.GetName().data());
  const char* base = reinterpret_cast<const char*>(static_cast<const TPersistent*>(&Component));
  for (std::int32_t text : plan.Texts) __builtin_prefetch(reinterpret_cast<const std::u16string*>(base + text)->data());
}

void WriteRecord(TWriter& Out, TComponent& Component, TComponent& Root) {
  TWritePlan& plan = RecordPlanFor(Component.ClassInfo());
  if (!plan.Resolved) {
    Resolve(plan, Component);
    gExtent.Low = std::min(gExtent.Low, plan.Low);
    gExtent.High = std::max(gExtent.High, plan.High);
  }
  if (plan.LongClassName.empty()) Out.WritePaddedBytes(plan.ClassName.Bytes, plan.ClassName.Size);
  else Out.WriteBytes(plan.LongClassName.data(), plan.LongClassName.size());
  WriteShortText(Out, Component.GetName());
  WriteProps(Out, Component, plan);
  Out.WriteByte(0);
  // Each child is written two children after it was named: its object is fetched when
  // it is named, its texts when the next one is.
  TComponent* pending[2] = {nullptr, nullptr};
  Component.GetChildren(
      [&](TComponent* Child) {
        PrefetchObject(*Child);
        if (pending[1]) PrefetchTexts(*pending[1]);
        if (pending[0]) WriteRecord(Out, *pending[0], Root);
        pending[0] = pending[1];
        pending[1] = Child;
      },
      &Root);
  if (pending[1]) PrefetchTexts(*pending[1]);
  for (TComponent* child : pending)
    if (child) WriteRecord(Out, *child, Root);
  Out.WriteByte(0);
}

std::size_t TreeEstimate(TComponent& Component, TComponent& Root) {
  std::size_t bytes = RecordPlanFor(Component.ClassInfo()).Estimate;
  Component.GetChildren([&](TComponent* Child) { bytes += TreeEstimate(*Child, Root); }, &Root);
  return bytes;
}

// The size of the last document written, to size the next save of the same one without
// walking it first: a document saved again is about as large as the last time.
struct TLastWrite {
  const TComponent* Root = nullptr;
  std::size_t Bytes = 0;
};
thread_local TLastWrite gLastWrite;

}  // namespace

void WriteProperties(std::vector<std::uint8_t>& Stream, const TPersistent& Instance,
                     const std::string& Prefix) {
  TWritePlan& plan = PlanFor(Instance.ClassInfo(), Prefix);
  TWriter out(Stream, plan.Estimate);
  WriteProps(out, Instance, plan);
}

void WriteComponent(std::vector<std::uint8_t>& Stream, TComponent& Root) {
  // One allocation instead of repeated growth and copying of a large document; the
  // estimate errs high, which only reserves address space that is never touched.
  const std::size_t start = Stream.size();
  const std::size_t estimate = gLastWrite.Root == &Root ? gLastWrite.Bytes + gLastWrite.Bytes / 8
                                                        : kStreamSignature.size() + TreeEstimate(Root, Root);
  {
    TWriter out(Stream, estimate);
    out.WriteBytes(kStreamSignature.data(), kStreamSignature.size());
    WriteRecord(out, Root, Root);
  }
  gLastWrite = {&Root, Stream.size() - start};
}

}  // namespace nuvek
