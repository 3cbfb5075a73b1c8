#include "ui/stream_reader.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "ui/class_registry.h"
#include "ui/component.h"
#include "ui/control.h"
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

// Paths are short: comparing them in words inline beats a call to memcmp per property.
template <class T>
T Load(const char* P) {
  T v;
  std::memcpy(&v, P, sizeof v);
  return v;
}

inline __attribute__((always_inline)) bool SameBytes(std::string_view A, std::string_view B) {
  const std::size_t n = A.size();
  if (n != B.size()) return false;
  const char* a = A.data();
  const char* b = B.data();
  if (n >= 8) {  // whole words, then the last word, which may overlap the one before
    for (std::size_t i = 0; i + 8 < n; i += 8)
      if (Load<std::uint64_t>(a + i) != Load<std::uint64_t>(b + i)) return false;
    return Load<std::uint64_t>(a + n - 8) == Load<std::uint64_t>(b + n - 8);
  }
  if (n >= 4)
    return Load<std::uint32_t>(a) == Load<std::uint32_t>(b) &&
           Load<std::uint32_t>(a + n - 4) == Load<std::uint32_t>(b + n - 4);
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The data of an integer whose tag was read, the caller having made sure all four data
// bytes are there.
inline std::int32_t IntegerDataAt(TBinaryReader& In, TValueType Tag) {
  const std::uint8_t* at = In.Cursor();
  if (Tag == vaInt8) {
    In.Advance(1);
    return static_cast<std::int8_t>(at[0]);
  }
  if (Tag == vaInt16) {
    In.Advance(2);
    return static_cast<std::int16_t>(at[0] | (at[1] << 8));
  }
  In.Advance(4);
  return static_cast<std::int32_t>(std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
                                   (std::uint32_t{at[3]} << 24));
}

// What lies Offset bytes from P.
template <class T>
T* At(void* P, std::ptrdiff_t Offset) {
  return reinterpret_cast<T*>(static_cast<char*>(P) + Offset);
}

std::ptrdiff_t Distance(const void* From, const void* To) {
  return static_cast<const char*>(To) - static_cast<const char*>(From);
}

// Through the setter, or stored at the member of a setter that only stores it.
inline void SetOrdinal(TPersistent& Target, const TPropInfo& Prop, void* Field, std::int64_t Value) {
  if (Field) StoreOrdinalField(Field, Prop.Field, Value);
  else Prop.SetOrd(Target, Value);
}

// Whether the bytes at P begin with the path's key: one compare of 32 bytes against
// its padded copy, where most paths are compared in one to three words.
inline bool KeyMatches(const std::uint8_t* P, const std::uint8_t* Key, std::uint32_t Mask) {
  const __m128i lo = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(Key)));
  const __m128i hi = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 16)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(Key + 16)));
  const std::uint32_t same = static_cast<std::uint32_t>(_mm_movemask_epi8(lo)) |
                             (static_cast<std::uint32_t>(_mm_movemask_epi8(hi)) << 16);
  return (~same & Mask) == 0;
}

// The bits of a key compare for its first Size bytes (at most 32).
constexpr std::uint32_t MaskOf(std::size_t Size) {
  return Size >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << Size) - 1;
}

// Bytes a planned property may look at past its start without checking: the key, the
// tag and the longest integer, or 32 bytes of a value compared as keys are.
constexpr std::size_t kPlanReach = 72;

// The properties a control's bounds are set through.
struct TBoundsProps {
  const TPropInfo* Props[4];
};
const TBoundsProps& BoundsProps() {
  static const TBoundsProps props = [] {
    const TClassInfo& c = TAControl::StaticClassInfo();
    return TBoundsProps{{c.FindProperty("Left"), c.FindProperty("Top"), c.FindProperty("Width"),
                         c.FindProperty("Height")}};
  }();
  return props;
}

}  // namespace

TReader::TReader(std::span<const std::uint8_t> Data) : FIn(Data) {}
TReader::~TReader() = default;

