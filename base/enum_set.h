#pragma once

#include <cstdint>
#include <initializer_list>

namespace nuvek {

// A small set of enumeration values (at most 32), the C++ form of the renderer's
// "set of" types such as TClearTypes or TCanvasAttributes.
template <typename E>
class TEnumSet {
 public:
  using Element = E;

  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> Values) {
    for (E V : Values) FBits |= Bit(V);
  }

  constexpr bool Contains(E V) const { return (FBits & Bit(V)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TEnumSet& Include(E V) {
    FBits |= Bit(V);
    return *this;
  }
  constexpr TEnumSet& Exclude(E V) {
    FBits &= ~Bit(V);
    return *this;
  }
  constexpr TEnumSet& Toggle(E V) { return Contains(V) ? Exclude(V) : Include(V); }
  constexpr std::uint32_t Bits() const { return FBits; }
  static constexpr TEnumSet FromBits(std::uint32_t Bits) {
    TEnumSet S;
    S.FBits = Bits;
    return S;
  }

  friend constexpr bool operator==(TEnumSet A, TEnumSet B) { return A.FBits == B.FBits; }
  friend constexpr TEnumSet operator+(TEnumSet A, TEnumSet B) { return FromBits(A.FBits | B.FBits); }
  friend constexpr TEnumSet operator-(TEnumSet A, TEnumSet B) { return FromBits(A.FBits & ~B.FBits); }
  friend constexpr TEnumSet operator*(TEnumSet A, TEnumSet B) { return FromBits(A.FBits & B.FBits); }

 private:
  static constexpr std::uint32_t Bit(E V) { return std::uint32_t{1} << static_cast<unsigned>(V); }

  std::uint32_t FBits = 0;
};

}  // namespace nuvek
