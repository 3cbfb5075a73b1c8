#pragma once

#include "ui/check_box.h"

namespace nuvek {

// A check control that only turns itself on. Its group is the set of radio buttons
// with the same owner (component ownership, not the parent): checking one unchecks
// the others, and destroying the checked one checks the sibling found last among the
// owner's components.
class TCustomARadioButton : public TCustomACheckControl {
  NUVEK_CLASS(TCustomARadioButton)
 public:
  // Named "RadioButton<n>"; checked unless another radio button of the owner is.
  explicit TCustomARadioButton(TComponent* AOwner);
  ~TCustomARadioButton() override;

  // Through SetChecked, so a checked copy unchecks the others of Dest's owner.
  void AssignTo(TPersistent* Dest) const override;
  void SetChecked(bool Value) override;

 protected:
  void Activate() override;
};

class TARadioButton : public TCustomARadioButton {
  NUVEK_CLASS(TARadioButton)
 public:
  explicit TARadioButton(TComponent* AOwner) : TCustomARadioButton(AOwner) {}
};

TARadioButton* ARadioButton(const TAControlManager& Manager, std::u16string_view Parent,
                            std::u16string_view Name);

}  // namespace nuvek