std::unique_ptr<TComponent> TReader::ReadRootComponent() {
  FIn.ReadSignature();
  std::uint8_t flags;
  std::int32_t childPos;
  FIn.ReadRecordPrefix(flags, childPos);
  const TClassEntry cls = ClassNamed(FIn.ReadShortString());
  std::unique_ptr<TComponent> root(cls.Class->Create(nullptr));
  FRoot = root.get();
  FPending = &cls;
  ReadInstance(*root, FIn.ReadShortString());
  FRoot = nullptr;
  return root;
}

TReader::TPathSequence& TReader::SequenceOf(const void* Class) {
  for (auto& [cls, sequence] : FSequences)
    if (cls == Class) return *sequence;
  return *FSequences.emplace_back(Class, std::make_unique<TPathSequence>()).second;
}

// The name as stored, compared byte for byte, stands for the class found for it.
TReader::TClassEntry TReader::ClassNamed(std::string_view Name) {
  std::uint64_t h = Name.size();
  if (Name.size() >= 8) {
    h ^= Load<std::uint64_t>(Name.data()) ^ Load<std::uint64_t>(Name.data() + Name.size() - 8) * 0x9E3779B97F4A7C15ull;
  } else {
    for (char c : Name) h = h * 31 + static_cast<unsigned char>(c);
  }
  std::size_t slot = static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> 57) & (kClassSlots - 1);
  for (; FClassSlots[slot]; slot = (slot + 1) & (kClassSlots - 1)) {
    const TClassEntry& entry = FClasses[FClassSlots[slot] - 1u];
    if (SameBytes(entry.Name, Name)) return entry;
  }
  const TClassInfo& cls = FindComponentClass(Name);
  const TClassEntry entry{Name, &cls, &SequenceOf(&cls)};
  if (FClasses.size() < kClassSlots / 2) {  // the table stays at most half full
    FClasses.push_back(entry);
    FClassSlots[slot] = static_cast<std::uint8_t>(FClasses.size());
  }
  return entry;
}

void TReader::ReadInstance(TComponent& Instance, std::string_view Name) {
  Instance.SetName(Utf8ToUtf16(Name));
  Instance.SetComponentStateFlag(csLoading, true);
  Instance.SetComponentStateFlag(csReading, true);
  Instance.ReadState(*this);
  Instance.SetComponentStateFlag(csReading, false);
  // Now, while the instance is still in the cache, rather than in a pass over the whole
  // tree at the end: what Loaded does needs only the instance and its children.
  Instance.Loaded();
}

void TReader::FindTexts(TPersistent& Object, TPropPath& Prefix, std::vector<TPropPath>& Out) {
  for (const TPropInfo* p : Object.ClassInfo().Properties()) {
    Prefix.push_back(p);
    if (p->Kind == TPropertyKind::String && p->SetStr && !p->GetStr(Object).empty()) {
      Out.push_back(Prefix);
    } else if (p->Kind == TPropertyKind::Class && Prefix.size() < kCachedDepth) {
      if (TPersistent* inner = p->GetObj(Object)) FindTexts(*inner, Prefix, Out);
    }
    Prefix.pop_back();
  }
}

void TReader::ClearTexts(TPersistent& Instance, const std::vector<TPropPath>& Texts) {
  for (const TPropPath& path : Texts) {
    TPersistent* target = &Instance;
    for (std::size_t i = 0; target && i + 1 < path.size(); ++i) target = path[i]->GetObj(*target);
    if (target) path.back()->SetStr(*target, std::u16string());
  }
}

