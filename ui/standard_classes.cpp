#include "ui/class_registry.h"
#include "ui/control.h"
#include "ui/paint_box.h"
#include "ui/wcontrol.h"

namespace nuvek {

// Listed here rather than registered by static initialisers, which the linker drops
// from a static library when nothing else references their object file.
std::vector<const TClassInfo*> StandardClasses() {
  return {
      &TAControl::StaticClassInfo(),
      &TWControl::StaticClassInfo(),
      &TWRoot::StaticClassInfo(),
      &TAPaintBox::StaticClassInfo(),
  };
}

}  // namespace nuvek
