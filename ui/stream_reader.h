#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ui/stream_format.h"

namespace nuvek {

class TComponent;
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
  void ReadPrefix(std::uint8_t& Flags, std::int32_t& ChildPos);
  void ReadProperty(TPersistent* Instance);
  void ReadPropValue(TPersistent* Instance, const TPropInfo& Prop);
  void ReadChild(TComponent* Parent, TComponent* Owner);

  // Where the last property lookup ended, per depth of a dotted path.
  struct TLookupHint {
    const TPersistent* Object = nullptr;
    std::size_t Next = 0;
  };
  const TPropInfo* FindProperty(const TPersistent& Object, std::string_view Name, std::size_t Depth);

  TBinaryReader FIn;
  std::array<TLookupHint, 8> FHints{};
  TComponent* FRoot = nullptr;
  std::vector<TComponent*> FLoaded;
  int FDepth = 0;
};

// Convenience: the whole tree of Data, owned by the caller.
std::unique_ptr<TComponent> ReadComponent(std::span<const std::uint8_t> Data);

}  // namespace nuvek