void TReader::ReadData(TComponent* Instance) {
  const TClassInfo* cls = &Instance->ClassInfo();
  TPathSequence& sequence = FPending && FPending->Class == cls ? *FPending->Sequence : SequenceOf(cls);
  FPending = nullptr;
  sequence.Next = 0;
  sequence.Last = SIZE_MAX;
  sequence.LastTarget = nullptr;
  if (!sequence.TextsKnown) {
    TPropPath prefix;
    FindTexts(*Instance, prefix, sequence.Texts);
    sequence.TextsKnown = true;
  }
  ClearTexts(*Instance, sequence.Texts);
  ReadProperties(Instance, sequence);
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
  FIn.ReadRecordPrefix(flags, childPos);
  const std::string_view className = FIn.ReadShortString();
  const std::string_view name = FIn.ReadShortString();
  const TClassEntry cls = ClassNamed(className);
  // Owned from the start, so an error later destroys it with the rest of the tree.
  TComponent* child = cls.Class->Create(Owner);
  child->SetParentComponent(Parent);
  FPending = &cls;
  ReadInstance(*child, name);
  if (flags & ffChildPos) Parent->SetChildOrder(child, childPos);
}

void TReader::PropertyError(const TPersistent& Target, std::string_view Segment, const char* Message) {
  throw EReadError(FormatMessage(SPropertyException, {InstanceName(Target), ".", Segment, Message}));
}

// One loop for all of an instance's properties, the path matching inlined in it: a
// document holds about fifty per control.
void TReader::ReadProperties(TPersistent* Instance, TPathSequence& Sequence) {
  for (;;) {
    ReadPlanned(Instance, Sequence);
    if (FIn.PeekByte() == 0) return;
    ReadProperty(Instance, Sequence);
  }
}

TReader::TPlanStep TReader::PlanStep(const TResolvedPath& Path, const TPropInfo& Prop) {
  TPlanStep step;
  const std::size_t keySize = Path.Path.size() + 1;
  if (!Path.FixedHolder || keySize > kKeyBytes) return step;
  switch (Prop.Kind) {
    case TPropertyKind::Integer:
      switch (Path.Store) {
        case TFieldType::None: step.Step = Prop.SetOrd ? TStep::IntSetter : TStep::General; break;
        case TFieldType::Int8:
        case TFieldType::UInt8: step.Step = TStep::Int1; break;
        case TFieldType::Int16:
        case TFieldType::UInt16: step.Step = TStep::Int2; break;
        case TFieldType::Int32:
        case TFieldType::UInt32: step.Step = TStep::Int4; break;
        case TFieldType::Int64:
        case TFieldType::UInt64: step.Step = TStep::Int8; break;
        default: break;
      }
      break;
    case TPropertyKind::Boolean:
      if (Path.Store == TFieldType::UInt8) step.Step = TStep::Bool;
      else if (Path.Store == TFieldType::None && Prop.SetOrd) step.Step = TStep::BoolSetter;
      break;
    case TPropertyKind::Enumeration:
      if (Path.Store != TFieldType::None || Prop.SetOrd) step.Step = TStep::Enum;
      break;
    case TPropertyKind::Set:
      if (Path.Store != TFieldType::None || Prop.SetOrd) step.Step = TStep::Set;
      break;
    case TPropertyKind::String:
      if (Path.Store == TFieldType::String) step.Step = TStep::Text;
      break;
    case TPropertyKind::Class: break;
  }
  if (step.Step == TStep::General) return step;
  if (&Prop == BoundsProps().Props[0] && step.Step == TStep::IntSetter) step.Step = TStep::Bounds;
  step.KeySize = static_cast<std::uint8_t>(keySize);
  step.KeyMask = MaskOf(keySize);
  step.Key[0] = static_cast<std::uint8_t>(Path.Path.size());
  std::memcpy(step.Key.data() + 1, Path.Path.data(), Path.Path.size());
  step.Store = Path.Store;
  step.HolderAt = Path.HolderAt;
  step.ValueAt = Path.HolderAt + Path.FieldAt;
  step.Prop = &Prop;
  return step;
}

