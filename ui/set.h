#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace nuvek {

// A set of enumeration values stored as a bit mask (bit n = element n), the storage
// width fixed per set type because streams and the editor exchange the raw bits.
template <class E, class Storage>
class TSet {
  static_assert(std::is_enum_v<E>);
  static_assert(std::is_unsigned_v<Storage>);

 public:
  using Element = E;
  using StorageType = Storage;

  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }
  static constexpr TSet FromBits(std::uint64_t bits) {
    TSet s;
    s.FBits = static_cast<Storage>(bits);
    return s;
  }

  constexpr Storage Bits() const { return FBits; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr bool Contains(E e) const { return (FBits & Mask(e)) != 0; }
  constexpr TSet& Include(E e) {
    FBits = static_cast<Storage>(FBits | Mask(e));
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    FBits = static_cast<Storage>(FBits & ~Mask(e));
    return *this;
  }
  constexpr TSet& Toggle(E e) { return Contains(e) ? Exclude(e) : Include(e); }

  constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
  constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
  constexpr bool operator==(const TSet&) const = default;

 private:
  static constexpr Storage Mask(E e) {
    return static_cast<Storage>(Storage{1} << static_cast<unsigned>(e));
  }
  Storage FBits = 0;
};

template <class T>
struct IsSet : std::false_type {};
template <class E, class S>
struct IsSet<TSet<E, S>> : std::true_type {};

}  // namespace nuvek
