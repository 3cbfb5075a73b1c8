#pragma once

// Components by name without regard to ASCII case, for an owner's lookups. An open
// addressing table of pointers: an entry views its component's own name, so adding
// one allocates nothing (the table grows by doubling), where a node-based map would
// allocate once per component a document holds.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nuvek {

class TComponent;

class TNameIndex {
 public:
  // The hash Find and Insert take, so a name looked up and then entered is hashed once.
  static std::size_t HashOf(std::u16string_view Name);
  // The entry named Name, or null.
  TComponent* Find(std::u16string_view Name) const { return Find(Name, HashOf(Name)); }
  TComponent* Find(std::u16string_view Name, std::size_t Hash) const;
  // Enters Value under Name, replacing an entry of the same name. Name must stay as it
  // is, where it is, until the entry is erased.
  void Insert(const std::u16string& Name, TComponent* Value) { Insert(Name, Value, HashOf(Name)); }
  void Insert(const std::u16string& Name, TComponent* Value, std::size_t Hash);
  // Erases the entry named Name when it is Value's.
  void Erase(std::u16string_view Name, const TComponent* Value);
  std::size_t Size() const { return FCount; }

 private:
  struct TSlot {
    const std::u16string* Name = nullptr;  // null: free
    TComponent* Value = nullptr;
    std::size_t Hash = 0;
  };
  // The slot holding Name, or the free one where it would go.
  std::size_t Probe(std::u16string_view Name, std::size_t Hash) const;
  void Grow();

  std::vector<TSlot> FSlots;  // a power of two in size, at most half full
  std::size_t FCount = 0;
};

}  // namespace nuvek