// The tight loop of a read: about fifty properties per control, most of them integers and
// booleans stored in their members.
void TReader::ReadPlanned(TPersistent* Instance, TPathSequence& Sequence) {
  const TPlanStep* const plan = Sequence.Plan.data();
  char* const base = reinterpret_cast<char*>(Instance);
  for (;;) {
    std::size_t room = FIn.Remaining();
    if (room < kPlanReach) return;
    const std::uint8_t* const start = FIn.Cursor();
    const std::uint8_t* const stop = start + (room - kPlanReach);
    const std::uint8_t* at = start;
    const TPlanStep* s = plan + Sequence.Next;
    bool matched = false;  // stopped at a step for ReadStep
    while (at <= stop && *at != 0) {
      if (!KeyMatches(at, s->Key.data(), s->KeyMask)) {
        // One path skipped (a value the writer left out) is matched too.
        if (!KeyMatches(at, s[1].Key.data(), s[1].KeyMask)) break;
        ++s;
      }
      const std::uint8_t* p = at + s->KeySize;
      const unsigned tag = *p;
      if (tag - vaInt8 <= vaInt32 - vaInt8 && s->Step <= TStep::Int8) {
        // 1, 2 or 4 little-endian bytes, sign-extended: all four loaded, the rest shifted out.
        const unsigned size = 1u << (tag - vaInt8);
        const unsigned shift = 32 - 8 * size;
        std::uint32_t raw;
        std::memcpy(&raw, p + 1, sizeof raw);
        const std::int32_t v = static_cast<std::int32_t>(raw << shift) >> shift;
        char* field = base + s->ValueAt;
        if (s->Step == TStep::Int4) {
          const auto u = static_cast<std::uint32_t>(v);
          std::memcpy(field, &u, sizeof u);
        } else if (s->Step == TStep::Int1) {
          *reinterpret_cast<std::uint8_t*>(field) = static_cast<std::uint8_t>(v);
        } else if (s->Step == TStep::Int2) {
          const auto u = static_cast<std::uint16_t>(v);
          std::memcpy(field, &u, sizeof u);
        } else {
          const auto u = static_cast<std::uint64_t>(std::int64_t{v});
          std::memcpy(field, &u, sizeof u);
        }
        at = p + 1 + size;
      } else if (s->Step == TStep::Bool && (tag == vaFalse || tag == vaTrue)) {
        *reinterpret_cast<std::uint8_t*>(base + s->ValueAt) = tag == vaTrue;
        at = p + 1;
      } else if (s->Store != TFieldType::None && (s->Step == TStep::Enum || s->Step == TStep::Set) &&
                 tag == (s->Step == TStep::Enum ? vaIdent : vaSet) &&
                 KeyMatches(p + 1, Sequence.Paths[static_cast<std::size_t>(s - plan)].LastBytes.data(),
                            Sequence.Paths[static_cast<std::size_t>(s - plan)].LastMask)) {
        // The value stored the last time (a mask of 0 matches anything, so it is tested).
        const TResolvedPath& r = Sequence.Paths[static_cast<std::size_t>(s - plan)];
        if (!r.LastMask) {
          matched = true;
          break;
        }
        StoreOrdinalField(base + s->ValueAt, s->Store, r.LastValue);
        at = p + 1 + r.LastRaw.size();
      } else {
        matched = true;
        break;
      }
      ++s;
    }
    FIn.Advance(static_cast<std::size_t>(at - start));
    if (at != start) Sequence.Last = SIZE_MAX;  // the holder of the last general path is not at hand
    Sequence.Next = static_cast<std::size_t>(s - plan);
    if (!matched) return;
    ReadStep(Instance, Sequence, Sequence.Next);
  }
}

