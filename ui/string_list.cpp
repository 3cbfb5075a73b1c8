#include "ui/string_list.h"

#include <algorithm>

namespace nuvek {

NUVEK_DEFINE_CLASS(TAStringList, TPersistent, [](auto& t) {
  t.Property("Text", &TAStringList::FText, &TAStringList::SetText);
})

namespace {

constexpr char16_t CR = 13;
constexpr char16_t LF = 10;

std::u16string WithoutLineBreaks(const std::u16string& s) {
  std::u16string out = s;
  std::erase_if(out, [](char16_t c) { return c == CR || c == LF; });
  return out;
}

// 0-based index of the CR that ends item Index - 1 (the Index-th CR), walking at most
// Index CRs; npos when the text has no CR at all.
std::size_t NthSeparator(const std::u16string& text, int Index) {
  std::size_t p = std::u16string::npos;
  for (int i = 0; i < Index; ++i) {
    const std::size_t next = text.find(CR, p == std::u16string::npos ? 0 : p + 1);
    if (next == std::u16string::npos) break;
    p = next;
  }
  return p;
}

}  // namespace

void TAStringList::AssignTo(TPersistent* Dest) const {
  auto* d = dynamic_cast<TAStringList*>(Dest);
  if (!d) {
    TPersistent::AssignTo(Dest);
    return;
  }
  d->SetText(FText);
}

void TAStringList::Clear() {
  FItems.clear();
  FText.clear();
}

void TAStringList::SetText(const std::u16string& Value) {
  if (Value == FText) return;
  FText = Value;
  Rebuild();
}

void TAStringList::Rebuild() {
  FItems.clear();
  std::size_t count = 0;
  for (char16_t c : FText) {
    if (FItems.size() <= count) FItems.emplace_back();
    if (c == CR) ++count;
    else if (c != LF) FItems[count] += c;
  }
}

int TAStringList::Add(const std::u16string& AString) {
  if (int i = IndexOf(AString); i >= 0) return i;
  FText += WithoutLineBreaks(AString);
  FText += CR;
  Rebuild();
  return Count();
}

void TAStringList::Add(const TAStringList& AStringList) {
  const std::vector<std::u16string> items = AStringList.FItems;  // AStringList may be this
  for (const auto& s : items) Add(s);
}

int TAStringList::IndexOf(const std::u16string& AString) const {
  auto it = std::find(FItems.begin(), FItems.end(), AString);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

int TAStringList::Insert(const std::u16string& AString, int Index) {
  const std::u16string s = WithoutLineBreaks(AString);
  if (Index <= 0) {
    FText = s + CR + FText;
  } else if (Index >= Count()) {
    // Appending; text assigned from outside may lack its final CR.
    if (!FText.empty() && FText.back() != CR) FText += CR;
    FText += s;
    FText += CR;
  } else {
    const std::size_t p = NthSeparator(FText, Index);
    FText.insert(p, std::u16string(1, CR) + s);
  }
  Rebuild();
  return Index;
}

bool TAStringList::Remove(int Index) {
  if (Index < 0 || Index >= Count()) return false;
  if (Index == 0) {
    if (Count() < 2) FText.clear();
    else FText.erase(0, FText.find(CR) + 1);
  } else {
    const std::size_t p = NthSeparator(FText, Index);
    FText.erase(p, FItems[static_cast<std::size_t>(Index)].size() + 1);
  }
  Rebuild();
  return true;
}

bool TAStringList::Remove(const std::u16string& AString) { return Remove(IndexOf(AString)); }

}  // namespace nuvek
