#pragma once

#include <string>
#include <string_view>

namespace nuvek {

class TComponent;
class TWControl;

// Automatic names of new controls ("Form1", "CheckBox3"): Prefix followed by the
// smallest number from 1 that the class's uniqueness rule allows. A number already
// taken by one of the owner's own components is always skipped, so the name can
// always be set. The numbers taken are kept by the owner and the windows (see
// TNameNumbers), so choosing a name does not walk the tree.

// False while Owner is being read from a stream: its new children then take the stored
// name and caption that follow, so none is made up for them (a caption left empty in
// the file must stay empty).
bool TakesAutomaticName(const TComponent* Owner);

// No control of that name anywhere below Container (the form's rule).
std::u16string NameUniqueBelow(const TWControl& Container, std::u16string_view Prefix);

// No component of that name among Owner's own components (edit box, check box, radio
// button, progress bar, track bar, list box).
std::u16string NameUniqueInOwner(const TComponent& Owner, std::u16string_view Prefix);

}  // namespace nuvek
