#pragma once

// Randomised documents of every registered control class: forms holding controls nested
// in windowed controls, every published property given a random value through the
// library's property tables, written as a .ui stream.

#include "ui/class_registry.h"
#include "ui/component.h"
#include "ui/control.h"
#include "ui/manager.h"
#include "ui/property_table.h"
#include "ui/stream_writer.h"
#include "ui/wcontrol.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace nuvek::test {

class TRandomDocument {
 public:
  explicit TRandomDocument(unsigned ASeed) : FRandom(ASeed) {}

  std::vector<std::uint8_t> Make() {
    TCustomManager manager(nullptr, nullptr, nullptr);
    const int forms = Between(1, 3);
    for (int i = 0; i < forms; ++i) {
      TComponent* form = FindClass("TAForm")->Create(manager.GetRoot());
      Randomise(*form);
      Fill(dynamic_cast<TWControl*>(form), 0);
    }
    std::vector<std::uint8_t> stream;
    WriteComponent(stream, *manager.GetRoot());
    return stream;
  }

 private:
  int Between(int ALow, int AHigh) { return std::uniform_int_distribution<int>(ALow, AHigh)(FRandom); }

  void Fill(TWControl* AParent, int ADepth) {
    static const char* const kClasses[] = {
        "TAButton", "TALabel",     "TAEditBox",  "TAImage",    "TAListBox", "TACheckBox",
        "TARadioButton", "TAProgressBar", "TATrackBar", "TAMemo", "TAPaintBox", "TAForm",
        "TWControl", "TAControl"};
    const int count = Between(0, ADepth == 0 ? 6 : 2);
    for (int i = 0; i < count; ++i) {
      const TClassInfo* info = FindClass(kClasses[Between(0, std::size(kClasses) - 1)]);
      TComponent* control = info->Create(AParent);
      Randomise(*control);
      if (auto* windowed = dynamic_cast<TWControl*>(control); windowed && ADepth < 2)
        Fill(windowed, ADepth + 1);
    }
  }

  std::u16string Text() {
    static const char16_t* const kTexts[] = {u"", u"Easy", u"Normal\rHard\r", u"中文 UI",
                                             u"it's", u"a\r\nb", u"editor.png(0,0,32,32)",
                                             u"button(1,2,3,4)", u"fsBold"};
    return kTexts[Between(0, std::size(kTexts) - 1)];
  }

  void Randomise(TPersistent& AObject) {
    for (const TPropInfo* prop : AObject.ClassInfo().Properties()) {
      // Names must stay unique.
      if (prop->IsReadOnly() || prop->Name == "Name") continue;
      switch (prop->Kind) {
        case TPropertyKind::Boolean: prop->SetOrd(AObject, Between(0, 1)); break;
        case TPropertyKind::Enumeration:
          prop->SetOrd(AObject, Between(0, static_cast<int>(prop->Values->Names.size()) - 1));
          break;
        case TPropertyKind::Set:
          prop->SetOrd(AObject, Between(0, (1 << prop->Values->Names.size()) - 1));
          break;
        case TPropertyKind::Integer: prop->SetOrd(AObject, Number(prop->TypeName)); break;
        case TPropertyKind::String: prop->SetStr(AObject, Text()); break;
        case TPropertyKind::Class:
          if (TPersistent* held = prop->GetObj(AObject)) Randomise(*held);
          break;
      }
    }
  }

  std::int64_t Number(const std::string& AType) {
    if (AType == "Word") return Between(0, 65535);
    if (AType == "Byte") return Between(0, 255);
    if (AType == "Cardinal") return static_cast<std::uint32_t>(FRandom());
    switch (Between(0, 3)) {
      case 0: return 0;
      case 1: return Between(-3, 3);
      case 2: return Between(0, 900);
      default: return static_cast<std::int32_t>(FRandom());
    }
  }

  std::mt19937 FRandom;
};

}  // namespace nuvek::test
