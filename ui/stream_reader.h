#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/property_table.h"
#include "ui/stream_format.h"

namespace nuvek {

class TComponent;
class TClassInfo;
class TPersistent;
struct TPropInfo;

// Rebuilds a component tree from a binary component stream. Any error (bad format,
// unknown class or property, bad value, duplicate name, truncated data, nesting deeper
// than kMaxDepth) destroys everything created so far and propagates.
class TReader {
 public:
  static constexpr int kMaxDepth = 100;

  explicit TReader(std::span<const std::uint8_t> Data);
  ~TReader();

  // Signature and root record. The caller owns the result.
  std::unique_ptr<TComponent> ReadRootComponent();
  // The properties and children of Instance; TComponent::ReadState calls it.
  void ReadData(TComponent* Instance);

 private:
  // The value of Prop whose tag was read; stored at Field when that is not null (the
  // member of a property whose setter only stores it).
  void ReadPropValue(TPersistent* Instance, const TPropInfo& Prop, TValueType Tag, void* Field);
  void ReadChild(TComponent* Parent, TComponent* Owner);
  // A record's name, properties and children; the instance is loaded (Loaded) once
  // its children are.
  void ReadInstance(TComponent& Instance, std::string_view Name);

  // Controls of one class list mostly the same paths in the same order, so the paths
  // of the first one read are remembered, resolved, and matched in sequence by the
  // next ones; anything else is looked up segment by segment.
  static constexpr std::size_t kCachedDepth = 8;
  static constexpr std::size_t kKeyBytes = 32;
  // What storing a value of a path matched in sequence takes.
  enum class TStep : std::uint8_t {
    General,  // through the general route
    Int1, Int2, Int4, Int8,  // an integer stored in its member, of that many bytes
    Bool,  // a boolean stored in its member
    // The steps above are stored by ReadPlanned itself, the ones below by ReadStep.
    IntSetter, BoolSetter,  // through the setter
    Enum, Set,  // decoded (or taken from the last value) and set as SetOrdinal does
    Text,  // a text stored in its member
    Bounds,  // Left, and Top, Width and Height when they follow: one SetBounds
  };
  struct TResolvedPath {
    std::string_view Path;  // views the input, which outlives the read
    std::array<const TPropInfo*, kCachedDepth> Props{};
    std::size_t Count = 0;
    // The style value holding it is the one of the path before it in the sequence
    // (Font.Color.Top, then Font.Color.Bottom), so that path's target can be reused.
    bool SameHolder = false;
    // Style values held as members lie at the same distance from every instance of a
    // class, so the holder is found without calling getters; and a value whose setter
    // only stores it is stored at its member. Distances are in bytes from the
    // instance's TPersistent part (HolderAt) and from the holder's (FieldAt).
    bool FixedHolder = false;
    TFieldType Store = TFieldType::None;  // None: set through the setter
    std::ptrdiff_t HolderAt = 0;
    std::ptrdiff_t FieldAt = 0;

    // The last enumeration or set value read for the path, as stored and as decoded:
    // controls repeat them, and equal bytes give the value without looking names up.
    // Short ones are also kept padded for one compare, as keys are (LastMask 0: not).
    std::string_view LastRaw;
    std::int64_t LastValue = 0;
    std::uint32_t LastMask = 0;
    std::array<std::uint8_t, kKeyBytes> LastBytes{};
  };
  // A path with a fixed holder, matched by its stored bytes (length byte and path, the
  // first KeySize bytes of Key) with one compare, its value stored as Step says for the
  // usual tags of its kind; other tags are read the general way.
  struct TPlanStep {
    std::array<std::uint8_t, kKeyBytes> Key{};
    std::uint32_t KeyMask = 1;  // a bit for each byte of the key; the default matches no path
    TStep Step = TStep::General;
    std::uint8_t KeySize = 0;
    TFieldType Store = TFieldType::None;
    std::ptrdiff_t HolderAt = 0;
    std::ptrdiff_t ValueAt = 0;  // of the member, from the instance
    const TPropInfo* Prop = nullptr;
  };
  using TPropPath = std::vector<const TPropInfo*>;
  struct TPathSequence {
    std::vector<TResolvedPath> Paths;
    // A step for each path and two that match nothing after them, so the next two are
    // always there to compare.
    std::vector<TPlanStep> Plan = std::vector<TPlanStep>(2);
    std::size_t Next = 0;  // of the instance being read
    // Texts a new instance of the class holds (a default font name): a file writes only
    // texts that are not empty, so each is emptied before the instance's properties are
    // read. Found on the first instance.
    std::vector<TPropPath> Texts;
    bool TextsKnown = false;
    // The last path read from the sequence for the instance being read, and the object
    // it was set on; both are reset for each instance.
    std::size_t Last = SIZE_MAX;
    TPersistent* LastTarget = nullptr;
  };
  static void FindTexts(TPersistent& Object, TPropPath& Prefix, std::vector<TPropPath>& Out);
  static void ClearTexts(TPersistent& Instance, const std::vector<TPropPath>& Texts);
  void ReadProperties(TPersistent* Instance, TPathSequence& Sequence);
  // Properties at the cursor as long as each is one of the next two paths of the plan,
  // matched by its bytes, and the input reaches far enough; stops at the end of the list
  // or before the first property it cannot take, having read the ones before.
  void ReadPlanned(TPersistent* Instance, TPathSequence& Sequence);
  // The property at the cursor, of the plan's step Index, which ReadPlanned matched but
  // does not store itself.
  void ReadStep(TPersistent* Instance, TPathSequence& Sequence, std::size_t Index);
  static TPlanStep PlanStep(const TResolvedPath& Path, const TPropInfo& Prop);
  // The ordinal of an enumeration or set value whose tag was read; -1 for a name the
  // enumeration does not hold.
  std::int64_t ReadEnumData(const TPropInfo& Prop, TValueType Tag);
  std::int64_t ReadSetBits(const TPropInfo& Prop);
  void ReadProperty(TPersistent* Instance, TPathSequence& Sequence);
  // A path not matched in sequence: looked up segment by segment, and remembered when
  // it extends the sequence.
  void ReadPropertyByName(TPersistent* Instance, TPathSequence& Sequence, std::string_view Path);
  [[noreturn]] void PropertyError(const TPersistent& Target, std::string_view Segment, const char* Message);

  TBinaryReader FIn;
  TPathSequence& SequenceOf(const void* Class);
  // A class name as stored, the class found for it and that class's sequence.
  struct TClassEntry {
    std::string_view Name;  // views the input
    const TClassInfo* Class = nullptr;
    TPathSequence* Sequence = nullptr;
  };
  TClassEntry ClassNamed(std::string_view Name);

  // Sequences are held by pointer, as ReadData keeps one while its children add more.
  std::vector<std::pair<const void*, std::unique_ptr<TPathSequence>>> FSequences;  // by class
  // The names of a document's handful of classes, found by a hash of their bytes.
  static constexpr std::size_t kClassSlots = 128;
  std::vector<TClassEntry> FClasses;
  std::array<std::uint8_t, kClassSlots> FClassSlots{};  // index + 1 in FClasses; 0: free
  // The entry of the instance whose record is being read, for ReadData.
  const TClassEntry* FPending = nullptr;
  TComponent* FRoot = nullptr;
  int FDepth = 0;
};

// Convenience: the whole tree of Data, owned by the caller.
std::unique_ptr<TComponent> ReadComponent(std::span<const std::uint8_t> Data);

}  // namespace nuvek
