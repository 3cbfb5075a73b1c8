#pragma once

#include <string>
#include <vector>

#include "ui/component.h"

namespace nuvek {

// A list of text lines kept as one text (the stored and streamed form) and as the
// items derived from it: CR separates items, LF characters are dropped, and a final
// CR does not start an empty item.
class TAStringList : public TPersistent {
  NUVEK_CLASS(TAStringList)
 public:
  TAStringList() = default;
  void AssignTo(TPersistent* Dest) const override;

  void Clear();
  const std::u16string& GetText() const { return FText; }
  void SetText(const std::u16string& Value);
  int Count() const { return static_cast<int>(FItems.size()); }
  const std::vector<std::u16string>& Items() const { return FItems; }

  // Index of an equal item when there is one; otherwise appends AString (without CR
  // and LF) and returns the new Count.
  int Add(const std::u16string& AString);
  void Add(const TAStringList& AStringList);
  int IndexOf(const std::u16string& AString) const;  // exact; -1 when none
  int Insert(const std::u16string& AString, int Index);
  bool Remove(int Index);
  bool Remove(const std::u16string& AString);

 private:
  void Rebuild();

  std::vector<std::u16string> FItems;
  std::u16string FText;
};

}  // namespace nuvek