void TReader::ReadStep(TPersistent* Instance, TPathSequence& Sequence, std::size_t Index) {
  const TPlanStep* s = &Sequence.Plan[Index];
  TPersistent* holder = At<TPersistent>(Instance, s->HolderAt);
  void* field = At<void>(Instance, s->ValueAt);
  Sequence.Next = Index + 1;
  Sequence.Last = Index;
  Sequence.LastTarget = holder;
  const TPropInfo& prop = *s->Prop;
  const std::uint8_t* const at = FIn.Cursor();
  const std::uint8_t* p = at + s->KeySize;
  const auto tag = static_cast<TValueType>(*p++);
  const bool isInteger = tag >= vaInt8 && tag <= vaInt32;
  const bool isBoolean = tag == vaFalse || tag == vaTrue;
  try {
    switch (s->Step) {
      case TStep::IntSetter: {
        if (!isInteger) break;
        FIn.Advance(static_cast<std::size_t>(p - at));
        prop.SetOrd(*holder, IntegerDataAt(FIn, tag));
        return;
      }
      case TStep::BoolSetter:
        if (!isBoolean) break;
        FIn.Advance(static_cast<std::size_t>(p - at));
        prop.SetOrd(*holder, tag == vaTrue);
        return;
      case TStep::Enum:
      case TStep::Set: {
        if (tag != (s->Step == TStep::Enum ? vaIdent : vaSet)) break;
        FIn.Advance(static_cast<std::size_t>(p - at));
        TResolvedPath& r = Sequence.Paths[Index];
        const std::size_t n = r.LastRaw.size();
        std::int64_t v;
        if (n && n <= FIn.Remaining() && std::memcmp(r.LastRaw.data(), p, n) == 0) {
          v = r.LastValue;
          FIn.Advance(n);
        } else {
          v = s->Step == TStep::Enum ? ReadEnumData(prop, tag) : ReadSetBits(prop);
          if (v < 0) InvalidValue();
          r.LastRaw = std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(FIn.Cursor() - p));
          r.LastValue = v;
          r.LastMask = r.LastRaw.size() <= kKeyBytes ? MaskOf(r.LastRaw.size()) : 0;
          r.LastBytes.fill(0);
          if (r.LastMask) std::memcpy(r.LastBytes.data(), r.LastRaw.data(), r.LastRaw.size());
        }
        SetOrdinal(*holder, prop, s->Store != TFieldType::None ? field : nullptr, v);
        return;
      }
      case TStep::Bounds: {
        if (!isInteger) break;
        // Top, Width and Height follow Left as the writer writes them: a control sets all
        // four with one SetBounds, which is what its four setters do while it is read.
        FIn.Advance(static_cast<std::size_t>(p - at));
        std::int32_t bounds[4] = {IntegerDataAt(FIn, tag)};
        std::size_t n = 1;
        for (; n < 4; ++n) {
          const TPlanStep& next = s[n];
          if (next.Prop != BoundsProps().Props[n] || FIn.Remaining() < kPlanReach ||
              !KeyMatches(FIn.Cursor(), next.Key.data(), next.KeyMask))
            break;
          const auto nextTag = static_cast<TValueType>(FIn.Cursor()[next.KeySize]);
          if (nextTag < vaInt8 || nextTag > vaInt32) break;
          FIn.Advance(next.KeySize + 1u);
          bounds[n] = IntegerDataAt(FIn, nextTag);
        }
        if (n == 4) {
          static_cast<TAControl*>(holder)->SetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
        } else {
          for (std::size_t k = 0; k < n; ++k) s[k].Prop->SetOrd(*holder, bounds[k]);
        }
        Sequence.Next = Index + n;
        Sequence.Last = Index + n - 1;
        return;
      }
      case TStep::Text:
        if (tag != vaString) break;
        FIn.Advance(static_cast<std::size_t>(p - at));
        {
          // Single bytes as Latin-1, widened in place: assigning from byte iterators
          // would build and free a temporary text.
          const std::span<const std::uint8_t> bytes = FIn.ReadBytes(FIn.ReadByte());
          std::u16string& text = *static_cast<std::u16string*>(field);
          text.resize(bytes.size());
          std::copy(bytes.begin(), bytes.end(), text.begin());
        }
        return;
      default: break;
    }
    // Another tag for the kind: read the general way, for the same value or error.
    FIn.Advance(s->KeySize);
    ReadPropValue(holder, prop, FIn.ReadValueType(), s->Store != TFieldType::None ? field : nullptr);
  } catch (const EUIError& e) {
    const std::string_view path = Sequence.Paths[Index].Path;
    PropertyError(*holder, path.substr(path.rfind('.') + 1), e.what());
  }
}

