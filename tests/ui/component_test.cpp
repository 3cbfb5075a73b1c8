#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/class_registry.h"
#include "ui/component.h"
#include "ui/errors.h"
#include "ui/paint_box.h"
#include "ui/style_values.h"
#include "ui/wcontrol.h"

namespace nuvek {
namespace {

TEST(Component, NamesAreIdentifiersUniqueWithoutRegardToCase) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName(u"Button1");
  EXPECT_EQ(owner.FindComponent(u"BUTTON1"), a);
  struct Case {
    std::u16string name;
    std::string message;
  };
  const std::vector<Case> refused = {
      {u"button1", "A component named button1 already exists"},
      {u"1st", "'1st' is not a valid component name"},
      {u"with space", "'with space' is not a valid component name"},
      {u"caf\u00E9", "'caf\xC3\xA9' is not a valid component name"},
  };
  b->SetName(u"_ok_2");
  for (const Case& c : refused) {
    try {
      b->SetName(c.name);
      ADD_FAILURE() << c.message;
    } catch (const EComponentError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(b->GetName(), u"_ok_2");
  }
  a->SetName(u"BUTTON1");  // renaming itself in another case is fine
  b->SetName(u"");
  EXPECT_EQ(owner.FindComponent(u""), nullptr);
}

TEST(Component, OwnerDestroysWhatItStillOwns) {
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* first = new TComponent(owner.get());
  auto* second = new TComponent(owner.get());
  new TComponent(second);
  delete first;
  ASSERT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), second);
  EXPECT_EQ(second->GetOwner(), owner.get());
  owner.reset();  // the rest goes with it (checked under AddressSanitizer)
}

TEST(PropertyTable, AncestorsFirstInDeclarationOrderWithTypeNames) {
  std::vector<std::string> names, types;
  for (const TPropInfo* p : TAPaintBox::StaticClassInfo().Properties()) {
    names.push_back(p->Name);
    types.push_back(p->TypeName);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Tag", "Enabled", "Left", "Top", "Width", "Height", "Visible",
                                             "Antialiased", "CanMoveHandle"}));
  EXPECT_EQ(types, (std::vector<std::string>{"Integer", "Boolean", "Integer", "Integer", "Integer", "Integer",
                                             "Boolean", "Boolean", "Boolean"}));
  const TClassInfo& w = TWControl::StaticClassInfo();
  EXPECT_EQ(w.FindProperty("taborder")->TypeName, "TTabOrder");
  const TPropInfo* edges = TBorder::StaticClassInfo().FindProperty("Edges");
  EXPECT_EQ(edges->Kind, TPropertyKind::Set);
  EXPECT_EQ(edges->TypeName, "TEdges");
  EXPECT_EQ(edges->Values->Names.size(), 4u);
  const TPropInfo* font = TBtBox::StaticClassInfo().FindProperty("Border");
  EXPECT_EQ(font->Kind, TPropertyKind::Class);
  EXPECT_EQ(font->TypeName, "TActiveBorder");
  EXPECT_TRUE(TFormatedImage::StaticClassInfo().FindProperty("Height")->IsReadOnly());
  EXPECT_EQ(TFormatedImage::StaticClassInfo().FindProperty("Nope"), nullptr);
}

TEST(PropertyTable, AccessorsReadAndWriteThroughTheObject) {
  TAPaintBox box(nullptr);
  const TClassInfo& cls = box.ClassInfo();
  cls.FindProperty("Left")->SetOrd(box, 42);
  cls.FindProperty("CanMoveHandle")->SetOrd(box, 1);
  EXPECT_EQ(box.GetLeft(), 42);
  EXPECT_TRUE(box.GetCanMoveHandle());
  EXPECT_EQ(cls.FindProperty("Width")->GetOrd(box), 120);

  TBtBox style;
  const TPropInfo* border = style.ClassInfo().FindProperty("Border");
  EXPECT_EQ(border->GetObj(style), style.GetBorder());
  TActiveBorder other;
  other.SetSize(5);
  border->SetObj(style, &other);
  EXPECT_EQ(style.GetBorder()->GetSize(), 5);
  TBorder wrong;
  EXPECT_THROW(border->SetObj(style, &wrong), EConvertError);
  const TPropInfo* colour = TTextColor::StaticClassInfo().FindProperty("Top");
  TTextColor text;
  colour->SetOrd(text, -1);  // a 32-bit colour keeps its bits
  EXPECT_EQ(text.GetTop(), 0xFFFFFFFFu);
  EXPECT_EQ(colour->GetOrd(text), 0xFFFFFFFFll);
}

TEST(ClassRegistry, CreatesRegisteredComponentsByName) {
  const TClassInfo* cls = FindClass("tapaintbox");
  ASSERT_NE(cls, nullptr);
  TWControl owner(nullptr);
  TComponent* made = cls->Create(&owner);
  EXPECT_NE(dynamic_cast<TAPaintBox*>(made), nullptr);
  EXPECT_EQ(owner.ControlCount(), 1);
  EXPECT_EQ(FindClass("TCustomAPaintBox"), nullptr);
  EXPECT_EQ(FindClass("TBorder"), nullptr);
  EXPECT_FALSE(TBorder::StaticClassInfo().CanCreate());
  EXPECT_TRUE(TAPaintBox::StaticClassInfo().InheritsFrom(TAControl::StaticClassInfo()));
  EXPECT_TRUE(TAPaintBox::StaticClassInfo().InheritsFrom("tcomponent"));
}

}  // namespace
}  // namespace nuvek
