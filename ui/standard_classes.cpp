#include "ui/class_registry.h"
#include "ui/control.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/paint_box.h"
#include "ui/progress_bar.h"
#include "ui/radio_button.h"
#include "ui/track_bar.h"
#include "ui/wcontrol.h"

namespace nuvek {

// Listed here rather than registered by static initialisers, which the linker drops
// from a static library when nothing else references their object file.
std::vector<const TClassInfo*> StandardClasses() {
  return {
      &TAControl::StaticClassInfo(),
      &TWControl::StaticClassInfo(),
      &TWRoot::StaticClassInfo(),
      &TAForm::StaticClassInfo(),
      &TAImage::StaticClassInfo(),
      &TALabel::StaticClassInfo(),
      &TAButton::StaticClassInfo(),
      &TAEditBox::StaticClassInfo(),
      &TACheckBox::StaticClassInfo(),
      &TARadioButton::StaticClassInfo(),
      &TAProgressBar::StaticClassInfo(),
      &TAPaintBox::StaticClassInfo(),
      &TATrackBar::StaticClassInfo(),
      &TAListBox::StaticClassInfo(),
      &TAMemo::StaticClassInfo(),
  };
}

}  // namespace nuvek