inline __attribute__((always_inline)) void TReader::ReadProperty(TPersistent* Instance, TPathSequence& Sequence) {
  // With the path, its tag and the longest integer inside the input, they are read
  // without a check per read.
  const std::uint8_t* at = FIn.Cursor();
  const std::size_t length = FIn.PeekByte();
  const bool roomy = FIn.Remaining() >= length + 6;
  std::string_view path;
  if (roomy) {
    path = std::string_view(reinterpret_cast<const char*>(at + 1), length);
    FIn.Advance(length + 1);
  } else {
    path = FIn.ReadShortString();
  }
  const std::vector<TResolvedPath>& known = Sequence.Paths;
  const std::size_t next = Sequence.Next;
  const std::size_t end = std::min(known.size(), next + 2);
  for (std::size_t i = next; i < end; ++i) {
    const TResolvedPath& r = known[i];
    if (!SameBytes(r.Path, path)) continue;
    TPersistent* target;
    if (r.FixedHolder) {
      target = At<TPersistent>(Instance, r.HolderAt);
    } else if (r.SameHolder && Sequence.Last + 1 == i) {
      target = Sequence.LastTarget;
    } else {
      target = Instance;
      for (std::size_t k = 0; target && k + 1 < r.Count; ++k) target = r.Props[k]->GetObj(*target);
      if (!target) break;  // looked up segment by segment below, for its error
    }
    Sequence.Next = i + 1;
    Sequence.Last = i;
    Sequence.LastTarget = target;
    const TPropInfo& prop = *r.Props[r.Count - 1];
    void* field = r.Store != TFieldType::None ? At<void>(target, r.FieldAt) : nullptr;
    try {
      // Most values are integers and booleans: set here, the rest out of line.
      const TValueType tag = FIn.ReadValueType();
      if (prop.Kind == TPropertyKind::Integer && tag >= vaInt8 && tag <= vaInt32)
        SetOrdinal(*target, prop, field, roomy ? IntegerDataAt(FIn, tag) : FIn.ReadIntegerData(tag));
      else if (prop.Kind == TPropertyKind::Boolean && (tag == vaFalse || tag == vaTrue))
        SetOrdinal(*target, prop, field, tag == vaTrue);
      else
        ReadPropValue(target, prop, tag, field);
    } catch (const EUIError& e) {
      PropertyError(*target, path.substr(path.rfind('.') + 1), e.what());
    }
    return;
  }
  ReadPropertyByName(Instance, Sequence, path);
}

