#pragma once

// The numbers that names of the form Stem + N already take ("Button3": stem "Button",
// number 3), kept up to date as names come and go so an automatic name costs O(1)
// amortised instead of a walk over every name. N is plain decimal from 1 without a
// leading zero, at most nine digits; stems compare without regard to ASCII case. A name
// may be counted more than once (the same name in two windows below a container).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nuvek {

// Hash and equality of names without regard to ASCII case, for lookups by view.
struct TNameHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view S) const;
};
struct TNameEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view A, std::u16string_view B) const;
};

class TNameNumbers {
 public:
  void Add(std::u16string_view Name) { Change(Name, 1); }
  void Remove(std::u16string_view Name) { Change(Name, -1); }
  // Every count of Other, added or removed (a subtree joining or leaving a container).
  void Add(const TNameNumbers& Other) { Merge(Other, 1); }
  void Remove(const TNameNumbers& Other) { Merge(Other, -1); }
  bool Empty() const { return FStems.empty(); }

  bool Taken(std::u16string_view Prefix, std::uint32_t N) const;
  // The smallest number from 1 taken neither here nor in Also (when given).
  std::uint32_t SmallestFree(std::u16string_view Prefix, const TNameNumbers* Also = nullptr) const;

  // Splits Name into its stem and number; false when it does not end in one.
  static bool Split(std::u16string_view Name, std::u16string_view& Stem, std::uint32_t& N);

 private:
  struct TStem {
    // How many names take each number: small numbers (what automatic names use) by
    // index, the rest in a map.
    static constexpr std::uint32_t kDense = 4096;
    std::vector<int> Dense;
    std::unordered_map<std::uint32_t, int> Sparse;
    std::size_t Taken = 0;  // numbers counted at least once
    // No number below it is free; moves up as numbers are taken, down as they are freed.
    mutable std::uint32_t FreeFrom = 1;

    bool Has(std::uint32_t N) const {
      if (N < kDense) return N < Dense.size() && Dense[N] > 0;
      return Sparse.contains(N);
    }
    // Adds Delta to N's count (never below 0); false when the stem is left empty.
    bool Add(std::uint32_t N, int Delta);
    template <class Proc>
    void ForEach(Proc&& P) const {
      for (std::uint32_t n = 0; n < Dense.size(); ++n)
        if (Dense[n] > 0) P(n, Dense[n]);
      for (const auto& [n, count] : Sparse) P(n, count);
    }
  };
  void Change(std::u16string_view Name, int Delta);
  void Count(std::u16string_view Stem, std::uint32_t N, int Delta);
  void Merge(const TNameNumbers& Other, int Sign);
  const TStem* Find(std::u16string_view Stem) const;

  std::unordered_map<std::u16string, TStem, TNameHash, TNameEqual> FStems;
};

}  // namespace nuvek
