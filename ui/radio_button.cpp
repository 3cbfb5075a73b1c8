#include "ui/radio_button.h"

#include "ui/control_names.h"
#include "ui/manager.h"

namespace nuvek {

NUVEK_DEFINE_CLASS(TCustomARadioButton, TCustomACheckControl, nullptr)
NUVEK_DEFINE_CLASS(TARadioButton, TCustomARadioButton, [](auto& t) { PublishCheckControl<TARadioButton>(t); })

namespace {
// Groups are found among all of the owner's components, mostly of other kinds: walking
// the class table rejects those for far less than a dynamic_cast does.
TCustomARadioButton* AsRadio(TComponent* C) {
  return C->ClassInfo().InheritsFrom(TCustomARadioButton::StaticClassInfo())
             ? static_cast<TCustomARadioButton*>(C)
             : nullptr;
}
}  // namespace

TCustomARadioButton::TCustomARadioButton(TComponent* AOwner)
    : TCustomACheckControl(AOwner, u"RadioButton") {
  // A new radio button is checked unless another of its group is; one being read takes
  // its stored state instead.
  bool another_checked = false;
  if (TComponent* owner = GetOwner(); owner && !TakesAutomaticName(owner)) return;
  if (TComponent* owner = GetOwner()) {
    for (int i = 0; i < owner->ComponentCount() && !another_checked; ++i) {
      auto* radio = AsRadio(owner->Components(i));
      another_checked = radio && radio != this && radio->GetChecked();
    }
  }
  TCustomACheckControl::SetChecked(!another_checked);
}

TCustomARadioButton::~TCustomARadioButton() {
  TComponent* owner = GetOwner();
  // A group whose owner is going away needs no new checked member.
  if (!GetChecked() || !owner || owner->GetComponentState().Contains(csDestroying)) return;
  for (int i = owner->ComponentCount() - 1; i >= 0; --i) {
    auto* radio = AsRadio(owner->Components(i));
    if (radio && radio != this) {
      radio->SetChecked(true);
      break;
    }
  }
}

void TCustomARadioButton::AssignTo(TPersistent* Dest) const {
  TReadingScope reading(*this);
  TCustomACheckControl::AssignTo(Dest);
  if (auto* radio = dynamic_cast<TCustomARadioButton*>(Dest)) CopyInto(*radio);
}

// A file may hold any states: they are kept as stored.
void TCustomARadioButton::SetChecked(bool Value) {
  if (TComponent* owner = GetOwner(); Value && owner && !IsRestoring()) {
    for (int i = owner->ComponentCount() - 1; i >= 0; --i) {
      auto* radio = AsRadio(owner->Components(i));
      if (radio && radio != this && radio->GetChecked()) radio->SetChecked(false);
    }
  }
  TCustomACheckControl::SetChecked(Value);
}

void TCustomARadioButton::Activate() { SetChecked(true); }

TARadioButton* ARadioButton(const TAControlManager& Manager, std::u16string_view Parent,
                            std::u16string_view Name) {
  return Manager.AControlOf<TARadioButton>(Parent, Name);
}

}  // namespace nuvek