void TReader::ReadPropertyByName(TPersistent* Instance, TPathSequence& Sequence, std::string_view path) {
  std::vector<TResolvedPath>& known = Sequence.Paths;
  Sequence.Last = SIZE_MAX;
  TPersistent* target = Instance;
  std::string_view segment;
  TResolvedPath resolved;
  resolved.Path = path;
  resolved.FixedHolder = true;
  try {
    std::string_view rest(path);
    for (;;) {
      const std::size_t dot = rest.find('.');
      segment = rest.substr(0, dot);
      if (dot == std::string_view::npos) break;
      const TPropInfo* p = target->ClassInfo().FindProperty(segment);
      TPersistent* inner = p && p->Kind == TPropertyKind::Class ? p->GetObj(*target) : nullptr;
      if (!inner) throw EPropertyError(std::string(SInvalidPropertyPath));
      if (p->Field == TFieldType::Object) resolved.HolderAt += Distance(target, inner);
      else resolved.FixedHolder = false;
      if (resolved.Count < kCachedDepth) resolved.Props[resolved.Count] = p;
      ++resolved.Count;
      target = inner;
      rest.remove_prefix(dot + 1);
    }
    const TPropInfo* p = target->ClassInfo().FindProperty(segment);
    if (!p) throw EPropertyError(FormatMessage(SUnknownProperty, {segment}));
    if (p->IsReadOnly()) throw EPropertyError(std::string(SReadOnlyProperty));
    void* field = p->SetsField ? const_cast<void*>(p->FieldAddress(*target)) : nullptr;
    if (field) {
      resolved.Store = p->Field;
      resolved.FieldAt = Distance(target, field);
    }
    if (resolved.Count < kCachedDepth && Sequence.Next == known.size()) {
      resolved.Props[resolved.Count++] = p;
      if (!known.empty() && resolved.Count > 1) {
        const TResolvedPath& before = known.back();
        resolved.SameHolder = before.Count == resolved.Count &&
                              std::equal(before.Props.begin(), before.Props.begin() + resolved.Count - 1,
                                         resolved.Props.begin());
      }
      if (known.empty()) {  // a class's first instance lists most of its paths
        known.reserve(64);
        Sequence.Plan.reserve(66);
      }
      known.push_back(resolved);
      Sequence.Plan.insert(Sequence.Plan.end() - 2, PlanStep(resolved, *p));
      Sequence.Next = known.size();
    }
    ReadPropValue(target, *p, FIn.ReadValueType(), field);
  } catch (const EUIError& e) {
    PropertyError(*target, segment, e.what());
  }
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo& Prop, TValueType tag, void* Field) {
  switch (Prop.Kind) {
    case TPropertyKind::Integer:
      if (tag != vaInt8 && tag != vaInt16 && tag != vaInt32) InvalidValue();
      SetOrdinal(*Instance, Prop, Field, FIn.ReadIntegerData(tag));
      return;
    case TPropertyKind::Boolean:
    case TPropertyKind::Enumeration: {
      if (!TBinaryReader::IsIdentTag(tag)) InvalidValue();
      std::int64_t ordinal;
      if (Prop.Kind == TPropertyKind::Enumeration) {
        ordinal = ReadEnumData(Prop, tag);
      } else if (tag == vaTrue || tag == vaFalse) {
        ordinal = tag == vaTrue;  // what the names "True" and "False" give, without them
      } else {
        const std::string_view name = FIn.ReadIdentData(tag);
        ordinal = SameText(name, "False") ? 0 : SameText(name, "True") ? 1 : -1;
      }
      if (ordinal < 0) InvalidValue();
      SetOrdinal(*Instance, Prop, Field, ordinal);
      return;
    }
    case TPropertyKind::Set:
      if (tag != vaSet) InvalidValue();
      SetOrdinal(*Instance, Prop, Field, ReadSetBits(Prop));
      return;
    case TPropertyKind::String:
      if (tag != vaString && tag != vaLString && tag != vaWString && tag != vaUTF8String) InvalidValue();
      if (Field) *static_cast<std::u16string*>(Field) = FIn.ReadStringData(tag);
      else Prop.SetStr(*Instance, FIn.ReadStringData(tag));
      return;
    case TPropertyKind::Class:
      // Style values are set through dotted paths; nil assigns nothing.
      if (tag != vaNil) InvalidValue();
      if (Prop.SetObj) Prop.SetObj(*Instance, nullptr);
      return;
  }
}

std::int64_t TReader::ReadEnumData(const TPropInfo& Prop, TValueType Tag) {
  return Prop.Values->IndexOf(FIn.ReadIdentData(Tag));
}

std::int64_t TReader::ReadSetBits(const TPropInfo& Prop) {
  std::uint64_t bits = 0;
  const std::vector<std::string_view>& names = Prop.Values->Names;
  std::size_t expected = 0;  // members are written in ordinal order, as stored
  FIn.ReadSetMembers([&](std::string_view name) {
    while (expected < names.size() && names[expected].size() != name.size()) ++expected;
    const int i = expected < names.size() && SameBytes(names[expected], name) ? static_cast<int>(expected++)
                                                                               : Prop.Values->IndexOf(name);
    if (i >= 0 && i < 32) bits |= std::uint64_t{1} << i;  // unknown members are skipped
  });
  return static_cast<std::int64_t>(bits);
}

std::unique_ptr<TComponent> ReadComponent(std::span<const std::uint8_t> Data) {
  TReader reader(Data);
  return reader.ReadRootComponent();
}

}  // namespace nuvek
