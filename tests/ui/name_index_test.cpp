#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/name_index.h"

namespace nuvek {
namespace {

// Enough names to grow the table several times and make runs of neighbouring slots;
// erasing in a scattered order then moves entries back into the holes, and every entry
// left must still be found (and none erased).
TEST(NameIndex, EntriesStayFoundThroughGrowthAndErasures) {
  constexpr int kCount = 300;
  std::vector<std::unique_ptr<TComponent>> components;
  std::vector<std::u16string> names;
  TNameIndex index;
  for (int i = 0; i < kCount; ++i) {
    components.push_back(std::make_unique<TComponent>(nullptr));
    std::u16string name = u"Item";
    for (char c : std::to_string(i)) name.push_back(static_cast<char16_t>(c));
    names.push_back(name);
  }
  for (int i = 0; i < kCount; ++i) index.Insert(names[i], components[i].get());
  EXPECT_EQ(index.Size(), std::size_t{kCount});
  std::vector<bool> erased(kCount, false);
  for (int step = 0; step < kCount; step += 3) {
    const int i = (step * 7) % kCount;
    index.Erase(names[i], components[i].get());
    erased[i] = true;
  }
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(index.Find(names[i]), erased[i] ? nullptr : components[i].get());
  }
}

TEST(NameIndex, CaseReplacementAndErasingAnotherEntry) {
  TComponent a(nullptr), b(nullptr);
  const std::u16string first = u"Button1", same = u"BUTTON1";
  TNameIndex index;
  EXPECT_EQ(index.Find(u"Button1"), nullptr);  // empty table
  index.Insert(first, &a);
  EXPECT_EQ(index.Find(u"bUtToN1"), &a);
  index.Erase(u"Button1", &b);  // not b's entry: stays
  EXPECT_EQ(index.Find(u"Button1"), &a);
  index.Insert(same, &b);  // the same name replaces the entry
  EXPECT_EQ(index.Size(), 1u);
  EXPECT_EQ(index.Find(u"button1"), &b);
  index.Erase(u"Button1", &b);
  EXPECT_EQ(index.Find(u"Button1"), nullptr);
  EXPECT_EQ(index.Size(), 0u);
}

}  // namespace
}  // namespace nuvek
